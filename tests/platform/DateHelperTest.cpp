/*
 * Checks calendar arithmetic on instants held as seconds in a double, mostly in a zone with
 * daylight saving. Each test first gets a known configuration from the fixture, then compares
 * DateHelper results with instants built either directly from UTC or through DateHelper itself.
 * The configuration is static state, so a test that changes the zone or first week day affects the
 * calls after it until the next SetUp. Many dates sit on 31 March and 27 October 2024, when Berlin
 * has a 23-hour and a 25-hour day.
 */
#include "DateHelper.h"
#include "TimePoint.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Builds an instant without DateHelper, so expectations written with it do not depend on the
// configured zone or on the code under test.
double utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return TimePoint::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc()));
}

// Local wall time in the configured zone (Europe/Berlin below).
double berlin(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    // This goes through the code under test and reads the current configuration. It must be called
    // after SetUp, and expectations built with it show consistency, while those built with utc()
    // pin the real instant.
    return DateHelper::dateFrom(year, month, day, hour, minute, second);
}

class DateHelperTest : public ::testing::Test {
protected:
    // Restores Berlin and a Sunday start before every test, which undoes what an earlier test
    // configured.
    void SetUp() override { useFirstWeekday(1); }
    static void useFirstWeekday(int weekday)
    {
        DateHelper::configure(QTimeZone("Europe/Berlin"), QLocale(QLocale::English, QLocale::UnitedStates), weekday);
    }
};

TEST_F(DateHelperTest, LocalDatesMapToTheRightInstants)
{
    // Berlin is one hour ahead of UTC in winter and two in summer, so midnight on 1 January is
    // 23:00 UTC the day before and noon in July is 10:00 UTC.
    EXPECT_EQ(berlin(2001, 1, 1), utc(2000, 12, 31, 23));
    EXPECT_EQ(berlin(2024, 7, 1, 12), utc(2024, 7, 1, 10));
    // 02:30 does not exist on the spring-forward day; it is read as 03:30 CEST.
    EXPECT_EQ(berlin(2024, 3, 31, 2, 30), utc(2024, 3, 31, 1, 30));
}

// An instant within a day, with the first and the last whole second of that local day.
struct DayCase {
    const char* label;
    double date;
    double start;
    double end;
};

TEST_F(DateHelperTest, StartAndEndOfDayOnShortLongAndYearEndDays)
{
    // The start and the end of a day can have different UTC offsets. 31 March starts at 23:00 UTC
    // in winter time and ends at 21:59:59 UTC in summer time, so one offset for the whole day
    // would put one bound an hour out.
    const DayCase cases[] = {
        {"23-hour day", utc(2024, 3, 31, 10), utc(2024, 3, 30, 23), utc(2024, 3, 31, 21, 59, 59)},
        {"25-hour day", utc(2024, 10, 27, 12), utc(2024, 10, 26, 22), utc(2024, 10, 27, 22, 59, 59)},
        {"in the repeated hour", utc(2024, 10, 27, 1, 30), utc(2024, 10, 26, 22), utc(2024, 10, 27, 22, 59, 59)},
        {"year end", utc(2024, 12, 31, 22, 30), utc(2024, 12, 30, 23), utc(2024, 12, 31, 22, 59, 59)},
        {"first second of a day", utc(2024, 6, 1, 22), utc(2024, 6, 1, 22), utc(2024, 6, 2, 21, 59, 59)},
        {"last second of a day", utc(2024, 6, 1, 21, 59, 59), utc(2024, 5, 31, 22), utc(2024, 6, 1, 21, 59, 59)},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(DateHelper::startOfDay(c.date), c.start);
        EXPECT_EQ(DateHelper::endOfDay(c.date), c.end);
    }
    // The end is the last whole second and not the next midnight, hence the minus one: 82799
    // seconds here and 89999 for the long day.
    EXPECT_EQ(DateHelper::endOfDay(utc(2024, 3, 31, 10)) - DateHelper::startOfDay(utc(2024, 3, 31, 10)), 23 * 3600 - 1);
    EXPECT_EQ(DateHelper::endOfDay(utc(2024, 10, 27, 10)) - DateHelper::startOfDay(utc(2024, 10, 27, 10)),
              25 * 3600 - 1);
}

// The count is in days or in months, depending on the test that uses the table.
struct AddCase {
    const char* label;
    double from;
    int count;
    double expected;
};

TEST_F(DateHelperTest, AddingDaysKeepsTheTimeOfDayAcrossDaylightSaving)
{
    // Days are added to the local date and the wall time is then turned back into an instant.
    // Where that time does not exist, as 02:30 on 31 March, the result moves to 03:30 summer time,
    // which is 01:30 UTC.
    const AddCase cases[] = {
        {"over spring forward", berlin(2024, 3, 30, 10), 1, berlin(2024, 3, 31, 10)},
        {"over fall back", berlin(2024, 10, 26, 10), 1, berlin(2024, 10, 27, 10)},
        {"back over spring forward", berlin(2024, 4, 1, 8), -2, berlin(2024, 3, 30, 8)},
        {"into the gap moves forward", berlin(2024, 3, 30, 2, 30), 1, utc(2024, 3, 31, 1, 30)},
        {"over the year end", berlin(2024, 12, 31, 23, 30), 1, berlin(2025, 1, 1, 23, 30)},
        {"back over the year end", berlin(2025, 1, 1, 0, 0), -1, berlin(2024, 12, 31)},
        {"zero days", berlin(2024, 5, 5, 5, 5, 5), 0, berlin(2024, 5, 5, 5, 5, 5)},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(DateHelper::addDays(c.from, c.count), c.expected);
    }
    // The wall time stays at 10:00, so the elapsed time is 23 hours here and 25 hours in autumn.
    // Adding 86400 seconds would fail both.
    EXPECT_EQ(DateHelper::addDays(berlin(2024, 3, 30, 10), 1) - berlin(2024, 3, 30, 10), 23 * 3600);
    EXPECT_EQ(DateHelper::addDays(berlin(2024, 10, 26, 10), 1) - berlin(2024, 10, 26, 10), 25 * 3600);
    EXPECT_EQ(DateHelper::addWeeks(berlin(2024, 3, 28, 9), 1), berlin(2024, 4, 4, 9));
}

TEST_F(DateHelperTest, AddingMonthsAndYearsClampsToTheMonthEnd)
{
    // A day the target month lacks becomes its last day: 31 January plus one month gives 29
    // February, and 31 January 2025 minus two gives 30 November.
    const AddCase months[] = {
        {"to a leap February", berlin(2024, 1, 31, 9), 1, berlin(2024, 2, 29, 9)},
        {"over the year end", berlin(2023, 12, 31, 18), 2, berlin(2024, 2, 29, 18)},
        {"back over spring forward", berlin(2024, 4, 15, 12), -1, berlin(2024, 3, 15, 12)},
        {"back over the year end", berlin(2025, 1, 31), -2, berlin(2024, 11, 30)},
        {"twelve months", berlin(2024, 10, 27, 2, 30), 12, berlin(2025, 10, 27, 2, 30)},
    };
    for (const AddCase& c : months) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(DateHelper::addMonths(c.from, c.count), c.expected);
    }
    // Adding a year clamps in the same way, since 2025 has no 29 February.
    EXPECT_EQ(DateHelper::addYears(berlin(2024, 2, 29, 7), 1), berlin(2025, 2, 28, 7));
    // Into the spring-forward gap a year later.
    EXPECT_EQ(DateHelper::addYears(berlin(2023, 3, 31, 2, 30), 1), utc(2024, 3, 31, 1, 30));
}

TEST_F(DateHelperTest, ArithmeticKeepsFractionsOfASecond)
{
    // A quarter of a second is exact in binary, so plain equality can show that the fraction
    // survives the trip through calendar fields.
    const double from = berlin(2024, 3, 30, 10) + 0.25;
    EXPECT_EQ(DateHelper::addDays(from, 1), berlin(2024, 3, 31, 10) + 0.25);
    EXPECT_EQ(DateHelper::startOfMinute(berlin(2024, 3, 31, 10, 7, 42) + 0.5), berlin(2024, 3, 31, 10, 7));
}

// The expected count is signed, and a part of a day is dropped towards zero.
struct DaysCase {
    const char* label;
    double from;
    double to;
    int days;
};

TEST_F(DateHelperTest, WholeDaysBetweenCountsCalendarDaysNotHours)
{
    // A day is whole once the same wall time is reached again. From midnight to 23:00 on 27
    // October 24 hours pass, yet the count is 0. Going back from 2 January 00:00 to 31 December
    // 01:00 covers 47 hours and gives -1.
    const DaysCase cases[] = {
        {"the 23-hour day is a whole day", berlin(2024, 3, 30, 12), berlin(2024, 3, 31, 12), 1},
        {"one minute short", berlin(2024, 3, 30, 12), berlin(2024, 3, 31, 11, 59), 0},
        {"the 25-hour day is a whole day", berlin(2024, 10, 27), berlin(2024, 10, 28), 1},
        {"24 hours into the 25-hour day is not", berlin(2024, 10, 27), berlin(2024, 10, 27, 23), 0},
        {"over the year end", berlin(2024, 12, 31), berlin(2025, 1, 2), 2},
        {"backwards", berlin(2025, 1, 2), berlin(2024, 12, 31), -2},
        {"backwards, part of a day", berlin(2025, 1, 2), berlin(2024, 12, 31, 1), -1},
        {"same instant", berlin(2024, 6, 1, 8), berlin(2024, 6, 1, 8), 0},
        {"a leap year", berlin(2024, 1, 1), berlin(2025, 1, 1), 366},
    };
    for (const DaysCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(DateHelper::daysBetween(c.from, c.to), c.days);
    }
}

TEST_F(DateHelperTest, WeekDaysAndTimeComponents)
{
    // Week days run from 1 for Sunday to 7 for Saturday.
    EXPECT_EQ(DateHelper::weekday(berlin(2024, 3, 31, 23, 59, 59)), 1); // Sunday
    EXPECT_EQ(DateHelper::weekday(berlin(2024, 3, 30)), 7);             // Saturday
    EXPECT_EQ(DateHelper::weekday(berlin(2025, 1, 1)), 4);              // Wednesday
    // 23:30 UTC on New Year's Eve is already New Year's Day in Berlin.
    EXPECT_EQ(DateHelper::weekday(utc(2024, 12, 31, 23, 30)), 4);

    // Both 02:30 of the repeated hour read as 02:30.
    for (double instant : {utc(2024, 10, 27, 0, 30), utc(2024, 10, 27, 1, 30)}) {
        // The two instants are an hour apart, 02:30 in summer time and then 02:30 in winter time,
        // so the local fields alone cannot tell them apart.
        EXPECT_EQ(DateHelper::hour(instant), 2);
        EXPECT_EQ(DateHelper::minute(instant), 30);
    }
    // One hour ahead of UTC this is 00:04:05 on 1 January, so year, month, day and week day must
    // all roll over together.
    const DateComponents parts = DateHelper::components(utc(2024, 12, 31, 23, 4, 5));
    EXPECT_EQ(parts.year, 2025);
    EXPECT_EQ(parts.month, 1);
    EXPECT_EQ(parts.day, 1);
    EXPECT_EQ(parts.hour, 0);
    EXPECT_EQ(parts.minute, 4);
    EXPECT_EQ(parts.second, 5);
    EXPECT_EQ(parts.weekday, 4);
    EXPECT_EQ(DateHelper::second(utc(2024, 6, 1, 1, 2, 3)), 3);
}

TEST_F(DateHelperTest, WeeksFollowTheFirstWeekDay)
{
    // Wednesday 2025-01-01.
    const double newYear = berlin(2025, 1, 1, 15);
    // With weeks starting on Sunday, this Wednesday's week runs from 29 December to 4 January,
    // across the year end.
    EXPECT_EQ(DateHelper::startOfWeek(newYear), berlin(2024, 12, 29));
    EXPECT_EQ(DateHelper::endOfWeek(newYear), berlin(2025, 1, 4, 23, 59, 59));
    // Only the first week day changes. The zone stays the same, so newYear still names the same
    // local time.
    useFirstWeekday(2);
    EXPECT_EQ(DateHelper::startOfWeek(newYear), berlin(2024, 12, 30));
    // The week of the spring-forward Sunday is one hour shorter.
    const double sunday = berlin(2024, 3, 31, 12);
    EXPECT_EQ(DateHelper::startOfWeek(sunday), berlin(2024, 3, 25));
    EXPECT_EQ(DateHelper::endOfWeek(sunday), berlin(2024, 3, 31, 23, 59, 59));
    // Seven days less the skipped hour and less one second, 601199 in all.
    EXPECT_EQ(DateHelper::endOfWeek(sunday) - DateHelper::startOfWeek(sunday), 7 * 86400 - 3600 - 1);
    // A locale's own first week day is taken when none is given.
    DateHelper::configure(QTimeZone("Europe/Berlin"), QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(DateHelper::firstWeekday(), 2);
}

TEST_F(DateHelperTest, MonthAndYearBounds)
{
    const double lastEvening = berlin(2024, 12, 31, 23, 30);
    EXPECT_EQ(DateHelper::startOfMonth(lastEvening), berlin(2024, 12, 1));
    EXPECT_EQ(DateHelper::endOfMonth(lastEvening), berlin(2024, 12, 31, 23, 59, 59));
    EXPECT_EQ(DateHelper::startOfYear(lastEvening), berlin(2024, 1, 1));
    EXPECT_EQ(DateHelper::endOfYear(lastEvening), berlin(2024, 12, 31, 23, 59, 59));
    EXPECT_EQ(DateHelper::endOfMonth(berlin(2024, 2, 10)), berlin(2024, 2, 29, 23, 59, 59));
    // October starts in summer time and ends in winter time. The bound needs the offset valid at
    // its end, since the summer offset would give 21:59:59 UTC.
    EXPECT_EQ(DateHelper::endOfMonth(berlin(2024, 10, 10)), utc(2024, 10, 31, 22, 59, 59));
}

TEST_F(DateHelperTest, AnotherZoneGivesOtherDayStarts)
{
    // The same date has 23 hours in Berlin, so the 86399 seconds below show that the new zone has
    // replaced the old one.
    DateHelper::configure(QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(DateHelper::startOfDay(utc(2024, 3, 31, 0, 30)), utc(2024, 3, 31));
    EXPECT_EQ(DateHelper::endOfDay(utc(2024, 3, 31, 0, 30)) - DateHelper::startOfDay(utc(2024, 3, 31, 0, 30)), 86399);
}

TEST_F(DateHelperTest, WeekdayNumberingConversions)
{
    // Qt counts from Monday as 1 to Sunday as 7, so Sunday has to wrap round to 1 and the other
    // days move up by one.
    EXPECT_EQ(DateHelper::weekdayFromQt(Qt::Sunday), 1);
    EXPECT_EQ(DateHelper::weekdayFromQt(Qt::Monday), 2);
    EXPECT_EQ(DateHelper::weekdayFromQt(Qt::Saturday), 7);
    for (int weekday = 1; weekday <= 7; ++weekday)
        EXPECT_EQ(DateHelper::weekdayFromQt(DateHelper::weekdayToQt(weekday)), weekday);
}

} // namespace
