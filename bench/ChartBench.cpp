// The chart's geometry on the generated plan of 10,110 items and 15,000
// links: building the rows (row records, hidden flags, layout, every bar and
// every arrow) and a zoom or time-mode change (the axis rebuilt, every bar
// and arrow placed again).

#include "BenchPlans.h"

#include "ConnectionOrginizer.h"
#include "RowOrganaizer.h"
#include "TimeAxis.h"
#include "ZoomRules.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr double viewWidth = 1600.0;

struct ChartPlan : LinkedOutline {
    TimeAxis axis{&document};
    RowOrganaizer rows{&document, &axis};

    explicit ChartPlan(quint64 mode)
    {
        const auto state = ZoomRules::timeModeSwitch(timeModeFromStored(mode));
        document.projectSettings()->setTimeMode(state->timeMode);
        document.projectSettings()->setHorisontalScale(state->horisontalScale);
        project->reloadTasks();
        project->findEndDateFromTasks();
        axis.setViewGeometry({true, viewWidth / 2});
        axis.fillMissingViewsReDrawVerticalLinesOnAllScreen(viewWidth);
        rows.setContentWidth(viewWidth);
    }
};

// Building every row of the plan with its bar, then every arrow; the
// time mode is the argument.
void BM_BuildRows(benchmark::State& state)
{
    ChartPlan plan(static_cast<quint64>(state.range(0)));
    for (auto _ : state) {
        plan.rows.reBuildAllRows();
        plan.rows.connectionOrginizer().reDrawAllArrowsConnections();
        plan.rows.connectionOrginizer().removeArrowsFromInsideHiddenRows();
        benchmark::DoNotOptimize(plan.rows.rows().data());
    }
    if (plan.rows.rows().size() != 10110)
        state.SkipWithError("not every item has a row");
    state.counters["rows"] = static_cast<double>(plan.rows.rows().size());
    state.counters["arrows"] = static_cast<double>(plan.rows.connectionOrginizer().relationsToArrowOrginizers().size());
    state.counters["periods"] = static_cast<double>(plan.axis.periodArray().size());
}
BENCHMARK(BM_BuildRows)->DenseRange(0, 3)->ArgName("timeMode")->Unit(benchmark::kMillisecond);

// The same when the axis was built before the plan's end was known: the
// bars running past it grow the axis as they are placed.
void BM_BuildRowsGrowingTheAxis(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<ChartPlan>(0);
        plan->project->setEndDate(plan->project->startDate());
        plan->axis.resetWidthAndDateArray();
        plan->axis.fillMissingViewsReDrawVerticalLinesOnAllScreen(viewWidth);
        const std::size_t before = plan->axis.periodArray().size();
        state.ResumeTiming();
        plan->rows.reBuildAllRows();
        state.PauseTiming();
        state.counters["grownBy"] = static_cast<double>(plan->axis.periodArray().size() - before);
        plan.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildRowsGrowingTheAxis)->Unit(benchmark::kMillisecond)->Iterations(3);

// Zoom In and Zoom Out in turn from the mode's own scale: the axis is
// rebuilt at the new scale and the bars and arrows follow.
void BM_Zoom(benchmark::State& state)
{
    ChartPlan plan(static_cast<quint64>(state.range(0)));
    plan.rows.reBuildAllRows();
    const float start = plan.document.projectSettings()->horisontalScale();
    bool in = true;
    for (auto _ : state) {
        const ZoomRules::State next = ZoomRules::changeHorisontalScale(
            plan.document.projectSettings()->horisontalScale(), in ? -10.0 : 10.0);
        plan.document.projectSettings()->setHorisontalScale(next.horisontalScale);
        plan.axis.fillMissingViewsReDrawVerticalLinesOnAllScreen(viewWidth);
        plan.rows.rescaleAllRows();
        in = !in;
    }
    plan.document.projectSettings()->setHorisontalScale(start);
}
BENCHMARK(BM_Zoom)->DenseRange(0, 3)->ArgName("timeMode")->Unit(benchmark::kMillisecond);

// The time-mode switch between two modes (the argument and the next one):
// the period starts are computed again, then every bar and arrow.
void BM_TimeModeChange(benchmark::State& state)
{
    const quint64 first = static_cast<quint64>(state.range(0));
    ChartPlan plan(first);
    plan.rows.reBuildAllRows();
    quint64 mode = first;
    for (auto _ : state) {
        mode = mode == first ? (first + 1) % 4 : first;
        const auto next = ZoomRules::timeModeSwitch(timeModeFromStored(mode));
        plan.document.projectSettings()->setTimeMode(next->timeMode);
        plan.document.projectSettings()->setHorisontalScale(next->horisontalScale);
        plan.axis.resetWidthAndDateArray();
        plan.axis.fillMissingViewsReDrawVerticalLinesOnAllScreen(viewWidth);
        plan.rows.rescaleAllRows();
    }
    state.counters["periods"] = static_cast<double>(plan.axis.periodArray().size());
}
BENCHMARK(BM_TimeModeChange)->DenseRange(0, 3)->ArgName("fromMode")->Unit(benchmark::kMillisecond);

// Selecting every item by request, then a Shift range from the first row
// to the last and back to the middle: the selection is kept in maps, so
// each step is linear in the rows.
void BM_SelectAllAndRanges(benchmark::State& state)
{
    ChartPlan plan(1);
    plan.rows.reBuildAllRows();
    std::vector<qint64> all;
    for (const PGRow& row : plan.rows.rows())
        all.push_back(row.taskId);
    for (auto _ : state) {
        plan.rows.selectRowsWithTasks(all, false);
        plan.rows.selectRowsWithTasks({all.front()}, false);
        plan.rows.selectRowsWithTasks({all.back()}, true);
        plan.rows.selectRowsWithTasks({all[all.size() / 2]}, true);
    }
    if (plan.document.projectOrganizer()->selectedTaskID.size() != all.size() / 2 + 1)
        state.SkipWithError("the last range is not the first half");
}
BENCHMARK(BM_SelectAllAndRanges)->Unit(benchmark::kMillisecond);

// Collapse All and Expand All in turn over the plan's 110 groups, with the
// layout and the arrows after each command.
void BM_CollapseAndExpandAll(benchmark::State& state)
{
    ChartPlan plan(1);
    plan.rows.reBuildAllRows();
    bool collapse = true;
    for (auto _ : state) {
        plan.rows.collapseAll(collapse);
        collapse = !collapse;
    }
    state.counters["visible"] = static_cast<double>(plan.rows.visibleRows().size());
}
BENCHMARK(BM_CollapseAndExpandAll)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
