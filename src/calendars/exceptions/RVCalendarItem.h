#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

// One day cell of the month calendar.
struct RVCalendarItem {
    int value = 0;
    QString str;
    QRectF frame;

    // The left and top edges belong to the cell, the right and bottom ones
    // to its neighbours, so a point on a line picks exactly one cell.
    bool contains(const QPointF& point) const
    {
        return point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top()
            && point.y() < frame.bottom();
    }
};
