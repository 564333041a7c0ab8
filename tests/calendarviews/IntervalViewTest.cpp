#include "HourGridGeometry.h"
#include "RVCTimeLineIntervalView.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// A day grid of one point a minute: the grid area is x 34, y 72, 300 wide
// and 1440 tall.
const HourGridGeometry Grid = HourGridGeometry::timeLineGrid(QSizeF(334, 72 + 1440 + 4));

double y(int hour, int minute)
{
    return 72.0 + hour * 60 + minute;
}

TEST(IntervalViewTest, TheLabelNamesTheQuarterHoursOfItsEdges)
{
    struct Case {
        const char* name;
        CalendarIntervalType type;
        double top;
        double height;
        QString text;
    };
    const Case cases[] = {
        {"two lines from 35 points", CalendarIntervalType::Regular, y(8, 0), 35, "From 08:00\nTo 08:30"},
        {"one line below 35 points", CalendarIntervalType::Regular, y(8, 0), 34, "08:00 - 08:30"},
        // The edges are read while a block is dragged and rounded as the drop will be.
        {"between quarters", CalendarIntervalType::Regular, y(9, 8), 120, "From 09:15\nTo 11:15"},
        {"to the day's end", CalendarIntervalType::Regular, y(20, 0), 4 * 60, "From 20:00\nTo 23:59"},
        {"extra time", CalendarIntervalType::Extra, y(6, 0), 20, "06:00 - 06:15"},
        {"non-working", CalendarIntervalType::NonWorking, y(0, 0), 1440, "All day non-working"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RVCTimeLineIntervalView block(QRectF(34, c.top, 300, c.height), c.type, false);
        EXPECT_EQ(block.timeRangeText(Grid), c.text);
    }
}

TEST(IntervalViewTest, EachKindHasItsOwnColours)
{
    const auto regular = RVCTimeLineIntervalView::lookOf(CalendarIntervalType::Regular);
    const auto extra = RVCTimeLineIntervalView::lookOf(CalendarIntervalType::Extra);
    const auto rest = RVCTimeLineIntervalView::lookOf(CalendarIntervalType::NonWorking);
    EXPECT_NE(regular.background, extra.background);
    EXPECT_NE(regular.background, rest.background);
    EXPECT_NE(regular.background, regular.selected);
    // None of them is the loud colour of a name missing from the table.
    for (const auto& look : {regular, extra, rest}) {
        for (const QColor& color : {look.background, look.border, look.selected, look.text})
            EXPECT_NE(color, QColor(Qt::magenta));
    }
}

TEST(IntervalViewTest, CursorsOfTheGestures)
{
    EXPECT_EQ(RVCTimeLineIntervalView::cursorShape(BlockGesture::Cursor::UpDown), Qt::SizeVerCursor);
    EXPECT_EQ(RVCTimeLineIntervalView::cursorShape(BlockGesture::Cursor::LeftRight), Qt::SizeHorCursor);
    EXPECT_EQ(RVCTimeLineIntervalView::cursorShape(BlockGesture::Cursor::PointingHand), Qt::PointingHandCursor);
}

} // namespace
