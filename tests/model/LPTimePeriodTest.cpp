/*
 * Pins down the calendar and overlap rules of time periods, the upkeep of collections of them, and
 * the load histogram built from dated amounts. Most tests walk a table of named cases, and the
 * case name goes into the failure text. Dates are doubles in seconds, built from a shared Monday
 * in March 2024 by small fixture helpers. The histogram tests reach the same result by several
 * routes: a bulk build, one-by-one infusion followed by a sort, reordered input, and a slow
 * independent calculation. These are compared exactly, so a change in rounding or summing order
 * makes them fail.
 */
#include "DateHelper.h"
#include "LPTimePeriodCollection.h"
#include "TimePoint.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

// Dates in Europe/Berlin, where 2024-03-31 is 23 hours long.
class LPTimePeriodTest : public ::testing::Test {
protected:
    // The value counts seconds, which is why the helpers below add hour * 3600 to it and why the
    // shortening case can write 9:00 + 90 for ninety seconds.
    static double at(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return DateHelper::dateFrom(year, month, day, hour, minute);
    }
    // Hours of Monday 2024-03-04.
    static double h(double hour) { return at(2024, 3, 4) + hour * 3600.0; }
    // Neither order nor length is checked here: hours(10, 10) gives a moment and hours(12, 9) a
    // reversed period, and several cases depend on getting exactly those.
    static LPTimePeriod hours(double from, double to) { return LPTimePeriod(h(from), h(to)); }
};

using LPTimePeriodCollectionTest = LPTimePeriodTest;
using LPTimePeriodHistogramTest = LPTimePeriodTest;

// Collects the warnings written while it lives.
class WarningLog {
public:
    // Installing replaces the handler for the whole process, so the former one is kept for the
    // destructor. The lambda captures nothing because Qt takes a plain function pointer; it
    // therefore writes to the static list rather than to a member. Messages that are not warnings
    // are dropped while it is installed.
    WarningLog()
    {
        lines().clear();
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                lines().push_back(text);
        });
    }
    // Puts the former handler back, so the scope of the object decides which calls are recorded.
    // Keep each log in the smallest block that holds the calls under test.
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    // One list is shared by all instances and outlives them; it is emptied by the next
    // constructor, not by the destructor. Two logs alive at once would therefore mix, the second
    // one also wiping what the first had gathered.
    static std::vector<QString>& lines()
    {
        static std::vector<QString> collected;
        return collected;
    }
    // Looks for the text as a part of a single line, so a case may give just the beginning of a
    // long message, but not a text that runs over two messages.
    bool mentions(const QString& text) const
    {
        return std::any_of(lines().begin(), lines().end(), [&](const QString& line) { return line.contains(text); });
    }

private:
    QtMessageHandler m_previous = nullptr;
};

// ---------------------------------------------------------------- periods

TEST_F(LPTimePeriodTest, RelationNamesHowTheArgumentLiesAgainstTheReceiver)
{
    // The receiver stays 9 to 12 in most rows while the argument moves past it from left to right.
    // The expected name describes the argument: 8 to 13 gives Encloses because the argument
    // encloses the receiver, and 10 to 11 gives Inside.
    const LPTimePeriod nineToTwelve = hours(9, 12);
    // The last five rows fix the precondition: both periods need a start, an end and a positive
    // length. A moment, a reversed period or a missing date on either tested side gives NoRelation
    // instead of a nearest match.
    const struct {
        const char* name;
        LPTimePeriod a;
        LPTimePeriod b;
        LPTimePeriod::Relation expected;
    } cases[] = {
        {"ends before", nineToTwelve, hours(6, 8), LPTimePeriod::Before},
        {"ends at the start", nineToTwelve, hours(8, 9), LPTimePeriod::EndsAtStart},
        {"overlaps the start", nineToTwelve, hours(8, 10), LPTimePeriod::OverlapsStart},
        {"same start, ends after", nineToTwelve, hours(9, 13), LPTimePeriod::EnclosesFromStart},
        {"same start, ends inside", nineToTwelve, hours(9, 10), LPTimePeriod::InsideFromStart},
        {"strictly inside", nineToTwelve, hours(10, 11), LPTimePeriod::Inside},
        {"inside to the end", nineToTwelve, hours(10, 12), LPTimePeriod::InsideToEnd},
        {"the same", nineToTwelve, hours(9, 12), LPTimePeriod::Same},
        {"encloses", nineToTwelve, hours(8, 13), LPTimePeriod::Encloses},
        {"encloses to the end", nineToTwelve, hours(8, 12), LPTimePeriod::EnclosesToEnd},
        {"overlaps the end", nineToTwelve, hours(11, 13), LPTimePeriod::OverlapsEnd},
        {"starts at the end", nineToTwelve, hours(12, 14), LPTimePeriod::StartsAtEnd},
        {"starts after", nineToTwelve, hours(13, 14), LPTimePeriod::After},
        {"touching, first against second", hours(9, 10), hours(10, 11), LPTimePeriod::StartsAtEnd},
        {"touching, second against first", hours(10, 11), hours(9, 10), LPTimePeriod::EndsAtStart},
        {"a moment as argument", nineToTwelve, hours(10, 10), LPTimePeriod::NoRelation},
        {"a moment as receiver", hours(10, 10), nineToTwelve, LPTimePeriod::NoRelation},
        {"a reversed receiver", hours(12, 9), nineToTwelve, LPTimePeriod::NoRelation},
        {"a missing end", LPTimePeriod(h(9), std::nullopt), nineToTwelve, LPTimePeriod::NoRelation},
        {"a missing start as argument", nineToTwelve, LPTimePeriod(std::nullopt, h(10)), LPTimePeriod::NoRelation},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a.relationToPeriod(c.b), c.expected) << c.name;
}

// Overlap is not symmetric once a moment is involved, so both directions have their own column.
// The period 9 to 12 overlaps the moment at 12, yet that moment does not overlap the period; a
// moment at 10, strictly inside, overlaps in both directions.
TEST_F(LPTimePeriodTest, OverlapContainmentAndGapTable)
{
    const struct {
        const char* name;
        LPTimePeriod a;
        LPTimePeriod b;
        // Serves as the expectation for intersects as well, which has to agree with overlapsWith
        // when called on the same receiver.
        bool aOverlapsB;
        bool bOverlapsA;
        // Containment counts common ends: 10 to 12 is inside 9 to 12, and two equal periods are
        // each inside the other.
        bool aInsideB;
        bool aContainsB;
        // The gap carries no sign: 9 to 10 and 12 to 13 are 2 hours apart in whichever order they
        // are given. Zero stands for touching, overlapping and a missing date alike, so it cannot
        // be read as proof that two periods touch.
        double gapHours;
    } cases[] = {
        {"touching ends", hours(9, 10), hours(10, 11), false, false, false, false, 0},
        {"apart", hours(9, 10), hours(12, 13), false, false, false, false, 2},
        {"apart, later first", hours(12, 13), hours(9, 10), false, false, false, false, 2},
        {"crossing", hours(9, 11), hours(10, 12), true, true, false, false, 0},
        {"held with a common end", hours(10, 12), hours(9, 12), true, true, true, false, 0},
        {"equal", hours(9, 12), hours(9, 12), true, true, true, true, 0},
        {"a moment strictly inside", hours(9, 12), hours(10, 10), true, true, false, true, 0},
        {"a moment at the end", hours(9, 12), hours(12, 12), true, false, false, true, 0},
        {"a moment at the start", hours(9, 12), hours(9, 9), true, false, false, true, 0},
        {"a missing date", LPTimePeriod(h(9), std::nullopt), hours(8, 13), false, false, false, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.overlapsWith(c.b), c.aOverlapsB) << c.name;
        EXPECT_EQ(c.a.intersects(c.b), c.aOverlapsB) << c.name;
        EXPECT_EQ(c.b.overlapsWith(c.a), c.bOverlapsA) << c.name;
        EXPECT_EQ(c.a.isInside(c.b), c.aInsideB) << c.name;
        EXPECT_EQ(c.a.contains(c.b), c.aContainsB) << c.name;
        // gapBetween answers in seconds; the 2 hours of the table become 7200.
        EXPECT_EQ(c.a.gapBetween(c.b), c.gapHours * 3600.0) << c.name;
    }
}

// With the period 9 to 12, the hours 9 and 12 belong to the closed interval but not to the open
// one, while 10.5 belongs to both.
TEST_F(LPTimePeriodTest, ContainsDateCountsTheEndsOnlyInTheClosedInterval)
{
    const LPTimePeriod period = hours(9, 12);
    const struct {
        double hour;
        // Held as a plain int so that a value outside the two named intervals can be passed. The
        // row with 2 expects false even for 10.5, which lies well inside the period.
        int interval;
        bool expected;
    } cases[] = {
        {9, LPTimePeriod::Open, false},   {9, LPTimePeriod::Closed, true},  {12, LPTimePeriod::Open, false},
        {12, LPTimePeriod::Closed, true}, {10.5, LPTimePeriod::Open, true}, {8.99, LPTimePeriod::Closed, false},
        {10.5, 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(period.containsDate(h(c.hour), c.interval), c.expected) << c.hour << " interval " << c.interval;
    // A missing date is in no interval, so the more generous closed one is used to show it.
    EXPECT_FALSE(period.containsDate(std::nullopt, LPTimePeriod::Closed));
}

TEST_F(LPTimePeriodTest, ShiftsAndResizesMoveTheDatesInTheUsersCalendar)
{
    using P = LPTimePeriod;
    // Picks the method called in the switch below, letting one table cover shifting as well as
    // resizing.
    enum Change { Earlier, Later, Lengthen, Shorten };
    // The last day of a 31-day month, needed below for adding a month where the target month has
    // no such day: 31 January becomes 29 February in 2024.
    const double base = at(2024, 1, 31, 9);
    // The anchor names the end that stays put. With the centre as anchor both ends move by half
    // the amount in whole units: 3 hours give 1 hour each, so 9 to 12 becomes 8 to 13. An unknown
    // anchor or size leaves the dates as they were. The four-week shift crosses the clock change
    // and still lands on 9:00, although one hour less has passed than 28 full days hold.
    const struct {
        const char* name;
        Change change;
        // Read for lengthening and shortening alone; the shifting rows put 0 here and it has no
        // effect on them.
        int anchor;
        int size;
        qint64 amount;
        double start;
        double end;
    } cases[] = {
        {"centre lengthen by three hours, one each side", Lengthen, P::AnchorCentre, P::Hours, 3, at(2024, 3, 4, 8),
         at(2024, 3, 4, 13)},
        {"lengthen at the start moves the end", Lengthen, P::AnchorStart, P::Minutes, 30, at(2024, 3, 4, 9),
         at(2024, 3, 4, 12, 30)},
        {"lengthen at the end moves the start", Lengthen, P::AnchorEnd, P::Days, 1, at(2024, 3, 3, 9),
         at(2024, 3, 4, 12)},
        {"shorten at the start moves the end", Shorten, P::AnchorStart, P::Hours, 2, at(2024, 3, 4, 9),
         at(2024, 3, 4, 10)},
        {"centre shorten by two hours", Shorten, P::AnchorCentre, P::Hours, 2, at(2024, 3, 4, 10), at(2024, 3, 4, 11)},
        {"shorten at the end moves the start", Shorten, P::AnchorEnd, P::Seconds, 90, at(2024, 3, 4, 9) + 90,
         at(2024, 3, 4, 12)},
        {"unknown anchor", Lengthen, 3, P::Hours, 2, at(2024, 3, 4, 9), at(2024, 3, 4, 12)},
        {"four weeks later across the clock change keep the time of day", Later, 0, P::Weeks, 4, at(2024, 4, 1, 9),
         at(2024, 4, 1, 12)},
        {"a month earlier", Earlier, 0, P::Months, 1, at(2024, 2, 4, 9), at(2024, 2, 4, 12)},
        {"a year later", Later, 0, P::Years, 1, at(2025, 3, 4, 9), at(2025, 3, 4, 12)},
        {"unknown size", Later, 0, 7, 5, at(2024, 3, 4, 9), at(2024, 3, 4, 12)},
    };
    for (const auto& c : cases) {
        // The methods change the period in place, so each case starts again from a fresh 9 to 12.
        LPTimePeriod period(at(2024, 3, 4, 9), at(2024, 3, 4, 12));
        switch (c.change) {
        case Earlier: period.shiftEarlierWithSize(c.size, c.amount); break;
        case Later: period.shiftLaterWithSize(c.size, c.amount); break;
        case Lengthen: period.lengthenWithAnchorDate(c.anchor, c.size, c.amount); break;
        case Shorten: period.shortenWithAnchorDate(c.anchor, c.size, c.amount); break;
        }
        EXPECT_EQ(period.startDate(), c.start) << c.name;
        EXPECT_EQ(period.endDate(), c.end) << c.name;
    }
    // Month arithmetic from the 31st lands on the month's last day.
    EXPECT_EQ(LPTimePeriod::dateWithAddedTime(P::Months, 1, base), at(2024, 2, 29, 9));
    // Days are calendar steps too: 9:00 on 1 April goes back to 9:00 on 31 March.
    EXPECT_EQ(LPTimePeriod::dateWithSubtractedTime(P::Days, 1, at(2024, 4, 1, 9)), at(2024, 3, 31, 9));
    // A missing date stays missing after arithmetic; nothing is put in its place.
    EXPECT_EQ(LPTimePeriod::dateWithAddedTime(P::Days, 1, std::nullopt), std::nullopt);

    LPTimePeriod openEnded(at(2024, 3, 4, 9), std::nullopt);
    // Without an amount the shift is by one unit, so 9:00 becomes 10:00. The start moves even
    // though the period has no end, and the end is not invented along the way.
    openEnded.shiftLaterWithSize(P::Hours);
    EXPECT_EQ(openEnded.startDate(), at(2024, 3, 4, 10));
    EXPECT_FALSE(openEnded.hasEndDate());
}

// Years, weeks and days each count the full length on their own, not what is left after the larger
// unit: two years and a half day are 2 years, 104 weeks and 731 days. Hours and minutes follow the
// time that really passed, so 31 March 2024 is 1 day but 23 hours.
TEST_F(LPTimePeriodTest, DurationsCountWholeCalendarUnitsAndFractionalClockUnits)
{
    // A leap day reaches its yearly mark on 28 February: up to 27 February 2025 there are 0 years
    // and 364 days, one day later 1 year and 365 days. The hours are still multiples of 24 there,
    // because the hour lost in spring is regained in autumn. Reversed, empty and open-ended
    // periods give 0 in each unit, never a negative number.
    const struct {
        const char* name;
        LPTimePeriod period;
        qint64 years;
        qint64 weeks;
        qint64 days;
        double hours;
    } cases[] = {
        {"the 23-hour day of the clock change", LPTimePeriod(at(2024, 3, 31), at(2024, 4, 1)), 0, 0, 1, 23},
        {"a day short of a year from a leap day", LPTimePeriod(at(2024, 2, 29), at(2025, 2, 27)), 0, 52, 364,
         364 * 24},
        {"a leap day to the next year's last February day", LPTimePeriod(at(2024, 2, 29), at(2025, 2, 28)), 1, 52,
         365, 365 * 24},
        {"two years and a half day", LPTimePeriod(at(2023, 6, 1), at(2025, 6, 1, 12)), 2, 104, 731, 731 * 24 + 12},
        {"ninety minutes", LPTimePeriod(at(2024, 3, 4, 9), at(2024, 3, 4, 10, 30)), 0, 0, 0, 1.5},
        {"end before start", LPTimePeriod(at(2024, 3, 5), at(2024, 3, 4)), 0, 0, 0, 0},
        {"a moment", LPTimePeriod(at(2024, 3, 5), at(2024, 3, 5)), 0, 0, 0, 0},
        {"no end", LPTimePeriod(at(2024, 3, 5), std::nullopt), 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.period.durationInYears(), c.years) << c.name;
        EXPECT_EQ(c.period.durationInWeeks(), c.weeks) << c.name;
        EXPECT_EQ(c.period.durationInDays(), c.days) << c.name;
        EXPECT_DOUBLE_EQ(c.period.durationInHours(), c.hours) << c.name;
        // Minutes have no column of their own and are derived from the hours, 1.5 giving 90.
        EXPECT_DOUBLE_EQ(c.period.durationInMinutes(), c.hours * 60) << c.name;
    }
}

TEST_F(LPTimePeriodTest, SizedConstructorsCopiesAndArchive)
{
    // Two weeks from 25 March cross the clock change, and the end keeps the starting time of day,
    // 9:00.
    const LPTimePeriod twoWeeks = LPTimePeriod::timePeriodWithSizeStartingAt(LPTimePeriod::Weeks, 2, at(2024, 3, 25, 9));
    EXPECT_EQ(twoWeeks.endDate(), at(2024, 4, 8, 9));
    // Leaving out the count means one unit. A month back from 31 March falls on 29 February, the
    // same month-end rule as when adding.
    const LPTimePeriod lastMonth = LPTimePeriod::timePeriodWithSizeEndingAt(LPTimePeriod::Months, at(2024, 3, 31, 9));
    EXPECT_EQ(lastMonth.startDate(), at(2024, 2, 29, 9));
    const LPTimePeriod allTime = LPTimePeriod::timePeriodWithAllTime();
    EXPECT_TRUE(allTime.contains(hours(0, 24)));
    EXPECT_EQ(allTime.startDate(), TimePoint::DistantPast);

    LPTimePeriod loaded = hours(9, 12);
    // The ids behave as an ascending set: 7, 3, 7 is stored as 3, 7. The histogram comparisons
    // further down rely on this when they match id lists directly.
    loaded.setTasksIDs({7, 3, 7});
    loaded.setUnitsSum(0.25);
    const LPTimePeriodArchiveData data = loaded.archiveData();
    EXPECT_EQ(data.tasksIDs, (std::vector<qint64>{3, 7}));
    // Loading has to bring back ids and amount along with the dates. The archived forms are
    // compared as well, so the round trip does not hang on what the equality operator looks at.
    EXPECT_EQ(LPTimePeriod::initWithFactoryObject(data), loaded);
    EXPECT_EQ(LPTimePeriod::initWithFactoryObject(data).archiveData(), data);

    // copy() takes the dates and leaves ids and amount behind. isEqualToPeriod still says yes,
    // which shows that it does not take the load into account. Where the load is needed, go
    // through the archive instead.
    const LPTimePeriod copied = loaded.copy();
    EXPECT_TRUE(copied.isEqualToPeriod(loaded));
    EXPECT_TRUE(copied.tasksIDs().empty());
    EXPECT_FALSE(copied.unitsSum().has_value());
}

// ------------------------------------------------------------ collections

TEST_F(LPTimePeriodCollectionTest, OutOfRangeChangesAreRefusedLoggedAndChangeNothing)
{
    LPTimePeriodCollection collection;
    // Periods stay in the order they are added, not in date order; here 9 to 10 comes before 8 to
    // 9.
    collection.addTimePeriod(hours(9, 10));
    collection.addTimePeriod(hours(8, 9));
    // A plain C++ copy, not copy(), because the comparison below needs the archive of the
    // untouched state in full.
    const LPTimePeriodCollection before = collection;

    const struct {
        const char* name;
        // A plain function pointer is enough since the lambdas in the table capture nothing and
        // get the collection as their argument.
        bool (*change)(LPTimePeriodCollection&);
        // The second number in the logged range is the count. With 2 periods the accepted indexes
        // are 0 and 1, so inserting at 2 is refused; adding at the end is the job of
        // addTimePeriod.
        const char* logged;
    } refusals[] = {
        {"insert at the count", [](LPTimePeriodCollection& c) { return c.insertTimePeriod(hours(1, 2), 2); },
         "Attempted to insert LPTimePeriod at index 2 but the group is of size [0...2]."},
        {"insert before the start", [](LPTimePeriodCollection& c) { return c.insertTimePeriod(hours(1, 2), -1); },
         "Attempted to insert LPTimePeriod at index -1"},
        {"remove at the count", [](LPTimePeriodCollection& c) { return c.removeTimePeriodAtIndex(2); },
         "Attempted to remove LPTimePeriod at index 2 but the group is of size [0...2]."},
    };
    for (const auto& r : refusals) {
        // Made anew for each refusal, so that neither the text checks nor the line count can be
        // met by messages from an earlier case.
        WarningLog log;
        EXPECT_FALSE(r.change(collection)) << r.name;
        EXPECT_TRUE(log.mentions(QStringLiteral("Operation was unsuccessful."))) << r.name;
        EXPECT_TRUE(log.mentions(QString::fromLatin1(r.logged))) << r.name;
        EXPECT_GT(WarningLog::lines().size(), 1u) << r.name << ": the call stack follows the error";
        // The archive covers the periods but not the overall dates, which come back missing after
        // loading; hence the separate check of the start date.
        EXPECT_EQ(collection.archiveData(), before.archiveData()) << r.name;
        EXPECT_EQ(collection.startDate(), before.startDate()) << r.name;
    }
    {
        // A query with a missing date answers with an empty collection and a warning, so callers
        // can read the result without a special case.
        WarningLog log;
        EXPECT_EQ(collection.periodsIntersectedByDate(std::nullopt).count(), 0);
        EXPECT_TRUE(log.mentions(QStringLiteral("when expecting object of class")));
    }

    // The new period takes index 1 and the one formerly there moves up. Its start at 6 lies before
    // the former overall start at 8, so the overall start moves with it while the end stays at 10.
    EXPECT_TRUE(collection.insertTimePeriod(hours(6, 7), 1));
    EXPECT_EQ(collection[1].startDate(), h(6));
    EXPECT_EQ(collection.startDate(), h(6));
    EXPECT_EQ(collection.endDate(), h(10));
}

TEST_F(LPTimePeriodCollectionTest, OverallDatesFollowInsertionsAndRemovals)
{
    LPTimePeriodCollection collection;
    EXPECT_FALSE(collection.startDate().has_value());
    collection.addTimePeriod(hours(9, 10));
    collection.addTimePeriod(hours(7, 8));
    collection.addTimePeriod(hours(11, 14));
    EXPECT_EQ(collection.startDate(), h(7));
    EXPECT_EQ(collection.endDate(), h(14));
    // Measured from the overall start to the overall end, 7 to 14, so the uncovered hours between
    // the periods count too. The periods themselves add up to just 5 hours.
    EXPECT_EQ(collection.durationInHours(), 7);

    // Removes 11 to 14, which alone set the overall end. The end has to fall back to 10, the
    // latest among the remaining periods, so widening the dates on insertion would not be enough.
    ASSERT_TRUE(collection.removeTimePeriodAtIndex(2));
    EXPECT_EQ(collection.endDate(), h(10));
    // Shifts the overall dates along with the periods, from 7 and 10 to 9 and 12.
    collection.shiftLaterWithSize(LPTimePeriod::Hours, 2);
    EXPECT_EQ(collection.startDate(), h(9));
    EXPECT_EQ(collection.endDate(), h(12));

    // Index 0 twice, because the second period moves down once the first is gone. With the
    // collection empty the overall dates are missing again rather than left at their last values.
    ASSERT_TRUE(collection.removeTimePeriodAtIndex(0));
    ASSERT_TRUE(collection.removeTimePeriodAtIndex(0));
    EXPECT_EQ(collection.count(), 0);
    EXPECT_FALSE(collection.startDate().has_value());
    EXPECT_FALSE(collection.endDate().has_value());
}

TEST_F(LPTimePeriodCollectionTest, QueriesPickPeriodsByDateAndPeriod)
{
    LPTimePeriodCollection collection;
    // The stored order differs from date order at the end: the moment at 12 comes last. The
    // expected lists below keep this order, as a query filters without sorting.
    for (const LPTimePeriod& period : {hours(8, 9), hours(9, 11), hours(10, 12), hours(12, 13), hours(12, 12)})
        collection.addTimePeriod(period);
    // Turns the result into pairs of hours for readable expectations. Both dates are dereferenced,
    // so it suits just those periods that have a start and an end.
    auto starts = [](const LPTimePeriodCollection& found) {
        std::vector<std::pair<double, double>> dates;
        for (const LPTimePeriod& period : found.periods())
            dates.emplace_back((*period.startDate() - h(0)) / 3600, (*period.endDate() - h(0)) / 3600);
        return dates;
    };
    using Dates = std::vector<std::pair<double, double>>;
    EXPECT_EQ(starts(collection.periodsInside(hours(9, 12))), (Dates{{9, 11}, {10, 12}, {12, 12}}));
    // A date on an end counts as a hit: 12 finds the period that ends there, the one that starts
    // there and the moment itself.
    EXPECT_EQ(starts(collection.periodsIntersectedByDate(h(12))), (Dates{{10, 12}, {12, 13}, {12, 12}}));
    // Touching periods are not met; the moment at 12 is, as the period
    // overlaps a moment at its end.
    EXPECT_EQ(starts(collection.periodsIntersectedByPeriod(hours(9, 12))), (Dates{{9, 11}, {10, 12}, {12, 12}}));
    // [12, 12] does not overlap [9, 12]: a moment overlaps only what holds it strictly.
    EXPECT_EQ(starts(collection.periodsOverlappedByPeriod(hours(9, 12))), (Dates{{9, 11}, {10, 12}}));

    // A query result has overall dates of its own, taken from the periods it found: 9 to 12, not
    // the 8 to 13 of the source. With nothing found they are missing.
    const LPTimePeriodCollection found = collection.periodsInside(hours(9, 12));
    EXPECT_EQ(found.startDate(), h(9));
    EXPECT_EQ(found.endDate(), h(12));
    EXPECT_FALSE(collection.periodsInside(hours(20, 21)).startDate().has_value());
}

TEST_F(LPTimePeriodCollectionTest, SortsAreStableAndPutMissingDatesFirst)
{
    LPTimePeriodCollection collection;
    // The values are chosen for ties: a and c share a start, c and d share an end, and a, b and d
    // all last two hours. The fifth period has no start.
    LPTimePeriod a = hours(10, 12), b = hours(8, 10), c = hours(10, 11), d = hours(9, 11), none(std::nullopt, h(5));
    a.addTaskID(1);
    d.addTaskID(4);
    for (const LPTimePeriod& p : {a, b, c, d, none})
        collection.addTimePeriod(p);
    // Writes the present order as letters. Whatever equals none of the four named periods becomes
    // n, which here can only be the one without a start.
    auto order = [&] {
        std::vector<LPTimePeriod> now = collection.periods();
        std::string letters;
        for (const LPTimePeriod& p : now)
            letters += p == a ? 'a' : p == b ? 'b' : p == c ? 'c' : p == d ? 'd' : 'n';
        return letters;
    };
    // Each sort begins with the order the previous one left, and ties keep that order, so moving
    // or dropping a call changes later expectations. Here a stays before c, both starting at 10,
    // as they were added.
    collection.sortByStartAscending();
    EXPECT_EQ(order(), "nbdac");
    // Descending is not the ascending result read backwards: a still precedes c, and the missing
    // start now goes last.
    collection.sortByStartDescending();
    EXPECT_EQ(order(), "acdbn");
    collection.sortByEndAscending();
    EXPECT_EQ(order(), "nbcda");
    collection.sortByEndDescending();
    EXPECT_EQ(order(), "acdbn");
    // A period without a start sorts as the shortest. Among the two-hour periods a, d, b keep the
    // order left by the sort before.
    collection.sortByDurationAscending();
    EXPECT_EQ(order(), "ncadb");
    collection.sortByDurationDescending();
    EXPECT_EQ(order(), "adbcn");
}

TEST_F(LPTimePeriodCollectionTest, EqualityComparesDatesWithOrWithoutOrder)
{
    auto make = [](std::initializer_list<LPTimePeriod> periods) {
        LPTimePeriodCollection c;
        for (const LPTimePeriod& p : periods)
            c.addTimePeriod(p);
        return c;
    };
    // Contains 8 to 9 twice so that the comparison without order has to deal with duplicates.
    const LPTimePeriodCollection base = make({hours(8, 9), hours(9, 10), hours(8, 9)});
    // In the duplicate row each period has an equal partner and the counts agree, yet one 9 to 10
    // would have to serve twice; a match may be used once only. In the last row the periods are
    // the same but loading left the overall dates missing, and that alone makes the collections
    // unequal.
    const struct {
        const char* name;
        LPTimePeriodCollection other;
        bool ordered;
        bool unordered;
    } cases[] = {
        {"the same", make({hours(8, 9), hours(9, 10), hours(8, 9)}), true, true},
        {"reordered", make({hours(9, 10), hours(8, 9), hours(8, 9)}), false, true},
        {"a duplicate matched twice", make({hours(8, 9), hours(9, 10), hours(9, 10)}), false, false},
        {"fewer periods", make({hours(8, 9), hours(9, 10)}), false, false},
        {"no overall dates", LPTimePeriodCollection::initWithFactoryObject(base.archiveData()), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base.isEqualToCollection(c.other, true), c.ordered) << c.name;
        EXPECT_EQ(base.isEqualToCollection(c.other, false), c.unordered) << c.name;
    }
    EXPECT_TRUE(LPTimePeriodCollection().isEqualToCollection(LPTimePeriodCollection(), true));
}

TEST_F(LPTimePeriodCollectionTest, CopyKeepsDatesAndArchiveKeepsLoads)
{
    // The overlap cuts the two loads into three periods: 9 to 10 with 100, 10 to 12 with 100.25
    // and 12 to 14 with 0.25.
    const LPTimePeriodCollection histogram = LPTimePeriodCollection::histogramFrom({
        {h(9), h(12), 1, 100},
        {h(10), h(14), 2, 0.25},
    });
    ASSERT_EQ(histogram.count(), 3);

    // The copy has the dates but neither ids nor amounts, and its scale starts again at 0, in
    // keeping with periods that carry no load.
    const LPTimePeriodCollection copied = histogram.copy();
    EXPECT_EQ(copied.maxUnitVal(), 0);
    EXPECT_EQ(copied.startDate(), h(9));
    EXPECT_EQ(copied.endDate(), h(14));
    for (qint64 i = 0; i < copied.count(); ++i) {
        EXPECT_TRUE(copied[i].isEqualToPeriod(histogram[i]));
        EXPECT_TRUE(copied[i].tasksIDs().empty());
        EXPECT_FALSE(copied[i].unitsSum().has_value());
    }

    const LPTimePeriodCollectionArchiveData data = histogram.archiveData();
    EXPECT_EQ(data.maxUnitVal, 100.25);
    EXPECT_EQ(data.periods[1].tasksIDs, (std::vector<qint64>{1, 2}));
    // The archive is the opposite of copy(): ids, amounts and scale survive, while the overall
    // dates do not and read as missing after loading.
    const LPTimePeriodCollection loaded = LPTimePeriodCollection::initWithFactoryObject(data);
    EXPECT_EQ(loaded.archiveData(), data);
    EXPECT_EQ(loaded.periods(), histogram.periods());
    EXPECT_EQ(loaded.maxUnitVal(), 100.25);
    EXPECT_FALSE(loaded.startDate().has_value());
    EXPECT_FALSE(loaded.endDate().has_value());
}

TEST_F(LPTimePeriodCollectionTest, SameCharacteristicsNeedTheCountAndAllFourDates)
{
    LPTimePeriodGroup a, b;
    // Dates missing on both sides count as equal. A date present on one side alone does not, which
    // the next checks show for the start and the end in turn.
    EXPECT_TRUE(a.hasSameCharacteristicsAs(b));
    a.setStartDate(h(1));
    a.setEndDate(h(2));
    EXPECT_FALSE(a.hasSameCharacteristicsAs(b));
    b.setStartDate(h(1));
    EXPECT_FALSE(a.hasSameCharacteristicsAs(b));
    b.setEndDate(h(2));
    EXPECT_TRUE(a.hasSameCharacteristicsAs(b));
    // The new period spans the very dates the group already has, so the count, 1 against 0, is
    // what tells the two apart.
    b.setPeriods({hours(1, 2)});
    EXPECT_FALSE(a.hasSameCharacteristicsAs(b));
}

// ----------------------------------------------------------------- histogram

struct Load {
    double from; // hours
    double to;
    qint64 id;
    double amount;
};
// One expected histogram period: a span in which the set of active loads does not change, with the
// ids and the sum of the amounts.
struct Stretch {
    double from;
    double to;
    std::vector<qint64> ids; // ascending
    double sum;
};

// Turns hours into seconds after the origin. The expected dates are later worked out with the same
// formula, which makes exact comparison of the doubles possible.
std::vector<LPTimePeriodCollection::LoadEntry> entriesOf(const std::vector<Load>& loads, double origin)
{
    std::vector<LPTimePeriodCollection::LoadEntry> entries;
    for (const Load& load : loads)
        entries.push_back({origin + load.from * 3600, origin + load.to * 3600, load.id, load.amount});
    return entries;
}

// Builds the histogram through repeated infusion. Infusing puts new pieces at the end, so the sort
// is needed before an index-by-index comparison with the bulk build. Histogram periods do not
// overlap, hence no two share a start and the sorted order is unambiguous.
LPTimePeriodCollection infusedOneByOne(const std::vector<LPTimePeriodCollection::LoadEntry>& entries)
{
    LPTimePeriodCollection collection;
    for (const auto& entry : entries) {
        LPTimePeriod period(entry.start, entry.end);
        period.addTaskID(entry.itemID);
        period.setUnitsSum(entry.amount);
        collection.infuseTimePeriod(period);
    }
    collection.sortByStartAscending();
    return collection;
}

// Dates, ids, sums (to the bit) and the scale alike.
::testing::AssertionResult sameHistogram(const LPTimePeriodCollection& a, const LPTimePeriodCollection& b)
{
    // Has to come first: the loop below indexes both collections by the count of the first.
    if (a.count() != b.count())
        return ::testing::AssertionFailure() << a.count() << " periods against " << b.count();
    if (a.maxUnitVal() != b.maxUnitVal())
        return ::testing::AssertionFailure() << "scale " << a.maxUnitVal() << " against " << b.maxUnitVal();
    for (qint64 i = 0; i < a.count(); ++i) {
        if (a[i].startDate() != b[i].startDate() || a[i].endDate() != b[i].endDate()
            || a[i].tasksIDs() != b[i].tasksIDs() || a[i].units() != b[i].units())
            return ::testing::AssertionFailure() << "period " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(LPTimePeriodHistogramTest, StretchesCarryTheActiveItemsAndTheirSummedAmounts)
{
    // Lets the first overlap case be written in days; day 1 to day 5 is hour 24 to hour 120.
    const double day = 24;
    // Each start or end of a load is a cut, even between touching loads with the same item. In the
    // staggered chain the cuts are 0, 2, 4, 6, 8 and the sums 1, 3, 6, 4: at 4 the first load ends
    // just as the third begins, so these two are never added together.
    const struct {
        const char* name;
        std::vector<Load> loads;
        // Sums are spelled as 0.1 + 0.2 where the code adds them, since that double differs from
        // 0.3. The stretch after the first load ends expects exactly 0.2, which taking 0.1 off the
        // running sum would not give back.
        std::vector<Stretch> expected;
        // The largest sum over the stretches, not over the single loads: two loads of 100 that
        // merely touch keep it at 100.
        double maxUnitVal;
    } cases[] = {
        {"nothing assigned", {}, {}, 0},
        {"days 1-5 at 100 and days 3-8 at 50",
         {{1 * day, 5 * day, 1, 100}, {3 * day, 8 * day, 2, 50}},
         {{1 * day, 3 * day, {1}, 100}, {3 * day, 5 * day, {1, 2}, 150}, {5 * day, 8 * day, {2}, 50}},
         150},
        {"equal dates", {{9, 17, 1, 100}, {9, 17, 2, 50}}, {{9, 17, {1, 2}, 150}}, 150},
        {"touching ends stay apart",
         {{9, 12, 1, 100}, {12, 17, 2, 100}},
         {{9, 12, {1}, 100}, {12, 17, {2}, 100}},
         100},
        {"touching with the same item are not joined",
         {{9, 12, 1, 40}, {12, 17, 1, 40}},
         {{9, 12, {1}, 40}, {12, 17, {1}, 40}},
         40},
        {"a task inside a longer one",
         {{8, 18, 1, 50}, {10, 12, 2, 50}},
         {{8, 10, {1}, 50}, {10, 12, {1, 2}, 100}, {12, 18, {1}, 50}},
         100},
        {"inside with a common start", {{8, 18, 1, 50}, {8, 12, 2, 25}}, {{8, 12, {1, 2}, 75}, {12, 18, {1}, 50}}, 75},
        {"inside with a common end", {{8, 18, 1, 50}, {12, 18, 2, 25}}, {{8, 12, {1}, 50}, {12, 18, {1, 2}, 75}}, 75},
        {"three at 100 on one day", {{8, 17, 1, 100}, {8, 17, 2, 100}, {8, 17, 3, 100}}, {{8, 17, {1, 2, 3}, 300}}, 300},
        {"a gap between loads is no period", {{8, 10, 1, 100}, {12, 14, 2, 100}}, {{8, 10, {1}, 100}, {12, 14, {2}, 100}},
         100},
        {"a long task spanning two short ones",
         {{8, 20, 1, 10}, {9, 10, 2, 20}, {12, 14, 3, 30}},
         {{8, 9, {1}, 10}, {9, 10, {1, 2}, 30}, {10, 12, {1}, 10}, {12, 14, {1, 3}, 40}, {14, 20, {1}, 10}},
         40},
        {"a staggered chain",
         {{0, 4, 1, 1}, {2, 6, 2, 2}, {4, 8, 3, 4}},
         {{0, 2, {1}, 1}, {2, 4, {1, 2}, 3}, {4, 6, {2, 3}, 6}, {6, 8, {3}, 4}},
         6},
        {"zero-length tasks load nothing and cut nothing",
         {{8, 8, 1, 100}, {9, 17, 2, 50}, {12, 12, 3, 100}, {17, 17, 4, 100}},
         {{9, 17, {2}, 50}},
         50},
        {"a quarter unit is not lost", {{8, 12, 1, 0.25}}, {{8, 12, {1}, 0.25}}, 0.25},
        {"2.7 units of a material stay 2.7", {{8, 12, 1, 2.7}, {10, 14, 2, 1}},
         {{8, 10, {1}, 2.7}, {10, 12, {1, 2}, 2.7 + 1}, {12, 14, {2}, 1}}, 2.7 + 1},
        {"a quarter percent over a full-time person",
         {{8, 12, 1, 50.25}, {8, 12, 2, 50}},
         {{8, 12, {1, 2}, 100.25}},
         100.25},
        {"no rounding left behind by an ended load",
         {{0, 2, 1, 0.1}, {1, 3, 2, 0.2}},
         {{0, 1, {1}, 0.1}, {1, 2, {1, 2}, 0.1 + 0.2}, {2, 3, {2}, 0.2}},
         0.1 + 0.2},
        {"loads of nothing keep the scale at 0", {{8, 12, 1, 0}, {10, 14, 2, 0}},
         {{8, 10, {1}, 0}, {10, 12, {1, 2}, 0}, {12, 14, {2}, 0}}, 0},
    };
    const double origin = h(0);
    for (const auto& c : cases) {
        std::vector<LPTimePeriodCollection::LoadEntry> entries = entriesOf(c.loads, origin);
        // The reversed list feeds both ways of building, so each case is built four times and has
        // to come out the same.
        std::vector<LPTimePeriodCollection::LoadEntry> reversed(entries.rbegin(), entries.rend());
        const LPTimePeriodCollection histogram = LPTimePeriodCollection::histogramFrom(entries);

        // Stops the test on a wrong count, because the loop below reads the histogram at each
        // expected index.
        ASSERT_EQ(histogram.count(), static_cast<qint64>(c.expected.size())) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const LPTimePeriod& period = histogram[static_cast<qint64>(i)];
            EXPECT_EQ(period.startDate(), origin + c.expected[i].from * 3600) << c.name << " #" << i;
            EXPECT_EQ(period.endDate(), origin + c.expected[i].to * 3600) << c.name << " #" << i;
            EXPECT_EQ(period.tasksIDs(), c.expected[i].ids) << c.name << " #" << i;
            EXPECT_EQ(period.unitsSum(), c.expected[i].sum) << c.name << " #" << i;
        }
        EXPECT_EQ(histogram.maxUnitVal(), c.maxUnitVal) << c.name;
        EXPECT_TRUE(sameHistogram(LPTimePeriodCollection::histogramFrom(reversed), histogram)) << c.name;
        EXPECT_TRUE(sameHistogram(infusedOneByOne(entries), histogram)) << c.name << ", infused";
        EXPECT_TRUE(sameHistogram(infusedOneByOne(reversed), histogram)) << c.name << ", infused in reverse";
    }
}

TEST_F(LPTimePeriodHistogramTest, InfuseAddsTheNewPiecesAfterTheUntouchedPeriods)
{
    LPTimePeriodCollection collection;
    // Days 1 to 5 at 100, then days 3 to 8 at 50: the overlap case from the table above, with a
    // period far away added.
    LPTimePeriod first(h(24), h(120));
    first.addTaskID(1);
    first.setUnitsSum(100);
    LPTimePeriod second(h(72), h(192));
    second.addTaskID(2);
    second.setUnitsSum(50);
    LPTimePeriod later(h(300), h(310));
    later.addTaskID(3);
    later.setUnitsSum(10);

    // Goes in first although it is the latest, so that its place at the front afterwards shows
    // that infusion leaves untouched periods where they were.
    collection.infuseTimePeriod(later);
    collection.infuseTimePeriod(first);
    collection.infuseTimePeriod(second);
    std::vector<std::pair<double, double>> order;
    for (const LPTimePeriod& period : collection.periods())
        order.emplace_back(*period.startDate(), *period.unitsSum());
    // The period of the first load is replaced by its pieces, which follow the untouched one: 24
    // to 72 with 100, 72 to 120 with 150, 120 to 192 with 50.
    EXPECT_EQ(order, (std::vector<std::pair<double, double>>{{h(300), 10}, {h(24), 100}, {h(72), 150}, {h(120), 50}}));
    EXPECT_EQ(collection.maxUnitVal(), 150);
    // Infusing, unlike addTimePeriod, does not set the overall dates. Code that needs them after
    // infusing cannot read them from the collection directly.
    EXPECT_FALSE(collection.startDate().has_value());

    // A moment lies inside the 150 stretch with a huge amount. It neither cuts that stretch nor
    // raises the scale.
    LPTimePeriod moment(h(80), h(80));
    moment.setUnitsSum(1000);
    collection.infuseTimePeriod(moment);
    EXPECT_EQ(collection.count(), 4);
    EXPECT_EQ(collection.maxUnitVal(), 150);
}

// The elementary stretches worked out the slow way: every pair of
// consecutive boundaries with its active loads summed in a fixed order.
std::vector<Stretch> bruteForce(const std::vector<Load>& loads)
{
    // The set sorts the boundaries and merges equal ones, so neighbours always enclose a span of
    // positive length.
    std::set<double> bounds;
    for (const Load& load : loads) {
        // Zero-length loads add no boundary; otherwise they would cut a longer load in two at a
        // place where nothing changes.
        if (load.from < load.to) {
            bounds.insert(load.from);
            bounds.insert(load.to);
        }
    }
    std::vector<Stretch> stretches;
    // The test against end() comes first because an empty set has no next element to step to. The
    // second test stops at the last boundary, which opens no stretch.
    for (auto it = bounds.begin(); it != bounds.end() && std::next(it) != bounds.end(); ++it) {
        Stretch s{*it, *std::next(it), {}, 0};
        std::set<qint64> ids;
        for (const Load& load : loads) {
            // A load either covers the stretch fully or misses it, since its own ends are among
            // the boundaries. Comparing with both ends of the stretch is therefore enough.
            if (load.from <= s.from && load.to >= s.to && load.from < load.to) {
                // Two loads with the same id leave one entry here, but both amounts are added to
                // the sum.
                ids.insert(load.id);
                s.sum += load.amount;
            }
        }
        s.ids.assign(ids.begin(), ids.end());
        // Gaps are recognised by the absence of ids, not by a sum of 0: a load with the amount 0
        // still makes a stretch.
        if (!ids.empty())
            stretches.push_back(s);
    }
    return stretches;
}

TEST_F(LPTimePeriodHistogramTest, RandomPlansGiveTheElementaryStretchesWhateverTheOrder)
{
    // A fixed seed, so the plans are the same on each run and a reported round number can be
    // looked at again.
    std::mt19937 random(20240304);
    const double origin = h(0);
    for (int round = 0; round < 300; ++round) {
        const int count = 1 + static_cast<int>(random() % 25);
        std::vector<Load> loads;
        for (int i = 0; i < count; ++i) {
            // A coarse grid so that ends often coincide; amounts in quarters
            // so that every order of summing is exact.
            const double from = static_cast<double>(random() % 40);
            // From 0 to 11 hours, so zero-length loads turn up among the others.
            const double length = static_cast<double>(random() % 12);
            // Drawn from a range barely larger than the count, so some loads share an id, which
            // the fixed tables rarely cover.
            const qint64 id = static_cast<qint64>(random() % (count + 3));
            loads.push_back({from, from + length, id, static_cast<double>(random() % 800) / 4.0});
        }
        const std::vector<Stretch> expected = bruteForce(loads);
        std::vector<LPTimePeriodCollection::LoadEntry> entries = entriesOf(loads, origin);
        const LPTimePeriodCollection histogram = LPTimePeriodCollection::histogramFrom(entries);

        ASSERT_EQ(histogram.count(), static_cast<qint64>(expected.size())) << "round " << round;
        // Starts at 0, the scale expected when a plan holds nothing but zero-length loads and has
        // no stretches.
        double largest = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const LPTimePeriod& period = histogram[static_cast<qint64>(i)];
            ASSERT_EQ(period.startDate(), origin + expected[i].from * 3600) << "round " << round;
            ASSERT_EQ(period.endDate(), origin + expected[i].to * 3600) << "round " << round;
            ASSERT_EQ(period.tasksIDs(), expected[i].ids) << "round " << round;
            ASSERT_EQ(period.unitsSum(), expected[i].sum) << "round " << round;
            largest = std::max(largest, expected[i].sum);
        }
        ASSERT_EQ(histogram.maxUnitVal(), largest) << "round " << round;

        // Each shuffle works on the order left by the one before. The bulk build and the infusion
        // get the same shuffled list and are held against the first histogram.
        for (int shuffle = 0; shuffle < 3; ++shuffle) {
            std::shuffle(entries.begin(), entries.end(), random);
            ASSERT_TRUE(sameHistogram(LPTimePeriodCollection::histogramFrom(entries), histogram)) << "round " << round;
            ASSERT_TRUE(sameHistogram(infusedOneByOne(entries), histogram)) << "round " << round << ", infused";
        }
    }
}

TEST_F(LPTimePeriodHistogramTest, SumsOfInexactFractionsAreTheSameBitsInEveryOrder)
{
    // Sums of tenths round differently depending on the order they are
    // added in; the histogram must not depend on the order of its items.
    std::vector<Load> loads = {
        {0, 10, 1, 0.1}, {1, 9, 2, 0.2}, {2, 8, 3, 0.3}, {3, 7, 4, 0.7}, {4, 6, 5, 1.1}, {0, 10, 6, 33.3},
    };
    std::vector<LPTimePeriodCollection::LoadEntry> entries = entriesOf(loads, h(0));
    // The nested loads have the boundaries 0, 1, 2, 3, 4, 6, 7, 8, 9 and 10, so index 4 is the
    // stretch from 4 to 6, the one that all six loads cover.
    const LPTimePeriodCollection first = LPTimePeriodCollection::histogramFrom(entries);
    // next_permutation stops after the last arrangement in its order, so it visits them all only
    // from the ascending one. It has to use the same comparison as this sort.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.itemID < b.itemID; });
    int permutations = 0;
    do {
        ASSERT_TRUE(sameHistogram(LPTimePeriodCollection::histogramFrom(entries), first));
        ++permutations;
    } while (std::next_permutation(entries.begin(), entries.end(),
                                   [](const auto& a, const auto& b) { return a.itemID < b.itemID; }));
    // Six distinct ids give 6! = 720 arrangements; a smaller number would mean that the loop ended
    // early or that ids coincide.
    EXPECT_EQ(permutations, 720);
    // The innermost stretch holds all six, close to their exact sum.
    EXPECT_NEAR(first[4].units(), 35.7, 1e-12);
    EXPECT_EQ(first[4].tasksIDs().size(), 6u);
}

} // namespace
