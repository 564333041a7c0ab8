#include "ChartFixture.h"

#include "DrawingNetForProject.h"
#include "TimeAxis.h"
#include "TimePoint.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

class TimeAxisTest : public ChartTest {
protected:
    void useMode(quint64 mode, float scale)
    {
        document.projectSettings()->setTimeMode(timeModeFromStored(mode));
        document.projectSettings()->setHorisontalScale(scale);
    }
};

TEST_F(TimeAxisTest, DayModeLeavesWeekendsOutAndEndsFridayAtItsLastSecond)
{
    useMode(0, 64.86487f);
    project->setEndDate(at(2024, 3, 15, 17));
    TimeAxis axis(&document);
    axis.redrawVerticalViewLinesInAllScreen();
    ASSERT_FALSE(axis.periodArray().empty());
    int fridays = 0;
    for (const Period& period : axis.periodArray()) {
        const int weekday = DateHelper::weekday(period.startDate);
        EXPECT_NE(weekday, 1) << "Sunday column";
        EXPECT_NE(weekday, 7) << "Saturday column";
        EXPECT_DOUBLE_EQ(period.widthInWorkHours, 8.0);
        if (weekday == 6) {
            ++fridays;
            const QDateTime end = TimePoint::toDateTime(period.endDate);
            EXPECT_EQ(end.time(), QTime(23, 59, 59));
        }
    }
    EXPECT_GE(fridays, 2);
    // Distances chain without gaps.
    for (std::size_t i = 1; i < axis.periodArray().size(); ++i)
        EXPECT_DOUBLE_EQ(axis.periodArray()[i].distanceFromStartOfProjectInHours,
                         axis.periodArray()[i - 1].endInHours());
}

TEST_F(TimeAxisTest, TitlesFollowTheTimeMode)
{
    struct Case {
        quint64 mode;
        double start;
        double end;
        QString title;
    };
    const Case cases[] = {
        {0, at(2024, 3, 4), at(2024, 3, 4, 23, 59, 59), QStringLiteral("Mon Mar 4")},
        {1, at(2026, 1, 5), at(2026, 1, 11, 23, 59, 59), QStringLiteral("5 Jan - 11 Jan")},
        {1, at(2024, 1, 29), at(2024, 2, 4, 23, 59, 59), QStringLiteral("29 Jan - 4 Feb")},
        {2, at(2024, 3, 1), at(2024, 3, 31, 23, 59, 59), QStringLiteral("Mar 2024")},
        {3, at(2024, 1, 1), at(2024, 12, 31, 23, 59, 59), QStringLiteral("2024")},
        {7, at(2024, 1, 1), at(2024, 12, 31, 23, 59, 59), QStringLiteral(" ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(DrawingNetForProject::periodTitle(timeModeFromStored(c.mode), c.start, c.end), c.title);
    }
}

TEST_F(TimeAxisTest, PeriodHoursByMode)
{
    struct Case {
        const char* name;
        quint64 mode;
        double start;
        double end;
        double hours;
    };
    const Case cases[] = {
        {"a working day", 0, at(2024, 3, 4), at(2024, 3, 4, 23, 59, 59), 8.0},
        {"a Saturday", 0, at(2024, 3, 9), at(2024, 3, 9, 23, 59, 59), 0.0},
        {"a week", 1, at(2024, 3, 4), at(2024, 3, 10, 23, 59, 59), 40.0},
        {"March 2024 (21 working days)", 2, at(2024, 3, 1), at(2024, 3, 31, 23, 59, 59), 168.0},
        // 262 working days: the last day of the year counts too.
        {"the year 2024", 3, at(2024, 1, 1), at(2024, 12, 31, 23, 59, 59), 2096.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(
            DrawingNetForProject::getHoursInDocument(&document, timeModeFromStored(c.mode), c.start, c.end), c.hours);
    }
}

TEST_F(TimeAxisTest, TheLastDayOfAYearKeepsItsPlaceOnTheAxis)
{
    useMode(3, 3600.0f);
    project->setEndDate(at(2024, 6, 1));
    TimeAxis axis(&document);
    axis.redrawVerticalViewLinesInAllScreen();
    const int index = axis.periodFromDate(at(2024, 12, 31, 12));
    ASSERT_GE(index, 0);
    const Period& year = axis.periodArray()[static_cast<std::size_t>(index)];
    const double morning = axis.positionDate(index, at(2024, 12, 31, 10));
    const double evening = axis.positionDate(index, at(2024, 12, 31, 16));
    EXPECT_LT(morning, evening);
    EXPECT_LT(evening, year.getPeriodEndLineXCoordinate());
}

// The working-time engine reaches a limited number of years beyond the plan;
// past that no calendar gives working time.
TEST_F(TimeAxisTest, AYearWithoutWorkingTimeTakesTheWidthOfAYearOfEffort)
{
    EXPECT_DOUBLE_EQ(DrawingNetForProject::getHoursInDocument(&document, TimeMode::Year, at(2150, 1, 1),
                                                              at(2150, 12, 31, 23, 59, 59)),
                     1920.0);
    EXPECT_DOUBLE_EQ(
        DrawingNetForProject::getHoursInDocument(&document, TimeMode::Day, at(2150, 3, 4), at(2150, 3, 4, 23, 59, 59)),
        0.0);
}

TEST_F(TimeAxisTest, LookupsAtTheEdgesOfPeriods)
{
    useMode(0, 64.86487f);
    project->setEndDate(at(2024, 3, 15, 17));
    TimeAxis axis(&document);
    axis.redrawVerticalViewLinesInAllScreen();
    const int monday = axis.periodFromDate(at(2024, 3, 4, 10));
    ASSERT_GE(monday, 0);
    const Period& period = axis.periodArray()[static_cast<std::size_t>(monday)];
    // A date equal to the period's end lies in it.
    EXPECT_EQ(axis.periodFromDate(period.endDate), monday);
    // A point exactly at the right edge lies in the next period.
    EXPECT_EQ(axis.periodFrom(period.endInHours()), monday + 1);
    EXPECT_EQ(axis.periodFrom(period.distanceFromStartOfProjectInHours), monday);
    // Saturday has no column, so no x.
    EXPECT_EQ(axis.periodFromDate(at(2024, 3, 9, 10)), -1);
    EXPECT_EQ(axis.getdistanceFromStartOfProjectToDate(at(2024, 3, 9, 10)), -1.0);
    EXPECT_EQ(axis.periodFrom(-1.0), -1);
    // Date to x and back.
    const double pixelsPerHour = 11.1;
    EXPECT_NEAR(axis.pixelsPerHour(), pixelsPerHour, 1e-4);
    const double x = axis.getdistanceFromStartOfProjectToDate(at(2024, 3, 4, 10));
    EXPECT_NEAR(x, period.X + 2 * pixelsPerHour, 1e-3);
    const std::optional<double> back = axis.dateForPointAtGantView(x);
    ASSERT_TRUE(back);
    EXPECT_NEAR(*back, at(2024, 3, 4, 10), 1.0);
    // Beyond the axis: the project's start.
    EXPECT_EQ(axis.dateForPointAtGantView(1e9), project->startDate());
}

TEST_F(TimeAxisTest, GrowingTheAxis)
{
    useMode(0, 64.86487f);
    project->setEndDate(at(2024, 3, 8, 17));
    TimeAxis axis(&document);
    axis.redrawVerticalViewLinesInAllScreen();
    const double late = DateHelper::addDays(axis.periodArray().back().endDate, 20);
    EXPECT_EQ(axis.getdistanceFromStartOfProjectToDate(late), -1.0);
    axis.addPeriodToDate(late);
    EXPECT_GE(axis.periodArray().back().endDate, DateHelper::addDays(late, 2));
    EXPECT_GE(axis.getdistanceFromStartOfProjectToDate(late), 0.0);
    // The grown periods are placed as a rebuild would place them.
    const std::vector<Period> grown = axis.periodArray();
    std::vector<QString> grownTitles;
    for (const Period& period : grown)
        grownTitles.push_back(axis.periodTitle(period));
    axis.redrawVerticalViewLinesInAllScreen();
    ASSERT_EQ(axis.periodArray().size(), grown.size());
    for (std::size_t i = 0; i < grown.size(); ++i) {
        EXPECT_EQ(axis.periodArray()[i].distanceFromStartOfProjectInHours, grown[i].distanceFromStartOfProjectInHours);
        EXPECT_EQ(axis.periodArray()[i].X, grown[i].X);
        EXPECT_EQ(axis.periodTitle(axis.periodArray()[i]), grownTitles[i]);
    }

    // Growing at the start before a Monday adds the Sunday with no width.
    while (DateHelper::weekday(axis.periodArray().front().startDate) != 2)
        axis.addPeriodToTheBegginning();
    const std::size_t count = axis.periodArray().size();
    axis.addPeriodToTheBegginning();
    ASSERT_EQ(axis.periodArray().size(), count + 1);
    EXPECT_EQ(DateHelper::weekday(axis.periodArray().front().startDate), 1);
    EXPECT_EQ(axis.periodArray().front().widthInWorkHours, 0.0);
    EXPECT_EQ(axis.periodArray()[1].distanceFromStartOfProjectInHours, 0.0);

    // Growing at the end after a Friday adds the Monday.
    while (DateHelper::weekday(axis.periodArray().back().startDate) != 6)
        axis.addPeriodToTheEnd();
    axis.addPeriodToTheEnd();
    EXPECT_EQ(DateHelper::weekday(axis.periodArray().back().startDate), 2);
}

TEST_F(TimeAxisTest, GrowingIsBoundedWhereNoWorkingTimeIsLeft)
{
    for (quint64 mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        useMode(mode, mode == 0 ? 64.86487f : mode == 1 ? 200.0f : 1028.5714f);
        project->setEndDate(at(2024, 3, 8, 17));
        TimeAxis axis(&document);
        axis.redrawVerticalViewLinesInAllScreen();
        const std::size_t before = axis.periodArray().size();
        axis.addPeriodToDate(at(3000, 1, 1));
        EXPECT_LE(axis.periodArray().size(), before + TimeAxis::maxPeriodsPerGrowth);
        EXPECT_LT(axis.periodArray().back().endDate, at(3000, 1, 1));
        const std::size_t grown = axis.periodArray().size();
        axis.fillMissingViewsReDrawVerticalLinesOnAllScreen(1e12);
        EXPECT_LE(axis.periodArray().size(), grown + TimeAxis::maxPeriodsPerGrowth);
    }
}

TEST_F(TimeAxisTest, FillingTheViewEndsOnceTheAxisIsWideEnough)
{
    useMode(0, 64.86487f);
    project->setEndDate(at(2024, 3, 8, 17));
    TimeAxis axis(&document);
    axis.fillMissingViewsReDrawVerticalLinesOnAllScreen(20000.0);
    EXPECT_GE(axis.pixelsPerHour() * axis.periodArray().back().endInHours(), 20000.0);
    EXPECT_LT(axis.pixelsPerHour() * axis.periodArray()[axis.periodArray().size() - 2].endInHours(), 20000.0);
}

TEST_F(TimeAxisTest, AZeroOrBrokenScaleNeverDividesByZero)
{
    for (float scale : {0.0f, -5.0f, std::nanf(""), 1e9f}) {
        SCOPED_TRACE(scale);
        useMode(1, scale);
        TimeAxis axis(&document);
        EXPECT_TRUE(std::isfinite(axis.pixelsPerHour()));
        EXPECT_GT(axis.pixelsPerHour(), 0.0);
        axis.redrawVerticalViewLinesInAllScreen();
        EXPECT_FALSE(axis.periodArray().empty());
        for (const Period& period : axis.periodArray())
            EXPECT_TRUE(std::isfinite(period.X));
    }
}

TEST_F(TimeAxisTest, MarginsWidenTheSpanByWholePeriods)
{
    project->setEndDate(at(2024, 3, 8, 17));
    struct Case {
        const char* name;
        quint64 mode;
        double half;
        double start;
        double end;
    };
    // Day mode at 11.1 points per hour: a day is 88.8 points; 500 points are
    // 6 days (N = 6), plus 4.
    const Case cases[] = {
        {"day, no width", 0, 0.0, at(2024, 2, 28, 8), at(2024, 3, 13, 17)},
        {"day, 500 points", 0, 500.0, at(2024, 2, 23, 8), at(2024, 3, 18, 17)},
        {"week", 1, 0.0, at(2024, 2, 26, 8), at(2024, 3, 15, 17)},
        {"month", 2, 0.0, at(2024, 1, 4, 8), at(2024, 5, 8, 17)},
        {"year", 3, 0.0, at(2022, 3, 4, 8), at(2026, 3, 8, 17)},
    };
    const float scales[] = {64.86487f, 200.0f, 1028.5714f, 3600.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto span = DrawingNetForProject::requiredViewTimePeriodOfProject(
            &document, scales[c.mode], timeModeFromStored(c.mode), {true, c.half});
        EXPECT_EQ(span.first, c.start);
        EXPECT_EQ(span.second, c.end);
    }
    // Without margins, the project's own dates.
    const auto bare =
        DrawingNetForProject::requiredViewTimePeriodOfProject(&document, 200.0, TimeMode::Week, {false, 800.0});
    EXPECT_EQ(bare.first, at(2024, 3, 4, 8));
    EXPECT_EQ(bare.second, at(2024, 3, 8, 17));
}

TEST_F(TimeAxisTest, FewWorkingDaysWidenTheMargin)
{
    // Two working days a week (Monday and Tuesday): the margin counts 7 - 2.
    makePlan({1, 4, 5, 6, 7});
    project->setEndDate(at(2024, 3, 5, 17));
    const auto span =
        DrawingNetForProject::requiredViewTimePeriodOfProject(&document, 200.0, TimeMode::Week, {true, 0.0});
    EXPECT_EQ(span.first, DateHelper::addWeeks(at(2024, 3, 4, 8), -5));
    EXPECT_EQ(span.second, DateHelper::addWeeks(at(2024, 3, 5, 17), 5));
}

TEST_F(TimeAxisTest, ZoomKeepsThePeriodHoursAndOnlyRescales)
{
    useMode(1, 200.0f);
    project->setEndDate(at(2024, 6, 28, 17));
    TimeAxis axis(&document);
    axis.redrawVerticalViewLinesInAllScreen();
    const std::vector<Period> before = axis.periodArray();
    document.projectSettings()->setHorisontalScale(400.0f);
    axis.redrawVerticalViewLinesInAllScreen();
    ASSERT_EQ(axis.periodArray().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(axis.periodArray()[i].widthInWorkHours, before[i].widthInWorkHours);
        EXPECT_FLOAT_EQ(axis.periodArray()[i].X * 2.0f, before[i].X);
    }
}

} // namespace

namespace {

TEST_F(TimeAxisTest, PeriodHoursAreKeptUntilTheWorkingTimeChanges)
{
    useMode(1, 200.0f);
    project->setEndDate(at(2024, 4, 26, 17));
    TimeAxis axis(&document);
    axis.redrawVerticalViewLinesInAllScreen();
    const quint64 generation = axis.hoursGeneration();
    const int week = axis.periodFromDate(at(2024, 3, 6));
    ASSERT_GE(week, 0);
    EXPECT_DOUBLE_EQ(axis.periodArray()[static_cast<std::size_t>(week)].widthInWorkHours, 40.0);
    // Zooming only rescales: the hours and their generation stay.
    document.projectSettings()->setHorisontalScale(300.0f);
    axis.redrawVerticalViewLinesInAllScreen();
    EXPECT_EQ(axis.hoursGeneration(), generation);
    // Fridays off: the engine changes and the weeks are measured again.
    standard->setWeekDayWorking(6, false);
    project->timeLines()->refreshAllWithCalendars(std::nullopt);
    axis.redrawVerticalViewLinesInAllScreen();
    EXPECT_NE(axis.hoursGeneration(), generation);
    EXPECT_DOUBLE_EQ(axis.periodArray()[static_cast<std::size_t>(axis.periodFromDate(at(2024, 3, 6)))].widthInWorkHours,
                     32.0);
    // A time-mode change measures the new periods.
    useMode(2, 1028.5714f);
    axis.redrawVerticalViewLinesInAllScreen();
    EXPECT_DOUBLE_EQ(axis.periodArray()[static_cast<std::size_t>(axis.periodFromDate(at(2024, 3, 6)))].widthInWorkHours,
                     16 * 8.0);
}

} // namespace

// A date's hours on the axis are the engine's working hours from its
// period's start, held within the period, whatever the period's length, at
// the ends of the working pieces too, and again once the calendar changed.
TEST_F(TimeAxisTest, HoursOfADateAreTheEnginesWorkingHoursInsideItsPeriod)
{
    project->setEndDate(at(2024, 4, 30, 17));
    CVTimeLines* lines = project->timeLines();
    ASSERT_NE(lines, nullptr);
    const auto check = [&](TimeAxis& axis) {
        // Every half hour over five weeks, and a second either side of the
        // pieces' ends.
        std::vector<double> dates;
        for (int half = 0; half < 35 * 48; ++half) {
            const double date = at(2024, 3, 4) + half * 1800.0;
            dates.insert(dates.end(), {date, date - 1.0, date + 1.0});
        }
        int inside = 0;
        for (double date : dates) {
            const int index = axis.periodFromDate(date);
            if (index < 0)
                continue;
            const Period& period = axis.periodArray()[static_cast<std::size_t>(index)];
            const double hours = date > period.startDate
                ? lines->workHoursFortimePeriodWithStartWithStartDate(period.startDate, date)
                : 0.0;
            const double expected =
                period.distanceFromStartOfProjectInHours + std::clamp(hours, 0.0, period.widthInWorkHours);
            ASSERT_EQ(axis.hoursInPeriod(index, date), expected) << TimePoint::toDateTime(date).toString().toStdString();
            ++inside;
        }
        EXPECT_GT(inside, 1000);
    };
    for (quint64 mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        useMode(mode, mode == 0 ? 64.86487f : 29.03783f);
        TimeAxis axis(&document);
        axis.redrawVerticalViewLinesInAllScreen();
        check(axis);
        // Wednesdays stop working: the periods keep their dates, not their
        // hours.
        standard->setWeekDayWorking(4, false);
        lines->refreshAllWithCalendars(std::vector<const CVCalendar*>{standard});
        axis.redrawVerticalViewLinesInAllScreen();
        check(axis);
        standard->setWeekDayWorking(4, true);
        lines->refreshAllWithCalendars(std::vector<const CVCalendar*>{standard});
        axis.redrawVerticalViewLinesInAllScreen();
        check(axis);
    }
}

namespace {

// A point exactly at a period's right edge lies in the next period, whose
// start it is on the axis of working time: its date is counted from that
// period's start as an end date, the last working moment before it, which
// lies at the same x. A point just left of the edge lies in the period.
TEST_F(TimeAxisTest, APointAtAPeriodsRightEdgeLiesInTheNextPeriod)
{
    struct Case {
        const char* name;
        quint64 mode;
        float scale;
        double inside;
        double lastWorkingMoment;
    };
    const Case cases[] = {
        {"Monday to Tuesday", 0, 64.86487f, at(2024, 3, 4, 10), at(2024, 3, 4, 17)},
        {"Friday to Monday", 0, 64.86487f, at(2024, 3, 8, 10), at(2024, 3, 8, 17)},
        {"one week to the next", 1, 200.0f, at(2024, 3, 6, 10), at(2024, 3, 8, 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useMode(c.mode, c.scale);
        project->setEndDate(at(2024, 3, 22, 17));
        TimeAxis axis(&document);
        axis.redrawVerticalViewLinesInAllScreen();
        const int index = axis.periodFromDate(c.inside);
        ASSERT_GE(index, 0);
        const Period& period = axis.periodArray()[static_cast<std::size_t>(index)];
        const double edge = axis.pixelsPerHour() * period.endInHours();
        EXPECT_EQ(axis.periodFrom(edge / axis.pixelsPerHour()), index + 1);
        EXPECT_EQ(axis.dateForPointAtGantView(edge), c.lastWorkingMoment);
        EXPECT_NEAR(axis.getdistanceFromStartOfProjectToDate(c.lastWorkingMoment), edge, 1e-6);
        const std::optional<double> before = axis.dateForPointAtGantView(edge - 0.5);
        ASSERT_TRUE(before);
        EXPECT_LT(*before, c.lastWorkingMoment);
        EXPECT_EQ(axis.periodFromDate(*before), index);
    }
}

// The margin counts periods of the width one unit of effort takes; a unit
// without width counts one period of margin instead of dividing by zero.
TEST_F(TimeAxisTest, AZeroWidePeriodUnitGivesAMarginOfOnePeriod)
{
    project->setEndDate(at(2024, 3, 8, 17));
    QMap<int, double> conversions = document.projectSettings()->effortUnitConversions();
    conversions[3] = 0.0;
    conversions[4] = 0.0;
    document.projectSettings()->setEffortUnitConversions(conversions);
    struct Case {
        const char* name;
        quint64 mode;
        float scale;
        double start;
        double end;
    };
    // One period of margin: Day mode adds 4 days more, Week mode none.
    const Case cases[] = {
        {"day", 0, 64.86487f, at(2024, 2, 28, 8), at(2024, 3, 13, 17)},
        {"week", 1, 200.0f, at(2024, 2, 26, 8), at(2024, 3, 15, 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto span = DrawingNetForProject::requiredViewTimePeriodOfProject(
            &document, c.scale, timeModeFromStored(c.mode), {true, 900.0});
        EXPECT_EQ(span.first, c.start);
        EXPECT_EQ(span.second, c.end);
    }
}

} // namespace

// A plan put back by undo or opened comes with a line made anew, which
// holds a year or so: the axis over years of periods gives every date the
// hours it had on the old line, the far ones included.
TEST_F(TimeAxisTest, ALineMadeAnewGivesTheSameHoursYearsAhead)
{
    useMode(1, 200.0f);
    project->setEndDate(at(2031, 6, 27, 17));
    TimeAxis axis(&document);
    axis.redrawVerticalViewLinesInAllScreen();
    ASSERT_GT(axis.periodArray().size(), 52u * 7);
    std::vector<std::pair<int, double>> dates;
    for (std::size_t i = 0; i < axis.periodArray().size(); i += 13) {
        const Period& period = axis.periodArray()[i];
        dates.emplace_back(static_cast<int>(i), period.startDate + 2.5 * 86400.0 + 3600.0 * static_cast<double>(i % 9));
    }
    // The far dates first, as a chart scrolled to the plan's end asks.
    std::reverse(dates.begin(), dates.end());
    std::vector<double> before;
    for (const auto& [index, date] : dates)
        before.push_back(axis.hoursInPeriod(index, date));
    project->makeTimeLines();
    for (std::size_t k = 0; k < dates.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(axis.hoursInPeriod(dates[k].first, dates[k].second), before[k]);
    }
}

// The period of a date is the one a plain walk over the periods finds,
// whatever date was asked for before: near the last one, a few periods on,
// far beyond it, before it, between periods (where a period ends before the
// next starts) and outside the axis.
TEST_F(TimeAxisTest, ThePeriodOfADateDoesNotDependOnTheDateAskedBefore)
{
    project->setEndDate(at(2026, 9, 30, 17));
    for (quint64 mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        useMode(mode, mode == 0 ? 64.86487f : 29.03783f);
        TimeAxis axis(&document);
        axis.redrawVerticalViewLinesInAllScreen();
        const std::vector<Period>& periods = axis.periodArray();
        ASSERT_GT(periods.size(), 20u);
        const auto walked = [&](double date) {
            for (std::size_t i = 0; i < periods.size(); ++i) {
                const bool last = i + 1 == periods.size();
                if (periods[i].startDate <= date && (last || date < periods[i + 1].startDate))
                    return date <= periods[i].endDate ? static_cast<int>(i) : -1;
            }
            return -1;
        };
        std::vector<double> dates;
        for (double date = periods.front().startDate - 86400.0; date < periods.back().endDate + 86400.0;
             date += 5 * 3600.0 + 17.0)
            dates.push_back(date);
        for (const Period& period : periods)
            dates.insert(dates.end(), {period.startDate, period.endDate, period.endDate + 1.0});
        std::mt19937 random(31);
        for (int order = 0; order < 3; ++order) {
            SCOPED_TRACE(order);
            if (order == 1)
                std::sort(dates.begin(), dates.end());
            if (order == 2)
                std::shuffle(dates.begin(), dates.end(), random);
            // Each date asked after one a number of periods away: 0 to 12.
            for (std::size_t i = 0; i < dates.size(); ++i) {
                const double date = dates[i];
                const std::size_t from = walked(date) >= 0 ? static_cast<std::size_t>(walked(date)) : 0;
                const std::size_t back = std::min<std::size_t>(from, i % 13);
                axis.periodFromDate(periods[from - back].startDate);
                ASSERT_EQ(axis.periodFromDate(date), walked(date)) << TimePoint::toDateTime(date).toString().toStdString();
                ASSERT_EQ(axis.periodFromDate(date), walked(date));
            }
        }
    }
}
