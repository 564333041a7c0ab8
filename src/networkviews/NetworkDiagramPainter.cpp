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

} // namespace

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

void NetworkDiagramPainter::paint(QPainter& painter, const QRectF& exposed) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_organizer.connectOrganizer().forEachLine([&](const NetworkDiagramConnect& line) {
        if (line.isShown() && line.bounds().intersects(exposed))
            paintLine(painter, line);
    });
    for (const NDTaskView* box : m_organizer.taskViewsInRect(exposed))
        paintBox(painter, *box);
    if (!m_options.print)
        paintNewConnection(painter);
    painter.restore();
}

void NetworkDiagramPainter::paintLine(QPainter& painter, const NetworkDiagramConnect& line) const
{
    const std::vector<QPointF>& route = line.path();
    if (route.size() < 2)
        return;
    const NetworkDiagramConnect::Stroke stroke =
        line.stroke(m_options.print, appearance() == NamedColors::Appearance::Dark);
    const double width = stroke.width > 0 ? stroke.width : 1;
    QPen pen(color(stroke.colorName), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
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

void NetworkDiagramPainter::paintBox(QPainter& painter, const NDTaskView& box) const
{
    const QPainterPath outline = outlinePath(box);
    painter.save();
    painter.setClipPath(outline, Qt::IntersectClip);
    painter.fillPath(outline, color(box.fillColorName()));
    // Clipped to the outline, only the inner half of the stroke shows.
    painter.setPen(QPen(color(box.borderColorName()), box.borderWidth()));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.restore();
    paintFields(painter, box);
    if (box.kind() == NDTaskView::Kind::group)
        paintCollapseButton(painter, static_cast<const NDGroup&>(box));
}

void NetworkDiagramPainter::paintFields(QPainter& painter, const NDTaskView& box) const
{
    const QFont regular = NDFontTextMeasurer::font(NDFieldFont::regular12);
    const QFont light = NDFontTextMeasurer::font(NDFieldFont::light10);
    const QFontMetricsF regularMetrics(regular), lightMetrics(light);
    auto draw = [&](const NDField& field) {
        if (field.text.isEmpty() || field.frame.isEmpty())
            return;
        const QRectF frame = field.frame.translated(box.frame.topLeft());
        const QFont& font = field.font == NDFieldFont::regular12 ? regular : light;
        painter.setFont(font);
        painter.setPen(color(field.colorName()));
        if (field.wraps) {
            painter.drawText(frame, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, field.text);
            return;
        }
        const QFontMetricsF& metrics = field.font == NDFieldFont::regular12 ? regularMetrics : lightMetrics;
        const QString shown = metrics.elidedText(field.text, Qt::ElideRight, frame.width());
        painter.drawText(frame, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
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
