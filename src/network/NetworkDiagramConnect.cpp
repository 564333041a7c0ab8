#include "NetworkDiagramConnect.h"

#include "NDTaskView.h"
#include "NetworkDiagramOrganizer.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "Relation.h"

#include <algorithm>
#include <atomic>

namespace {

// The ends of a line at a group box sit on the middle of its slanted side.
double endInset(const NDTaskView& box)
{
    return box.kind() == NDTaskView::Kind::group ? box.shapeIndent() / 2 : 0;
}

// The widest stroke a line gets: a selected critical link.
constexpr double widestStroke = 3;

// Counts every making, routing and destruction of a line.
std::atomic<quint64> routes{0};

} // namespace

std::optional<NetworkDiagramConnect::ConnectType> NetworkDiagramConnect::connectTypeFromRaw(int raw)
{
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return static_cast<ConnectType>(raw);
}

// Leaves the source to the right, turns in the gap column beside it, runs
// along a channel level with the target's centre (same row), 10 points above
// the target (a lower row) or 10 points below it (a higher row), drops or
// climbs in the gap column left of the target (never left of x 10) and
// enters the target from the left.
NetworkDiagramConnect::NetworkDiagramConnect()
{
    ++routes;
}

NetworkDiagramConnect::NetworkDiagramConnect(const NetworkDiagramConnect& other)
    : relation(other.relation)
    , fromView(other.fromView)
    , toView(other.toView)
    , organizer(other.organizer)
    , type(other.type)
    , selected(other.selected)
    , m_path(other.m_path)
{
    ++routes;
}

NetworkDiagramConnect::~NetworkDiagramConnect()
{
    ++routes;
}

quint64 NetworkDiagramConnect::routeGeneration()
{
    return routes.load(std::memory_order_relaxed);
}

void NetworkDiagramConnect::buildPath()
{
    ++routes;
    m_path.clear();
    if (!isShown())
        return;
    const QRectF from = fromView->frame;
    const QRectF to = toView->frame;
    const double gap = (NetworkDiagramOrganizer::widthSections - NetworkDiagramOrganizer::widthCell) / 2;
    const double a = endInset(*fromView);
    const double b = endInset(*toView);
    double channel = to.center().y();
    if (toView->row > fromView->row)
        channel = to.top() - 10;
    else if (toView->row < fromView->row)
        channel = to.bottom() + 10;
    const double x = std::max(10.0, to.left() - gap);
    const double turn = from.right() + gap;
    m_path = {{from.right() - a, from.center().y()},
              {turn, from.center().y()},
              {turn, channel},
              {x, channel},
              {x, to.center().y()},
              {to.left() + b, to.center().y()}};
}

QRectF NetworkDiagramConnect::bounds() const
{
    if (m_path.empty())
        return QRectF();
    double left = m_path.front().x(), right = left, top = m_path.front().y(), bottom = top;
    for (const QPointF& point : m_path) {
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
    }
    const double grow = widestStroke / 2;
    return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-grow, -grow, grow, grow);
}

bool NetworkDiagramConnect::isCritical() const
{
    if (!relation)
        return false;
    const ProjectDocument* document = relation->document();
    const ProjectSettings* settings = document ? document->projectSettings() : nullptr;
    return settings && settings->criticalPathEnabled() && relation->isCriticalPath();
}

NetworkDiagramConnect::Stroke NetworkDiagramConnect::stroke(bool forPrint, bool darkAppearance) const
{
    Stroke stroke;
    // Paper, PDF and images start the dashes a little in.
    const double phase = forPrint ? 0.1 : 0;
    if (type == ConnectType::groupToChild) {
        stroke.dash = {7, 7};
        stroke.dashPhase = phase;
    } else if (type == ConnectType::indirectRelation) {
        stroke.dash = {5, 3};
        stroke.dashPhase = phase;
    }
    if (!relation) {
        stroke.colorName = QStringLiteral("NDLine");
        stroke.width = 1;
    } else if (isCritical()) {
        stroke.colorName = QStringLiteral("NDCriticalPath");
        stroke.width = selected ? 3 : 2;
    } else {
        stroke.colorName = forPrint ? QStringLiteral("NDLine")
                                    : darkAppearance ? QStringLiteral("NDLineDark") : QStringLiteral("NDLineAqua");
        stroke.width = selected ? 2 : 1;
    }
    return stroke;
}
