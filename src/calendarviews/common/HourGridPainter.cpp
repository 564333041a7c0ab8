/*
 * Draws the shared parts of the hour grids, with positions from HourGridGeometry and colours and
 * fonts from ThemedPainting. Hour and column lines go through one helper that fits them to device
 * pixels, while the band is painted by a temporary block view. The text methods save and restore
 * the painter, so their font and pen do not leak into later drawing. Nothing is stored between
 * calls.
 */
#include "HourGridPainter.h"

#include "RVCTimeLineIntervalView.h"
#include "ThemedPainting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Half-point lines at fractional rows would show on some rows and vanish
// on others: each line starts on a device pixel and is at least one thick.
QRectF onDevicePixels(const QRectF& line, qreal ratio)
{
    // At a ratio of 2, a line at 10.3 moves to round(20.6) / 2 = 10.5 and is at least 0.5 thick;
    // at a ratio of 1, a width of 0.5 grows to 1.
    const auto snap = [ratio](qreal value) { return std::round(value * ratio) / ratio; };
    return QRectF(snap(line.left()), snap(line.top()), std::max(line.width(), 1.0 / ratio),
                  std::max(line.height(), 1.0 / ratio));
}

void fillLines(QPainter& painter, const std::vector<QRectF>& lines)
{
    const QColor color = ThemedPainting::color(QStringLiteral("WorkHoursSeperatorColor"));
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    for (const QRectF& line : lines)
        painter.fillRect(onDevicePixels(line, ratio), color);
}

} // namespace

QFont HourGridPainter::hourFont()
{
    return ThemedPainting::systemFont(10.0);
}

QFont HourGridPainter::headerFont()
{
    return ThemedPainting::systemFont(13.0);
}

QFont HourGridPainter::workTimeFont()
{
    return ThemedPainting::systemFont(13.0);
}

void HourGridPainter::paintBackground(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(rect, ThemedPainting::color(QStringLiteral("RVCalendarsGridBackground")));
}

void HourGridPainter::paintHourLines(QPainter& painter, const HourGridGeometry& geometry)
{
    fillLines(painter, geometry.hourLines());
}

void HourGridPainter::paintColumnLines(QPainter& painter, const HourGridGeometry& geometry)
{
    fillLines(painter, geometry.columnLines());
}

void HourGridPainter::paintHourLabels(QPainter& painter, const HourGridGeometry& geometry)
{
    painter.save();
    painter.setFont(hourFont());
    painter.setPen(ThemedPainting::color(QStringLiteral("RVCalendarsDayTimelineHours")));
    // Measured from the font just set, because the metrics give both the label height and the text
    // width that is subtracted from the right edge to align the numbers.
    const QFontMetricsF metrics(painter.font());
    // The box's top is the baseline, which puts each number beside its line.
    for (const HourGridGeometry::HourLabel& label : geometry.hourLabels(metrics.height()))
        painter.drawText(QPointF(label.box.right() - metrics.horizontalAdvance(label.text), label.box.top()),
                         label.text);
    painter.restore();
}

void HourGridPainter::paintHeaderText(QPainter& painter, const QRectF& box, const QFont& font,
                                      const QString& colorName, Qt::Alignment alignment, const QString& text)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(ThemedPainting::color(colorName));
    // The text is shortened with the same font it is drawn in, so the ellipsis fits the box; the
    // caller's alignment only has to give the horizontal side.
    painter.drawText(box, int(alignment | Qt::AlignTop | Qt::TextSingleLine),
                     QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width()));
    painter.restore();
}

QSizeF HourGridPainter::checkBoxSize(const QWidget& widget)
{
    const QStyle* style = widget.style();
    return QSizeF(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &widget),
                  style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &widget));
}

void HourGridPainter::paintCheckBox(QPainter& painter, const QWidget& widget, const QRectF& box, bool on)
{
    QStyleOptionButton option;
    // Fills in the widget's whole rectangle and its state, so both are replaced afterwards; the
    // box is thus drawn enabled even on a disabled widget.
    option.initFrom(&widget);
    option.rect = box.toAlignedRect();
    option.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
    widget.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, &widget);
}

void HourGridPainter::paintRubberBand(QPainter& painter, const HourGridGeometry& geometry, const QRectF& frame)
{
    if (frame.isEmpty())
        return;
    RVCTimeLineIntervalView band(frame, CalendarIntervalType::Regular, true);
    band.setIsNewTimeBlock(true);
    band.paint(painter, geometry);
}
