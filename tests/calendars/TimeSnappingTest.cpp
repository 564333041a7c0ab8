/*
 * Checks rounding to quarter hours, the weekday a month begins on, the order of week items and
 * intervals, and the folding of day spans. Times are plain seconds since midnight, so the tables
 * can set inputs and expected results side by side. The tests share no state.
 */
#include "DaySeconds.h"
#include "RVTimeIntervalWeekItem.h"
#include "RVWHIndexPath.h"
#include "TimeSnapping.h"
#include "WorkTimeFixture.h"

namespace {

// Ranges are not checked: hms(8, 0) is 28800, and hms(23, 59, 59) is 86399, the last second of a
// day.
int hms(int hour, int minute, int second = 0)
{
    return hour * 3600 + minute * 60 + second;
}

TEST(TimeSnappingTest, QuarterHoursForStartsAndEnds)
{
    struct Case {
        int in;
        int start;
        int end;
    };
    // Seconds are dropped before the rounding: 10:07:59 counts as minute 7 and goes down to 10:00,
    // while 10:08 goes up to 10:15. From 23:46 the next quarter would be midnight, outside the
    // day, so a start stops at 23:59 and an end at 23:59:59.
    const Case cases[] = {
        {hms(0, 0), hms(0, 0), hms(0, 0)},
        {hms(0, 7), hms(0, 0), hms(0, 0)},
        {hms(0, 8), hms(0, 15), hms(0, 15)},
        {hms(10, 7, 59), hms(10, 0), hms(10, 0)},
        {hms(10, 8), hms(10, 15), hms(10, 15)},
        {hms(10, 53), hms(11, 0), hms(11, 0)},
        // minute 60 rolls over into the next hour, not to 22:59
        {hms(22, 53), hms(23, 0), hms(23, 0)},
        {hms(23, 38), hms(23, 45), hms(23, 45)},
        {hms(23, 45, 30), hms(23, 45), hms(23, 45)},
        {hms(23, 45, 59), hms(23, 45), hms(23, 45)},
        {hms(23, 46), hms(23, 59), hms(23, 59, 59)},
        {hms(23, 59, 59), hms(23, 59), hms(23, 59, 59)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(TimeSnapping::toNearest15Minutes(c.in), c.start);
        EXPECT_EQ(TimeSnapping::toNearest15MinutesEnd(c.in), c.end);
    }
}

TEST(TimeSnappingTest, ResultsStayInsideTheDay)
{
    // A step of 7 shares no factor with 60, so the samples fall on every second of the minute and
    // not on whole minutes alone.
    for (int seconds = 0; seconds < DaySeconds::SecondsPerDay; seconds += 7) {
        const int start = TimeSnapping::toNearest15Minutes(seconds);
        const int end = TimeSnapping::toNearest15MinutesEnd(seconds);
        ASSERT_GE(start, 0);
        ASSERT_LE(end, DaySeconds::DayEnd);
        // The nearest quarter is at most 7 minutes 59 seconds off, as from 10:07:59 to 10:00. At
        // 23:46 the bound no longer holds, since 23:59 is 13 minutes away.
        if (seconds < hms(23, 46)) {
            ASSERT_LE(std::abs(start - seconds), 8 * 60) << seconds;
        }
    }
}

class FirstWeekdayTest : public BerlinTest {};

TEST_F(FirstWeekdayTest, FirstWeekdayOfAnyDayOfTheMonth)
{
    // 1 March 2024 was a Friday, 6 when Sunday counts as 1; 1 September 2024 was a Sunday. The
    // last day of each month must give the same answer as its first.
    for (int day : {1, 15, 31})
        EXPECT_EQ(TimeSnapping::firstWeekdayOfMonth(at(2024, 3, day, 12)), 6) << day;
    for (int day : {1, 30})
        EXPECT_EQ(TimeSnapping::firstWeekdayOfMonth(at(2024, 9, day, 23, 30)), 1) << day;
}

TEST(WeekItemOrderTest, RestBlocksLeadThenLatestStartFirst)
{
    auto at = [](int hour) { return RVTimeIntervalWeekItem::working(TimeIntervale::fromTimes(hour, 0, hour + 1, 0), {}); };
    RVTimeIntervalWeekItem regular = at(8);
    RVTimeIntervalWeekItem extra = at(13);
    extra.type = CalendarIntervalType::Extra;
    std::vector<RVTimeIntervalWeekItem> items{regular, RVTimeIntervalWeekItem::nonWorking(2), extra};
    RVTimeIntervalWeekItem::sortItems(items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].type, CalendarIntervalType::NonWorking);
    EXPECT_EQ(items[1].type, CalendarIntervalType::Extra);
    EXPECT_EQ(items[2].interval->beginningInterval(), hms(8, 0));

    // Equal starts keep their order.
    std::vector<TimeIntervale> intervals{TimeIntervale::fromTimes(8, 0, 9, 0), TimeIntervale::fromTimes(8, 0, 10, 0),
                                         TimeIntervale::fromTimes(13, 0, 14, 0)};
    RVTimeIntervalWeekItem::sortIntervals(intervals);
    EXPECT_EQ(intervals[0].beginningInterval(), hms(13, 0));
    EXPECT_EQ(intervals[1].endInterval(), hms(9, 0));
    EXPECT_EQ(intervals[2].endInterval(), hms(10, 0));
}

TEST(WeekItemOrderTest, NewItemsAndAddresses)
{
    const RVTimeIntervalWeekItem item;
    EXPECT_FALSE(item.interval.has_value());
    EXPECT_EQ(item.type, CalendarIntervalType::Regular);
    EXPECT_FALSE(item.columnIndex.has_value());
    EXPECT_TRUE(RVWHIndexPath::none().isNone());
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(RVWHIndexPath::none().column, (RVWHColumnIndex{-1, 0}));
    // The second number counts the columns after the first, so {2, 3} reaches from 2 to 5
    // inclusive.
    EXPECT_TRUE((RVWHColumnIndex{2, 3}).covers(5));
    EXPECT_FALSE((RVWHColumnIndex{2, 3}).covers(6));
}

TEST(DaySecondsTest, MergeFoldsOverlapsWhateverTheOrder)
{
    using Spans = std::vector<DaySeconds::Span>;
    struct Case {
        const char* name;
        Spans in;
        Spans out;
    };
    // Spans one second apart still join, as 10:00:00 and 10:00:01 do, but a quarter of an hour
    // keeps them apart.
    const Case cases[] = {
        {"touching", {{hms(8, 0), hms(10, 0)}, {hms(10, 0), hms(12, 0)}}, {{hms(8, 0), hms(12, 0)}}},
        {"within one second", {{hms(8, 0), hms(10, 0)}, {hms(10, 0, 1), hms(12, 0)}}, {{hms(8, 0), hms(12, 0)}}},
        {"a gap", {{hms(8, 0), hms(10, 0)}, {hms(10, 15), hms(12, 0)}},
         {{hms(8, 0), hms(10, 0)}, {hms(10, 15), hms(12, 0)}}},
        {"later first", {{hms(10, 0), hms(12, 0)}, {hms(8, 0), hms(10, 0)}}, {{hms(8, 0), hms(12, 0)}}},
        {"contained", {{hms(9, 0), hms(10, 0)}, {hms(8, 0), hms(12, 0)}}, {{hms(8, 0), hms(12, 0)}}},
        {"chain", {{hms(8, 0), hms(10, 0)}, {hms(9, 0), hms(12, 0)}, {hms(11, 0), hms(13, 0)}},
         {{hms(8, 0), hms(13, 0)}}},
        {"equal", {{hms(8, 0), hms(10, 0)}, {hms(8, 0), hms(10, 0)}}, {{hms(8, 0), hms(10, 0)}}},
        // A pairwise pass in list order leaves 08:30-11:00 and 08:00-10:30 here.
        {"unsorted chain",
         {{hms(10, 0), hms(11, 0)}, {hms(8, 0), hms(9, 0)}, {hms(8, 30), hms(10, 30)}},
         {{hms(8, 0), hms(11, 0)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DaySeconds::merged(c.in), c.out);
    }
}

} // namespace
