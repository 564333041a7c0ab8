/*
 * Checks the general time line, the dated pieces of work that all calendars in use make together.
 * A case sets up people, items and calendars, then calls build(); cases that change assignments or
 * week days afterwards refresh `lines` before looking again. The pieces are first merged per week
 * day in oneWeekFromDay(), then laid out by date with running totals in generaTimeLines(), and the
 * adding, subtracting and measuring of work time relies on those totals. Durations are in seconds.
 */
#include "TimeLinesFixture.h"

#include "TimePoint.h"

namespace {

// One expected piece: its whole hours of the day and the ids of the calendars working in it, in
// the order the line lists them.
struct PieceSpec {
    int fromHour;
    int toHour;
    std::vector<qint64> calendars;
};

void expectPieces(const std::vector<std::shared_ptr<const CVTimeLineInterval>>& intervals,
                  const std::vector<PieceSpec>& expected)
{
    // A wrong count leaves this helper before the loop can read past the shorter list. It does not
    // stop the calling test, which goes on with its next check.
    ASSERT_EQ(intervals.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(intervals[i]->start.hour, expected[i].fromHour);
        EXPECT_EQ(intervals[i]->end.hour, expected[i].toHour);
        EXPECT_EQ(intervals[i]->calendarIdsUsed, expected[i].calendars);
        EXPECT_EQ(intervals[i]->interval, (expected[i].toHour - expected[i].fromHour) * 3600.0);
    }
}

TEST_F(TimeLinesTest, PeopleCalendarsAreMergedIntoThePiecesOfADay)
{
    // Person 3 gets calendar 5, Monday to Friday from 9 to 18. The project's calendar 1 works from
    // 8 to 12 and from 13 to 17.
    addPerson(3, 5, {2, 3, 4, 5, 6}, hours(9, 18));
    project.addItem(1, {{3, 100}});
    build();
    ASSERT_EQ(lines->allCalendars().size(), 2u);
    // Index 2 is Monday. The day is cut wherever a calendar starts or stops, at 8, 9, 12, 13, 17
    // and 18, which gives five pieces; from 12 to 13 only the person works.
    expectPieces(lines->oneWeekFromDay()[2],
                 {{8, 9, {1}}, {9, 12, {1, 5}}, {12, 13, {5}}, {13, 17, {1, 5}}, {17, 18, {5}}});
    EXPECT_TRUE(lines->oneWeekFromDay()[1].empty());
    EXPECT_TRUE(lines->oneWeekFromDay()[7].empty());
    const CVTimeLineDay& monday = lineDay(at(2024, 3, 4));
    EXPECT_EQ(monday.date, at(2024, 3, 4));
    // Ten hours, 8 to 18: time that both calendars share counts once.
    EXPECT_EQ(monday.duration, 36000);
    EXPECT_EQ(monday.intervals[1].start, at(2024, 3, 4, 9));
    EXPECT_EQ(lineDay(at(2024, 3, 4), 5).date, at(2024, 3, 11)); // the weekend has no line days
    EXPECT_EQ(lines->workWeekDaysCount(), 5);
}

TEST_F(TimeLinesTest, ASpanNoCalendarCoversMakesNoPiece)
{
    addPerson(3, 5, {2, 3, 4, 5, 6}, hours(0, 8));
    project.addItem(1, {{3, 100}});
    build();
    // The person stops at 8 just as calendar 1 starts, so the two never overlap. Nobody works from
    // 12 to 13, and that hour is left out instead of becoming a piece without calendars.
    expectPieces(lines->oneWeekFromDay()[4], {{0, 8, {5}}, {8, 12, {1}}, {13, 17, {1}}});
}

TEST_F(TimeLinesTest, OnlyThePeopleInUseBringTheirCalendars)
{
    // The person exists but has no item yet, so calendar 5 stays out of the line.
    TestStaff* person = addPerson(3, 5, {2, 3, 4, 5, 6}, hours(9, 18));
    build();
    EXPECT_EQ(lines->allCalendars().size(), 1u);
    EXPECT_FALSE(lines->usedAllRecources({person}));
    // An empty list gets opposite answers: true when asked about people, false when asked about
    // calendars.
    EXPECT_TRUE(lines->usedAllRecources({}));
    EXPECT_FALSE(lines->isUsedCalendars({project.store.calendar(5)}));
    EXPECT_FALSE(lines->isUsedCalendars({}));
    EXPECT_TRUE(lines->isUsedCalendars({standard}));

    project.addItem(1, {{3, 100}});
    // With an item assigned, the refresh brings calendar 5 in, and Monday falls into the same five
    // pieces as in the first case.
    lines->refreshAllWithStaffs(std::vector<WorkTimeStaff*>{person});
    EXPECT_EQ(lines->allCalendars().size(), 2u);
    EXPECT_TRUE(lines->usedAllRecources({person}));
    EXPECT_EQ(lines->oneWeekFromDay()[2].size(), 5u);
}

TEST_F(TimeLinesTest, CalendarsInUseAreOrderedById)
{
    // Base calendars 3, 1, 2 and people's calendars 5 and 4, in that order;
    // the project calendar is 2.
    project.store.removeCalendar(1);
    // A new calendar takes its id from the counter, so the counter has to be set before each one
    // is made.
    for (qint64 id : {3, 1, 2}) {
        project.store.setCalendarCurID(id);
        document.add(CVCalendar::initWithDefaults24(&document));
    }
    project.store.setCalendarUID(2);
    for (auto [person, calendar] : {std::pair<qint64, qint64>{10, 5}, {11, 4}}) {
        TestStaff* staff = project.addStaff(person, std::nullopt);
        project.store.setCalendarCurID(calendar);
        document.add(CVCalendar::initWithResource(*staff, &document));
    }
    project.addItem(1, {{10, 100}, {11, 50}});
    build();
    std::vector<qint64> ids;
    for (const CVCalendar* calendar : lines->allUsedCalendars())
        ids.push_back(calendar->uniqueID());
    // Calendars 1 and 3 are stored but nobody works by them. What remains is the project calendar
    // and those of the two people assigned, sorted although 5 was added before 4.
    EXPECT_EQ(ids, (std::vector<qint64>{2, 4, 5}));
    EXPECT_EQ(lines->allUsedStaffCalendars(), (std::set<qint64>{4, 5}));

    // People found through the calendar in effect for them.
    project.staff[0]->inEffect = 2;
    const auto found = lines->allStaffWithCalendars(std::vector<const CVCalendar*>{project.store.calendar(2)});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->uniqueID(), 10);
}

TEST_F(TimeLinesTest, AnExceptionDayIsCutForItsDateAlone)
{
    CVException& shortDay = standard->addException(at(2024, 3, 6), at(2024, 3, 6));
    shortDay.setWorkingTimes(hours(10, 14));
    build();
    const CVTimeLineDay& wednesday = lineDay(at(2024, 3, 6));
    ASSERT_EQ(wednesday.intervals.size(), 1u);
    EXPECT_TRUE(wednesday.intervals[0].isException);
    EXPECT_EQ(wednesday.intervals[0].start, at(2024, 3, 6, 10));
    EXPECT_EQ(wednesday.duration, 4 * 3600);
    EXPECT_FALSE(lineDay(at(2024, 3, 5)).intervals[0].isException);
    // Ordinary days share the weekly piece itself, here the first one of Tuesday (index 3), so
    // this compares pointers and not contents.
    EXPECT_EQ(lineDay(at(2024, 3, 5)).intervals[0].lineInterval, lines->oneWeekFromDay()[3][0]);
    // 20:00 is outside the short day's hours, but the question is about the date, not about
    // working time.
    EXPECT_TRUE(lines->isExceptionsWithDate(at(2024, 3, 6, 20)));
}

TEST_F(TimeLinesTest, PiecesAcrossADaylightSavingChangeCountTheirRealLength)
{
    // Calendar 1 is replaced under the same id by one that works around the clock, so the line has
    // no gaps and each day's length shows directly.
    project.store.removeCalendar(1);
    project.store.setCalendarCurID(1);
    document.add(CVCalendar::initWithDefaults24(&document));
    project.start = at(2024, 3, 29);
    build();
    // This calendar works every day, so neighbouring elements are neighbouring dates: days[2] is
    // Sunday 31 March and days[3] the Monday after it.
    const CVTimeLineDay* days = &lineDay(at(2024, 3, 29));
    // A whole day runs to the next midnight.
    EXPECT_EQ(days[0].duration, 86400);       // Friday
    EXPECT_EQ(days[0].intervals[0].end, at(2024, 3, 30));
    EXPECT_EQ(days[2].duration, 23 * 3600);   // the spring-forward Sunday
    const qint64 fallBack = lines->generalDayPosition(TimePoint::toUnixSeconds(at(2024, 10, 27)));
    ASSERT_GE(fallBack, 0);
    // The autumn Sunday has one hour twice: 25 hours, or 90000 seconds.
    EXPECT_EQ(lines->generaTimeLines()[fallBack].duration, 25 * 3600);
    // Running totals stay continuous over the change.
    EXPECT_EQ(days[3].intervals[0].startDuration, days[2].sumDurations);
    // Noon to noon looks like 24 hours on the clock, but one of them is skipped in the night
    // between.
    EXPECT_EQ(lines->generalSecondsWithStartDate(at(2024, 3, 30, 12), at(2024, 3, 31, 12)).duration, 23 * 3600);
}

// `forStart` decides when a result falls on the edge of a gap: true gives the start of the next
// piece, false the end of the one before. Four hours from Monday 08:00 are thus 13:00 or 12:00,
// the same amount of work either way.
struct GeneralCase {
    const char* label;
    double date;
    double amount;
    bool forStart;
    double expected;
};

TEST_F(TimeLinesTest, GeneralAddSubtractAndSeconds)
{
    build();
    // 2024-03-08 is a Friday, 03-09 Saturday, 03-11 Monday, 03-12 Tuesday.
    EXPECT_EQ(lines->generalSecondsWithStartDate(at(2024, 3, 8, 17), at(2024, 3, 11, 8)).duration, 0);
    // Only the piece from 8 to 12 lies in the span, since 12:30 falls in the midday gap: four
    // hours, 14400 seconds.
    EXPECT_EQ(lines->generalSecondsWithStartDate(at(2024, 3, 11, 7), at(2024, 3, 11, 12, 30)).duration, 14400);
    // Work had ended by Monday 18:00, so the start reported moves to Tuesday 08:00, and 8 to 10
    // leaves two hours.
    const IntervalResultGeneral evening = lines->generalSecondsWithStartDate(at(2024, 3, 11, 18), at(2024, 3, 12, 10));
    EXPECT_EQ(evening.duration, 7200);
    EXPECT_EQ(evening.startDate, at(2024, 3, 12, 8));
    // With the dates swapped the amount is the same and its sign turns negative.
    EXPECT_EQ(lines->generalSecondsWithStartDate(at(2024, 3, 12, 10), at(2024, 3, 11, 18)).duration, -7200);
    EXPECT_EQ(lines->generalSecondsWithStartDate(std::nullopt, at(2024, 3, 11)).duration, 0);
    // This method answers in hours, not in seconds.
    EXPECT_EQ(lines->workHoursFortimePeriodWithStartWithStartDate(at(2024, 3, 11), at(2024, 3, 12)), 8.0);

    // An amount of 0 still moves a date that lies outside working time: Saturday goes on to Monday
    // 08:00 or back to Friday 17:00.
    const GeneralCase adds[] = {
        {"4h, start", at(2024, 3, 11, 8), 14400, true, at(2024, 3, 11, 13)},
        {"4h, end", at(2024, 3, 11, 8), 14400, false, at(2024, 3, 11, 12)},
        {"0 from Saturday, start", at(2024, 3, 9), 0, true, at(2024, 3, 11, 8)},
        {"0 from Saturday, end", at(2024, 3, 9), 0, false, at(2024, 3, 8, 17)},
    };
    for (const GeneralCase& c : adds) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(lines->generalAddTimeIntervalWithDuration(c.amount, c.date, c.forStart), c.expected);
    }
    // Eight hours back from Tuesday 08:00 use up all of Monday and land on its 08:00, which as an
    // end is Friday 17:00. In the last case two hours lead from 10:00 to Monday 08:00, and the
    // other two from Friday 17:00 back to 15:00.
    const GeneralCase subtracts[] = {
        {"4h from 17:00, end", at(2024, 3, 11, 17), 14400, false, at(2024, 3, 11, 12)},
        {"4h from 17:00, start", at(2024, 3, 11, 17), 14400, true, at(2024, 3, 11, 13)},
        {"8h from Tuesday, start", at(2024, 3, 12, 8), 28800, true, at(2024, 3, 11, 8)},
        {"8h from Tuesday, end", at(2024, 3, 12, 8), 28800, false, at(2024, 3, 8, 17)},
        {"0 from Tuesday, end", at(2024, 3, 12, 8), 0, false, at(2024, 3, 11, 17)},
        {"before the window", at(2024, 3, 4, 10), 4 * 3600, true, at(2024, 3, 1, 15)},
    };
    for (const GeneralCase& c : subtracts) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(lines->generalMinusTimeIntervalWithDuration(c.amount, c.date, c.forStart), c.expected);
    }
    EXPECT_LT(lines->generaTimeLines().front().date, at(2024, 3, 4));
}

TEST_F(TimeLinesTest, NearestWorkingDayAndDefaultStart)
{
    build();
    // The 9th is a Saturday: true searches forward to Monday, false back to Friday. The answer is
    // the start of the day found, without the time asked for.
    EXPECT_EQ(lines->availabilityWithDate(at(2024, 3, 9, 10), true), at(2024, 3, 11));
    EXPECT_EQ(lines->availabilityWithDate(at(2024, 3, 9, 10), false), at(2024, 3, 8));
    // 20:00 is after work, but the day itself has working time, so neither direction leaves it.
    EXPECT_EQ(lines->availabilityWithDate(at(2024, 3, 11, 20), true), at(2024, 3, 11));
    EXPECT_EQ(lines->availabilityWithDate(at(2024, 3, 11, 20), false), at(2024, 3, 11));

    const double start = lines->defaultStartDateForProject();
    // The result depends on the day the test runs, so only its limits are checked: not before
    // today, Monday to Friday, at the first working hour.
    EXPECT_GE(start, DateHelper::startOfDay(TimePoint::now()));
    const int weekday = DateHelper::weekday(start);
    EXPECT_TRUE(weekday >= 2 && weekday <= 6);
    EXPECT_EQ(DateHelper::hour(start), 8);
}

TEST_F(TimeLinesTest, TheWindowGrowsInBothDirectionsAndRenumbers)
{
    build();
    // Kept as a value, because the window's first moment changes once it grows to the front.
    const double firstBefore = *lines->firstWorkingMoment();
    const double mondayKey = TimePoint::toUnixSeconds(at(2024, 3, 4));
    // The window begins a year before the project (the chart shows some
    // days before it), the totals at its first piece.
    EXPECT_EQ(lines->generaTimeLines().front().date, at(2023, 3, 6));
    EXPECT_EQ(lines->generaTimeLines().front().intervals[0].startDuration, 0);

    // Between two pieces or on a weekend inside the window: no growth.
    const std::size_t days = lines->generaTimeLines().size();
    EXPECT_TRUE(lines->checkingBoundariesTimelineWithDate(at(2024, 3, 9, 12)));
    EXPECT_EQ(lines->generaTimeLines().size(), days);

    // 03:00 on the first day lies before its first piece: a step in front.
    EXPECT_TRUE(lines->checkingBoundariesTimelineWithDate(DateHelper::startOfDay(firstBefore) + 3 * 3600.0));
    EXPECT_LT(*lines->firstWorkingMoment(), firstBefore);
    // Days added in front shift the positions, so Monday is looked up again by its Unix seconds.
    const qint64 monday = lines->generalDayPosition(mondayKey);
    EXPECT_GT(lines->generaTimeLines()[monday].intervals[0].startDuration, 0);
    EXPECT_EQ(lines->generaTimeLines()[monday].preDay, lines->generaTimeLines()[monday - 1].day);

    // Far ahead in a few steps, and the totals still add up.
    EXPECT_TRUE(lines->checkingBoundariesTimelineWithDate(at(2040, 6, 1)));
    EXPECT_GT(*lines->lastWorkingMoment(), at(2040, 6, 1));
    const auto& all = lines->generaTimeLines();
    double total = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Each day has to begin at the total the day before ended with, counting from 0 at the
        // front; a gap or a double count at a growth step would show here.
        ASSERT_EQ(all[i].intervals.front().startDuration, total);
        total = all[i].sumDurations;
        if (i > 0) {
            // Strictly rising day numbers mean that no step added a day twice.
            ASSERT_LT(all[i - 1].day, all[i].day);
        }
    }
    // Beyond the growth bound nothing is built.
    EXPECT_FALSE(lines->checkingBoundariesTimelineWithDate(at(2400, 1, 1)));
    EXPECT_LT(*lines->lastWorkingMoment(), at(2100, 1, 1));
}

TEST_F(TimeLinesTest, RebuildingASpanReplacesTheDaysItCovers)
{
    build();
    const std::size_t days = lines->generaTimeLines().size();
    // Wednesday (4) shrinks to one hour. The change then travels in order: refreshWeekIntervals()
    // for the calendar's own pattern, refreshCalendars() for the lines, and setWithStartDate() to
    // cut the dated days of the span again.
    standard->weekDay(4)->setWorkingTimes(hours(9, 10));
    standard->refreshWeekIntervals();
    lines->refreshCalendars();
    lines->setWithStartDate(at(2024, 3, 5, 12), at(2024, 3, 8));
    // The same number of days as before shows that the span was replaced and not appended.
    EXPECT_EQ(lines->generaTimeLines().size(), days);
    EXPECT_EQ(lineDay(at(2024, 3, 6)).duration, 3600);
    EXPECT_EQ(lineDay(at(2024, 3, 5)).duration, 28800);
    // An end date before the start day builds nothing.
    lines->setWithStartDate(at(2024, 3, 8), at(2024, 3, 7));
    EXPECT_EQ(lines->generaTimeLines().size(), days);
    // Monday and Tuesday have eight hours each and Wednesday now one, 61200 seconds in all; the
    // end, midnight at the start of the 7th, adds nothing.
    EXPECT_EQ(lines->generalSecondsWithStartDate(at(2024, 3, 4), at(2024, 3, 7)).duration, 28800 * 2 + 3600);
}

TEST_F(TimeLinesTest, ACalendarWithoutWorkingTimeEndsTheSearches)
{
    // Every day is switched off before build(), so there is no piece to land on. The searches must
    // then give up without a result instead of growing the window for ever.
    for (CVWeekDay& day : standard->weekDays())
        day.setIsDayWorking(false);
    standard->refreshWeekIntervals();
    build();
    EXPECT_TRUE(lines->generaTimeLines().empty());
    EXPECT_EQ(lines->generalAddTimeIntervalWithDuration(3600, at(2024, 3, 4), true), std::nullopt);
    EXPECT_EQ(lines->addWorkTimeIntervalDuration(nullptr, 3600, at(2024, 3, 4), false, true).resultDate, std::nullopt);
    // With no working day to find, the answer is the start of the day asked about.
    EXPECT_EQ(lines->availabilityWithDate(at(2024, 3, 5, 10), true), at(2024, 3, 5));
    EXPECT_EQ(lines->seconds(nullptr, at(2024, 3, 4), at(2024, 3, 8)).duration, 0);
    // Refreshing an empty line of a project without a start date counts from now.
    project.start.reset();
    lines->refreshAllWithStaffs(std::nullopt);
    EXPECT_TRUE(lines->generaTimeLines().empty());
}

TEST_F(TimeLinesTest, AProjectWithoutStartDateStartsItsLineToday)
{
    project.start.reset();
    build();
    const double today = DateHelper::startOfDay(TimePoint::now());
    ASSERT_FALSE(lines->generaTimeLines().empty());
    EXPECT_GE(lines->availabilityWithDate(today, true), today);
    // From Saturday the next working day is two days away, so a limit of three holds on whichever
    // day the test runs.
    EXPECT_LE(lines->availabilityWithDate(today, true), DateHelper::addDays(today, 3));
    // 360 days instead of a full year leave room for a window edge that falls on a weekend, which
    // has no line days.
    EXPECT_LE(lines->generaTimeLines().front().date, DateHelper::addDays(today, -360));
    EXPECT_GE(lines->generaTimeLines().back().date, DateHelper::addDays(today, 360));
}

} // namespace
