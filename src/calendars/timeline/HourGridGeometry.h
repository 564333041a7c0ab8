#pragma once

#include "DaySeconds.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The arithmetic of an hour grid: a header above, an hour column at the
// left, a 4-point margin below, and between them the grid area of 24 hour
// rows and one or seven day columns. Positions are in the grid's own
// coordinates, y growing downwards; times are seconds from midnight.
class HourGridGeometry {
public:
    static constexpr int RowCount = 24;
    static constexpr double BottomMargin = 4.0;

    // The week grid of the regular page: seven day columns.
    static HourGridGeometry regularGrid(const QSizeF& size);
    // The day grid of the exceptions page: one column.
    static HourGridGeometry timeLineGrid(const QSizeF& size);

    double headerBlockHeight() const { return m_headerBlockHeight; }
    double hourBlockWidth() const { return m_hourBlockWidth; }
    int columnCount() const { return m_columnCount; }
    const QSizeF& size() const { return m_size; }
    void setSize(const QSizeF& size) { m_size = size; }

    QRectF gridArea() const;
    double rowHeight() const;
    double columnWidth() const;

    // The column under x, limited to the grid's columns.
    int clampedColumnAtX(double x) const;
    // The column under x, truncated toward zero and not limited.
    int columnAtX(double x) const;
    // The whole-point y of a time of day by its hour and minute; seconds are ignored.
    int yForTime(int secondsOfDay) const;
    // The time of day at y, in whole minutes; points above the grid area
    // count as its top, points at or below its bottom as the day's last
    // second. None for an undefined y or a grid without rows.
    std::optional<int> timeAtY(double y) const;
    // The times a drawn rubber band stands for, snapped to quarter hours;
    // none when it is shorter than 14 whole minutes.
    std::optional<DaySeconds::Span> drawnSpan(const QRectF& frame) const;
    // The times of a block moved or resized to the frame, snapped to quarter
    // hours and never shorter than one.
    std::optional<DaySeconds::Span> movedSpan(const QRectF& frame) const;
    // The top and bottom of a block of those times (none: a rest day, the
    // whole grid area). A block that runs to the day's end reaches the
    // bottom of the grid area.
    std::pair<double, double> verticalExtent(const std::optional<DaySeconds::Span>& span) const;
    // The left and width of a block on columns first .. last: 2 points inside them on each side.
    double blockX(int firstColumn) const;
    double blockWidth(int columnSpan) const;

    // The 25 hour lines, top to bottom: the first and last are 2 points
    // thick, lie just outside the grid area and reach into the hour column
    // (18 points on the week grid, all of it on the day grid); the others
    // are half a point thick and span the grid area.
    std::vector<QRectF> hourLines() const;
    // The lines between day columns, through the header; none at the edges.
    std::vector<QRectF> columnLines() const;

    // A day column's work-time label in the week header, at the given top
    // and height (the text measures give them), and its day box below it.
    QRectF workTimeLabelRect(int column, double top, double height) const;
    QRectF checkBoxRect(int column, const QSizeF& imageSize, double labelBottom) const;

    // The hour numbers 1 to 23 of the hour column, each beside its own row
    // line; the day's clock changes play no part.
    struct HourLabel {
        QString text;
        // Right-aligned in this box; its height is the text's.
        QRectF box;
    };
    std::vector<HourLabel> hourLabels(double textHeight) const;

private:
    std::optional<DaySeconds::Span> snappedSpan(const QRectF& frame) const;
    HourGridGeometry(double headerBlockHeight, double hourBlockWidth, int columnCount, const QSizeF& size);

    double m_headerBlockHeight;
    double m_hourBlockWidth;
    int m_columnCount;
    QSizeF m_size;
};
