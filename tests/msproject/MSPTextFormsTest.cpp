/*
 * Fixes the text forms of durations, date-times and times of day in both directions, mostly with
 * tables of input and expected result. Durations count seconds, with 30 days to a month and 365 to
 * a year. Where a log is checked, it is made anew per case, so that an accepted value must leave
 * no line and a refused one exactly one. The date cases use local time and hold only in a time
 * zone whose clocks go from 02:00 to 03:00 on 31 March 2024.
 */
#include "DateHelper.h"
#include "MSPDateTime.h"
#include "MSPDuration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class MSPTextForms : public ::testing::Test {};

} // namespace

TEST_F(MSPTextForms, DurationsAreWrittenInWholeHoursMinutesAndSeconds)
{
    // Fractions are cut towards zero, so 59.99 gives 59 seconds and -0.4 gives zero without a
    // minus sign. Hours are the largest unit: 86400 + 3661 is 25 hours, one minute and one second.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {28800, "PT8H0M0S"},         {-5400, "-PT1H30M0S"}, {0, "PT0H0M0S"},
        {86400 + 3661, "PT25H1M1S"}, {0.4, "PT0H0M0S"},     {-0.4, "PT0H0M0S"},
        {31536000, "PT8760H0M0S"},   {59.99, "PT0H0M59S"},  {double(MSPDuration::MaxSeconds), "PT8760000H0M0S"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        MSPLog log;
        EXPECT_EQ(MSPDuration::durationText(c.seconds, &log).toStdString(), c.text);
        EXPECT_TRUE(log.isEmpty());
    }
    EXPECT_EQ(MSPDuration::durationText(1, 0, 0, 0, 0, 0, false), QStringLiteral("PT8760H0M0S"));
    // One month of 30 days, 2 days and 3 hours: 720 + 48 + 3 = 771 hours. The last argument sets
    // the minus sign.
    EXPECT_EQ(MSPDuration::durationText(0, 1, 2, 3, 4, 5, true), QStringLiteral("-PT771H4M5S"));
}

TEST_F(MSPTextForms, AbsurdDurationsAreWrittenAsZeroWithALogLine)
{
    // These still give a well-formed text, so the log line is the sole sign that the value was
    // lost.
    for (const double seconds :
         {std::nan(""), std::numeric_limits<double>::infinity(), -1e300, double(MSPDuration::MaxSeconds) * 2}) {
        SCOPED_TRACE(seconds);
        MSPLog log;
        EXPECT_EQ(MSPDuration::durationText(seconds, &log), QStringLiteral("PT0H0M0S"));
        EXPECT_EQ(log.lines().size(), 1);
    }
}

TEST_F(MSPTextForms, DurationsAreReadByTheirDesignators)
{
    // M means months before the T and minutes after it: P1MT0H is 30 days or 2592000 seconds,
    // PT480M is 28800. Text without a number and its designator, such as PT12 or nonsense, reads
    // as 0 and is no refusal.
    const struct {
        const char* text;
        qint64 seconds;
    } cases[] = {
        {"PT8H0M0S", 28800},
        {"-PT1H30M0S", -5400},
        {"P1YT2H", (8760 + 2) * 3600LL},
        {"P2D", 48 * 3600},
        {"P1Y", 31536000},
        {"P1MT0H", 2592000},
        {"8H", 28800},
        {"PT480M", 28800},
        {"PT0H0M90S", 90},
        {"P1DT1H1M1S", 90061},
        {"PT1H2H", 7200}, // a later number replaces the earlier one
        {"PT5X3H", 10800}, // a number with another designator is dropped
        {"PT0.5H", 1800}, // fractions, which MSPDI does not write, still read
        {"PT-2H", -7200},
        {"", 0},
        {"-", 0},
        {"P", 0},
        {"nonsense", 0},
        {"PT", 0},
        {"PT12", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MSPLog log;
        EXPECT_EQ(MSPDuration::intervalFromTimeIntervalString(QString::fromLatin1(c.text), &log), c.seconds);
        EXPECT_TRUE(log.isEmpty());
    }
}

TEST_F(MSPTextForms, DurationsPastAnyPlanAreRefusedWithoutOverflow)
{
    // The first number does not fit in 64 bits. The next three cases hold numbers that fit but
    // would overflow once multiplied by their unit, and the last is just past the limit.
    for (const char* text : {"PT99999999999999999999999H0M0S", "P9223372036854775807Y", "-P9223372036854775807D",
                             "PT9223372036854775807S9223372036854775807M", "P1001Y"}) {
        SCOPED_TRACE(text);
        MSPLog log;
        EXPECT_FALSE(MSPDuration::intervalFromTimeIntervalString(QString::fromLatin1(text), &log));
        EXPECT_EQ(log.lines().size(), 1);
    }
    // The limit itself is allowed: 1000 years of 8760 hours.
    EXPECT_EQ(MSPDuration::intervalFromTimeIntervalString(QStringLiteral("P1000Y")), MSPDuration::MaxSeconds);
}

TEST_F(MSPTextForms, WholeDurationsComeBackAsWritten)
{
    // Only whole seconds can make the round trip, since writing cuts fractions. Both limits are
    // tried, and a double holds them exactly.
    for (const qint64 seconds : {0LL, 1LL, 59LL, 60LL, 3599LL, 28800LL, -28800LL, 1234567LL, -98765LL,
                                 MSPDuration::MaxSeconds, -MSPDuration::MaxSeconds}) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(MSPDuration::intervalFromTimeIntervalString(MSPDuration::durationText(double(seconds))), seconds);
    }
}

TEST_F(MSPTextForms, DateTimesReadAndWriteInLocalTime)
{
    const struct {
        const char* text;
        double expected;
        // Differs from text where reading changes the form: a date alone gains midnight, 24:00:00
        // becomes 00:00:00 of the next day, and a fraction of zero is left out.
        const char* written;
    } cases[] = {
        {"2024-12-30T08:00:00", DateHelper::dateFrom(2024, 12, 30, 8), "2024-12-30T08:00:00"},
        {"2024-05-01", DateHelper::dateFrom(2024, 5, 1), "2024-05-01T00:00:00"},
        {"2024-05-01T17:30:15", DateHelper::dateFrom(2024, 5, 1, 17, 30, 15), "2024-05-01T17:30:15"},
        {"2024-05-01 08:00:00", DateHelper::dateFrom(2024, 5, 1, 8), "2024-05-01T08:00:00"},
        {"2024-05-01T08:00:00.000", DateHelper::dateFrom(2024, 5, 1, 8), "2024-05-01T08:00:00"},
        {"2024-05-01T24:00:00", DateHelper::dateFrom(2024, 5, 2), "2024-05-02T00:00:00"},
        {"2024-02-29T12:00:00", DateHelper::dateFrom(2024, 2, 29, 12), "2024-02-29T12:00:00"},
        {"2024-01-15T08:00:00", DateHelper::dateFrom(2024, 1, 15, 8), "2024-01-15T08:00:00"},
        // Not a local time (clocks go forward): the first moment after the gap.
        {"2024-03-31T02:30:00", DateHelper::dateFrom(2024, 3, 31, 3), "2024-03-31T03:00:00"},
        {"2024-03-31T02:00:00", DateHelper::dateFrom(2024, 3, 31, 3), "2024-03-31T03:00:00"},
        {"2024-03-31T02:59:59", DateHelper::dateFrom(2024, 3, 31, 3), "2024-03-31T03:00:00"},
        {"2024-03-31T03:00:00", DateHelper::dateFrom(2024, 3, 31, 3), "2024-03-31T03:00:00"},
        {"2024-03-31T01:59:59", DateHelper::dateFrom(2024, 3, 31, 1, 59, 59), "2024-03-31T01:59:59"},
        // Clocks go back: the first of the two moments of the hour.
        {"2024-10-27T02:30:00", DateHelper::dateFrom(2024, 10, 27, 2, 30), "2024-10-27T02:30:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> read = MSPDateTime::dateTimeFromString(QString::fromLatin1(c.text));
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, c.expected);
        EXPECT_EQ(MSPDateTime::stringFromDateTime(*read).toStdString(), c.written);
    }
    // A day of the last week of 2024 that belongs to 2025 by week numbering keeps its calendar year.
    EXPECT_EQ(MSPDateTime::stringFromDateTime(DateHelper::dateFrom(2024, 12, 31, 9)),
              QStringLiteral("2024-12-31T09:00:00"));
    // The date alone stays on the day as written, unlike the date-time above, where 24:00:00 on 1
    // May is midnight of 2 May.
    EXPECT_EQ(MSPDateTime::dateFromString(QStringLiteral("2024-05-01T24:00:00")), QDate(2024, 5, 1));
    EXPECT_EQ(MSPDateTime::dateFromString(QStringLiteral("2024-05-01T23:59:00")), QDate(2024, 5, 1));
}

TEST_F(MSPTextForms, AnyPointInTimeIsWrittenAsADateTimeOfTheSchemasFormWithinItsYears)
{
    // Points out of range are held at the first or last second of the years 1 to 9999. The
    // reader's range is narrower: it refuses 9999-12-31T23:59:59 in the test below.
    const struct {
        const char* what;
        double timePoint;
        const char* written;
    } cases[] = {
        {"the first moment written", DateHelper::dateFrom(1, 1, 1), "0001-01-01T00:00:00"},
        {"the last moment written", DateHelper::dateFrom(9999, 12, 31, 23, 59, 59), "9999-12-31T23:59:59"},
        {"a year before the first", -6.4e10, "0001-01-01T00:00:00"},
        {"long before", -1e12, "0001-01-01T00:00:00"},
        {"past the last year", 2.6e11, "9999-12-31T23:59:59"},
        {"far past it", 1e300, "9999-12-31T23:59:59"},
        {"below every date", -std::numeric_limits<double>::infinity(), "0001-01-01T00:00:00"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), "2001-01-01T01:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MSPDateTime::stringFromDateTime(c.timePoint).toStdString(), c.written);
    }
}

TEST_F(MSPTextForms, DatesNotOfTheFormOrOutOfRangeAreRefusedWithALogLine)
{
    // Besides impossible dates, this covers fields with too few digits, zone suffixes, digits of
    // another script and years before 1900 or after 2199.
    for (const char* text :
         {"", "2024", "2024-13-01T00:00:00", "2024-02-30", "2023-02-29T08:00:00", "24-05-01", "2024-5-1",
          "2024-05-01T8:00:00", "2024-05-01T08:00", "2024-05-01T08:00:00Z", "2024-05-01T08:00:00+02:00",
          "2024-05-01T25:00:00", "2024-05-01T08:60:00", "1899-12-31T00:00:00", "2200-01-01T00:00:00",
          "9999-12-31T23:59:59", "2024-05-01X08:00:00", "२०२४-05-01", "NA"}) {
        SCOPED_TRACE(text);
        MSPLog log;
        // UTF-8 is needed for the case with digits of another script; Latin-1 would turn them into
        // other characters.
        EXPECT_FALSE(MSPDateTime::dateTimeFromString(QString::fromUtf8(text), &log));
        EXPECT_EQ(log.lines().size(), 1);
    }
}

TEST_F(MSPTextForms, TimesOfDay)
{
    // 17 * 3600 + 30 * 60 = 63000.
    EXPECT_EQ(MSPDateTime::timeFromString(QStringLiteral("17:30:00")), 63000);
    EXPECT_EQ(MSPDateTime::timeFromString(QStringLiteral("08:30:45")), 30645);
    // Both ends of the day read as 0, so a caller must know from the field whether a 0 is a
    // beginning or an end.
    EXPECT_EQ(MSPDateTime::timeFromString(QStringLiteral("24:00:00")), 0);
    EXPECT_EQ(MSPDateTime::timeFromString(QStringLiteral("00:00:00")), 0);
    for (const char* text : {"", "8:00:00", "08:00", "24:00:01", "23:60:00", "noon", "08:00:00 "})
        EXPECT_FALSE(MSPDateTime::timeFromString(QString::fromLatin1(text))) << text;

    EXPECT_EQ(MSPDateTime::stringFromTime(30600), QStringLiteral("08:30:00"));
    EXPECT_EQ(MSPDateTime::stringFromTime(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(MSPDateTime::stringFromEndTime(61200), QStringLiteral("17:00:00"));
    // The end of the day, whether held as midnight or as 23:59:59.
    EXPECT_EQ(MSPDateTime::stringFromEndTime(86400), QStringLiteral("00:00:00"));
    EXPECT_EQ(MSPDateTime::stringFromEndTime(86399), QStringLiteral("00:00:00"));
}
