#pragma once

#include "HourGridGeometry.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>

class QPainter;
class QWidget;

// What both hour grids paint alike: the background, the hour lines, the
// hour numbers 1 to 23, the day boxes in the header and the band of a
// block being drawn; and their fonts.
class HourGridPainter {
public:
    static QFont hourFont();
    // The week-day names and the day label.
    static QFont headerFont();
    // The work-time labels.
    static QFont workTimeFont();

    static void paintBackground(QPainter& painter, const QRectF& rect);
    static void paintHourLines(QPainter& painter, const HourGridGeometry& geometry);
    static void paintColumnLines(QPainter& painter, const HourGridGeometry& geometry);
    static void paintHourLabels(QPainter& painter, const HourGridGeometry& geometry);
    // A header text in its colour ("RVCalendarsDayTimelineHeaderWeekday" or
    // "RVCalendarsDayTimelineHeaderHours").
    static void paintHeaderText(QPainter& painter, const QRectF& box, const QFont& font, const QString& colorName,
                                Qt::Alignment alignment, const QString& text);

    // The size of a day box as the widget's style draws it.
    static QSizeF checkBoxSize(const QWidget& widget);
    // A day box: on marks a day without working time.
    static void paintCheckBox(QPainter& painter, const QWidget& widget, const QRectF& box, bool on);
    // The band of a block being drawn; nothing while it is hidden.
    static void paintRubberBand(QPainter& painter, const HourGridGeometry& geometry, const QRectF& frame);
};
