#include "HourGridPainter.h"

#include "RVCTimeLineIntervalView.h"
#include "ThemedPainting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionButton>
#include <QWidget>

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
    const QColor color = ThemedPainting::color(QStringLiteral("WorkHoursSeperatorColor"));
    for (const QRectF& line : geometry.hourLines())
        painter.fillRect(line, color);
}

void HourGridPainter::paintColumnLines(QPainter& painter, const HourGridGeometry& geometry)
{
    const QColor color = ThemedPainting::color(QStringLiteral("WorkHoursSeperatorColor"));
    for (const QRectF& line : geometry.columnLines())
        painter.fillRect(line, color);
}

void HourGridPainter::paintHourLabels(QPainter& painter, const HourGridGeometry& geometry)
{
    painter.save();
    painter.setFont(hourFont());
    painter.setPen(ThemedPainting::color(QStringLiteral("RVCalendarsDayTimelineHours")));
    const double height = QFontMetricsF(painter.font()).height();
    for (const HourGridGeometry::HourLabel& label : geometry.hourLabels(height))
        painter.drawText(label.box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, label.text);
    painter.restore();
}

void HourGridPainter::paintHeaderText(QPainter& painter, const QRectF& box, const QFont& font,
                                      const QString& colorName, Qt::Alignment alignment, const QString& text)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(ThemedPainting::color(colorName));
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
