// The resource usage band of the generated plan of 10,110 items with 20
// people: every task loads one of them, every third a second one at half,
// so each person's load histogram has hundreds of periods. Painted into an
// image with the offscreen platform: one viewport of the band, 1600 points
// wide and seven rows high, in the middle of the plan.

#include "BenchPlans.h"

#include "ResourceScrollView.h"
#include "Staff.h"
#include "TimeAxis.h"
#include "ZoomRules.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr double viewWidth = 1600.0;
constexpr int people = 20;

struct StaffedPlan : LinkedOutline {
    TimeAxis axis{&document};
    std::unique_ptr<ResourceScrollView> band;
    QImage image;
    qint64 periods = 0;

    explicit StaffedPlan(quint64 mode)
    {
        std::vector<Staff*> staff;
        {
            Project::ChangeScope scope(project);
            for (int i = 0; i < people; ++i) {
                const qint64 id = project->resourceCurID();
                project->setResourceCurID(id + 1);
                auto person = std::make_unique<Staff>(&document, id, QStringLiteral("Worker %1").arg(i + 1));
                staff.push_back(person.get());
                project->addResourcesObject(std::move(person));
                project->calendarStore().addCalendar(CVCalendar::initWithResource(*staff.back(), &document));
            }
            std::vector<qint64> shown;
            for (Staff* person : staff)
                shown.push_back(person->uniqueID());
            project->setShowingResources(shown);
            // Stored as a plan read from a file holds them, then dated once:
            // assigning one at a time would re-date the chain after each.
            const auto assign = [&](Task* task, Staff* person, double amount) {
                task->setAssignmentAmount(person->uniqueID(), amount);
                person->addTaskWithID(task->uniqueID());
                task->refreshAssignmentLine(person->uniqueID());
            };
            for (std::size_t i = 0; i < leaves.size(); ++i) {
                assign(leaves[i], staff[i % people], 100);
                if (i % 3 == 0)
                    assign(leaves[i], staff[(i + 7) % people], 50);
            }
        }
        const auto state = ZoomRules::timeModeSwitch(timeModeFromStored(mode));
        document.projectSettings()->setTimeMode(state->timeMode);
        document.projectSettings()->setHorisontalScale(state->horisontalScale);
        project->reloadTasks();
        project->findEndDateFromTasks();
        for (Staff* person : staff) {
            person->reloadDatas();
            periods += person->periodsForVisualDiagram().count();
        }
        axis.setViewGeometry({true, viewWidth / 2});
        axis.fillMissingViewsReDrawVerticalLinesOnAllScreen(viewWidth);
        band = std::make_unique<ResourceScrollView>(&document, &axis);
        band->resize(static_cast<int>(viewWidth), 10);
        band->reload();
        image = QImage(static_cast<int>(viewWidth), band->bandHeight(), QImage::Format_ARGB32_Premultiplied);
    }

    // The band's view with its left edge in the middle of the plan.
    QRectF middle() const
    {
        const double x = axis.contentHours() * axis.pixelsPerHour() / 2.0;
        return QRectF(x, 0.0, viewWidth, band->bandHeight());
    }

    void paint(const QRectF& area)
    {
        QPainter painter(&image);
        band->render(painter, area);
    }
};

// One viewport of seven rows; the time mode is the argument.
void BM_PaintResourceViewport(benchmark::State& state)
{
    StaffedPlan plan(static_cast<quint64>(state.range(0)));
    const QRectF area = plan.middle();
    plan.paint(area);
    for (auto _ : state) {
        plan.paint(area);
        benchmark::DoNotOptimize(plan.image.constBits());
    }
    const ResourceScrollView::Stats& stats = plan.band->lastStats();
    if (stats.rows != 7 || stats.bars == 0)
        state.SkipWithError("the viewport did not paint seven rows of bars");
    state.counters["rows"] = stats.rows;
    state.counters["bars"] = stats.bars;
    state.counters["periods"] = static_cast<double>(plan.periods);
}
BENCHMARK(BM_PaintResourceViewport)->DenseRange(0, 3)->ArgName("timeMode")->Unit(benchmark::kMillisecond);

// A zoom step: the rows in view lay their bars out again on the first paint
// after the scale changed.
void BM_PaintResourceViewportAfterZoom(benchmark::State& state)
{
    StaffedPlan plan(static_cast<quint64>(state.range(0)));
    ProjectSettings* settings = plan.document.projectSettings();
    const double scale = settings->horisontalScale();
    bool out = false;
    for (auto _ : state) {
        state.PauseTiming();
        out = !out;
        settings->setHorisontalScale(out ? scale * 1.1 : scale);
        plan.axis.fillMissingViewsReDrawVerticalLinesOnAllScreen(viewWidth);
        const QRectF area = plan.middle();
        state.ResumeTiming();
        plan.paint(area);
        benchmark::DoNotOptimize(plan.image.constBits());
    }
    state.counters["bars"] = plan.band->lastStats().bars;
}
BENCHMARK(BM_PaintResourceViewportAfterZoom)->Arg(0)->Arg(2)->ArgName("timeMode")->Unit(benchmark::kMillisecond);

// Every row made again from the plan, as after undo.
void BM_RebuildResourceRows(benchmark::State& state)
{
    StaffedPlan plan(0);
    for (auto _ : state) {
        plan.band->reload();
        benchmark::DoNotOptimize(plan.band->rows().rows().data());
    }
    state.counters["periods"] = static_cast<double>(plan.periods);
}
BENCHMARK(BM_RebuildResourceRows)->Unit(benchmark::kMillisecond);

} // namespace
