/*
 * Builds the rows of the resource band, one per shown resource, and finds the bars at a place.
 * Data moves in two stages: fillRow copies title, dates and loads from the project into a row, and
 * layOut turns the dates into frames once barsOfRow is asked. Notifications start the first stage
 * unless the lock flag is set. Rows keep ids and indexes, so resource and period look the live
 * object up again at each call.
 */
#include "RSRowsOrginizer.h"

#include "LPTimePeriodCollection.h"
#include "Materials.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ResourcesProtocolGSME.h"
#include "Staff.h"
#include "TimeAxis.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// Takes a bare id or a list whose first entry is the id. An empty list, a null value or text that
// is no number gives nullopt, which ReloadAllResourceView answers by rebuilding every row and
// ChangeResource ignores.
std::optional<qint64> idOf(const QVariant& object)
{
    const QVariant value =
        object.typeId() == QMetaType::QVariantList ? object.toList().value(0) : object;
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

double axisX(const TimeAxis* axis, const std::optional<double>& date)
{
    return axis && date ? axis->getdistanceFromStartOfProjectToDate(*date) : -1.0;
}

} // namespace

RSRowsOrginizer::RSRowsOrginizer(ProjectDocument* document, const TimeAxis* axis)
    : m_document(document)
    , m_axis(axis)
    , m_handlers(document)
{
    declareHandlers();
}

RSRowsOrginizer::~RSRowsOrginizer() = default;

// The stamp that layOut compares holds the axis's figures but not which axis they came from. Two
// axes with equal figures would look alike, so the stamps are cleared.
void RSRowsOrginizer::setAxis(const TimeAxis* axis)
{
    m_axis = axis;
    reFrashFramesInAllRows();
}

void RSRowsOrginizer::addNotifications()
{
    m_handlers.add();
}

void RSRowsOrginizer::removeNotifications()
{
    m_handlers.remove();
}

void RSRowsOrginizer::declareHandlers()
{
    // This handler works while locked, since it also clears the lock. The others drop what arrives
    // meanwhile: nothing is queued, and unlocking alone rebuilds no row.
    m_handlers.on(Notifications::RefrashLockAllDrawNotifications,
                  [this](const Notification& n) { m_locked = n.object().toBool(); });
    m_handlers.on(Notifications::ChangeResource, [this](const Notification& n) {
        if (const std::optional<qint64> id = idOf(n.object()); !m_locked && id)
            elementsBuilding(*id);
    });
    m_handlers.on(Notifications::ReloadAllResourceView, [this](const Notification& n) {
        if (m_locked)
            return;
        if (const std::optional<qint64> id = idOf(n.object()))
            reDrawAllResource(*id);
        else
            reDrawAllResources();
    });
    // Undo and redo replace the whole plan; a step that named no item does
    // not announce the resources again, so the band rebuilds on them too.
    for (const QString& name : {Notifications::PDidUndo, Notifications::PDidRedo}) {
        m_handlers.on(name, [this](const Notification&) {
            if (!m_locked)
                reDrawAllResources();
        });
    }
}

ResourcesProtocolGSME* RSRowsOrginizer::resource(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    const Project* project = m_document ? m_document->project() : nullptr;
    return project ? project->resourceFromID(m_rows[static_cast<std::size_t>(row)].resourceID) : nullptr;
}

double RSRowsOrginizer::capacity(const ResourcesProtocolGSME& resource)
{
    if (const Staff* person = resource.asStaff())
        return person->unit();
    if (const Materials* material = resource.asMaterials())
        return material->unit();
    // Neither person nor material: with a capacity of zero, any load above zero is marked
    // overloaded.
    return 0.0;
}

// Runs of digits compare as numbers, other characters by their UTF-16 code, so "Z" comes before
// "a". "Room 2" precedes "Room 10": the prefixes match, then the runs have lengths 1 and 2, and
// the shorter is the smaller. No run is converted to a number, so a long one cannot overflow.
bool RSRowsOrginizer::titleLess(const QString& a, const QString& b)
{
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && isDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isDigit(b[endB]))
                ++endB;
            // Leading zeros say nothing about the value.
            qsizetype startA = i;
            qsizetype startB = j;
            // Stops one short of the run's end, so "000" keeps one zero and equals "0".
            while (startA + 1 < endA && a[startA] == QLatin1Char('0'))
                ++startA;
            while (startB + 1 < endB && b[startB] == QLatin1Char('0'))
                ++startB;
            const qsizetype lengthA = endA - startA;
            const qsizetype lengthB = endB - startB;
            if (lengthA != lengthB)
                return lengthA < lengthB;
            const int order = QStringView(a).mid(startA, lengthA).compare(QStringView(b).mid(startB, lengthB));
            if (order != 0)
                return order < 0;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return a[i].unicode() < b[j].unicode();
        ++i;
        ++j;
    }
    // At least one title is used up here, and a title that is the start of the other comes first.
    // "a01" and "a1" both have nothing left, so neither is less and the stable sort keeps their
    // order.
    return a.size() - i < b.size() - j;
}

QRectF RSRowsOrginizer::barFrame(double x0, double x1, double unitsSum, double maxUnitVal, double height)
{
    // The largest load fills height * barHeightFactor and the others scale to it: with a maximum
    // of 4, a load of 1 gets a quarter of that, centred in the row. A maximum of zero becomes 1 to
    // keep the division defined.
    const double divisor = maxUnitVal != 0.0 ? maxUnitVal : 1.0;
    const double barHeight = unitsSum / divisor * (height * static_cast<double>(barHeightFactor));
    return QRectF(x0, height * 0.5 - barHeight * 0.5, x1 - x0, barHeight);
}

RSRow RSRowsOrginizer::makeRow(qint64 resourceID) const
{
    RSRow row;
    row.resourceID = resourceID;
    fillRow(row);
    return row;
}

// Clears the row first, stamp included, so that layOut has to place the new bars. If the resource
// is gone the row stays, empty and with `found` false.
void RSRowsOrginizer::fillRow(RSRow& row) const
{
    row.bars.clear();
    row.title.clear();
    row.found = false;
    row.laidOut = {};
    const Project* project = m_document ? m_document->project() : nullptr;
    const ResourcesProtocolGSME* found = project ? project->resourceFromID(row.resourceID) : nullptr;
    if (!found)
        return;
    row.found = true;
    row.title = found->resourceTitle();
    const std::vector<LPTimePeriod>& periods = found->periodsForVisualDiagram().periods();
    // A material's histogram is kept by length; the band reads it by time.
    std::vector<int> order(periods.size());
    // Sorts indexes, not periods, because ResourceBar::period must keep the place in the histogram
    // for period() to find it again. Starts of 8, 1 and 3 give the order 1, 2, 0; a missing start
    // sorts first.
    std::iota(order.begin(), order.end(), 0);
    const auto startOf = [&](int index) {
        return periods[static_cast<std::size_t>(index)].startDate().value_or(-std::numeric_limits<double>::infinity());
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return startOf(a) < startOf(b); });
    row.bars.reserve(periods.size());
    const double capacity = RSRowsOrginizer::capacity(*found);
    for (int index : order) {
        const LPTimePeriod& period = periods[static_cast<std::size_t>(index)];
        ResourceBar bar;
        bar.period = index;
        bar.startDate = period.startDate();
        bar.endDate = period.endDate();
        bar.unitsSum = period.units();
        // Equal and unordered values draw as a normal load.
        bar.overloaded = bar.unitsSum > capacity;
        row.bars.push_back(bar);
    }
}

// Without an axis the stamp keeps its defaults and equals a cleared one, so layOut then leaves a
// freshly filled row alone.
RSRow::Stamp RSRowsOrginizer::axisStamp() const
{
    RSRow::Stamp stamp;
    if (!m_axis)
        return stamp;
    stamp.pixelsPerHour = m_axis->pixelsPerHour();
    stamp.hoursGeneration = m_axis->hoursGeneration();
    stamp.periods = m_axis->periodArray().size();
    stamp.axisStart = m_axis->periodArray().empty() ? 0.0 : m_axis->periodArray().front().startDate;
    return stamp;
}

void RSRowsOrginizer::layOut(RSRow& row) const
{
    const RSRow::Stamp stamp = axisStamp();
    if (row.laidOut == stamp)
        return;
    row.laidOut = stamp;
    const Project* project = m_document ? m_document->project() : nullptr;
    const ResourcesProtocolGSME* found = project ? project->resourceFromID(row.resourceID) : nullptr;
    // The maximum is not part of the stamp, so a changed load shows only after fillRow, which
    // clears the stamp.
    const double maxUnitVal = found ? found->periodsForVisualDiagram().maxUnitVal() : 0.0;
    for (ResourceBar& bar : row.bars)
        bar.frame = barFrame(axisX(m_axis, bar.startDate), axisX(m_axis, bar.endDate), bar.unitsSum, maxUnitVal,
                             rowHeight);
}

void RSRowsOrginizer::reDrawAllResources()
{
    // Sized before the rows are made again, for the number there was; the
    // band's owner sizes it again once the rows stand.
    resetParentHeadersFrames();
    m_rows.clear();
    const Project* project = m_document ? m_document->project() : nullptr;
    if (project) {
        std::vector<const ResourcesProtocolGSME*> shown;
        for (qint64 id : project->showingResources()) {
            if (const ResourcesProtocolGSME* resource = project->resourceFromID(id))
                shown.push_back(resource);
        }
        std::stable_sort(shown.begin(), shown.end(), [](const ResourcesProtocolGSME* a, const ResourcesProtocolGSME* b) {
            return titleLess(a->resourceTitle(), b->resourceTitle());
        });
        m_rows.reserve(shown.size());
        for (const ResourcesProtocolGSME* resource : shown)
            m_rows.push_back(makeRow(resource->resourceID()));
    }
    if (m_listener)
        m_listener->resourceRowsRebuilt();
}

void RSRowsOrginizer::reDrawAllResource(qint64 resourceID)
{
    const int index = rowForResource(resourceID);
    // No row to refresh, so the whole list is built again; elementsBuilding ignores such an id
    // instead.
    if (index < 0) {
        reDrawAllResources();
        return;
    }
    // The title stays as it was; only the bars follow the load.
    RSRow& row = m_rows[static_cast<std::size_t>(index)];
    const QString title = row.title;
    fillRow(row);
    row.title = title;
    if (m_listener)
        m_listener->resourceRowChanged(index, true);
}

// Unlike reDrawAllResource, this takes over the new title too and passes false to the listener.
// The rows are not sorted again, so indexes stay put.
void RSRowsOrginizer::elementsBuilding(qint64 resourceID)
{
    const int index = rowForResource(resourceID);
    if (index < 0)
        return;
    fillRow(m_rows[static_cast<std::size_t>(index)]);
    if (m_listener)
        m_listener->resourceRowChanged(index, false);
}

double RSRowsOrginizer::bandHeightFor(std::size_t rows)
{
    return rowHeight * static_cast<double>(std::min<std::size_t>(rows, maxVisibleRows));
}

// Rows beyond maxVisibleRows add no height, so one more past that limit returns early and the
// listener hears nothing.
void RSRowsOrginizer::resetParentHeadersFrames()
{
    const double height = bandHeightFor(m_rows.size());
    if (height == m_bandHeight)
        return;
    m_bandHeight = height;
    if (m_listener)
        m_listener->resourceBandResized();
}

// Drops both the row and the entry in the plan's shown list; either may exist without the other,
// and one is enough for true. An undo step is recorded only when the list changes.
bool RSRowsOrginizer::removeResourceWithID(qint64 resourceID)
{
    Project* project = m_document ? m_document->project() : nullptr;
    std::vector<qint64> shown = project ? project->showingResources() : std::vector<qint64>();
    const auto listed = std::find(shown.begin(), shown.end(), resourceID);
    const int index = rowForResource(resourceID);
    if (index >= 0)
        m_rows.erase(m_rows.begin() + index);
    // Taken before the erase below, which invalidates `listed`. True implies a project, since
    // without one the list is empty.
    const bool wasShown = listed != shown.end();
    if (wasShown) {
        // The shown resources are stored with the plan: hiding one is an
        // edit of the document like any other.
        project->recordEditUndo();
        shown.erase(listed);
        project->setShowingResources(std::move(shown));
    }
    resetParentHeadersFrames();
    if (index >= 0 && m_listener)
        m_listener->resourceRowsRebuilt();
    return wasShown || index >= 0;
}

int RSRowsOrginizer::rowForResource(qint64 resourceID) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].resourceID == resourceID)
            return static_cast<int>(i);
    }
    return -1;
}

int RSRowsOrginizer::rowAtY(double y) const
{
    // Tested before the cast: -0.5 row heights would truncate to 0 and pass for the first row.
    if (y < 0.0)
        return -1;
    const auto index = static_cast<std::size_t>(y / rowHeight);
    return index < m_rows.size() ? static_cast<int>(index) : -1;
}

// Lays the row out on demand, writing into the stored row from a const method. The reference
// points into that row, so it must not be kept across a rebuild.
const std::vector<ResourceBar>& RSRowsOrginizer::barsOfRow(int row) const
{
    static const std::vector<ResourceBar> none;
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return none;
    RSRow& record = m_rows[static_cast<std::size_t>(row)];
    layOut(record);
    return record.bars;
}

std::pair<int, int> RSRowsOrginizer::barsBetween(int row, double left, double right) const
{
    const std::vector<ResourceBar>& bars = barsOfRow(row);
    if (bars.empty() || !m_axis)
        return {0, 0};
    // Searched by date: a date off the axis has no x to order by.
    const std::vector<Period>& periods = m_axis->periodArray();
    // A side that reaches the axis's end or beyond stays infinite, so bars dated off the axis
    // there are kept. The same holds when the axis gives no date for the point.
    double from = -std::numeric_limits<double>::infinity();
    double to = std::numeric_limits<double>::infinity();
    if (!periods.empty()) {
        if (left > periods.front().X)
            from = m_axis->dateForPointAtGantView(left).value_or(from);
        if (right < periods.back().getPeriodEndLineXCoordinate())
            to = m_axis->dateForPointAtGantView(right).value_or(to);
    }
    // Both searches halve the list, so they need the starts in fillRow's order and ends that rise
    // with them. Touching counts: for bars of days 1-3, 3-5 and 8-9, the span 3 to 7 gives {0, 2}
    // and 4 to 7 gives {1, 2}. The second index is one past the last bar; equal indexes mean none.
    const auto endOf = [](const ResourceBar& bar) {
        return bar.endDate.value_or(-std::numeric_limits<double>::infinity());
    };
    const auto startOf = [](const ResourceBar& bar) {
        return bar.startDate.value_or(-std::numeric_limits<double>::infinity());
    };
    // A period that misses one date is a moment; its bar sits at x -1.
    const auto first = std::partition_point(bars.begin(), bars.end(),
                                            [&](const ResourceBar& bar) { return endOf(bar) < from; });
    const auto last =
        std::partition_point(first, bars.end(), [&](const ResourceBar& bar) { return startOf(bar) <= to; });
    return {static_cast<int>(first - bars.begin()), static_cast<int>(last - bars.begin())};
}

RSRowsOrginizer::Hit RSRowsOrginizer::barAt(double x, double y) const
{
    const int row = rowAtY(y);
    if (row < 0)
        return {};
    const double inRow = y - rowY(row);
    const std::vector<ResourceBar>& bars = barsOfRow(row);
    // Widened by a point on each side only to pick candidates; the frames decide below.
    const auto [first, last] = barsBetween(row, x - 1.0, x + 1.0);
    for (int i = first; i < last; ++i) {
        const QRectF& frame = bars[static_cast<std::size_t>(i)].frame;
        // Right and bottom edges are excluded, so the line where two bars meet belongs to the
        // later one. Where bars overlap, the first wins.
        if (x >= frame.left() && x < frame.right() && inRow >= frame.top() && inRow < frame.bottom())
            return {row, i};
    }
    return {};
}

// Only marks the rows: frames change when barsOfRow is next asked, and the listener is not told.
void RSRowsOrginizer::reFrashFramesInAllRows()
{
    for (RSRow& row : m_rows)
        row.laidOut = {};
}

// Goes from a bar back to its period through the stored index, since the bars are in time order
// and the histogram need not be. Only the dates are compared, so a period whose units changed
// still matches.
const LPTimePeriod* RSRowsOrginizer::period(int row, int bar) const
{
    const ResourcesProtocolGSME* found = resource(row);
    if (!found || bar < 0)
        return nullptr;
    const RSRow& record = m_rows[static_cast<std::size_t>(row)];
    if (bar >= static_cast<int>(record.bars.size()))
        return nullptr;
    const ResourceBar& shown = record.bars[static_cast<std::size_t>(bar)];
    const std::vector<LPTimePeriod>& periods = found->periodsForVisualDiagram().periods();
    if (shown.period < 0 || shown.period >= static_cast<int>(periods.size()))
        return nullptr;
    const LPTimePeriod& live = periods[static_cast<std::size_t>(shown.period)];
    // The histogram was made again since the row was: not this bar's period.
    if (live.startDate() != shown.startDate || live.endDate() != shown.endDate)
        return nullptr;
    return &live;
}
