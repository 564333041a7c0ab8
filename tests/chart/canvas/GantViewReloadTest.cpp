#include "ChartFixture.h"

#include "GantView.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "RowOrganaizer.h"
#include "Staff.h"
#include "TimeAxis.h"

#include <QScrollBar>

#include <algorithm>
#include <functional>

namespace {

// Edits of the plan that re-date items while drawing is locked, and edits
// that move an item off the axis or into its first period: the chart must
// show what a chart built afresh shows.
class GantViewReloadTest : public ChartTest {
protected:
    std::unique_ptr<GantView> canvas;
    Task* first = nullptr;
    Task* second = nullptr;
    MileStone* done = nullptr;

    void TearDown() override
    {
        canvas.reset();
        ChartTest::TearDown();
    }

    void buildPlan()
    {
        first = addTask(QStringLiteral("First"));
        second = addTask(QStringLiteral("Second"));
        done = addMileStone(QStringLiteral("Done"));
        first->duration(3 * 8 * 3600.0);
        second->duration(4 * 8 * 3600.0);
        link(first, second);
        link(second, done);
        project->formWBSStrings();
        project->reloadTasks();
        project->findEndDateFromTasks();
    }

    std::unique_ptr<GantView> makeCanvas()
    {
        auto made = std::make_unique<GantView>(&document);
        made->resize(QSize(900, 400));
        made->setNow(at(2024, 3, 6, 10));
        made->reload();
        return made;
    }

    const PGRow& rowOf(const GantView& chart, const TaskProtocolMTG* item) const
    {
        return *chart.rows().row(chart.rows().rowForTask(item->uniqueID()));
    }

    // Every bar stands where its item's dates lie on the chart's own axis.
    void expectBarsOnTheirDates(const GantView& chart)
    {
        for (const TaskProtocolMTG* item : {static_cast<const TaskProtocolMTG*>(first),
                                            static_cast<const TaskProtocolMTG*>(second),
                                            static_cast<const TaskProtocolMTG*>(done)}) {
            SCOPED_TRACE(item->title().toStdString());
            const PGRow& row = rowOf(chart, item);
            ASSERT_TRUE(row.placed);
            const std::optional<double> start = chart.axis().hoursForDate(*item->startDate());
            const std::optional<double> end = chart.axis().hoursForDate(*item->endDate());
            ASSERT_TRUE(start.has_value());
            ASSERT_TRUE(end.has_value());
            EXPECT_DOUBLE_EQ(row.startHours, *start);
            EXPECT_DOUBLE_EQ(row.endHours, *end);
            EXPECT_GE(chart.axis().getdistanceFromStartOfProjectToDate(*item->startDate()), 0.0);
        }
    }

    // The axis and the bars are those of a chart built from the plan now.
    // With `grown` the chart's axis may start elsewhere (it grew to items
    // the plan's dates leave out): the bars then stand as far from a date
    // on both axes as on the fresh one.
    void expectSameAsFreshChart(bool grown = false)
    {
        const std::unique_ptr<GantView> fresh = makeCanvas();
        const std::vector<double>& mine = canvas->axis().datePeriodArray();
        const std::vector<double>& theirs = fresh->axis().datePeriodArray();
        ASSERT_FALSE(mine.empty());
        ASSERT_FALSE(theirs.empty());
        if (!grown) {
            EXPECT_EQ(mine, theirs);
            EXPECT_EQ(canvas->contentSize(), fresh->contentSize());
        }
        const double common = std::max(mine.front(), theirs.front());
        const double shift = canvas->axis().getdistanceFromStartOfProjectToDate(common)
            - fresh->axis().getdistanceFromStartOfProjectToDate(common);
        ASSERT_EQ(canvas->rows().rows().size(), fresh->rows().rows().size());
        for (std::size_t i = 0; i < fresh->rows().rows().size(); ++i) {
            SCOPED_TRACE(i);
            const PGRow& myRow = canvas->rows().rows()[i];
            const PGRow& theirRow = fresh->rows().rows()[i];
            EXPECT_EQ(myRow.taskId, theirRow.taskId);
            EXPECT_EQ(myRow.placed, theirRow.placed);
            EXPECT_EQ(myRow.y, theirRow.y);
            EXPECT_NEAR(myRow.barOnCanvas().left(), theirRow.barOnCanvas().left() + shift, 1e-6);
            EXPECT_NEAR(myRow.barOnCanvas().width(), theirRow.barOnCanvas().width(), 1e-6);
        }
    }

    // The date in the middle of the view.
    double middleDate() const
    {
        return *canvas->axis().dateForPointAtGantView(canvas->scrollOffset().x() + canvas->viewport()->width() / 2.0);
    }
};

// Edits that lock drawing, re-date items and then ask for the whole chart
// again: the axis is rebuilt with its dates, the bars placed again, and the
// date in the middle of the view stays there.
TEST_F(GantViewReloadTest, ReloadAfterLockedEditsMatchesAFreshChart)
{
    struct Case {
        const char* name;
        std::function<void()> edit;
        // Whether the date in the middle of the view is still on the axis.
        bool middleShown;
        // Whether the edit reloads the whole chart (else the axis grows to
        // the changed items only).
        bool reloads = true;
    };
    const std::vector<Case> cases = {
        {"project start eight weeks earlier", [this] { project->startDate(at(2024, 1, 8, 8)); }, false},
        {"project start two weeks later", [this] { project->startDate(at(2024, 3, 18, 8)); }, false},
        {"project start two days earlier", [this] { project->startDate(at(2024, 2, 29, 8)); }, true},
        {"Mondays without work",
         [this] {
             standard->setWeekDayWorking(2, false);
             document.projectSettings()->calendarWasChanged(standard);
         },
         true},
        {"a half-time person assigned",
         [this] {
             const qint64 id = project->resourceCurID();
             project->setResourceCurID(id + 1);
             auto person = std::make_unique<Staff>(&document, id, QStringLiteral("Anna"));
             person->setUnit(50);
             Staff* stored = person.get();
             project->addResourcesObject(std::move(person));
             project->calendarStore().addCalendar(CVCalendar::initWithResource(*stored, &document));
             const double end = *second->endDate();
             first->addResourceWithID(id);
             // At half time the work takes longer and the next item follows.
             EXPECT_GT(*second->endDate(), end);
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.reset();
        makePlan({});
        buildPlan();
        canvas = makeCanvas();
        canvas->horizontalScrollBar()->setValue(
            static_cast<int>(canvas->axis().getdistanceFromStartOfProjectToDate(at(2024, 3, 6, 10))) - 450);
        const double before = middleDate();

        c.edit();

        expectBarsOnTheirDates(*canvas);
        expectSameAsFreshChart(!c.reloads);
        // The middle date is kept to within one point.
        const double x = canvas->axis().getdistanceFromStartOfProjectToDate(before);
        EXPECT_EQ(x >= 0.0, c.middleShown);
        if (c.middleShown)
            EXPECT_NEAR(canvas->scrollOffset().x() + canvas->viewport()->width() / 2.0, x, 1.0);
    }
}

// In a backward plan a longer duration moves the item's start earlier, off
// the axis: the chart is reloaded rather than leaving the bar where it was.
TEST_F(GantViewReloadTest, ItemMovedBeforeTheAxisReloadsTheChart)
{
    buildPlan();
    project->direction(Direction::Backward);
    project->endDate(at(2024, 4, 26, 17));
    canvas = makeCanvas();
    const double firstPeriod = canvas->axis().datePeriodArray().front();

    second->duration(60 * 8 * 3600.0);

    ASSERT_LT(*second->startDate(), firstPeriod);
    expectBarsOnTheirDates(*canvas);
    expectSameAsFreshChart(true);
}

// An item whose start comes to lie in the axis's first period grows the
// axis by a period at the start, and every bar moves along with it.
TEST_F(GantViewReloadTest, ItemStartingInTheFirstPeriodGrowsTheAxisAtTheStart)
{
    buildPlan();
    project->direction(Direction::Backward);
    project->endDate(at(2024, 4, 26, 17));
    canvas = makeCanvas();
    const std::vector<double> dates = canvas->axis().datePeriodArray();
    ASSERT_GE(dates.size(), 2u);
    // A working moment in the first period (Day mode: one working day).
    const double inFirst = dates.front() + 9 * 3600.0;
    ASSERT_EQ(canvas->axis().periodFromDate(inFirst), 0);
    const double barX = rowOf(*canvas, second).barOnCanvas().left();

    // Backward, the first item's end stays and a longer duration brings its
    // start back to that moment.
    first->duration(static_cast<double>(project->timeLines()->workSeconds(first, inFirst, *first->endDate())));
    ASSERT_EQ(*first->startDate(), inFirst);

    ASSERT_EQ(canvas->axis().datePeriodArray().size(), dates.size() + 1);
    EXPECT_LT(canvas->axis().datePeriodArray().front(), dates.front());
    EXPECT_GT(canvas->axis().periodFromDate(inFirst), 0);
    expectBarsOnTheirDates(*canvas);
    // The bars after it moved right by the new period's width.
    const double added = canvas->axis().getdistanceFromStartOfProjectToDate(dates.front());
    EXPECT_GT(added, 0.0);
    EXPECT_NEAR(rowOf(*canvas, second).barOnCanvas().left(), barX + added, 0.01);
}

// One whose end comes to lie in the last period adds a period at the end;
// nothing before it moves.
TEST_F(GantViewReloadTest, ItemEndingInTheLastPeriodGrowsTheAxisAtTheEnd)
{
    buildPlan();
    canvas = makeCanvas();
    const std::vector<double> dates = canvas->axis().datePeriodArray();
    const double barX = rowOf(*canvas, second).barOnCanvas().left();
    const double inLast = canvas->axis().periodArray().back().startDate + 10 * 3600.0;
    ASSERT_EQ(canvas->axis().periodFromDate(inLast), static_cast<int>(dates.size()) - 1);

    second->duration(static_cast<double>(project->timeLines()->workSeconds(second, *second->startDate(), inLast)));
    ASSERT_EQ(*second->endDate(), inLast);

    ASSERT_EQ(canvas->axis().datePeriodArray().size(), dates.size() + 1);
    EXPECT_EQ(canvas->axis().datePeriodArray().front(), dates.front());
    EXPECT_EQ(rowOf(*canvas, second).barOnCanvas().left(), barX);
    expectBarsOnTheirDates(*canvas);
}

// One that starts after the axis grows the axis at the end to it, leaving
// everything before in place.
TEST_F(GantViewReloadTest, ItemStartingAfterTheAxisGrowsTheAxisAtTheEnd)
{
    buildPlan();
    canvas = makeCanvas();
    const std::vector<double> dates = canvas->axis().datePeriodArray();
    const double firstX = rowOf(*canvas, first).barOnCanvas().left();
    const double later = canvas->axis().periodArray().back().endDate + 14 * 86400.0;

    second->startDate(later);
    ASSERT_GT(*second->startDate(), dates.back());

    EXPECT_EQ(canvas->axis().datePeriodArray().front(), dates.front());
    EXPECT_GT(canvas->axis().datePeriodArray().size(), dates.size());
    EXPECT_EQ(rowOf(*canvas, first).barOnCanvas().left(), firstX);
    expectBarsOnTheirDates(*canvas);
}

} // namespace

// Dates changed under the drawing lock (or brought back by an undo) reach
// the chart only through the rows' reload that follows: an item that now
// starts before the axis or after it still gets its bar on its dates, the
// axis growing to it, and the date in the middle of the view stays there.
TEST_F(GantViewReloadTest, RowsReloadedAfterLockedEditsPlaceBarsOffTheAxis)
{
    const struct {
        const char* name;
        bool backward;
        std::function<void()> edit;
    } cases[] = {
        {"a start moved before the axis", true, [this] { second->duration(60 * 8 * 3600.0); }},
        {"a start moved after the axis", false, [this] { second->startDate(at(2024, 12, 2, 8)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.reset();
        makePlan({});
        buildPlan();
        if (c.backward) {
            project->direction(Direction::Backward);
            project->endDate(at(2024, 4, 26, 17));
        }
        canvas = makeCanvas();
        canvas->horizontalScrollBar()->setValue(
            static_cast<int>(canvas->axis().getdistanceFromStartOfProjectToDate(*first->startDate())) - 300);
        const double before = middleDate();
        const double axisStart = canvas->axis().periodArray().front().startDate;
        const double axisEnd = canvas->axis().periodArray().back().endDate;
        NotificationCenter& center = NotificationCenter::defaultCenter();
        center.post(Notifications::RefrashLockAllDrawNotifications, true, &document);
        c.edit();
        center.post(Notifications::RefrashLockAllDrawNotifications, false, &document);
        ASSERT_TRUE(*second->startDate() < axisStart || *second->startDate() > axisEnd);
        center.post(Notifications::ReloadAllRowsInGantView, QVariant(), &document);

        expectBarsOnTheirDates(*canvas);
        const double x = canvas->axis().getdistanceFromStartOfProjectToDate(before);
        EXPECT_NEAR(canvas->scrollOffset().x() + canvas->viewport()->width() / 2.0, x, 1.0);
    }
}
