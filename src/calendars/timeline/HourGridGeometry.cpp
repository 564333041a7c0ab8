/*
 * Maps between points on the grid and times or columns, and lays out the lines, labels and boxes
 * drawn there. Everything derives from gridArea(), which is computed anew from the current size,
 * so setSize() takes effect at once. For a frame drawn or dragged by the mouse, timeAtY() reads
 * the times at its edges, snappedSpan() rounds them, and drawnSpan() or movedSpan() decides what
 * to do with a short result. verticalExtent() goes the other way, from times to points.
 */
#include "HourGridGeometry.h"

#include "DaySeconds.h"
#include "TimeSnapping.h"

#include <algorithm>
#include <cmath>

HourGridGeometry::HourGridGeometry(double headerBlockHeight, double hourBlockWidth, int columnCount,
                                   const QSizeF& size)
    : m_headerBlockHeight(headerBlockHeight)
    , m_hourBlockWidth(hourBlockWidth)
    , m_columnCount(columnCount)
    , m_size(size)
{
}

HourGridGeometry HourGridGeometry::regularGrid(const QSizeF& size)
{
    return HourGridGeometry(67.0, 55.0, 7, size);
}

HourGridGeometry HourGridGeometry::timeLineGrid(const QSizeF& size)
{
    return HourGridGeometry(72.0, 34.0, 1, size);
}

QRectF HourGridGeometry::gridArea() const
{
    // A regular grid of 755 by 551 points has an area of 700 by 480, so its columns are 100 points
    // wide and its rows 20 high.
    return QRectF(m_hourBlockWidth, m_headerBlockHeight, m_size.width() - m_hourBlockWidth,
                  m_size.height() - m_headerBlockHeight - BottomMargin);
}

double HourGridGeometry::rowHeight() const
{
    return gridArea().height() / RowCount;
}

double HourGridGeometry::columnWidth() const
{
    return gridArea().width() / m_columnCount;
}

int HourGridGeometry::clampedColumnAtX(double x) const
{
    const QRectF area = gridArea();
    // Written as a negation so that an undefined x also ends here and never reaches the cast to
    // int.
    if (!(x >= area.left()) || columnWidth() <= 0.0)
        return 0;
    if (x >= area.right())
        return m_columnCount - 1;
    return std::clamp(static_cast<int>((x - area.left()) / columnWidth()), 0, m_columnCount - 1);
}

int HourGridGeometry::columnAtX(double x) const
{
    const double width = columnWidth();
    if (!(width > 0.0) || !std::isfinite(x))
        return 0;
    // Truncation toward zero also gives column 0 for an x less than one column left of the grid.
    const double column = std::trunc((x - gridArea().left()) / width);
    // The wide limits only keep the cast within the range of int.
    return static_cast<int>(std::clamp(column, -1e6, 1e6));
}

int HourGridGeometry::yForTime(int secondsOfDay) const
{
    const int seconds = DaySeconds::clamp(secondsOfDay);
    // With 20-point rows and the area's top at 67, 9:30 gives 67 + 180 + 10 = 257.
    const double y = gridArea().top() + rowHeight() * DaySeconds::hour(seconds)
        + rowHeight() * DaySeconds::minute(seconds) / 60.0;
    return static_cast<int>(std::trunc(y));
}

std::optional<int> HourGridGeometry::timeAtY(double y) const
{
    const QRectF area = gridArea();
    const double row = rowHeight();
    // std::max returns its first argument when y is undefined, so the result stays undefined and
    // fails the negated test below.
    const double below = std::max(y, area.top()) - area.top();
    if (!(below > -1.0) || !(row > 0.0))
        return std::nullopt;
    const double hour = std::trunc(below / row);
    if (hour > 23.0)
        return DaySeconds::DayEnd;
    // Only whole points below the row's start count. With 20-point rows, 190 points below the top
    // is hour 9 with a rest of 10, so 9:30; one point further gives 9:33.
    const double rest = std::trunc(below - row * hour);
    const int minute = std::min(59, static_cast<int>(std::trunc(rest / row * 60.0)));
    return static_cast<int>(hour) * 3600 + minute * 60;
}

double HourGridGeometry::blockX(int firstColumn) const
{
    return gridArea().left() + columnWidth() * firstColumn + 2.0;
}

double HourGridGeometry::blockWidth(int columnSpan) const
{
    return columnWidth() * columnSpan - 4.0;
}

std::vector<QRectF> HourGridGeometry::hourLines() const
{
    const QRectF area = gridArea();
    const double reach = m_columnCount == 1 ? area.left() : 18.0;
    std::vector<QRectF> lines;
    for (int line = 0; line <= RowCount; ++line) {
        const bool edge = line == 0 || line == RowCount;
        const double into = edge ? reach : 0.0;
        // The first line is raised by its own thickness to end where the area begins; the last
        // starts at the area's bottom.
        const double y = area.top() + line * rowHeight() - (line == 0 ? 2.0 : 0.0);
        lines.emplace_back(area.left() - into, y, area.width() + into, edge ? 2.0 : 0.5);
    }
    return lines;
}

std::vector<QRectF> HourGridGeometry::columnLines() const
{
    std::vector<QRectF> lines;
    for (int column = 1; column < m_columnCount; ++column)
        lines.emplace_back(gridArea().left() + columnWidth() * column, 0.0, 0.5, m_size.height() - 2.0);
    return lines;
}

QRectF HourGridGeometry::workTimeLabelRect(int column, double top, double height) const
{
    return QRectF(gridArea().left() + columnWidth() * column, top, columnWidth(), height);
}

QRectF HourGridGeometry::checkBoxRect(int column, const QSizeF& imageSize, double labelBottom) const
{
    const double x = gridArea().left() + columnWidth() * column + (columnWidth() - imageSize.width()) / 2.0 - 1.0;
    return QRectF(x, labelBottom + 5.0, imageSize.width() + 1.0, imageSize.height());
}

std::vector<HourGridGeometry::HourLabel> HourGridGeometry::hourLabels(double textHeight) const
{
    const QRectF area = gridArea();
    const double row = rowHeight();
    std::vector<HourLabel> labels;
    labels.reserve(RowCount - 1);
    for (int hour = 1; hour < RowCount; ++hour) {
        // Centres the text in the row that starts at the hour: with 20-point rows from 67 and a
        // 12-point text, the 1 is placed at 67 + 20 + 10 - 6 = 91.
        const double y = area.top() + row * hour + row / 2.0 - textHeight / 2.0;
        labels.push_back({QString::number(hour), QRectF(0.0, y, area.left() - 12.0, textHeight)});
    }
    return labels;
}

std::optional<DaySeconds::Span> HourGridGeometry::snappedSpan(const QRectF& frame) const
{
    const std::optional<int> top = timeAtY(frame.top());
    const std::optional<int> bottom = timeAtY(frame.bottom());
    if (!top || !bottom)
        return std::nullopt;
    // The two roundings differ only from 23:46 on, where a start becomes 23:59:00 and an end
    // 23:59:59. Taking min and max accepts a frame of negative height.
    return DaySeconds::Span{TimeSnapping::toNearest15Minutes(std::min(*top, *bottom)),
                            TimeSnapping::toNearest15MinutesEnd(std::max(*top, *bottom))};
}

std::optional<DaySeconds::Span> HourGridGeometry::drawnSpan(const QRectF& frame) const
{
    const std::optional<DaySeconds::Span> span = snappedSpan(frame);
    // The limit is 14, not 15, because the day's last quarter ends a second early: 23:45:00 to
    // 23:59:59 is 899 seconds, which divides to 14 minutes.
    if (!span || (span->end - span->begin) / 60 < 14)
        return std::nullopt;
    return span;
}

std::optional<DaySeconds::Span> HourGridGeometry::movedSpan(const QRectF& frame) const
{
    std::optional<DaySeconds::Span> span = snappedSpan(frame);
    // Both edges can round to the same quarter: 9:00 to 9:07 snaps to 9:00 twice and becomes 9:00
    // to 9:15. Near midnight the day's last second cuts the added quarter short.
    if (span && span->end <= span->begin)
        span->end = std::min(span->begin + 900, static_cast<int>(DaySeconds::DayEnd));
    return span;
}

std::pair<double, double> HourGridGeometry::verticalExtent(const std::optional<DaySeconds::Span>& span) const
{
    const QRectF area = gridArea();
    const double bottom = std::floor(area.bottom());
    if (!span)
        return {area.top(), bottom};
    const int top = yForTime(span->begin);
    const int end = yForTime(span->end);
    // An end drawn at the area's top, such as 0 seconds, is taken as midnight at the day's end;
    // otherwise the block would have no height below its start.
    if (span->end >= DaySeconds::DayEnd || end == static_cast<int>(area.top()))
        return {top, bottom};
    return {top, end};
}
