#include "ResourceChartFixture.h"
#include "StoredDocumentFixture.h"

#include "GantView.h"
#include "ChartPainter.h"
#include "ConnectionOrginizer.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ResourceScrollView.h"
#include "RowOrganaizer.h"
#include "TimeAxis.h"

#include <functional>

namespace {

// A document with its undo history under a chart and the resource band
// over it: four tasks of three days linked one after the other from Monday
// 2024-03-04, the first two worked by Ada, whom the band shows.
class GantViewUndoTest : public StoredDocumentTest {
protected:
    // Ids, not items: undo puts other items in their place.
    std::vector<qint64> ids;
    std::unique_ptr<GantView> canvas;
    std::unique_ptr<ResourceScrollView> band;
    static constexpr QSize viewSize{900, 400};

    void SetUp() override
    {
        StoredDocumentTest::SetUp();
        Project* project = document->project();
        project->startDate(DateHelper::dateFrom(2024, 3, 4, 8, 0, 0));
        Staff* ada = ResourcePlan::addPerson(*document, QStringLiteral("Ada"));
        for (int i = 0; i < 4; ++i) {
            auto* task = static_cast<Task*>(project->addTasksObject(
                Task::initWithDefaultsAndTitle(QStringLiteral("Step %1").arg(i), -1, -1, document.get())));
            if (i < 2)
                ResourcePlan::assign(task, ada, 100.0, 3);
            else
                task->duration(3 * 8 * 3600.0);
            if (!ids.empty())
                Relation::createDefaultFrom(ids.back(), task->uniqueID(), document.get());
            ids.push_back(task->uniqueID());
        }
        project->formWBSStrings();
        project->reloadTasks();
        project->findEndDateFromTasks();
        for (ResourcesProtocolGSME* resource : project->projectResources())
            resource->reloadDatas();
        history().reset();

        canvas = std::make_unique<GantView>(document.get());
        canvas->resize(viewSize);
        canvas->setNow(now());
        band = std::make_unique<ResourceScrollView>(document.get(), &canvas->axis());
        band->followChart(*canvas);
        canvas->reload();
        band->reload();
    }
    void TearDown() override
    {
        band.reset();
        canvas.reset();
        StoredDocumentTest::TearDown();
    }

    // Wednesday 2024-03-06 10:00, inside the first task.
    static double now() { return DateHelper::dateFrom(2024, 3, 6, 10, 0, 0); }

    // The header's periods, the bars, the arrows, the current-time line and
    // the band's load bars all stand on one axis: the one a chart made now
    // for the document lays out, at the settings' time mode and scale (the
    // view may have scrolled, so positions compare after one shift).
    void expectOneAxisWithAFreshChart()
    {
        GantView fresh(document.get());
        fresh.resize(viewSize);
        fresh.setNow(now());
        fresh.reload();
        const TimeAxis& mine = canvas->axis();
        const TimeAxis& theirs = fresh.axis();
        ASSERT_FALSE(mine.periodArray().empty());
        ASSERT_FALSE(theirs.periodArray().empty());
        EXPECT_EQ(mine.timeMode(), document->projectSettings()->timeMode());
        EXPECT_DOUBLE_EQ(mine.pixelsPerHour(), theirs.pixelsPerHour());
        const double common = std::max(mine.periodArray().front().startDate, theirs.periodArray().front().startDate);
        const double shift =
            mine.getdistanceFromStartOfProjectToDate(common) - theirs.getdistanceFromStartOfProjectToDate(common);
        for (const Period& period : theirs.periodArray()) {
            const int index = mine.periodFromDate(period.startDate);
            if (period.startDate < common || index < 0)
                continue;
            const Period& shown = mine.periodArray()[static_cast<std::size_t>(index)];
            SCOPED_TRACE(theirs.periodTitle(period).toStdString());
            EXPECT_EQ(shown.startDate, period.startDate);
            EXPECT_EQ(mine.periodTitle(shown), theirs.periodTitle(period));
            EXPECT_NEAR(shown.X, period.X + shift, 1e-3);
            EXPECT_NEAR(shown.widthOfPeriodInPixels, period.widthOfPeriodInPixels, 1e-3);
        }
        for (const PGRow& row : fresh.rows().rows()) {
            SCOPED_TRACE(row.taskId);
            const PGRow* shown = canvas->rows().row(canvas->rows().rowForTask(row.taskId));
            ASSERT_NE(shown, nullptr);
            ASSERT_TRUE(shown->placed);
            EXPECT_NEAR(shown->barOnCanvas().left(), row.barOnCanvas().left() + shift, 1e-6);
            EXPECT_NEAR(shown->barOnCanvas().width(), row.barOnCanvas().width(), 1e-6);
        }
        const auto& arrows = fresh.rows().connectionOrginizer().relationsToArrowOrginizers();
        EXPECT_EQ(arrows.size(), ids.size() - 1);
        for (const auto& [id, arrow] : arrows) {
            SCOPED_TRACE(id);
            const ConnectionOrginizer::Arrow* shown = canvas->rows().connectionOrginizer().arrow(id);
            ASSERT_NE(shown, nullptr);
            for (std::size_t i = 0; i < arrow.route.arrowPointsArr.size(); ++i)
                EXPECT_NEAR(shown->route.arrowPointsArr[i].x(), arrow.route.arrowPointsArr[i].x() + shift, 1e-6);
        }
        EXPECT_NEAR(canvas->chartPainter().currentTimeX(now()), fresh.chartPainter().currentTimeX(now()) + shift,
                    1e-6);
        ASSERT_EQ(band->rows().rows().size(), 1u);
        const std::vector<ResourceBar>& loads = band->rows().barsOfRow(0);
        ASSERT_FALSE(loads.empty());
        for (const ResourceBar& load : loads) {
            EXPECT_NEAR(load.frame.left(), theirs.getdistanceFromStartOfProjectToDate(*load.startDate) + shift, 1e-6);
            EXPECT_NEAR(load.frame.right(), theirs.getdistanceFromStartOfProjectToDate(*load.endDate) + shift, 1e-6);
        }
    }

    struct View {
        float scale = 0.0f;
        TimeMode timeMode = TimeMode::Day;
        bool operator==(const View&) const = default;
    };
    View view() const
    {
        return {document->projectSettings()->horisontalScale(), document->projectSettings()->timeMode()};
    }
};

// The settings go with every undo step: undoing an edit made before the
// chart was zoomed or switched to another time mode brings the step's scale
// and time mode back, and redo the later ones, each to the whole chart at
// once; the chart then zooms on from there.
TEST_F(GantViewUndoTest, UndoAndRedoLayTheWholeChartOutAtTheStepsScaleAndTimeMode)
{
    struct Case {
        const char* name;
        std::function<void(GantView&)> before;
        std::function<void(GantView&)> after;
    };
    const Case cases[] = {
        {"days, then weeks", [](GantView& chart) { chart.setTimeMode(TimeMode::Day); },
         [](GantView& chart) { chart.setTimeMode(TimeMode::Week); }},
        {"weeks, then closer weeks", [](GantView& chart) { chart.setTimeMode(TimeMode::Week); },
         [](GantView& chart) { chart.zoomBy(-50.0); }},
        {"weeks, then zoomed out to months", [](GantView& chart) { chart.setTimeMode(TimeMode::Week); },
         [](GantView& chart) { chart.zoomBy(900.0); }},
        {"years, then days", [](GantView& chart) { chart.setTimeMode(TimeMode::Year); },
         [](GantView& chart) { chart.setTimeMode(TimeMode::Day); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before(*canvas);
        const View edited = view();
        NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), document.get());
        static_cast<Task*>(document->project()->taskFromIDInt(ids[1]))->duration(4 * 8 * 3600.0);
        c.after(*canvas);
        const View later = view();
        ASSERT_NE(later, edited);

        history().undo();
        EXPECT_EQ(view(), edited);
        expectOneAxisWithAFreshChart();
        history().redo();
        EXPECT_EQ(view(), later);
        expectOneAxisWithAFreshChart();
        history().undo();
        // A zoom after the undo starts from the step's scale.
        canvas->zoomBy(-10.0);
        EXPECT_LT(view().scale, edited.scale);
        expectOneAxisWithAFreshChart();
    }
}

} // namespace
