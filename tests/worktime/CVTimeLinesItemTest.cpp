#include "TimeLinesFixture.h"

namespace {

// One person (id 3, own calendar 5) who works Monday and Tuesday 08:00-12:00
// and 13:00-17:00 only. The line starts on Monday 2024-03-04:
// Monday (0, 14400], (14400, 28800]; Tuesday (28800, 43200], (43200, 57600].
class ItemLineTest : public TimeLinesTest {
protected:
    TestStaff* person = nullptr;
    TestItem* item = nullptr;

    void SetUp() override
    {
        TimeLinesTest::SetUp();
        person = addPerson(3, 5, {2, 3}, CVCalendar::standartIntervals());
        CVCalendar* own = project.store.calendar(5);
        for (qint64 day : {4, 5, 6})
            own->addWeekDay(day).setIsDayWorking(false);
        own->refreshWeekIntervals();
        item = project.addItem(1, {{3, 100}});
        build();
    }

    double mon(int hour, int minute = 0) { return at(2024, 3, 4, hour, minute); }
    double tue(int hour, int minute = 0) { return at(2024, 3, 5, hour, minute); }
};

struct LineCase {
    const char* label;
    bool add;
    double date;
    double amount;
    bool searchStart;
    std::optional<double> valid;
    std::optional<double> result;
    double duration;
    double effort;
};

TEST_F(ItemLineTest, AddingAndSubtractingADuration)
{
    const LineCase cases[] = {
        {"0 in the lunch gap, start", true, mon(12, 30), 0, true, mon(13), mon(13), 0, 0},
        {"0 in the lunch gap, end", true, mon(12, 30), 0, false, mon(13), mon(12), 0, 0},
        {"0 at the end of a stretch, start", true, mon(12), 0, true, mon(12), mon(13), 0, 0},
        {"0 at the end of a stretch, end", true, mon(12), 0, false, mon(12), mon(12), 0, 0},
        {"0 on a Sunday inside the line, start", true, at(2024, 3, 10, 10), 0, true, at(2024, 3, 11, 8),
         at(2024, 3, 11, 8), 0, 0},
        {"0 on a Sunday inside the line, end", true, at(2024, 3, 10, 10), 0, false, at(2024, 3, 11, 8),
         tue(17), 0, 0},
        {"4h within Monday", true, mon(10), 14400, false, mon(10), mon(15), 14400, 14400},
        {"6h into Tuesday, end", true, mon(15), 21600, false, mon(15), tue(12), 21600, 21600},
        {"6h into Tuesday, start", true, mon(15), 21600, true, mon(15), tue(13), 21600, 21600},
        {"past the line's Tuesday", true, tue(15), 14400, false, tue(15), at(2024, 3, 11, 10), 14400, 14400},
        {"4h back from Tuesday", false, tue(10), 14400, false, tue(10), mon(15), 14400, 14400},
        {"2h back, start", false, tue(10), 7200, true, tue(10), tue(8), 7200, 7200},
        {"2h back, end", false, tue(10), 7200, false, tue(10), mon(17), 7200, 7200},
        {"0 back from before work", false, tue(7), 0, true, mon(17), mon(17), 0, 0},
        {"all the work before the date", false, tue(10), 36000, false, tue(10), at(2024, 2, 27, 17), 36000, 36000},
        {"more than the line holds", false, tue(10), 39600, false, tue(10), at(2024, 2, 27, 16), 39600, 39600},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.label);
        for (bool validIsStart : {true, false}) {
            const LineResult r = c.add ? lines->addWorkTimeIntervalDuration(item, c.amount, c.date, c.searchStart, validIsStart)
                                       : lines->minusWorkTimeIntervalDuration(item, c.amount, c.date, c.searchStart, validIsStart);
            EXPECT_EQ(r.validDate, c.valid);
            EXPECT_EQ(r.resultDate, c.result);
            EXPECT_EQ(r.duration, c.duration);
            EXPECT_EQ(r.effort, c.effort);
        }
    }
}

// An end asked for at the line's first working moment is the end of the
// working time before it, however far the line reaches: the same question
// on a fresh line and on one already grown a long way back gets one answer.
TEST_F(ItemLineTest, AnEndAtTheLinesFirstMomentIsTheEndOfTheWorkBeforeIt)
{
    const struct {
        const char* label;
        bool add;
        double date;
        double amount;
        bool searchStart;
        double result;
    } cases[] = {
        {"0 from the first moment, end", true, mon(8), 0, false, at(2024, 2, 27, 17)},
        {"0 from the Sunday before, end", true, at(2024, 3, 3, 10), 0, false, at(2024, 2, 27, 17)},
        {"0 from the first moment, start", true, mon(8), 0, true, mon(8)},
        {"all the work before the date, end", false, tue(10), 36000, false, at(2024, 2, 27, 17)},
        {"all the work before the date, start", false, tue(10), 36000, true, mon(8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (bool grown : {false, true}) {
            SCOPED_TRACE(grown ? "line grown back" : "fresh line");
            build();
            if (grown) {
                ASSERT_TRUE(lines->minusWorkTimeIntervalDuration(item, 40 * 28800.0, mon(8), true, true).resultDate);
            }
            const LineResult r =
                c.add ? lines->addWorkTimeIntervalDuration(item, c.amount, c.date, c.searchStart, true)
                      : lines->minusWorkTimeIntervalDuration(item, c.amount, c.date, c.searchStart, true);
            EXPECT_EQ(r.resultDate, c.result);
        }
    }
}

TEST_F(ItemLineTest, EffortFollowsUnitsAndProductivity)
{
    TestItem* half = project.addItem(2, {{3, 50}});
    // Effort 2h at 50%: 4h of working time.
    LineResult r = lines->addWorkTimeIntervalEffort(half, 7200, mon(8), false, true);
    EXPECT_EQ(r.resultDate, mon(12));
    EXPECT_EQ(r.duration, 14400);
    EXPECT_EQ(r.effort, 7200);
    r = lines->minusWorkTimeIntervalEffort(half, 7200, mon(17), true, true);
    EXPECT_EQ(r.resultDate, mon(13));
    EXPECT_EQ(r.duration, 14400);
    const IntervalResult between = lines->seconds(half, mon(8), mon(12));
    EXPECT_EQ(between.duration, 14400);
    EXPECT_EQ(between.effort, 7200);

    // Productivity is part of the line's factor, not of its key.
    person->productivityPercent = 50;
    lines->changeResourcesParameters({3});
    EXPECT_EQ(lines->addWorkTimeIntervalDuration(item, 3600, mon(8), false, true).effort, 1800);
    const EffortLine& line = lines->getEffortLineWithTask(item);
    EXPECT_EQ(line.piece(0).coefficientDurationEffort, 0.5);
}

TEST_F(ItemLineTest, WorkingTimeBetweenTwoDates)
{
    const struct {
        const char* label;
        std::optional<double> from;
        std::optional<double> to;
        double duration;
    } cases[] = {
        {"within Monday", mon(10), mon(15), 14400},
        {"both in the lunch gap", mon(12, 10), mon(12, 50), 0},
        {"swapped", mon(15), mon(10), -14400},
        {"evening to early morning", mon(18), tue(7), 0},
        {"two whole days", mon(8), tue(17), 57600},
        {"from the Sunday before", at(2024, 3, 10, 10), at(2024, 3, 11, 10), 7200},
        {"no start", std::nullopt, mon(10), 0},
        {"no end", mon(10), std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(lines->seconds(item, c.from, c.to).duration, c.duration);
    }
    EXPECT_EQ(lines->workSeconds(item, mon(8), mon(8) + 3599.6), 3599);
    EXPECT_EQ(lines->workHoursFortimePeriodWithStartWithStartDate(mon(0), tue(0), item), 8.0);
}

TEST_F(ItemLineTest, DatesPastEitherEndOfTheLine)
{
    // No work from Wednesday 2024-03-06 until the end of 2025.
    CVCalendar* own = project.store.calendar(5);
    own->addException(at(2024, 3, 6), at(2025, 12, 31)).setIsDayWorking(false);
    lines->refreshAllWithCalendars(std::vector<const CVCalendar*>{own});

    EXPECT_EQ(lines->seconds(item, at(2024, 4, 1), at(2024, 6, 1)).duration, 0);
    EXPECT_EQ(lines->seconds(item, mon(8), at(2024, 6, 1)).duration, 57600);
    // Adding past the line looks ahead until the work goes on.
    const LineResult r = lines->addWorkTimeIntervalDuration(item, 72000, mon(8), false, true);
    EXPECT_EQ(r.resultDate, at(2026, 1, 5, 12));
    EXPECT_EQ(lines->addWorkTimeIntervalDuration(item, 0, at(2024, 5, 1), true, true).validDate, at(2026, 1, 5, 8));
}

TEST_F(ItemLineTest, AnItemWhosePeopleNeverWorkGetsNoDate)
{
    CVCalendar* own = project.store.calendar(5);
    for (CVWeekDay& day : own->weekDays())
        day.setIsDayWorking(false);
    for (qint64 day : {1, 7})
        own->addWeekDay(day).setIsDayWorking(false);
    lines->refreshAllWithCalendars(std::vector<const CVCalendar*>{own});
    EXPECT_TRUE(lines->getEffortLineWithTask(item).isEmpty());
    LineResult r = lines->addWorkTimeIntervalDuration(item, 3600, mon(8), false, true);
    EXPECT_EQ(r.resultDate, std::nullopt);
    EXPECT_EQ(r.duration, 3600);
    r = lines->addWorkTimeIntervalEffort(item, 3600, mon(8), false, true);
    EXPECT_EQ(r.effort, 3600);
    EXPECT_EQ(r.duration, 0);
    EXPECT_EQ(lines->minusWorkTimeIntervalDuration(item, 3600, mon(17), false, true).resultDate, std::nullopt);
}

TEST_F(TimeLinesTest, ItemsWithoutPeopleUseTheProjectCalendarLine)
{
    project.materials = {9};
    TestItem* plain = project.addItem(1);
    TestItem* material = project.addItem(2, {{9, 4}});
    EXPECT_EQ(plain->key, QStringLiteral("None"));
    EXPECT_EQ(material->key, QStringLiteral("None"));
    build();
    for (const WorkTimeItem* candidate : {static_cast<const WorkTimeItem*>(plain), static_cast<const WorkTimeItem*>(material),
                                          static_cast<const WorkTimeItem*>(nullptr)}) {
        const LineResult r = lines->addWorkTimeIntervalDuration(candidate, 28800, at(2024, 3, 8, 13), false, true);
        EXPECT_EQ(r.resultDate, at(2024, 3, 11, 12));
        EXPECT_EQ(r.effort, 28800);
    }
}

TEST_F(TimeLinesTest, AWorkingDayAcrossTheClockChangeHasItsRealLength)
{
    project.store.removeCalendar(1);
    project.store.setCalendarCurID(1);
    document.add(CVCalendar::initWithDefaults24(&document));
    project.start = at(2024, 3, 29);
    build();
    // 24 working hours from Saturday noon end at 13:00 on the 23-hour Sunday...
    EXPECT_EQ(lines->addWorkTimeIntervalDuration(nullptr, 86400, at(2024, 3, 30, 12), false, true).resultDate,
              at(2024, 3, 31, 13));
    // ...and 24 hours back from noon on the 25-hour Sunday reach Saturday 13:00.
    EXPECT_EQ(lines->minusWorkTimeIntervalDuration(nullptr, 86400, at(2024, 10, 27, 12), false, true).resultDate,
              at(2024, 10, 26, 13));
}

// A night shift that works up to midnight and on after it: Monday 23:00-24:00,
// Tuesday to Friday 00:00-03:00, 04:00-08:00 and 23:00-24:00, Saturday
// 00:00-03:00 and 04:00-08:00. The hour before midnight is a whole hour, so
// whole hours of work from Monday 23:00 end on a whole hour.
TEST_F(TimeLinesTest, AShiftThatRunsPastMidnightLosesNoSecond)
{
    project.store.removeCalendar(1);
    project.store.setCalendarCurID(1);
    CVCalendar* night = document.add(CVCalendar::initWithDefaultsNight(&document));
    const std::vector<TimeIntervale> lateHour = {TimeIntervale::fromTimes(23, 0, 0, 0)};
    std::vector<TimeIntervale> fullNight = {TimeIntervale::fromTimes(0, 0, 3, 0), TimeIntervale::fromTimes(4, 0, 8, 0)};
    const std::vector<TimeIntervale> earlyHours = fullNight;
    fullNight.push_back(lateHour.front());
    for (qint64 day = 2; day <= 7; ++day) {
        night->removeWeekDay(day);
        night->addWeekDay(day).setWorkingTimes(day == 2 ? lateHour : day == 7 ? earlyHours : fullNight);
    }
    night->refreshWeekIntervals();
    project.store.setCalendarUID(night->uniqueID());
    build();

    const double mondayLate = at(2024, 3, 4, 23);
    const struct {
        const char* label;
        double hours;
        double end;
    } cases[] = {
        {"to midnight", 1, at(2024, 3, 5)},
        {"one night", 8, at(2024, 3, 5, 8)},
        {"one night and an hour", 9, at(2024, 3, 6)},
        {"the week", 40, at(2024, 3, 9, 8)},
        {"two weeks", 80, at(2024, 3, 16, 8)},
        {"ten weeks", 400, at(2024, 5, 11, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const double seconds = c.hours * 3600;
        const LineResult forward = lines->addWorkTimeIntervalDuration(nullptr, seconds, mondayLate, false, true);
        EXPECT_EQ(forward.resultDate, c.end);
        const LineResult back = lines->minusWorkTimeIntervalDuration(nullptr, seconds, c.end, true, false);
        EXPECT_EQ(back.resultDate, mondayLate);
        EXPECT_EQ(lines->seconds(nullptr, mondayLate, c.end).duration, seconds);
        EXPECT_EQ(lines->generalSecondsWithStartDate(mondayLate, c.end).duration, seconds);
    }
    // Midnight is the end of one stretch and the start of the next.
    EXPECT_EQ(lines->generalAddTimeIntervalWithDuration(3600, mondayLate, false), at(2024, 3, 5));
    EXPECT_EQ(lines->generalAddTimeIntervalWithDuration(3600, mondayLate, true), at(2024, 3, 5));
    EXPECT_EQ(lines->generalMinusTimeIntervalWithDuration(3 * 3600, at(2024, 3, 5, 3), false), at(2024, 3, 5));
    EXPECT_EQ(lines->generalMinusTimeIntervalWithDuration(3 * 3600, at(2024, 3, 5, 3), true), at(2024, 3, 5));
}

TEST_F(TimeLinesTest, EffortLineKeysAndSharing)
{
    for (qint64 id : {3, 7, 11, 21})
        project.addStaff(id, std::nullopt);
    project.staff[1]->units = 50;
    project.materials = {9};
    const struct {
        std::map<qint64, double> assigned;
        const char* key;
    } keys[] = {
        {{{3, 100}, {7, 80}}, "|3.100.0||7.50.0|"},
        {{{7, 150}, {3, 100}}, "|3.100.0||7.50.0|"},
        {{{3, 1.5}}, "|3.1.5|"},
        {{{9, 2}}, "None"},
        {{}, "None"},
    };
    for (const auto& k : keys) {
        TestItem probe;
        probe.assigned = k.assigned;
        EXPECT_EQ(CVTimeLineDay::idEffortTimeLineWithTask(&probe, &project), QLatin1String(k.key));
    }
    EXPECT_EQ(CVTimeLineDay::idEffortTimeLineWithTask(nullptr, &project), QStringLiteral("None"));

    TestItem* a = project.addItem(1, {{3, 120}});
    TestItem* b = project.addItem(2, {{3, 150}});
    project.addItem(3, {{1, 100}});
    project.addItem(4, {{11, 100}});
    project.addItem(5, {{21, 100}});
    EXPECT_EQ(a->key, b->key);
    build();
    EXPECT_EQ(lines->effortLineCount(), 4); // |3.100.0|, |11.100.0|, |21.100.0| and "None" for the unknown id 1
    EXPECT_EQ(lines->getID(a), QStringLiteral("|3.100.0|"));
    EXPECT_EQ(lines->getID(nullptr), QStringLiteral("None"));

    lines->removeResource(9); // a material: nothing
    EXPECT_EQ(lines->effortLineCount(), 4);
    project.addStaff(1, std::nullopt);
    project.items[2]->key = CVTimeLineDay::idEffortTimeLineWithTask(project.items[2].get(), &project);
    lines->addCalendarLines();
    EXPECT_TRUE(lines->hasValuesLine(QStringLiteral("|1.100.0|")));
    lines->removeResource(1);
    EXPECT_FALSE(lines->hasValuesLine(QStringLiteral("|1.100.0|")));
    EXPECT_TRUE(lines->hasValuesLine(QStringLiteral("|11.100.0|")));
    EXPECT_TRUE(lines->hasValuesLine(QStringLiteral("|21.100.0|")));

    project.items.pop_back();
    lines->changeResourcesParameters({});
    EXPECT_FALSE(lines->hasValuesLine(QStringLiteral("|21.100.0|")));
    EXPECT_TRUE(lines->hasValuesLine(QStringLiteral("|11.100.0|")));
}

TEST_F(TimeLinesTest, PiecesOfSeveralPeopleAddTheirEffort)
{
    // Person 3 works 09:00-18:00 on weekdays, person 4 08:00-17:00 (the
    // project calendar's own days); person 4 at half productivity.
    addPerson(3, 5, {2, 3, 4, 5, 6}, hours(9, 18));
    TestStaff* second = addPerson(4, 6, {2, 3, 4, 5, 6}, hours(8, 17));
    second->productivityPercent = 50;
    TestItem* both = project.addItem(1, {{3, 100}, {4, 100}});
    build();
    const EffortLine& line = lines->getEffortLineWithTask(both);
    ASSERT_FALSE(line.isEmpty());
    // 08-09 only person 4, then both, then only person 3 from 17:00.
    ASSERT_GE(line.pieceCount(0), 3);
    const CVTimeLineEffort first = line.piece(0, 0);
    EXPECT_EQ(first.endEffort - first.startEffort, 1800);
    EXPECT_EQ(first.endDuration - first.startDuration, 3600);
    EXPECT_EQ(line.piece(0, 1).coefficientDurationEffort, 1.5);
    EXPECT_EQ(line.lastPiece(0).coefficientDurationEffort, 1.0);
    EXPECT_FALSE(line.days[0].preDayIndex.has_value());
    EXPECT_EQ(line.days[1].preDayIndex, line.days[0].dayIndex);

    // At 0 percent nobody works: the line is empty.
    TestItem* idle = project.addItem(2, {{4, 0}});
    lines->updateCalendarLineWithTask(idle, *idle->key);
    EXPECT_TRUE(lines->getValuesLine(*idle->key).isEmpty());
}

TEST_F(ItemLineTest, LinesAreRebuiltOnlyWhenTheWindowMovedFarEnough)
{
    const QString key = *item->key;
    const EffortLine* line = &lines->getValuesLine(key);
    EXPECT_FALSE(lines->validUpdateLine(key, line, mon(10)));
    EXPECT_TRUE(lines->validUpdateLine(key, nullptr, mon(10)));
    EXPECT_TRUE(lines->validUpdateLine(QStringLiteral("|99.100.0|"), &lines->getValuesLine(QStringLiteral("|99.100.0|")), mon(10)));

    // The window begins on Monday 6 March 2023, a year before the project.
    ASSERT_EQ(lines->generaTimeLines().front().date, at(2023, 3, 6));
    // Five days more in front (Wednesday 1 March on): the line stays.
    lines->setWithStartDate(at(2023, 3, 1), at(2023, 3, 5));
    EXPECT_FALSE(lines->validUpdateLine(key, line, mon(10)));
    EXPECT_FALSE(lines->validUpdateLine(key, line, std::nullopt));
    // ...unless the date lies before the line's first day.
    EXPECT_TRUE(lines->validUpdateLine(key, line, at(2023, 3, 1, 10)));
    // Six days (from Tuesday 28 February): rebuilt.
    lines->setWithStartDate(at(2023, 2, 28), at(2023, 2, 28));
    EXPECT_TRUE(lines->validUpdateLine(key, line, mon(10)));
    // After the rebuild the line starts on the new first Tuesday.
    lines->addWorkTimeIntervalDuration(item, 0, mon(10), false, true);
    EXPECT_EQ(lines->getValuesLine(key).days.front().date, at(2023, 2, 28));
}

// The chart shows some days before the project as soon as a plan is opened
// or restored: the window already holds them, so showing them builds no day
// and leaves every line as it was built, while a date before the window
// still grows it.
TEST_F(ItemLineTest, TheYearBeforeTheProjectIsInTheWindowFromTheStart)
{
    const QString key = *item->key;
    lines->addWorkTimeIntervalDuration(item, 3600, mon(10), false, true);
    const quint64 days = lines->daysChangeCount();
    const quint64 changes = lines->changeCount();
    for (int before : {1, 7, 30, 200, 300}) {
        SCOPED_TRACE(before);
        const double day = DateHelper::addDays(at(2024, 3, 4), -before);
        lines->workHoursFortimePeriodWithStartWithStartDate(day, DateHelper::addDays(day, 1));
        lines->availabilityWithDate(day, false);
        lines->addWorkTimeIntervalDuration(item, 3600, day, false, true);
    }
    EXPECT_EQ(lines->daysChangeCount(), days);
    EXPECT_EQ(lines->changeCount(), changes);
    EXPECT_TRUE(lines->getValuesLine(key).built);

    lines->availabilityWithDate(at(2023, 1, 10), false);
    EXPECT_NE(lines->daysChangeCount(), days);
    EXPECT_LT(lines->generaTimeLines().front().date, at(2023, 1, 10));
}

TEST_F(ItemLineTest, DatesAskedAgainAfterTheZoneChangedArePlacedByTheNewZone)
{
    // Two engines over the same plan, only the first of which has placed the
    // dates before the zone changes: asked again, both place them by the
    // days of the new zone (in Tokyo, Monday 10:00 in Berlin starts a day
    // that the line does not hold).
    const std::unique_ptr<CVTimeLines> fresh = CVTimeLines::initWithNewDocument(&document);
    const double dates[] = {mon(10), mon(12, 30), tue(16)};
    const double mondayStart = mon(8);
    for (double date : dates) {
        lines->addWorkTimeIntervalDuration(item, 3600, date, false, true);
        lines->minusWorkTimeIntervalDuration(item, 3600, date, true, false);
        lines->seconds(item, date, date + 86400);
    }
    DateHelper::configure(QTimeZone("Asia/Tokyo"), QLocale(QLocale::English, QLocale::UnitedKingdom), 2);
    for (double date : dates) {
        SCOPED_TRACE(date);
        const LineResult added = lines->addWorkTimeIntervalDuration(item, 3600, date, false, true);
        const LineResult expected = fresh->addWorkTimeIntervalDuration(item, 3600, date, false, true);
        EXPECT_EQ(added.validDate, expected.validDate);
        EXPECT_EQ(added.resultDate, expected.resultDate);
        const LineResult taken = lines->minusWorkTimeIntervalDuration(item, 3600, date, true, false);
        EXPECT_EQ(taken.validDate, fresh->minusWorkTimeIntervalDuration(item, 3600, date, true, false).validDate);
        EXPECT_EQ(lines->seconds(item, date, date + 86400).duration, fresh->seconds(item, date, date + 86400).duration);
    }
    EXPECT_EQ(lines->addWorkTimeIntervalDuration(item, 3600, dates[0], false, true).validDate, mondayStart);
}

TEST_F(ItemLineTest, DatesAskedAgainAfterTheHoursChangedFollowTheNewHours)
{
    // The same questions before and after the person's Tuesday is cut to
    // 10:00-12:00: afterwards they are answered as an engine made anew answers them.
    const double dates[] = {mon(10), mon(16, 30), tue(9), tue(11), tue(15)};
    const auto ask = [&](CVTimeLines& engine, double date) {
        return std::make_tuple(engine.addWorkTimeIntervalDuration(item, 7200, date, false, true).resultDate,
                               engine.addWorkTimeIntervalEffort(item, 3600, date, true, false).validDate,
                               engine.minusWorkTimeIntervalDuration(item, 3600, date, true, false).resultDate,
                               engine.seconds(item, mon(8), date).duration);
    };
    for (double date : dates)
        ask(*lines, date);
    EXPECT_EQ(std::get<0>(ask(*lines, tue(11))), tue(14));
    CVCalendar* own = project.store.calendar(5);
    own->weekDay(3)->setWorkingTimes({TimeIntervale::fromTimes(10, 0, 12, 0)});
    own->refreshWeekIntervals();
    lines->refreshAllWithCalendars(std::vector<const CVCalendar*>{own});
    const std::unique_ptr<CVTimeLines> fresh = CVTimeLines::initWithNewDocument(&document);
    for (double date : dates) {
        SCOPED_TRACE(date);
        EXPECT_EQ(ask(*lines, date), ask(*fresh, date));
    }
    // From Tuesday 11:00 an hour is left that day; the next hour is on the next Monday.
    EXPECT_EQ(std::get<0>(ask(*lines, tue(11))), at(2024, 3, 11, 9));
}

TEST_F(ItemLineTest, RefreshesDropTheLinesTheyConcern)
{
    project.addItem(2);
    lines->addCalendarLines();
    EXPECT_TRUE(lines->hasValuesLine(QStringLiteral("None")));
    // A calendar that is not the project's leaves the project line alone.
    lines->refreshAllWithCalendars(std::vector<const CVCalendar*>{project.store.calendar(5)});
    EXPECT_TRUE(lines->hasValuesLine(QStringLiteral("None")));
    EXPECT_TRUE(lines->hasValuesLine(*item->key));

    // Without a list every line goes, and the items' lines come back built
    // from the calendars as they are now.
    project.store.calendar(5)->weekDay(2)->setWorkingTimes({TimeIntervale::fromTimes(10, 0, 12, 0)});
    project.store.calendar(5)->refreshWeekIntervals();
    lines->refreshAllWithStaffs(std::nullopt);
    EXPECT_EQ(lines->effortLineCount(), 2);
    // The line's first piece: Monday 6 March 2023, where the window begins.
    EXPECT_EQ(lines->getValuesLine(*item->key).piece(0).startDate, at(2023, 3, 6, 10));
    EXPECT_EQ(lines->addWorkTimeIntervalDuration(item, 14400, mon(10), false, true).resultDate, tue(10));
}

} // namespace
