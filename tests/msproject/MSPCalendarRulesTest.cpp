/*
 * Pins down how MSPCalendarRules turns calendar elements into plain rules: working intervals
 * within a day, rules for the days of the week, and dated exceptions laid out over a range of
 * days. Small builders at the top make the elements by hand, so that a test can leave a field out
 * just as a file may. Many results are compared as whole lists, which fixes their order along with
 * their content. An MSPLog handed along shows what input was refused, and tests of good input
 * expect it to stay empty.
 */
#include "MSPCalendarRules.h"
#include "MSPTestData.h"
#include "MSPXml.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Interval bounds are seconds since midnight, so 8 * Hour is 08:00 and 24 * Hour is the end of the
// day.
constexpr int Hour = 3600;

// A null pointer on either side leaves that field unset instead of setting an empty text. That is
// how a test gives an interval with only a beginning or only an end, as in {"08:00:00", nullptr}.
MSPWorkingTimes times(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    MSPWorkingTimes element;
    for (const auto& [from, to] : pairs) {
        MSPWorkingTime& time = element.pWorkingTime.emplace_back();
        if (from)
            time.pFromTime = QString::fromLatin1(from);
        if (to)
            time.pToTime = QString::fromLatin1(to);
    }
    return element;
}

// Unset and 0 are different inputs here: a type of 0 marks a dated entry, while an unset type
// counts as Sunday. An unset working flag leaves the answer to whether there are times. The last
// parameter hides the times() builder inside this function.
MSPWeekDay weekDay(std::optional<qint64> type, std::optional<qint64> working, std::optional<MSPWorkingTimes> times = {})
{
    MSPWeekDay day;
    day.pDayType = type;
    day.pDayWorking = working;
    day.pWorkingTimes = std::move(times);
    return day;
}

// The shape of one exception, filled with designated initializers. These must name the fields in
// the order they are declared here, so moving a field breaks the tables below. A field not named
// stays empty and is then absent from the element.
struct ExceptionCase {
    const char* from = nullptr;
    const char* to = nullptr;
    std::optional<qint64> type = {};
    std::optional<qint64> period = {};
    std::optional<qint64> daysOfWeek = {};
    std::optional<qint64> monthItem = {};
    std::optional<qint64> monthPosition = {};
    std::optional<qint64> month = {};
    std::optional<qint64> monthDay = {};
    std::optional<qint64> occurrences = {};
    bool byOccurrences = false;
};

// Makes a day off named "Off" unless the caller changes it afterwards. The time period is present
// even when neither date is given, so the "no dates" case tests an empty period and not a missing
// one.
MSPException exception(const ExceptionCase& shape)
{
    MSPException element;
    element.pName = QStringLiteral("Off");
    element.pDayWorking = 0;
    MSPTimePeriod& period = element.pTimePeriod.emplace();
    if (shape.from)
        period.pFromDate = QString::fromLatin1(shape.from);
    if (shape.to)
        period.pToDate = QString::fromLatin1(shape.to);
    element.pType = shape.type;
    element.pPeriod = shape.period;
    element.pDaysOfWeek = shape.daysOfWeek;
    element.pMonthItem = shape.monthItem;
    element.pMonthPosition = shape.monthPosition;
    element.pMonth = shape.month;
    element.pMonthDay = shape.monthDay;
    element.pOccurrences = shape.occurrences;
    // Set only when asked for. Otherwise the flag is absent, not 0, and the end date decides where
    // the exception stops.
    if (shape.byOccurrences)
        element.pEnteredByOccurrences = 1;
    return element;
}

// ISO texts let the expected days be written as literals and make a failed comparison readable.
QStringList isoDays(const std::vector<QDate>& days)
{
    QStringList texts;
    for (const QDate& day : days)
        texts << day.toString(Qt::ISODate);
    return texts;
}

// Wide enough to hold the dates of the hand-made cases that use it, so the range cuts nothing off
// there. Clipping has a test of its own.
const QDate Early(2000, 1, 1);
const QDate Late(2100, 12, 31);

} // namespace

TEST(MSPCalendarRules, IntervalsSortByBeginThenEndWhateverOrderTheyCameIn)
{
    // Overlapping intervals are where ordering a begin against an end is no
    // order at all: the result depended on the order they came in.
    std::vector<std::pair<const char*, const char*>> pairs = {
        {"13:00:00", "17:00:00"}, {"08:00:00", "12:00:00"}, {"08:00:00", "10:00:00"}, {"09:00:00", "09:30:00"}};
    // With equal beginnings the earlier end comes first: 08:00-10:00 stands before 08:00-12:00.
    const std::vector<MSPWorkInterval> expected = {
        {8 * Hour, 10 * Hour}, {8 * Hour, 12 * Hour}, {9 * Hour, 9 * Hour + 1800}, {13 * Hour, 17 * Hour}};
    // next_permutation returns false after the largest arrangement, so it has to start from the
    // smallest to visit all 24 orders of the four pairs. Without the sort, the orders before the
    // starting one would be skipped.
    std::sort(pairs.begin(), pairs.end());
    do {
        // Built by hand because times() takes an initializer list, which cannot be made from a
        // vector at run time.
        MSPWorkingTimes element;
        for (const auto& [from, to] : pairs) {
            MSPWorkingTime& time = element.pWorkingTime.emplace_back();
            time.pFromTime = QString::fromLatin1(from);
            time.pToTime = QString::fromLatin1(to);
        }
        EXPECT_EQ(MSPCalendarRules::intervals(element), expected);
    } while (std::next_permutation(pairs.begin(), pairs.end()));
}

TEST(MSPCalendarRules, AnEndAtMidnightIsTheDaysEndAndIsWrittenAsMidnight)
{
    // The log is passed in to show that dropping the 45 seconds of 08:30:45 and reading three
    // spellings of midnight are not reported as faults.
    MSPLog log;
    const auto read = MSPCalendarRules::intervals(
        times({{"20:00:00", "00:00:00"}, {"16:00:00", "24:00:00"}, {"12:00:00", "23:59:59"}, {"00:00:00", "08:30:45"}}),
        &log);
    // Working times are whole minutes: 08:30:45 ends at 08:30, but the day's
    // last second stands for its end.
    const std::vector<MSPWorkInterval> expected = {
        {0, 8 * Hour + 30 * 60}, {12 * Hour, 24 * Hour}, {16 * Hour, 24 * Hour}, {20 * Hour, 24 * Hour}};
    EXPECT_EQ(read, expected);
    EXPECT_TRUE(log.isEmpty());

    // The result is optional: a list with intervals gives an element, and the empty list in the
    // last line gives none.
    const std::optional<MSPWorkingTimes> written = MSPCalendarRules::workingTimes(read);
    ASSERT_TRUE(written);
    ASSERT_EQ(written->pWorkingTime.size(), 4u);
    EXPECT_EQ(written->pWorkingTime[0].pToTime, QStringLiteral("08:30:00"));
    // An end of 24 * Hour goes out as 00:00:00, whichever of the three spellings it was read from.
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ(written->pWorkingTime[i].pToTime, QStringLiteral("00:00:00"));
    // Reading the written times again must give the same intervals. This works only because an end
    // of 00:00:00 is read as 24 * Hour and not as 0, which would end before it begins.
    EXPECT_EQ(MSPCalendarRules::intervals(*written), read);
    EXPECT_FALSE(MSPCalendarRules::workingTimes({}));
}

TEST(MSPCalendarRules, IntervalsThatAreNoPairOfTimesAreLeftOutWithALogLine)
{
    MSPLog log;
    const auto read = MSPCalendarRules::intervals(times({{"08:00:00", nullptr},
                                                         {nullptr, "12:00:00"},
                                                         {"noon", "13:00:00"},
                                                         {"17:00:00", "13:00:00"},
                                                         {"10:00:00", "10:00:00"},
                                                         {"13:00:00", "17:00:00"}}),
                                                  &log);
    // An interval of no length, 10:00 to 10:00, is refused together with the one that runs
    // backwards, so a kept interval ends after it begins.
    EXPECT_EQ(read, (std::vector<MSPWorkInterval>{{13 * Hour, 17 * Hour}}));
    // One line for each kind of fault, counted, with the first of them.
    EXPECT_EQ(log.lines(),
              (QStringList{QStringLiteral("Working times that are not a pair of times are left out: 3 (\"08:00:00-\", "
                                          "\"-12:00:00\", \"noon-13:00:00\")."),
                           QStringLiteral("Working times that end before they begin are left out: 2 "
                                          "(\"17:00:00-13:00:00\", \"10:00:00-10:00:00\").")}));
}

TEST(MSPCalendarRules, WeekDaysKeepTheirDaysOff)
{
    MSPCalendar calendar;
    calendar.pName = QStringLiteral("Standard");
    MSPWeekDays& days = calendar.pWeekDays.emplace();
    days.pWeekDay = {
        weekDay(1, 0), // Sunday off
        weekDay(2, 1, times({{"13:00:00", "17:00:00"}, {"08:00:00", "12:00:00"}})),
        weekDay(3, 1), // working, with the base calendar's times
        weekDay(4, 0, times({{"08:00:00", "12:00:00"}})), // off, whatever times it lists
        weekDay(0, 0), // a dated exception of the older form
        weekDay(2, 0), // Monday again: the first counts
        weekDay(9, 1, times({{"08:00:00", "12:00:00"}})), // no day of the week
        weekDay(5, std::nullopt), // says nothing
        weekDay(6, std::nullopt, times({{"09:00:00", "10:00:00"}})),
        weekDay(std::nullopt, 1, times({{"10:00:00", "11:00:00"}})), // no type: Sunday, already given
    };
    MSPLog log;
    // The day types run from 1 for Sunday, so 2 is Monday and 6 is Friday. Type 0 gives neither a
    // rule nor a log line here, since exceptions() reads those entries.
    const std::vector<MSPWeekDayRule> rules = MSPCalendarRules::weekDays(calendar, &log);
    // Day 3 is working with no intervals and day 4 is off with none, so the working flag and not
    // an empty list tells a day off. Day 5 says nothing and gets no rule. Day 6 has no flag, but
    // its times make it a working day.
    const std::vector<MSPWeekDayRule> expected = {
        {1, false, {}},
        {2, true, {{8 * Hour, 12 * Hour}, {13 * Hour, 17 * Hour}}},
        {3, true, {}},
        {4, false, {}},
        {6, true, {{9 * Hour, 10 * Hour}}},
    };
    EXPECT_EQ(rules, expected);
    // The two duplicates are the second Monday and the entry without a type, which is taken as day
    // 1 and so meets the Sunday given first. The silent day 5 is not reported.
    EXPECT_EQ(log.lines(),
              (QStringList{QStringLiteral("Days of the week given twice count once, the first: 2 (\"2 in Standard\", "
                                          "\"1 in Standard\")."),
                           QStringLiteral("Week days of a type that is no day of the week are left out: 1 (\"9 in "
                                          "Standard\").")}));
}

// Each case gives one exception and the exact days it must cover. The types seen are 1 and 7 for
// every so many days, 6 for weeks, 4 and 5 for months by day or by position, and 2 and 3 for the
// same two within a year.
TEST(MSPCalendarRules, RecurringExceptionsAreLaidOutDayByDay)
{
    // The day mask has Sunday at bit 1, Monday at 2, Wednesday at 8 and Friday at 32, so 2 | 8 is
    // Monday and Wednesday. Months count from 0, which makes 11 December. Positions count from 0
    // too, and 4 means the last.
    const struct {
        const char* what;
        // A missing end is taken from the other date, giving a single day. Day 31 falls back to
        // the last day of a shorter month, such as 2024-02-29.
        ExceptionCase shape;
        // With a count of 3 from Wednesday 2024-05-01, the Fridays stop at 05-17 although the end
        // date is in 2030. Every second week is counted from the week of the first date, which
        // gives 05-03, 05-17 and 05-31.
        QStringList days;
    } cases[] = {
        {"one day", {.from = "2024-05-01T00:00:00", .to = "2024-05-01T23:59:00", .type = 1}, {"2024-05-01"}},
        {"three days",
         {.from = "2024-05-01T00:00:00", .to = "2024-05-03T23:59:00", .type = 1},
         {"2024-05-01", "2024-05-02", "2024-05-03"}},
        {"no type", {.from = "2024-05-01T00:00:00", .to = "2024-05-02T23:59:00"}, {"2024-05-01", "2024-05-02"}},
        {"only the start", {.from = "2024-05-01T00:00:00", .type = 1}, {"2024-05-01"}},
        {"only the end", {.to = "2024-05-09T23:59:00", .type = 1}, {"2024-05-09"}},
        {"every other day",
         {.from = "2024-05-01T00:00:00", .to = "2024-05-07T23:59:00", .type = 1, .period = 2},
         {"2024-05-01", "2024-05-03", "2024-05-05", "2024-05-07"}},
        {"by day count",
         {.from = "2024-05-01T00:00:00", .to = "2024-05-10T23:59:00", .type = 7, .period = 3},
         {"2024-05-01", "2024-05-04", "2024-05-07", "2024-05-10"}},
        {"Mondays and Wednesdays",
         {.from = "2024-05-01T00:00:00", .to = "2024-05-14T23:59:00", .type = 6, .period = 1, .daysOfWeek = 2 | 8},
         {"2024-05-01", "2024-05-06", "2024-05-08", "2024-05-13"}},
        {"Fridays every other week",
         {.from = "2024-05-01T00:00:00", .to = "2024-05-31T23:59:00", .type = 6, .period = 2, .daysOfWeek = 32},
         {"2024-05-03", "2024-05-17", "2024-05-31"}},
        {"weekly without days: the first date's day",
         {.from = "2024-05-01T00:00:00", .to = "2024-05-15T23:59:00", .type = 6},
         {"2024-05-01", "2024-05-08", "2024-05-15"}},
        {"three Fridays by count",
         {.from = "2024-05-01T00:00:00",
          .to = "2030-01-01T00:00:00",
          .type = 6,
          .period = 1,
          .daysOfWeek = 32,
          .occurrences = 3,
          .byOccurrences = true},
         {"2024-05-03", "2024-05-10", "2024-05-17"}},
        {"the 31st of each month",
         {.from = "2024-01-31T00:00:00", .to = "2024-04-30T23:59:00", .type = 4, .period = 1, .monthDay = 31},
         {"2024-01-31", "2024-02-29", "2024-03-31", "2024-04-30"}},
        {"the 15th every third month",
         {.from = "2024-01-01T00:00:00", .to = "2024-12-31T23:59:00", .type = 4, .period = 3, .monthDay = 15},
         {"2024-01-15", "2024-04-15", "2024-07-15", "2024-10-15"}},
        {"first Monday of the month",
         {.from = "2024-01-01T00:00:00",
          .to = "2024-03-31T23:59:00",
          .type = 5,
          .period = 1,
          .monthItem = 4,
          .monthPosition = 0},
         {"2024-01-01", "2024-02-05", "2024-03-04"}},
        {"last weekday of the month",
         {.from = "2024-01-01T00:00:00",
          .to = "2024-03-31T23:59:00",
          .type = 5,
          .period = 1,
          .monthItem = 1,
          .monthPosition = 4},
         {"2024-01-31", "2024-02-29", "2024-03-29"}},
        {"second weekend day",
         {.from = "2024-06-01T00:00:00",
          .to = "2024-06-30T23:59:00",
          .type = 5,
          .period = 1,
          .monthItem = 2,
          .monthPosition = 1},
         {"2024-06-02"}},
        {"third day",
         {.from = "2024-06-01T00:00:00",
          .to = "2024-07-31T23:59:00",
          .type = 5,
          .period = 1,
          .monthItem = 0,
          .monthPosition = 2},
         {"2024-06-03", "2024-07-03"}},
        {"Christmas",
         {.from = "2024-12-25T00:00:00",
          .to = "2027-12-25T23:59:00",
          .type = 2,
          .period = 1,
          .month = 11,
          .monthDay = 25},
         {"2024-12-25", "2025-12-25", "2026-12-25", "2027-12-25"}},
        {"fourth Thursday of November",
         {.from = "2024-01-01T00:00:00",
          .to = "2025-12-31T23:59:00",
          .type = 3,
          .period = 1,
          .monthItem = 7,
          .monthPosition = 3,
          .month = 10},
         {"2024-11-28", "2025-11-27"}},
        {"before the first date nothing",
         {.from = "2024-05-20T00:00:00", .to = "2024-06-30T23:59:00", .type = 4, .period = 1, .monthDay = 10},
         {"2024-06-10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MSPLog log;
        // The log takes part so that a correct list of days reached with a complaint still fails.
        EXPECT_EQ(isoDays(MSPCalendarRules::occurrences(exception(c.shape), Early, Late, &log)), c.days);
        EXPECT_TRUE(log.isEmpty()) << log.lines().join(u'\n').toStdString();
    }
}

TEST(MSPCalendarRules, ExceptionsAreLaidOutOnlyWithinTheRange)
{
    // Every day of three centuries, but only the range is laid out.
    const ExceptionCase daily{.from = "1900-01-01T00:00:00", .to = "2199-12-31T23:59:00", .type = 1};
    // Four days are expected out of some 109,000, and the range includes both its first and its
    // last day.
    const auto days = MSPCalendarRules::occurrences(exception(daily), QDate(2024, 3, 30), QDate(2024, 4, 2));
    EXPECT_EQ(isoDays(days), (QStringList{"2024-03-30", "2024-03-31", "2024-04-01", "2024-04-02"}));

    // A count of occurrences counts from the first date, in the range or not.
    const ExceptionCase counted{.from = "2024-01-01T00:00:00",
                                .to = "2030-01-01T00:00:00",
                                .type = 1,
                                .period = 10,
                                .occurrences = 5,
                                .byOccurrences = true};
    // Ten days apart from January 1, the five occurrences are January 1, 11, 21 and 31 and
    // February 10. The range begins on January 25, so the last two remain. Counting from the range
    // instead would run on into March.
    EXPECT_EQ(isoDays(MSPCalendarRules::occurrences(exception(counted), QDate(2024, 1, 25), Late)),
              (QStringList{"2024-01-31", "2024-02-10"}));
    // The fifth and last occurrence is February 10, so a range from March 1 holds none, even
    // though the end date lies years later.
    EXPECT_TRUE(MSPCalendarRules::occurrences(exception(counted), QDate(2024, 3, 1), Late).empty());
}

TEST(MSPCalendarRules, ExceptionsThatCannotBeLaidOutAreLeftOutWithALogLine)
{
    // Month 12 is out of range because months count from 0 to 11, and position 7 lies past the
    // last one, 4. A date with a stray letter behind it does not read as a date either.
    const struct {
        const char* what;
        ExceptionCase shape;
    } cases[] = {
        {"no dates", {.type = 1}},
        {"dates that do not read", {.from = "someday", .to = "2024-05-01X", .type = 1}},
        {"backwards", {.from = "2024-05-03T00:00:00", .to = "2024-05-01T00:00:00", .type = 1}},
        {"a type not understood", {.from = "2024-05-01T00:00:00", .to = "2024-05-03T00:00:00", .type = 8}},
        {"another type not understood", {.from = "2024-05-01T00:00:00", .to = "2024-05-03T00:00:00", .type = 42}},
        {"no month",
         {.from = "2024-05-01T00:00:00",
          .to = "2025-05-03T00:00:00",
          .type = 2,
          .period = 1,
          .month = 12,
          .monthDay = 1}},
        {"no position",
         {.from = "2024-05-01T00:00:00",
          .to = "2025-05-03T00:00:00",
          .type = 5,
          .period = 1,
          .monthItem = 3,
          .monthPosition = 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MSPLog log;
        EXPECT_TRUE(MSPCalendarRules::occurrences(exception(c.shape), Early, Late, &log).empty());
        // Only the presence of a line is checked, so the wording of these messages may change
        // without breaking the test.
        EXPECT_GE(log.lines().size(), 1);
    }
}

TEST(MSPCalendarRules, ACalendarsExceptionsComeOutAsRunsInOrderOfFirstDay)
{
    MSPCalendar calendar;
    MSPExceptions& exceptions = calendar.pExceptions.emplace();
    // The mask 2 | 4 | 8 is Monday to Wednesday. From Wednesday May 1 to Tuesday May 14 that gives
    // May 1, then 6 to 8, then 13 and 14.
    MSPException weekly = exception(
        {.from = "2024-05-01T00:00:00", .to = "2024-05-14T23:59:00", .type = 6, .period = 1, .daysOfWeek = 2 | 4 | 8});
    MSPException worked = exception({.from = "2024-05-04T00:00:00", .to = "2024-05-04T23:59:00", .type = 1});
    worked.pName = QStringLiteral("Saturday shift");
    worked.pDayWorking = 1;
    worked.pWorkingTimes = times({{"10:00:00", "14:00:00"}});
    exceptions.pException = {weekly, worked};
    // A file with Exceptions is of the newer form: its DayType 0 days are not read again.
    calendar.pWeekDays.emplace().pWeekDay = {weekDay(0, 0)};

    // Six days off and one worked Saturday make four rules, because neighbouring days of one
    // exception are joined. The Saturday from the second exception lands between the runs of the
    // first, so the order is by date and not by exception.
    const std::vector<MSPDatedRule> rules = MSPCalendarRules::exceptions(calendar, Early, Late);
    ASSERT_EQ(rules.size(), 4u);
    EXPECT_EQ(rules[0].from, QDate(2024, 5, 1));
    EXPECT_EQ(rules[0].to, QDate(2024, 5, 1));
    EXPECT_EQ(rules[1].from, QDate(2024, 5, 4));
    EXPECT_EQ(rules[1].name, QStringLiteral("Saturday shift"));
    EXPECT_TRUE(rules[1].working);
    EXPECT_EQ(rules[1].intervals, (std::vector<MSPWorkInterval>{{10 * Hour, 14 * Hour}}));
    // Monday to Wednesday of the next week is one run.
    EXPECT_EQ(rules[2].from, QDate(2024, 5, 6));
    EXPECT_EQ(rules[2].to, QDate(2024, 5, 8));
    EXPECT_FALSE(rules[2].working);
    EXPECT_EQ(rules[2].name, QStringLiteral("Off"));
    EXPECT_EQ(rules[3].from, QDate(2024, 5, 13));
    // This run is a day shorter than the one before, as the period ends on Tuesday.
    EXPECT_EQ(rules[3].to, QDate(2024, 5, 14));
}

TEST(MSPCalendarRules, TheOlderFormsDatedWeekDaysBecomeExceptions)
{
    MSPCalendar calendar;
    // Without an Exceptions element, a week day of type 0 with a time period stands for an
    // exception over that period.
    MSPWeekDay first = weekDay(0, 0);
    first.pTimePeriod.emplace();
    first.pTimePeriod->pFromDate = QStringLiteral("2005-11-21T00:00:00");
    first.pTimePeriod->pToDate = QStringLiteral("2005-11-25T23:59:00");
    MSPWeekDay second = weekDay(0, 1, times({{"09:00:00", "13:00:00"}}));
    second.pTimePeriod.emplace();
    second.pTimePeriod->pFromDate = QStringLiteral("2005-11-01T00:00:00");
    second.pTimePeriod->pToDate = QStringLiteral("2005-11-04T23:59:00");
    // The later period comes first in the list, so the order checked below has to come from
    // sorting. The plain Sunday beside them gives no dated rule.
    calendar.pWeekDays.emplace().pWeekDay = {weekDay(1, 0), first, second};

    const std::vector<MSPDatedRule> rules = MSPCalendarRules::exceptions(calendar, Early, Late);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].from, QDate(2005, 11, 1));
    EXPECT_EQ(rules[0].to, QDate(2005, 11, 4));
    EXPECT_TRUE(rules[0].working);
    EXPECT_EQ(rules[0].intervals, (std::vector<MSPWorkInterval>{{9 * Hour, 13 * Hour}}));
    EXPECT_EQ(rules[1].from, QDate(2005, 11, 21));
    EXPECT_EQ(rules[1].to, QDate(2005, 11, 25));
    EXPECT_FALSE(rules[1].working);
}

TEST(MSPCalendarRules, EveryCalendarOfTheSampleFilesReads)
{
    const QStringList files = MSPTestData::files();
    if (files.isEmpty())
        GTEST_SKIP() << "No MSPDI sample files";
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        const MSPXmlReadResult read = MSPXml::read(MSPTestData::contents(path));
        ASSERT_TRUE(read.project && read.project->pCalendars);
        for (const MSPCalendar& calendar : read.project->pCalendars->pCalendar) {
            MSPLog log;
            const auto week = MSPCalendarRules::weekDays(calendar, &log);
            const auto dated = MSPCalendarRules::exceptions(calendar, Early, Late, &log);
            // The files are taken as well formed: a single refused entry in any calendar fails the
            // test.
            EXPECT_TRUE(log.isEmpty()) << log.lines().join(u'\n').toStdString();
            // Every week day the file sets, and every dated one, comes out.
            qsizetype set = 0;
            qsizetype older = 0;
            if (calendar.pWeekDays) {
                for (const MSPWeekDay& day : calendar.pWeekDays->pWeekDay) {
                    // A missing type counts as day 1, the same reading weekDays() uses. The total
                    // matches only if no file gives a day of the week twice.
                    set += day.pDayType.value_or(1) != 0;
                    older += day.pDayType.value_or(1) == 0;
                }
            }
            EXPECT_EQ(qsizetype(week.size()), set);
            // Where Exceptions is present the entries of type 0 are not read, so their number says
            // nothing about the dated rules.
            if (!calendar.pExceptions) {
                EXPECT_EQ(qsizetype(dated.size()), older);
            }
        }
    }
}

TEST(MSPCalendarRules, ACalendarTakesABoundedNumberOfExceptionDays)
{
    // Every other day for three centuries, a hundred times over.
    MSPCalendar calendar;
    MSPExceptions& exceptions = calendar.pExceptions.emplace();
    // With every second day off, no two days are neighbours and nothing joins into a run. One
    // exception alone gives 54,787 single days, and a hundred of them nearly 5.5 million.
    for (int i = 0; i < 100; ++i)
        exceptions.pException.push_back(
            exception({.from = "1900-01-01T00:00:00", .to = "2199-12-31T23:59:00", .type = 1, .period = 2}));
    MSPLog log;
    const auto rules = MSPCalendarRules::exceptions(calendar, QDate(1900, 1, 1), QDate(2199, 12, 31), &log);
    // The bound is checked together with a count above zero: reaching it keeps rules already made
    // instead of dropping the whole calendar.
    EXPECT_LE(qsizetype(rules.size()), MSPCalendarRules::MaxDatedRules);
    EXPECT_GT(rules.size(), 0u);
    // One line for the calendar, not one for each exception that no longer fits.
    EXPECT_EQ(log.lines().size(), 1);
}
