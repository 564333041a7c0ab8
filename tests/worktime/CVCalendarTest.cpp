/*
 * Checks the calendar side of work time: the intervals of a day, exceptions over spans of dates,
 * generated and derived calendars, comparison, and moving an exception. The cases share a fixture
 * whose SetUp() puts the calendar counter at 1, so the ids expected below follow from the order in
 * which calendars are made. Week days count from 1 for Sunday to 7 for Saturday. Times of day are
 * seconds since midnight, with 86399 as the last one.
 */
#include "CVCalendar.h"
#include "TimePoint.h"
#include "WorkTimeFixture.h"

#include <vector>

namespace {

using Boundaries = std::vector<DateComponents>;

// Builds a flat list in which starts and ends alternate, the form intervalsForDay() returns: {{0,
// 0}, {8, 0}} is one interval from midnight to 08:00, not two.
Boundaries times(std::initializer_list<std::pair<int, int>> hoursAndMinutes)
{
    Boundaries list;
    for (const auto& [hour, minute] : hoursAndMinutes)
        list.push_back(DateComponents::timeOfDay(hour, minute, 0));
    return list;
}

// Turns each interval into its begin and end second, so that whole lists compare as plain numbers.
std::vector<std::pair<double, double>> secondsOf(const CVCalendar::Intervals& intervals)
{
    std::vector<std::pair<double, double>> list;
    for (const TimeIntervale& interval : intervals)
        list.emplace_back(interval.beginningInterval(), interval.endInterval());
    return list;
}

using Seconds = std::vector<std::pair<double, double>>;
const Seconds standardDay = {{28800, 43200}, {46800, 61200}};

// GoogleTest makes a new fixture object for each case, so the document and its calendars never
// carry over from one to the next.
class CalendarTest : public BerlinTest {
protected:
    TestDocument document;

    void SetUp() override
    {
        BerlinTest::SetUp();
        document.testProject.store.setCalendarCurID(1);
    }

    // The "Standard" calendar a new project gets, made the project calendar.
    CVCalendar* addStandard()
    {
        // The source calendar is made without a document and serves only as a pattern. The copy
        // belongs to `document`, and as project calendar it becomes the base of calendars made for
        // people.
        auto old = CVCalendar::initWithDefaults(nullptr);
        CVCalendar* standard = document.add(CVCalendar::newCalendarFromOldCalendar(*old, &document));
        document.testProject.store.setCalendarUID(standard->uniqueID());
        return standard;
    }

    // A calendar following `base` that sets nothing itself.
    CVCalendar* addFollower(const CVCalendar& base)
    {
        return document.add(CVCalendar::initWithDocumentCalID(&document, base.uniqueID(), false));
    }
};

TEST_F(CalendarTest, IntervalTimesAndTheirSecondsOfDay)
{
    // An end of 0:00 means the end of the day: fromTimes() stores 23:59:59, so the interval lasts
    // 86399 seconds, one short of a full day.
    const TimeIntervale allDay = TimeIntervale::fromTimes(0, 0, 0, 0);
    EXPECT_EQ(allDay.end(), DateComponents::timeOfDay(23, 59, 59));
    EXPECT_EQ(allDay.beginningInterval(), 0);
    EXPECT_EQ(allDay.endInterval(), 86399);
    EXPECT_EQ(allDay.nstimeIntervalFromTimeInterval(), 86399);

    const TimeIntervale morning = TimeIntervale::fromTimes(8, 0, 12, 0);
    EXPECT_EQ(morning.beginningInterval(), 28800);
    EXPECT_EQ(morning.endInterval(), 43200);

    // Only an end at exactly midnight is moved; 00:00:30 stays at second 30.
    const TimeIntervale halfMinute = TimeIntervale::initWithBeggingDataComponents(DateComponents::timeOfDay(0, 0, 0),
                                                                                  DateComponents::timeOfDay(0, 0, 30));
    EXPECT_EQ(halfMinute.endInterval(), 30);

    // initWithDefaults() leaves the end at a bare 0:00, which counts as second 0. Handing the same
    // value to setEnd() applies the end-of-day rule, and endInterval() goes from 0 to 86399.
    TimeIntervale defaults = TimeIntervale::initWithDefaults();
    EXPECT_EQ(defaults.end(), DateComponents::timeOfDay(0, 0, 0));
    EXPECT_EQ(defaults.endInterval(), 0);
    EXPECT_FALSE(defaults.beginningDate().has_value());
    defaults.setEnd(defaults.end());
    EXPECT_EQ(defaults.endInterval(), 86399);
}

TEST_F(CalendarTest, ExceptionsCoverWholeDaysAndStayInOrder)
{
    CVCalendar* standard = addStandard();
    // Across the spring-forward night: the last day is 23 hours long.
    CVException& exception = standard->addException(at(2024, 3, 30, 15, 20), at(2024, 3, 31, 9));
    // The times of day given are dropped: 15:20 widens back to the first second of 30 March, 09:00
    // forward to the last second of 31 March.
    EXPECT_EQ(exception.fromDate(), at(2024, 3, 30));
    EXPECT_EQ(exception.toDate(), at(2024, 3, 31, 23, 59, 59));
    EXPECT_EQ(exception.fromDateInerval(), TimePoint::toUnixSeconds(at(2024, 3, 30)));
    EXPECT_EQ(exception.calendarID(), standard->uniqueID());

    // Added second but dated first, it moves to index 0, as the list is kept by first day. The
    // reference from the first call is not read after this, because an insertion may move the
    // elements.
    CVException& earlier = standard->addException(at(2024, 1, 2), at(2024, 1, 2));
    earlier.setTitle(QStringLiteral("Earlier"));
    ASSERT_EQ(standard->exceptions().size(), 2u);
    EXPECT_EQ(standard->exceptions()[0].title(), QStringLiteral("Earlier"));

    // Both ends belong to the exception: the last second of 31 March is inside, the midnight that
    // follows is outside.
    EXPECT_EQ(standard->exceptionInDay(at(2024, 3, 31, 23, 59, 59)), &standard->exceptions()[1]);
    EXPECT_EQ(standard->exceptionInDay(at(2024, 4, 1)), nullptr);
    EXPECT_EQ(standard->exceptionInDay(at(2024, 3, 29, 23, 59, 59)), nullptr);

    // Any moment inside the span picks the exception, and the whole of it goes, not just the day
    // named. The second call finds nothing and says so.
    EXPECT_TRUE(standard->removeException(at(2024, 3, 31, 12)));
    EXPECT_FALSE(standard->removeException(at(2024, 3, 31, 12)));
    EXPECT_EQ(standard->exceptions().size(), 1u);
}

TEST_F(CalendarTest, OverlappingExceptionsAnswerInAFixedOrder)
{
    CVCalendar* calendar = addStandard();
    std::vector<CVException> list(4);
    // Fills the entries through the setters and not through addException(), so the list stays
    // unsorted until setExceptions() puts it in order.
    const auto make = [&](CVException& e, double from, double to, const char* title) {
        e.setFromDate(from);
        e.setToDate(to);
        e.setTitle(QString::fromLatin1(title));
    };
    // Given out of order and overlapping, as a damaged file may hold them.
    make(list[0], at(2024, 5, 6), at(2024, 5, 8), "inner");
    make(list[1], at(2024, 5, 1), at(2024, 5, 10), "outer");
    make(list[2], at(2024, 5, 20), at(2024, 5, 21), "rest");
    make(list[3], at(2024, 5, 20), at(2024, 5, 20), "working");
    calendar->setExceptions(list);

    const struct {
        double date;
        const char* title;
    } cases[] = {
        {at(2024, 5, 7, 12), "outer"},   // the one that starts first
        {at(2024, 5, 9, 12), "outer"},
        {at(2024, 5, 20, 12), "rest"},   // same first day: list order
        {at(2024, 5, 21, 12), "rest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const CVException* found = calendar->exceptionInDay(c.date);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->title(), QString::fromLatin1(c.title));
    }
    // "outer" ends on 10 May and "rest" begins on 20 May, so the 11th belongs to none.
    EXPECT_EQ(calendar->exceptionInDay(at(2024, 5, 11, 12)), nullptr);
    EXPECT_EQ(calendar->exceptions().front().title(), QStringLiteral("outer"));

    // Editing in place (the editor moves a first day) keeps lookups right.
    calendar->exceptionsForEditing()[0].setFromDate(at(2024, 5, 15));
    // Index 0 is "outer". Starting on 15 May it no longer covers the 7th, so "inner", 6 to 8 May,
    // is the one left to find.
    ASSERT_NE(calendar->exceptionInDay(at(2024, 5, 7)), nullptr);
    EXPECT_EQ(calendar->exceptionInDay(at(2024, 5, 7))->title(), QStringLiteral("inner"));
}

TEST_F(CalendarTest, GeneratedCalendarsAndTheirWeekPatterns)
{
    // Ids are taken at creation, although neither calendar is added to the document: the first
    // gets 1, the second 2, and the counter is left at 3. Swapping the two lines would swap the
    // ids.
    auto night = CVCalendar::initWithDefaultsNight(&document);
    auto allDay = CVCalendar::initWithDefaults24(&document);
    EXPECT_EQ(night->title(), QStringLiteral("Night Shift"));
    EXPECT_EQ(allDay->title(), QStringLiteral("24 Hours"));
    EXPECT_EQ(night->uniqueID(), 1);
    EXPECT_EQ(allDay->uniqueID(), 2);
    EXPECT_EQ(document.testProject.store.calendarCurID(), 3);

    ASSERT_EQ(night->weekDays().size(), 7u);
    // The list runs from Monday (2) to Sunday (1), so a position in it is not the day number;
    // weekDay() looks up by number.
    EXPECT_EQ(night->weekDays().front().dayType(), 2);
    EXPECT_EQ(night->weekDays().back().dayType(), 1);
    for (qint64 day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        const bool weekend = day == 1 || day == 7;
        EXPECT_EQ(night->weekDay(day)->isDayWorking(), !weekend);
        EXPECT_EQ(night->weekDay(day)->workingTimes().empty(), weekend);
        EXPECT_EQ(night->weekIntervals().intervalsForDay(day), weekend ? Boundaries() : times({{0, 0}, {8, 0}}));
        // The 24-hour calendar works on weekends too, and its day ends at second 86399 because a
        // midnight end is kept as 23:59:59.
        EXPECT_EQ(secondsOf(allDay->weekDayIntervals(day)), (Seconds{{0, 86399}}));
        EXPECT_EQ(allDay->weekIntervals().intervalsForDay(day),
                  (Boundaries{DateComponents::timeOfDay(0, 0, 0), DateComponents::timeOfDay(23, 59, 59)}));
    }
    // A day off has no entry in the map at all, while intervalsForDay() answers the same day with
    // an empty list.
    EXPECT_FALSE(night->weekIntervals().intervals()->count(1));
    EXPECT_TRUE(night->exceptions().empty());

    // Before the project exists, ids are 0 and the counter stays.
    document.hasProject = false;
    EXPECT_EQ(CVCalendar::initWithDefaults(&document)->uniqueID(), 0);
    EXPECT_EQ(document.testProject.store.calendarCurID(), 3);
}

TEST_F(CalendarTest, CalendarsMadeFromOthersAndForPeople)
{
    CVCalendar* standard = addStandard();
    // Marked as not working so that the flag flipped in the follower's copy below would show here
    // if the two shared their exceptions.
    standard->addException(at(2024, 12, 24), at(2024, 12, 26)).setIsDayWorking(false);
    const qint64 nextID = document.testProject.store.calendarCurID();

    // An unknown base gives null, and no id is used up for it.
    EXPECT_EQ(CVCalendar::initWithDocumentCalID(&document, 999, false), nullptr);
    EXPECT_EQ(document.testProject.store.calendarCurID(), nextID);

    auto follower = CVCalendar::initWithDocumentCalID(&document, standard->uniqueID(), false);
    EXPECT_EQ(follower->uniqueID(), nextID);
    EXPECT_EQ(follower->baseCalendarID(), standard->uniqueID());
    // The number in the title is one above the id: with nextID 2 the follower has id 2 and is
    // called "Calendar 3".
    EXPECT_EQ(follower->title(), QStringLiteral("Calendar %1").arg(nextID + 1));
    EXPECT_EQ(follower->weekDays().size(), 7u);
    ASSERT_EQ(follower->exceptions().size(), 1u);
    follower->exceptionsForEditing()[0].setIsDayWorking(true);
    EXPECT_FALSE(standard->exceptions()[0].isDayWorking()); // a deep copy

    TestStaff anna;
    // Making a person's calendar also writes its id back into the person. It starts without week
    // days of its own, unlike the follower above, which copies all seven.
    auto own = CVCalendar::initWithResource(anna, &document);
    EXPECT_EQ(own->title(), QStringLiteral("Anna"));
    EXPECT_EQ(anna.calendarID(), own->uniqueID());
    EXPECT_FALSE(own->isBaseCalendar());
    EXPECT_EQ(own->baseCalendarID(), standard->uniqueID());
    EXPECT_TRUE(own->weekDays().empty());
    EXPECT_TRUE(own->useBaseCalendar());
    // A day off is a rule of the calendar's own, so from here on it no longer counts as merely
    // following its base.
    own->addWeekDay(4).setIsDayWorking(false);
    EXPECT_FALSE(own->useBaseCalendar());
    EXPECT_TRUE(own->removeWeekDay(4));
    EXPECT_FALSE(own->removeWeekDay(4));
    own->addWeekDay(4); // working without intervals still follows the base
    EXPECT_TRUE(own->useBaseCalendar());
}

TEST_F(CalendarTest, ACalendarEqualsItsCopyAndDiffersByAnyScheduleChange)
{
    CVCalendar* standard = addStandard();
    standard->addException(at(2024, 3, 30), at(2024, 3, 31)).setIsDayWorking(false); // no title
    auto copy = standard->copy();
    EXPECT_TRUE(standard->isEqualToCalendar(*copy));
    EXPECT_TRUE(copy->isEqualTimeToCalendar(*standard));

    // Changes the titles of both the calendar and its exception. They count for
    // isEqualToCalendar(), but isEqualTimeToCalendar() looks at the schedule and still sees two
    // equal calendars.
    auto renamed = standard->copy();
    renamed->setTitle(QStringLiteral("Other"));
    renamed->exceptionsForEditing()[0].setTitle(QStringLiteral("Holiday"));
    EXPECT_FALSE(standard->isEqualToCalendar(*renamed));
    EXPECT_TRUE(standard->isEqualTimeToCalendar(*renamed));

    auto moved = standard->copy();
    moved->exceptionsForEditing()[0].setFromDate(at(2024, 3, 29));
    EXPECT_FALSE(standard->isEqualTimeToCalendar(*moved));

    auto flag = standard->copy();
    // The base flag counts as part of the schedule, even with every time unchanged.
    flag->setIsBaseCalendar(false);
    EXPECT_FALSE(standard->isEqualTimeToCalendar(*flag));

    auto shorter = standard->copy();
    // Day 2 is Monday and index 1 its second interval; one changed interval in the week is enough
    // to make the calendars differ.
    shorter->weekDay(2)->workingTimes()[1] = TimeIntervale::fromTimes(13, 0, 16, 0);
    EXPECT_FALSE(standard->isEqualTimeToCalendar(*shorter));

    // Interval order does not matter, only the times.
    auto reordered = standard->copy();
    // Has to be a reference: with a plain `auto` the swap would reorder a local list, and the
    // comparison would pass without testing anything.
    auto& monday = reordered->weekDay(2)->workingTimes();
    std::swap(monday[0], monday[1]);
    EXPECT_TRUE(standard->isEqualToCalendar(*reordered));
}

TEST_F(CalendarTest, MovingTheFirstDayOfAnException)
{
    CVException exception;
    exception.setFromDate(at(2024, 3, 10));
    // setToDate() keeps the last second of the day it is given, which is why the untouched copy at
    // the end still ends on the 12th at 23:59:59.
    exception.setToDate(at(2024, 3, 12));
    CVException next;
    next.setFromDate(at(2024, 3, 20));
    next.setToDate(at(2024, 3, 20));

    CVException later = exception;
    // The 14th lies after the old last day, the 12th, so the last day is pulled along and a
    // one-day exception remains. Null means that no exception follows.
    EXPECT_TRUE(later.newFromDate(at(2024, 3, 14, 10), nullptr));
    EXPECT_EQ(later.fromDate(), at(2024, 3, 14));
    EXPECT_EQ(later.toDate(), at(2024, 3, 14, 23, 59, 59));

    CVException earlier = exception;
    // The 11th is still before the last day, so only the first day moves and the exception gets
    // shorter.
    EXPECT_TRUE(earlier.newFromDate(at(2024, 3, 11, 10), &next));
    EXPECT_EQ(earlier.fromDate(), at(2024, 3, 11));
    EXPECT_EQ(earlier.toDate(), at(2024, 3, 12, 23, 59, 59));

    CVException beforeNext = exception;
    // The 19th is the last day still free before `next`, which begins on the 20th, so the move is
    // allowed.
    EXPECT_TRUE(beforeNext.newFromDate(at(2024, 3, 19), &next));
    EXPECT_EQ(beforeNext.toDate(), at(2024, 3, 19, 23, 59, 59));

    // Onto the following exception: refused, nothing changes.
    CVException onto = exception;
    EXPECT_FALSE(onto.newFromDate(at(2024, 3, 21), &next));
    EXPECT_EQ(onto.fromDate(), at(2024, 3, 10));
    EXPECT_EQ(onto.toDate(), at(2024, 3, 12, 23, 59, 59));
}

} // namespace
