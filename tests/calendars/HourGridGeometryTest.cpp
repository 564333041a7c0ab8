/*
 * Checks how a day or week grid turns times into positions and back, and how the label above it
 * words a day or period. The sizes are chosen so that rows and columns come out as round numbers
 * and each expected value can be worked out by hand. Much of it is about edges: points outside the
 * grid, fractions of a point, and the bottom, which stands for 23:59:59 rather than midnight.
 */
#include "DateHelper.h"
#include "DayLabel.h"
#include "HourGridGeometry.h"

#include <gtest/gtest.h>

namespace {

// Seconds since midnight, the unit in which the grid takes and returns times.
int hms(int hour, int minute, int second = 0)
{
    return hour * 3600 + minute * 60 + second;
}

// 755 x 551: grid area x 55, y 67, width 700, height 480; rows 20, columns 100.
const HourGridGeometry week = HourGridGeometry::regularGrid(QSizeF(755, 551));

TEST(HourGridGeometryTest, WeekGridArea)
{
    EXPECT_EQ(week.gridArea(), QRectF(55, 67, 700, 480));
    EXPECT_DOUBLE_EQ(week.rowHeight(), 20.0);
    EXPECT_DOUBLE_EQ(week.columnWidth(), 100.0);
    // The single-day grid has other margins: 334 - 34 = 300 wide and 556 - 72 - 4 = 480 high, so
    // its rows are 20 high as well.
    const HourGridGeometry day = HourGridGeometry::timeLineGrid(QSizeF(334, 556));
    EXPECT_EQ(day.gridArea(), QRectF(34, 72, 300, 480));
    EXPECT_EQ(day.columnCount(), 1);
}

TEST(HourGridGeometryTest, TimesAndPoints)
{
    // 67 + 8.5 rows of 20 = 237. Seconds are dropped, so 8:30:59 lands on the same point.
    EXPECT_EQ(week.yForTime(hms(8, 30)), 237);
    EXPECT_EQ(week.yForTime(hms(0, 0)), 67);
    EXPECT_EQ(week.yForTime(hms(8, 30, 59)), 237);

    struct Case {
        double y;
        int time;
    };
    // The fraction of a point is cut off first: 74.9 counts as 74, 7 points below the top, and 7 /
    // 20 of an hour is 21 minutes. Uncut it would be over 23. Points above the grid give 0:00, and
    // the bottom or below gives the last second.
    const Case cases[] = {
        {237, hms(8, 30)}, {50, hms(0, 0)}, {74.9, hms(0, 21)}, {547, hms(23, 59, 59)}, {600, hms(23, 59, 59)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(week.timeAtY(c.y), c.time);
    }
    // A position that is no number, or a grid without a size, gives no time instead of a clamped
    // one.
    EXPECT_FALSE(week.timeAtY(std::nan("")).has_value());
    EXPECT_FALSE(HourGridGeometry::regularGrid(QSizeF()).timeAtY(100).has_value());
}

TEST(HourGridGeometryTest, TheDayGridsBottomIsTheDaysLastSecond)
{
    // Not 00:00 of the shown date: a block drawn to the bottom ends the day.
    const HourGridGeometry day = HourGridGeometry::timeLineGrid(QSizeF(334, 556));
    // The bottom lies at 72 + 480 = 552.
    EXPECT_EQ(day.timeAtY(552), hms(23, 59, 59));
    EXPECT_EQ(day.timeAtY(700), hms(23, 59, 59));
}

TEST(HourGridGeometryTest, ColumnsAtX)
{
    struct Case {
        double x;
        int clamped;
        int column;
    };
    // columnAtX cuts toward zero and doesn't clamp: 900 gives 8.45, so 8, and 20 gives -0.35, so 0
    // rather than -1. It takes a whole column to the left, as at -60, to reach -1. The right edge,
    // 755, is already column 7, which the clamped form brings back to 6.
    const Case cases[] = {
        {54, 0, 0}, {154.9, 0, 0}, {155, 1, 1}, {755, 6, 7}, {900, 6, 8}, {20, 0, 0}, {-60, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(week.clampedColumnAtX(c.x), c.clamped);
        EXPECT_EQ(week.columnAtX(c.x), c.column);
    }
}

TEST(HourGridGeometryTest, HourLabelsReadOneToTwentyThreeBesideTheirRows)
{
    // Hour 0 has no label, so hour 1 is at index 0.
    const std::vector<HourGridGeometry::HourLabel> labels = week.hourLabels(12);
    ASSERT_EQ(labels.size(), 23u);
    for (int hour = 1; hour <= 23; ++hour) {
        SCOPED_TRACE(hour);
        const HourGridGeometry::HourLabel& label = labels[hour - 1];
        EXPECT_EQ(label.text, QString::number(hour));
        // Row top plus half a row, less half the text height of 12, which centres the text in the
        // row.
        EXPECT_DOUBLE_EQ(label.box.top(), 67 + 20.0 * hour + 10 - 6);
        EXPECT_DOUBLE_EQ(label.box.width(), 43);
    }
}

TEST(HourGridGeometryTest, GridLines)
{
    // 24 rows need 25 lines. The first and last are 2 thick, lie just outside the grid and start
    // 18 left of it; those between are 0.5 thick and keep to the grid.
    const std::vector<QRectF> lines = week.hourLines();
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], QRectF(55 - 18, 65, 718, 2));
    EXPECT_EQ(lines[1], QRectF(55, 87, 700, 0.5));
    EXPECT_EQ(lines[24], QRectF(55 - 18, 547, 718, 2));
    const HourGridGeometry day = HourGridGeometry::timeLineGrid(QSizeF(334, 556));
    EXPECT_EQ(day.hourLines().front(), QRectF(0, 70, 334, 2));
    EXPECT_EQ(day.hourLines().back(), QRectF(0, 552, 334, 2));
    EXPECT_TRUE(day.columnLines().empty());

    // Seven columns have six lines between them; the outer edges get none.
    const std::vector<QRectF> columns = week.columnLines();
    ASSERT_EQ(columns.size(), 6u);
    EXPECT_EQ(columns.front(), QRectF(155, 0, 0.5, 549));
    EXPECT_EQ(columns.back(), QRectF(655, 0, 0.5, 549));
}

TEST(HourGridGeometryTest, WeekHeaderLabelsAndBoxes)
{
    EXPECT_EQ(week.workTimeLabelRect(2, 16, 14), QRectF(255, 16, 100, 14));
    // A box of 18 in a column of 100 leaves 41 on each side. The rectangle starts one point
    // earlier and is one wider.
    EXPECT_EQ(week.checkBoxRect(2, QSizeF(18, 18), 30), QRectF(255 + 41 - 1, 35, 19, 18));
}

TEST(HourGridGeometryTest, DrawnAndMovedSpans)
{
    // One point a minute: row height 60.
    const HourGridGeometry grid = HourGridGeometry::regularGrid(QSizeF(755, 67 + 1440 + 4));
    auto y = [](int hour, int minute) { return 67.0 + hour * 60 + minute; };
    struct Case {
        const char* name;
        double top;
        double bottom;
        std::optional<DaySeconds::Span> drawn;
    };
    // Both edges go to the nearest quarter hour: 9:08 to 9:15, 9:24 to 9:30. For 10:00 to 10:07
    // both land on 10:00, so nothing is drawn. The grid's bottom stays 23:59:59.
    const Case cases[] = {
        {"snapped", y(9, 5), y(9, 25), DaySeconds::Span{hms(9, 0), hms(9, 30)}},
        {"snapped up", y(9, 8), y(9, 24), DaySeconds::Span{hms(9, 15), hms(9, 30)}},
        {"too short", y(10, 0), y(10, 7), std::nullopt},
        {"last quarter", y(23, 40), grid.gridArea().bottom(), DaySeconds::Span{hms(23, 45), hms(23, 59, 59)}},
        {"whole day", y(0, 0), grid.gridArea().bottom(), DaySeconds::Span{0, hms(23, 59, 59)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grid.drawnSpan(QRectF(60, c.top, 90, c.bottom - c.top)), c.drawn);
    }
    // A moved block keeps at least a quarter hour after snapping.
    EXPECT_EQ(grid.movedSpan(QRectF(60, y(10, 0), 90, 5)), (DaySeconds::Span{hms(10, 0), hms(10, 15)}));
}

TEST(HourGridGeometryTest, BlocksThatEndTheDayReachTheBottom)
{
    const auto [top, bottom] = week.verticalExtent(DaySeconds::Span{hms(20, 0), hms(23, 59, 59)});
    EXPECT_DOUBLE_EQ(top, 67 + 400);
    EXPECT_DOUBLE_EQ(bottom, 547);
    // Without a span the block fills the whole height of the grid.
    const auto [restTop, restBottom] = week.verticalExtent(std::nullopt);
    EXPECT_DOUBLE_EQ(restTop, 67);
    EXPECT_DOUBLE_EQ(restBottom, 547);
    // Blocks keep 2 points clear of the column on each side, so five columns give 500 - 4 = 496.
    EXPECT_DOUBLE_EQ(week.blockX(1), 55 + 100 + 2);
    EXPECT_DOUBLE_EQ(week.blockWidth(5), 496);
}

} // namespace

namespace {

TEST(DayLabelTest, ThePeriodShownOrTheDate)
{
    auto day = [](int year, int month, int date) { return DateHelper::dateFrom(year, month, date); };
    // Periods end at the end of their last day, so even a one-day period has two different values.
    // The label has to compare days, not the values.
    auto end = [&](int year, int month, int date) { return DateHelper::endOfDay(day(year, month, date)); };
    struct Case {
        std::optional<std::pair<double, double>> period;
        std::optional<double> date;
        std::optional<QString> text;
    };
    // The period wins over the date: the first case shows March 2 although the date is March 5.
    // One day is written with its week day, and the first year is left out when both ends share
    // it.
    const Case cases[] = {
        {std::make_pair(day(2024, 3, 2), end(2024, 3, 2)), day(2024, 3, 5), QStringLiteral("Sat, Mar 2, 2024")},
        {std::make_pair(day(2024, 3, 2), end(2024, 3, 5)), std::nullopt, QStringLiteral("Mar 2 - Mar 5, 2024")},
        {std::make_pair(day(2023, 12, 30), end(2024, 1, 2)), std::nullopt,
         QStringLiteral("Dec 30, 2023 - Jan 2, 2024")},
        {std::nullopt, day(2024, 3, 5), QStringLiteral("Tue, Mar 5, 2024")},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("none")).toStdString());
        EXPECT_EQ(DayLabel::text(c.period, c.date), c.text);
    }
}

} // namespace
