#include "NetworkDiagramPainter.h"

#include "CVDocument.h"
#include "NDFontTextMeasurer.h"
#include "NDTaskView.h"
#include "NetworkDiagramConnect.h"
#include "NetworkDiagramOrganizer.h"
#include "ProjectSettings.h"
#include "TaskProtocolMTG.h"
#include "ThemedPainting.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPolygonF>
#include <QStaticText>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The outline in canvas coordinates; none for a task (a rectangle).
QPolygonF outlinePolygon(const NDTaskView& box)
{
    QPolygonF polygon;
    for (const QPointF& corner : box.outline())
        polygon.append(corner + box.frame.topLeft());
    return polygon;
}

double cross(QPointF a, QPointF b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// A convex polygon with every side moved `distance` inwards.
QPolygonF insetPolygon(const QPolygonF& polygon, double distance)
{
    const qsizetype count = polygon.size();
    double area = 0;
    for (qsizetype i = 0; i < count; ++i)
        area += cross(polygon[i], polygon[(i + 1) % count]);
    // Inwards is left of each side for one turning sense, right for the other.
    const double sense = area > 0 ? 1 : -1;
    const auto movedSide = [&](qsizetype i) {
        const QPointF from = polygon[i];
        const QPointF along = polygon[(i + 1) % count] - from;
        const double length = std::hypot(along.x(), along.y());
        const QPointF inwards = length > 0 ? QPointF(-along.y(), along.x()) * (sense * distance / length) : QPointF();
        return std::pair{from + inwards, along};
    };
    QPolygonF inset;
    for (qsizetype i = 0; i < count; ++i) {
        const auto [start, along] = movedSide((i + count - 1) % count);
        const auto [nextStart, nextAlong] = movedSide(i);
        const double turn = cross(along, nextAlong);
        inset.append(std::abs(turn) < 1e-12 ? nextStart
                                            : start + along * (cross(nextStart - start, nextAlong) / turn));
    }
    return inset;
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

// The faces of a paint: the two box faces, then each narrowed.
constexpr int faceCount = 4;
int faceIndex(NDFieldFont face, bool narrow)
{
    return (face == NDFieldFont::regular12 ? 0 : 1) + (narrow ? 2 : 0);
}

// A one-line text in the first face it fits, the field's or the narrowed
// one; cut in the narrowed one when neither takes it whole.
std::pair<QString, bool> fitText(const QString& text, double width, const QFontMetricsF& metrics,
                                 const QFontMetricsF& narrowMetrics)
{
    if (metrics.horizontalAdvance(text) <= width)
        return {text, false};
    return {narrowMetrics.elidedText(text, Qt::ElideRight, width), true};
}

struct LaidOutText {
    QStaticText text;
    int face = 0;
};

class LaidOutTexts {
public:
    // Drops every text when the faces are not those the texts were laid
    // out in (a change of the application font).
    void useFaces(const std::array<QFont, faceCount>& faces)
    {
        if (faces == m_faces)
            return;
        m_faces = faces;
        m_texts.clear();
    }

    const LaidOutText& text(const QString& text, NDFieldFont face, double width, bool wraps,
                            const std::array<QFontMetricsF, faceCount>& metrics)
    {
        TextKey key{text, face, width, wraps};
        if (const auto found = m_texts.constFind(key); found != m_texts.cend())
            return *found;
        // More than any viewport shows; past it the texts start over.
        if (m_texts.size() >= 50000)
            m_texts.clear();
        LaidOutText laidOut;
        laidOut.text.setTextFormat(Qt::PlainText);
        laidOut.face = faceIndex(face, false);
        if (wraps) {
            QTextOption option(Qt::AlignLeft | Qt::AlignTop);
            option.setWrapMode(QTextOption::WrapAnywhere);
            laidOut.text.setTextOption(option);
            laidOut.text.setTextWidth(width);
            laidOut.text.setText(text);
        } else {
            const auto [shown, narrow] =
                fitText(text, width, metrics[std::size_t(faceIndex(face, false))],
                        metrics[std::size_t(faceIndex(face, true))]);
            laidOut.face = faceIndex(face, narrow);
            laidOut.text.setText(shown);
        }
        laidOut.text.prepare(QTransform(), m_faces[std::size_t(laidOut.face)]);
        return *m_texts.insert(std::move(key), std::move(laidOut));
    }

private:
    std::array<QFont, faceCount> m_faces;
    QHash<TextKey, LaidOutText> m_texts;
};

// Painting runs on the main thread. The texts hold fonts: they go with the
// application, before its fonts do, not at the program's exit.
LaidOutTexts& laidOutTexts()
{
    static LaidOutTexts* texts = nullptr;
    if (!texts) {
        texts = new LaidOutTexts;
        qAddPostRoutine([] {
            delete texts;
            texts = nullptr;
        });
    }
    return *texts;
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
        , faces{NDFontTextMeasurer::font(NDFieldFont::regular12), NDFontTextMeasurer::font(NDFieldFont::light10),
                narrowFace(NDFieldFont::regular12), narrowFace(NDFieldFont::light10)}
        , metrics{QFontMetricsF(faces[0]), QFontMetricsF(faces[1]), QFontMetricsF(faces[2]), QFontMetricsF(faces[3])}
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
    // Device pixels per canvas point.
    double scale = 1;
    std::array<QFont, faceCount> faces;
    std::array<QFontMetricsF, faceCount> metrics;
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
    tools.scale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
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
    // A line no wider than a device pixel looks the same drawn as a hairline,
    // which the raster engine draws far faster than a widened outline.
    if (width * tools.scale <= 1) {
        pen.setWidthF(width * tools.scale);
        pen.setCosmetic(true);
    }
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
    // The border lies inside the outline: half the border width wide, as a
    // stroke of the outline clipped to it would show, without the clip.
    const double border = box.borderWidth() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(tools.color(box.fillColorName()));
    const QPolygonF outline = outlinePolygon(box);
    if (outline.isEmpty())
        painter.drawRoundedRect(box.frame, NDTaskView::cornerRadius, NDTaskView::cornerRadius);
    else
        painter.drawPolygon(outline);
    painter.setPen(QPen(tools.color(box.borderColorName()), border, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    if (outline.isEmpty())
        painter.drawRect(box.frame.adjusted(border / 2, border / 2, -border / 2, -border / 2));
    else
        painter.drawPolygon(insetPolygon(outline, border / 2));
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
        const LaidOutText& text = texts.text(field.text, field.font, field.frame.width(), field.wraps, tools.metrics);
        painter.setFont(tools.faces[std::size_t(text.face)]);
        painter.setPen(tools.color(field.colorName()));
        painter.drawStaticText(field.frame.topLeft() + box.frame.topLeft(), text.text);
    };
    for (const NDRow& row : box.rowsViews()) {
        for (const NDCell& cell : row) {
            if (cell.label)
                draw(*cell.label);
            draw(cell.value);
        }
    }
}

QFont NetworkDiagramPainter::narrowFace(NDFieldFont face)
{
    QFont font = NDFontTextMeasurer::font(face);
    font.setStretch(QFont::SemiCondensed);
    return font;
}

NetworkDiagramPainter::FittedText NetworkDiagramPainter::fittedText(const QString& text, NDFieldFont face,
                                                                    double width)
{
    const QFont regular = NDFontTextMeasurer::font(face);
    const QFont narrow = narrowFace(face);
    const auto [shown, narrowed] = fitText(text, width, QFontMetricsF(regular), QFontMetricsF(narrow));
    return {shown, narrowed ? narrow : regular};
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
