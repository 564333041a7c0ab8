/*
 * Checks which working hours a calendar gives for a date when its own exceptions and week days
 * compete with those of the calendars it is based on. The fixture puts a base calendar with the
 * standard week and a follower without days or exceptions of its own into one document, where base
 * ids are looked up. Tests then change one side and compare the result of allIntervalsDeepening as
 * pairs of seconds. The rest covers chains that end or loop, working copies, the exceptions a
 * calendar inherits and the boundary times of a day.
 */
#include "CVCalendar.h"
#include "WorkTimeFixture.h"

#include <random>
#include <vector>

namespace {

using Seconds = std::vector<std::pair<double, double>>;
// Seconds from midnight: 28800 is 8:00, 43200 is 12:00, 46800 is 13:00 and 61200 is 17:00.
const Seconds standardDay = {{28800, 43200}, {46800, 61200}};
const Seconds none = {};

// Plain number pairs let one comparison check count, order and both ends of a day's intervals.
Seconds secondsOf(const CVCalendar::Intervals& intervals)
{
    Seconds list;
    for (const TimeIntervale& interval : intervals)
        list.emplace_back(interval.beginningInterval(), interval.endInterval());
    return list;
}

// Passing the same date twice gives an exception for that whole day: the tests below ask at 10:00
// and still hit it.
CVException offDay(double from, double to)
{
    CVException exception;
    exception.setFromDate(from);
    exception.setToDate(to);
    exception.setIsDayWorking(false);
    return exception;
}

// The working flag is not set here, so the tests rely on an exception counting as working unless
// told otherwise. An empty list gives a working exception without hours, a case with its own rule.
CVException workingDay(double from, double to, std::vector<TimeIntervale> intervals)
{
    CVException exception;
    exception.setFromDate(from);
    exception.setToDate(to);
    exception.setWorkingTimes(std::move(intervals));
    return exception;
}

class DayRulesTest : public BerlinTest {
protected:
    TestDocument document;
    // Both calendars are handed to the document in SetUp; these pointers merely refer to what it
    // holds.
    CVCalendar* standard = nullptr;
    CVCalendar* follower = nullptr;

    // 2024-03-04 is a Monday; 2024-03-31 the spring-forward Sunday.
    void SetUp() override
    {
        BerlinTest::SetUp();
        auto old = CVCalendar::initWithDefaults(nullptr);
        standard = document.add(CVCalendar::newCalendarFromOldCalendar(*old, &document));
        // The base needs its id before this line and before the follower is made, since both refer
        // to it by that id.
        document.testProject.store.setCalendarUID(standard->uniqueID());
        follower = document.add(CVCalendar::initWithDocumentCalID(&document, standard->uniqueID(), false));
        // A calendar made from another starts with copies of its exceptions. Both lists are
        // emptied so that any answer the follower gives must come from the base until a test adds
        // something.
        follower->setWeekDays({});
        follower->setExceptions({});
    }

    // Passing false walks the live calendars rather than the working copies.
    Seconds day(const CVCalendar* calendar, double date) const
    {
        return secondsOf(calendar->allIntervalsDeepening(date, false));
    }
};

TEST_F(DayRulesTest, AFollowerTakesTheBaseWeek)
{
    for (int d = 4; d <= 10; ++d) {
        SCOPED_TRACE(d);
        // 4 March is a Monday, so 9 and 10 March are Saturday and Sunday.
        const bool weekend = d >= 9;
        EXPECT_EQ(day(follower, at(2024, 3, d, 12)), weekend ? none : standardDay);
    }
    EXPECT_EQ(day(follower, at(2024, 3, 31, 12)), none);
    // One hour into the day after the 23-hour Sunday the date must already count as Monday.
    EXPECT_EQ(day(follower, at(2024, 4, 1, 1)), standardDay);
}

TEST_F(DayRulesTest, OrderOfTheRules)
{
    const TimeIntervale morning = TimeIntervale::fromTimes(9, 0, 12, 0);
    const Seconds morningSeconds = {{32400, 43200}};
    // Own Wednesday off beats a working exception of the base (rule 3 before 4).
    follower->addWeekDay(4).setIsDayWorking(false);
    // 6 March is a Wednesday, day type 4, so the follower's own record and this exception meet on
    // the same date.
    standard->setExceptions({workingDay(at(2024, 3, 6), at(2024, 3, 6), {morning})});
    EXPECT_EQ(day(follower, at(2024, 3, 6, 10)), none);
    // A base's working exception beats the own working week (rule 4 before 6).
    standard->setExceptions({workingDay(at(2024, 3, 7), at(2024, 3, 7), {morning})});
    // 7 March is a Thursday, type 5. Had the own week won, the result would be 21600 to 25200
    // instead of 32400 to 43200.
    follower->addWeekDay(5).setWorkingTimes({TimeIntervale::fromTimes(6, 0, 7, 0)});
    EXPECT_EQ(day(follower, at(2024, 3, 7, 10)), morningSeconds);
    // Own Monday working without intervals falls through to the base Monday.
    follower->addWeekDay(2);
    EXPECT_EQ(day(follower, at(2024, 3, 4, 10)), standardDay);
    // Own working exception without intervals on a Tuesday: the rest of the rule.
    follower->setExceptions({workingDay(at(2024, 3, 5), at(2024, 3, 5), {})});
    // The exception names no hours and the follower has no Tuesday record, so the search goes on
    // to the base's Tuesday.
    EXPECT_EQ(day(follower, at(2024, 3, 5, 10)), standardDay);
    // Base off on 24 December; the own working exception wins (rule 2).
    standard->setExceptions({offDay(at(2024, 12, 24), at(2024, 12, 24))});
    // The follower still holds just its exception for 5 March, so the base's day off decides this
    // date until the next line gives the follower one of its own.
    EXPECT_EQ(day(follower, at(2024, 12, 24, 10)), none);
    follower->setExceptions({workingDay(at(2024, 12, 24), at(2024, 12, 24), {morning})});
    EXPECT_EQ(day(follower, at(2024, 12, 24, 10)), morningSeconds);
}

TEST_F(DayRulesTest, AWorkingExceptionHigherUpBeatsANearerDayOff)
{
    CVCalendar* middle = document.add(CVCalendar::initWithDocumentCalID(&document, standard->uniqueID(), false));
    middle->setWeekDays({});
    middle->setExceptions({offDay(at(2024, 3, 6), at(2024, 3, 6))});
    // The chain is now follower, middle, standard, with the day off one step up and the working
    // exception two steps up.
    follower->setBaseCalendarID(middle->uniqueID());
    standard->setExceptions({workingDay(at(2024, 3, 6), at(2024, 3, 6), {TimeIntervale::fromTimes(10, 0, 11, 0)})});
    // 36000 to 39600 is 10:00 to 11:00, the hours of the farthest calendar: the search for hours
    // passes over middle's day off.
    EXPECT_EQ(day(follower, at(2024, 3, 6, 8)), (Seconds{{36000, 39600}}));
    // The rest-day question stops at the nearest exception, middle's day off. For this date it
    // therefore says rest while the hours above are not empty, so the two methods cannot stand in
    // for each other.
    EXPECT_TRUE(follower->isRestDayBaseCalendar(at(2024, 3, 6), false));
    // Without an own exception the answer comes from up the chain.
    EXPECT_TRUE(follower->isRestDayDeepening(at(2024, 3, 6), false));
    EXPECT_FALSE(standard->isRestDayDeepening(at(2024, 3, 6), false));
}

TEST_F(DayRulesTest, ChainsEndAtSelfReferencesUnknownIdsAndLoops)
{
    // The single own record is Tuesday, 25200 to 32400. Tuesday can be answered without a base,
    // while Monday forces a step along the chain.
    follower->setWeekDays({CVWeekDay(3, true, {TimeIntervale::fromTimes(7, 0, 9, 0)})});
    follower->setBaseCalendarID(follower->uniqueID());
    EXPECT_EQ(day(follower, at(2024, 3, 5, 12)), (Seconds{{25200, 32400}}));
    EXPECT_EQ(day(follower, at(2024, 3, 4, 12)), none);

    // No calendar in this document has this id, so the chain ends after the follower as if it had
    // no base.
    follower->setBaseCalendarID(4242);
    EXPECT_EQ(day(follower, at(2024, 3, 4, 12)), none);

    // A based on B based on A, as a damaged file can have it.
    CVCalendar* other = document.add(CVCalendar::initWithDocumentCalID(&document, follower->uniqueID(), false));
    other->setWeekDays({});
    // Closes the ring. It comes last because each calendar needs the other's id, and other was
    // made from the follower's.
    follower->setBaseCalendarID(other->uniqueID());
    EXPECT_EQ(day(follower, at(2024, 3, 4, 12)), none);
    // Tuesday is found one step up, before the walk gets back to its start; a loop must not hide
    // what lies within it.
    EXPECT_EQ(day(other, at(2024, 3, 5, 12)), (Seconds{{25200, 32400}}));
    // No calendar in the ring has a Monday record, and a missing record does not count as a rest
    // day.
    EXPECT_FALSE(other->isRestWeekDayBaseCalendarBool(2, false));
    EXPECT_EQ(other->exceptionDayDeepening(at(2024, 3, 5), false), nullptr);
}

TEST_F(DayRulesTest, WorkingCopiesAreWalkedWithTheCopyFlag)
{
    // Copies share their id with the live calendar, so the flag passed along decides which of the
    // two a lookup returns.
    document.testProject.store.makeWorkingCopies();
    CVCalendar* standardCopy = document.testProject.store.calendaFromID(standard->uniqueID(), true);
    CVCalendar* followerCopy = document.testProject.store.calendaFromID(follower->uniqueID(), true);
    standardCopy->weekDay(2)->setIsDayWorking(false);
    EXPECT_EQ(secondsOf(followerCopy->allIntervalsDeepening(at(2024, 3, 4, 12), true)), none);
    // Asked with false, even the copied follower goes up to the live base, whose Monday was not
    // changed.
    EXPECT_EQ(secondsOf(followerCopy->allIntervalsDeepening(at(2024, 3, 4, 12), false)), standardDay);
    document.testProject.store.dropWorkingCopies();
    // The two copy pointers are not used past this point. The live follower still knows its base
    // id, but among the copies nothing is found for it.
    EXPECT_EQ(follower->baseCalendar(true), nullptr);
}

TEST_F(DayRulesTest, ExceptionListsThroughTheChain)
{
    standard->setExceptions({offDay(at(2024, 3, 1), at(2024, 3, 10))});
    follower->setExceptions({offDay(at(2024, 3, 5), at(2024, 3, 5))});
    // The base period of 1 to 10 March contains the follower's 5 March, so the base exception is
    // left out.
    auto list = follower->allExceptionDeepeningWithUsedCopyCalendar(false);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->fromDate(), at(2024, 3, 5));

    follower->setExceptions({offDay(at(2024, 3, 8), at(2024, 3, 12))});
    list = follower->allExceptionDeepeningWithUsedCopyCalendar(false);
    // 8 to 12 March reaches beyond the base period and is not contained in it, so both stay. Own
    // exceptions come first, even though the base one starts earlier.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->fromDate(), at(2024, 3, 8));
    EXPECT_EQ(list[1]->fromDate(), at(2024, 3, 1));
    // This method gives the base's exceptions unfiltered.
    EXPECT_EQ(follower->exceptionsBaseCaledar(false).size(), 1u);
}

// The base exceptions a calendar shows are those that contain none of its
// own; overlapping and reversed periods, as damaged files have them, included.
TEST_F(DayRulesTest, InheritedExceptionsAgreeWithTheContainmentRule)
{
    // A fixed seed repeats the same periods on each run, so a failing round can be looked at
    // again.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> dayOf(1, 120);
    std::uniform_int_distribution<int> lengthOf(-2, 9);
    const auto periods = [&](int count) {
        std::vector<CVException> list;
        for (int i = 0; i < count; ++i) {
            const double from = DateHelper::addDays(at(2024, 1, 1), dayOf(random) - 1);
            // A length below zero gives a reversed period: with -2 the end lies two days before
            // the start.
            list.push_back(offDay(from, from + 86400.0 * lengthOf(random)));
        }
        return list;
    };
    for (int round = 0; round < 40; ++round) {
        // The base gets 1 to 13 exceptions and the follower 0 to 16. The unequal cycles pair the
        // sizes differently from round to round, and rounds 0, 17 and 34 test a follower without
        // any.
        standard->setExceptions(periods(1 + round % 13));
        follower->setExceptions(periods(round % 17));
        std::vector<const CVException*> expected = follower->allException();
        // Kept apart from the growing list, since base exceptions are checked against the
        // follower's own and must not push out one another.
        const std::vector<const CVException*> own = expected;
        for (const CVException* base : standard->allException()) {
            if (!CVCalendar::exceptionInPeriod(*base->fromDate(), *base->toDate(), own))
                expected.push_back(base);
        }
        // Pointers are compared, so the lists must name the same exception objects in the same
        // order, own ones first.
        EXPECT_EQ(follower->allExceptionDeepeningWithUsedCopyCalendar(false), expected) << "round " << round;
    }
}

TEST_F(DayRulesTest, CopiedExceptionsBelongToTheCopy)
{
    standard->setExceptions({offDay(at(2024, 3, 1), at(2024, 3, 2)), offDay(at(2024, 4, 1), at(2024, 4, 1))});
    CVCalendar* made = document.add(CVCalendar::initWithDocumentCalID(&document, standard->uniqueID(), false));
    // The exceptions are copied when the calendar is made, and each copy must carry the new
    // calendar's id to belong to it.
    ASSERT_EQ(made->exceptions().size(), 2u);
    for (const CVException& exception : made->exceptions())
        EXPECT_EQ(exception.calendarID(), made->uniqueID());
}

TEST_F(DayRulesTest, BoundaryLists)
{
    using Times = std::vector<DateComponents>;
    const auto t = [](int h, int m, int s = 0) { return DateComponents::timeOfDay(h, m, s); };
    EXPECT_EQ(CVCalendar::boundaryList(CVCalendar::standartIntervals()), (Times{t(8, 0), t(12, 0), t(13, 0), t(17, 0)}));
    // The intervals touch at 12:00, which is listed once: three times rather than four.
    EXPECT_EQ(CVCalendar::boundaryList({TimeIntervale::fromTimes(8, 0, 12, 0), TimeIntervale::fromTimes(12, 0, 17, 0)}),
              (Times{t(8, 0), t(12, 0), t(17, 0)}));
    // An end at midnight becomes 23:59:59, so the list stays in ascending order.
    EXPECT_EQ(CVCalendar::boundaryList({TimeIntervale::fromTimes(22, 0, 0, 0)}), (Times{t(22, 0), t(23, 59, 59)}));
    EXPECT_EQ(standard->weekIntervals().intervalsForDay(2), (Times{t(8, 0), t(12, 0), t(13, 0), t(17, 0)}));
    EXPECT_TRUE(standard->weekIntervals().intervalsForDay(1).empty());
    // A follower's pattern comes from its base.
    follower->refreshWeekIntervals();
    // Four times are 8:00, 12:00, 13:00 and 17:00 of the base's Friday, as the follower has no
    // Friday record.
    EXPECT_EQ(follower->weekIntervals().intervalsForDay(6).size(), 4u);
}

} // namespace
