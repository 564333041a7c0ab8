#include "TimeLinesFixture.h"

#include "TimePoint.h"

namespace {

TEST_F(TimeLinesTest, DaysOfAnEarlierWeekTemplateKeepTheirOwnRates)
{
    addPerson(3, 5, {2, 3, 4, 5, 6}, hours(9, 18));
    TestItem* item = project.addItem(1, {{3, 100}});
    build();
    // The person leaves the plan; the template is cut again without them,
    // while the days built so far keep the earlier pieces.
    item->assigned.clear();
    item->key = QStringLiteral("None");
    lines->refreshCalendars();
    const double tuesday = at(2025, 6, 3, 8);
    EXPECT_EQ(lines->seconds(nullptr, tuesday, at(2025, 6, 3, 17)).duration, 28800);
    EXPECT_EQ(lines->addWorkTimeIntervalDuration(nullptr, 3600, tuesday, false, true).resultDate, at(2025, 6, 3, 9));
    EXPECT_EQ(lines->seconds(nullptr, at(2024, 3, 5, 8), at(2024, 3, 5, 17)).duration, 28800);
}

TEST_F(TimeLinesTest, ACalendarTakenOutOfTheProjectIsNotReadAnyMore)
{
    addPerson(3, 5, {2, 3, 4, 5, 6}, hours(9, 18));
    project.addItem(1, {{3, 100}});
    build();
    EXPECT_EQ(lines->allCalendars().size(), 2u);
    project.store.removeCalendar(5);
    EXPECT_EQ(lines->allCalendars().size(), 1u);
    EXPECT_EQ(lines->workWeekDaysCount(), 5);
    EXPECT_TRUE(lines->checkingBoundariesTimelineWithDate(at(2026, 1, 7, 10)));
}

TEST_F(TimeLinesTest, AnEmptyLineAnswersWithoutGrowingTheWindow)
{
    addPerson(3, 5, {2, 3, 4, 5, 6}, hours(9, 18));
    TestItem* idle = project.addItem(1, {{3, 0}});
    build();
    const std::size_t days = lines->generaTimeLines().size();
    const LineResult r = lines->minusWorkTimeIntervalDuration(idle, 3600, at(2024, 3, 6, 10), false, true);
    EXPECT_EQ(r.resultDate, std::nullopt);
    EXPECT_EQ(r.duration, 3600);
    EXPECT_EQ(lines->generaTimeLines().size(), days);
    // Asked again over the same window, the empty line is not rebuilt.
    EXPECT_FALSE(lines->validUpdateLine(*idle->key, &lines->getValuesLine(*idle->key), at(2024, 3, 6, 10)));
}

TEST_F(TimeLinesTest, AWeekThatGainedWorkingDaysIsCutAgain)
{
    addPerson(3, 5, {1, 2, 3, 4, 5, 6, 7}, {});
    CVCalendar* own = project.store.calendar(5);
    for (CVWeekDay& day : own->weekDays())
        day.setIsDayWorking(false);
    own->refreshWeekIntervals();
    ASSERT_TRUE(own->weekIntervals().intervals()->empty());
    project.addItem(1, {{3, 100}});
    build();
    // Mondays work 09:00-18:00 from now on; the week pattern was left as it was.
    own->weekDay(2)->setIsDayWorking(true);
    own->weekDay(2)->setWorkingTimes(hours(9, 18));
    lines->refreshCalendars();
    ASSERT_EQ(lines->oneWeekFromDay()[2].size(), 5u);
    EXPECT_EQ(lines->oneWeekFromDay()[2].back()->end.hour, 18);
}

TEST_F(TimeLinesTest, ACalendarThatStartsWorkingGivesTheProjectALine)
{
    for (CVWeekDay& day : standard->weekDays())
        day.setIsDayWorking(false);
    standard->refreshWeekIntervals();
    build();
    ASSERT_TRUE(lines->generaTimeLines().empty());
    standard->weekDay(2)->setIsDayWorking(true);
    lines->refreshAllWithCalendars(std::vector<const CVCalendar*>{standard});
    EXPECT_FALSE(lines->generaTimeLines().empty());
    EXPECT_EQ(lines->generalAddTimeIntervalWithDuration(3600, at(2024, 3, 5, 9), false), at(2024, 3, 11, 9));
}

TEST_F(TimeLinesTest, LargeUnitsAreWrittenInFullInLineKeys)
{
    EXPECT_EQ(CVTimeLineDay::unitsText(100000), QStringLiteral("100000.0"));
    EXPECT_EQ(CVTimeLineDay::unitsText(1e6), QStringLiteral("1000000.0"));
    EXPECT_EQ(CVTimeLineDay::unitsText(12.25), QStringLiteral("12.25"));
}

} // namespace

namespace {

// Every record of the two lines, field by field.
void expectSameLine(const EffortLine& carried, const EffortLine& built)
{
    ASSERT_EQ(carried.days.size(), built.days.size());
    ASSERT_EQ(carried.points.size(), built.points.size());
    for (std::size_t i = 0; i < built.days.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(carried.days[i].dayIndex, built.days[i].dayIndex);
        EXPECT_EQ(carried.days[i].date, built.days[i].date);
        EXPECT_EQ(carried.days[i].preDayIndex, built.days[i].preDayIndex);
        EXPECT_EQ(carried.days[i].first, built.days[i].first);
        EXPECT_EQ(carried.days[i].count, built.days[i].count);
    }
    for (std::size_t i = 0; i < built.points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(carried.points[i].startDate, built.points[i].startDate);
        EXPECT_EQ(carried.points[i].endDate, built.points[i].endDate);
        EXPECT_EQ(carried.points[i].endEffort, built.points[i].endEffort);
        EXPECT_EQ(carried.points[i].endDuration, built.points[i].endDuration);
        EXPECT_EQ(carried.points[i].coefficientDurationEffort, built.points[i].coefficientDurationEffort);
    }
    EXPECT_EQ(carried.durationRises, built.durationRises);
    EXPECT_EQ(carried.effortRises, built.effortRises);
    EXPECT_EQ(carried.worksEveryWeek, built.worksEveryWeek);
    EXPECT_EQ(carried.effortPerSecondAtMost, built.effortPerSecondAtMost);
    EXPECT_EQ(carried.builtFirstDay, built.builtFirstDay);
    EXPECT_EQ(carried.builtLastDay, built.builtLastDay);
}

} // namespace

TEST_F(TimeLinesTest, ALineCarriedOnOverAGrownWindowHoldsWhatANewBuildHolds)
{
    // Two people at different shares, one on a shorter week of their own,
    // and a plan without people: the window grows later in time under each.
    addPerson(3, 5, {2, 3, 4}, hours(9, 18));
    TestStaff* other = project.addStaff(4, std::nullopt);
    (void)other;
    TestItem* shared = project.addItem(1, {{3, 60}, {4, 100}});
    TestItem* alone = project.addItem(2, {});
    build();
    int year = 2027;
    for (TestItem* item : {shared, alone}) {
        SCOPED_TRACE(item->uniqueID());
        year += 3;
        const QString key = lines->getID(item);
        const LineResult near = lines->addWorkTimeIntervalEffort(item, 3600, at(2024, 3, 5, 9), false, true);
        ASSERT_TRUE(near.resultDate);
        const std::size_t daysBefore = lines->generaTimeLines().size();
        // Years on: the window grows, and the line with it.
        const LineResult far = lines->addWorkTimeIntervalEffort(item, 3600, at(year, 3, 2, 9), false, true);
        ASSERT_TRUE(far.resultDate);
        ASSERT_GT(lines->generaTimeLines().size(), daysBefore);
        const EffortLine carried = lines->getValuesLine(key);
        EXPECT_EQ(carried.builtDayCount, lines->generaTimeLines().size());
        lines->updateCalendarLineWithTask(item, key);
        expectSameLine(carried, lines->getValuesLine(key));
        // And the answers it gives are a new build's.
        EXPECT_EQ(lines->addWorkTimeIntervalEffort(item, 3600, at(year, 3, 2, 9), false, true).resultDate,
                  far.resultDate);
    }
}

namespace {

// The count of the days' changes moves with the days and the week template
// (the window grown, the calendars read again) and with nothing else: an
// item's effort line built or dropped leaves it, while the count of every
// change moves.
TEST_F(TimeLinesTest, TheDaysChangeCountFollowsTheDaysAlone)
{
    addPerson(3, 5, {2, 3, 4, 5, 6}, hours(9, 18));
    TestItem* item = project.addItem(1, {{3, 100}});
    build();
    const quint64 days = lines->daysChangeCount();
    quint64 all = lines->changeCount();
    lines->updateCalendarLineWithTask(item, lines->getID(item));
    lines->removeNotUsedCalendarLines();
    EXPECT_NE(lines->changeCount(), all);
    EXPECT_EQ(lines->daysChangeCount(), days);

    all = lines->changeCount();
    EXPECT_TRUE(lines->checkingBoundariesTimelineWithDate(at(2027, 1, 6, 10)));
    EXPECT_NE(lines->daysChangeCount(), days);
    EXPECT_NE(lines->changeCount(), all);

    const quint64 grown = lines->daysChangeCount();
    standard->setWeekDayWorking(4, false);
    lines->refreshAllWithCalendars(std::vector<const CVCalendar*>{standard});
    EXPECT_NE(lines->daysChangeCount(), grown);
    // Another engine never passes for this one.
    CVTimeLines other(&document);
    EXPECT_NE(other.daysChangeCount(), lines->daysChangeCount());
}

} // namespace
