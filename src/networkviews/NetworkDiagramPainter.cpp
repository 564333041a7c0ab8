#include "NetworkDiagramPainter.h"

#include "CVDocument.h"
#include "NDFontTextMeasurer.h"
#include "NDTaskView.h"
#include "NetworkDiagramConnect.h"
#include "NetworkDiagramOrganizer.h"
#include "ProjectSettings.h"
#include "TaskProtocolMTG.h"
#include "ThemedPainting.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStaticText>
#include <QTextOption>

#include <algorithm>
#include <array>

namespace {

QPainterPath outlinePath(const NDTaskView& box)
{
    QPainterPath path;
    const std::vector<QPointF> corners = box.outline();
    if (corners.empty()) {
        path.addRoundedRect(box.frame, 1, 1);
        return path;
    }
    QPolygonF polygon;
    for (const QPointF& corner : corners)
        polygon.append(corner + box.frame.topLeft());
    polygon.append(polygon.first());
    path.addPolygon(polygon);
    return path;
}

// Box texts laid out once and drawn from then on as they are: the layout
// of a wrapped title is most of a box's painting. Kept by text, face, width
// and wrapping, for the faces they were laid out in.
struct TextKey {
    QString text;
    NDFieldFont face;
    double width;
    bool wraps;
    bool operator==(const TextKey& other) const
    {
        return face == other.face && width == other.width && wraps == other.wraps && text == other.text;
    }
};

size_t qHash(const TextKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, int(key.face), key.width, key.wraps);
}

class LaidOutTexts {
public:
    // Drops every text when the faces are not those the texts were laid
    // out in (a change of the application font).
    void useFaces(const std::array<QFont, 2>& faces)
    {
        if (faces == m_faces)
            return;
        m_faces = faces;
        m_texts.clear();
    }

    const QStaticText& text(const QString& text, NDFieldFont face, double width, bool wraps,
                            const QFontMetricsF& metrics)
    {
        TextKey key{text, face, width, wraps};
        if (const auto found = m_texts.constFind(key); found != m_texts.cend())
            return *found;
        // More than any viewport shows; past it the texts start over.
        if (m_texts.size() >= 50000)
            m_texts.clear();
        QStaticText laidOut;
        laidOut.setTextFormat(Qt::PlainText);
        if (wraps) {
            QTextOption option(Qt::AlignLeft | Qt::AlignTop);
            option.setWrapMode(QTextOption::WrapAnywhere);
            laidOut.setTextOption(option);
            laidOut.setTextWidth(width);
            laidOut.setText(text);
        } else {
            laidOut.setText(metrics.elidedText(text, Qt::ElideRight, width));
        }
        laidOut.prepare(QTransform(), m_faces[face == NDFieldFont::regular12 ? 0 : 1]);
        return *m_texts.insert(std::move(key), std::move(laidOut));
    }

private:
    std::array<QFont, 2> m_faces;
    QHash<TextKey, QStaticText> m_texts;
};

LaidOutTexts& laidOutTexts()
{
    thread_local LaidOutTexts texts;
    return texts;
}

// The lines of one diagram by the columns their routes cross, so that a
// paint looks at the lines of the columns it shows and not at every line.
// A line over many columns is kept aside and looked at every time.
class LineIndex {
public:
    static constexpr int widestIndexed = 64;

    bool isFor(const NetworkDiagramConnectOrganizer& owner) const
    {
        return m_owner == &owner && m_generation == NetworkDiagramConnect::routeGeneration();
    }

    void build(const NetworkDiagramConnectOrganizer& owner)
    {
        m_owner = &owner;
        m_generation = NetworkDiagramConnect::routeGeneration();
        m_lines.clear();
        m_bounds.clear();
        m_columns.clear();
        m_wide.clear();
        owner.forEachLine([this](const NetworkDiagramConnect& line) {
            if (line.path().size() < 2)
                return;
            const int index = int(m_lines.size());
            m_lines.push_back(&line);
            m_bounds.push_back(line.bounds());
            const auto [first, last] = columnsOf(m_bounds.back());
            if (last - first >= widestIndexed) {
                m_wide.push_back(index);
                return;
            }
            if (std::size_t(last) >= m_columns.size())
                m_columns.resize(std::size_t(last) + 1);
            for (int column = first; column <= last; ++column)
                m_columns[std::size_t(column)].push_back(index);
        });
    }

    std::vector<const NetworkDiagramConnect*> linesIn(const QRectF& rect) const
    {
        std::vector<int> found;
        const auto [first, last] = columnsOf(rect);
        const int end = std::min(last, int(m_columns.size()) - 1);
        for (int column = first; column <= end; ++column) {
            for (int index : m_columns[std::size_t(column)]) {
                // A line is in every column it crosses: taken in the first
                // of those the rectangle covers.
                if (column == std::max(first, columnsOf(m_bounds[std::size_t(index)]).first)
                    && m_bounds[std::size_t(index)].intersects(rect))
                    found.push_back(index);
            }
        }
        for (int index : m_wide)
            if (m_bounds[std::size_t(index)].intersects(rect))
                found.push_back(index);
        std::sort(found.begin(), found.end());
        std::vector<const NetworkDiagramConnect*> lines;
        lines.reserve(found.size());
        for (int index : found)
            if (m_lines[std::size_t(index)]->isShown())
                lines.push_back(m_lines[std::size_t(index)]);
        return lines;
    }

private:
    static std::pair<int, int> columnsOf(const QRectF& rect)
    {
        const auto column = [](double x) {
            return int(std::clamp(std::floor(x / NetworkDiagramOrganizer::columnPitch), 0.0, 1e9));
        };
        return {column(rect.left()), column(rect.right())};
    }

    const NetworkDiagramConnectOrganizer* m_owner = nullptr;
    quint64 m_generation = 0;
    std::vector<const NetworkDiagramConnect*> m_lines;
    std::vector<QRectF> m_bounds;
    std::vector<std::vector<int>> m_columns;
    std::vector<int> m_wide;
};

} // namespace

// Fonts, metrics and colours looked up once for all the boxes of a paint.
struct NetworkDiagramPainter::Tools {
    explicit Tools(const NetworkDiagramPainter& painter)
        : owner(painter)
        , faces{NDFontTextMeasurer::font(NDFieldFont::regular12), NDFontTextMeasurer::font(NDFieldFont::light10)}
        , metrics{QFontMetricsF(faces[0]), QFontMetricsF(faces[1])}
    {
        laidOutTexts().useFaces(faces);
    }

    const QColor& color(const QString& name)
    {
        auto found = colors.constFind(name);
        if (found == colors.cend())
            found = colors.insert(name, owner.color(name));
        return *found;
    }

    const NetworkDiagramPainter& owner;
    std::array<QFont, 2> faces;
    std::array<QFontMetricsF, 2> metrics;
    QHash<QString, QColor> colors;
};

NetworkDiagramPainter::NetworkDiagramPainter(const NetworkDiagramOrganizer& organizer, Options options)
    : m_organizer(organizer)
    , m_options(options)
{
}

NamedColors::Appearance NetworkDiagramPainter::appearance() const
{
    return m_options.print ? NamedColors::Appearance::Light : m_options.appearance;
}

QColor NetworkDiagramPainter::color(const QString& name) const
{
    if (const auto found = NamedColors::shared().color(name, appearance()))
        return ThemedPainting::toQColor(*found);
    // The loud colour and the one warning of a missing name.
    return ThemedPainting::color(name);
}

QRectF NetworkDiagramPainter::repaintRect(const NDTaskView& box)
{
    // The widest outline (4, focus) is clipped to the box; a margin keeps
    // antialiased edges.
    return box.frame.adjusted(-2, -2, 2, 2);
}

std::vector<const NetworkDiagramConnect*> NetworkDiagramPainter::linesInRect(const QRectF& rect) const
{
    thread_local LineIndex index;
    const NetworkDiagramConnectOrganizer& lines = m_organizer.connectOrganizer();
    if (!index.isFor(lines))
        index.build(lines);
    return index.linesIn(rect);
}

void NetworkDiagramPainter::paint(QPainter& painter, const QRectF& exposed) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Tools tools(*this);
    for (const NetworkDiagramConnect* line : linesInRect(exposed))
        paintLine(painter, tools, *line);
    for (const NDTaskView* box : m_organizer.taskViewsInRect(exposed))
        paintBox(painter, tools, *box);
    if (!m_options.print)
        paintNewConnection(painter);
    painter.restore();
}

void NetworkDiagramPainter::paintLine(QPainter& painter, Tools& tools, const NetworkDiagramConnect& line) const
{
    const std::vector<QPointF>& route = line.path();
    if (route.size() < 2)
        return;
    const NetworkDiagramConnect::Stroke stroke =
        line.stroke(m_options.print, appearance() == NamedColors::Appearance::Dark);
    const double width = stroke.width > 0 ? stroke.width : 1;
    QPen pen(tools.color(stroke.colorName), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (!stroke.dash.empty()) {
        // Qt counts dashes in pen widths.
        QList<qreal> pattern;
        for (double length : stroke.dash)
            pattern.append(length / width);
        pen.setDashPattern(pattern);
        pen.setDashOffset(stroke.dashPhase / width);
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(route.data(), static_cast<int>(route.size()));
}

void NetworkDiagramPainter::paintBox(QPainter& painter, Tools& tools, const NDTaskView& box) const
{
    const QPainterPath outline = outlinePath(box);
    painter.save();
    painter.setClipPath(outline, Qt::IntersectClip);
    painter.fillPath(outline, tools.color(box.fillColorName()));
    // Clipped to the outline, only the inner half of the stroke shows.
    painter.setPen(QPen(tools.color(box.borderColorName()), box.borderWidth()));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.restore();
    paintFields(painter, tools, box);
    if (box.kind() == NDTaskView::Kind::group)
        paintCollapseButton(painter, static_cast<const NDGroup&>(box));
}

void NetworkDiagramPainter::paintFields(QPainter& painter, Tools& tools, const NDTaskView& box) const
{
    LaidOutTexts& texts = laidOutTexts();
    auto draw = [&](const NDField& field) {
        if (field.text.isEmpty() || field.frame.isEmpty())
            return;
        const int face = field.font == NDFieldFont::regular12 ? 0 : 1;
        painter.setFont(tools.faces[face]);
        painter.setPen(tools.color(field.colorName()));
        const QStaticText& text =
            texts.text(field.text, field.font, field.frame.width(), field.wraps, tools.metrics[face]);
        painter.drawStaticText(field.frame.topLeft() + box.frame.topLeft(), text);
    };
    for (const NDRow& row : box.rowsViews()) {
        for (const NDCell& cell : row) {
            if (cell.label)
                draw(*cell.label);
            draw(cell.value);
        }
    }
}

QImage NetworkDiagramPainter::collapseImage(bool collapsed, NamedColors::Appearance appearance, int pixels)
{
    static QHash<QString, QImage> made;
    QString name = collapsed ? QStringLiteral("NDShowGroup") : QStringLiteral("NDHideGroup");
    if (appearance == NamedColors::Appearance::Dark)
        name += QStringLiteral("_dark");
    const QString key = name + QString::number(pixels);
    if (const auto found = made.constFind(key); found != made.cend())
        return *found;
    QImageReader reader(QStringLiteral(":/images/") + name + QStringLiteral(".svg"));
    reader.setScaledSize(QSize(pixels, pixels));
    const QImage image = reader.read();
    made.insert(key, image);
    return image;
}

void NetworkDiagramPainter::paintCollapseButton(QPainter& painter, const NDGroup& box) const
{
    const QRectF button = box.collapseButtonFrame().translated(box.frame.topLeft());
    // Sharp at the zoom and the device's density.
    const double scale = std::max(1.0, painter.deviceTransform().m11());
    const int pixels = std::clamp(static_cast<int>(std::ceil(button.width() * scale)), 1, 256);
    painter.drawImage(button, collapseImage(box.isCollapsed.value_or(false), appearance(), pixels));
}

void NetworkDiagramPainter::paintNewConnection(QPainter& painter) const
{
    const auto band = m_organizer.connectOrganizer().newConnectedPath();
    if (!band)
        return;
    const NetworkDiagramConnect::Stroke stroke = NetworkDiagramConnectOrganizer::newConnectionStroke();
    painter.setPen(QPen(color(stroke.colorName), stroke.width));
    painter.drawLine(band->first, band->second);
}
