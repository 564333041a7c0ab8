// Page geometry of print and export jobs on the 10,000-leaf plan: the
// printed region of its Gantt chart, paginated at several scales.

#include "BenchPlans.h"
#include "PrintOrginizer.h"

#include <benchmark/benchmark.h>

namespace {

// The Gantt chart's printed region of the plan: one row per item plus the
// time header, the plan's days at the chart's scale widened by 10 each side.
QRectF chartFrame(const ChainPlan& plan)
{
    const ProjectSettings& settings = *plan.document.projectSettings();
    const double rows = static_cast<double>(plan.project->tasks().size());
    const double days = (plan.project->endDate().value_or(0) - plan.project->startDate().value_or(0)) / 86400.0;
    return QRectF(0, 0, days * settings.horisontalScale() + 20, rows * settings.verticalScale() + 40);
}

const ChainPlan& tenThousand()
{
    static const ChainPlan plan(10000);
    return plan;
}

PrintInfo jobAt(double scale)
{
    PrintSettings settings = PrintSettings::initWithDefault();
    settings.nsScalingFactor = scale;
    return PrintInfo::fromSettings(settings);
}

void BM_PageCount(benchmark::State& state)
{
    const QRectF frame = chartFrame(tenThousand());
    const PrintInfo info = jobAt(static_cast<double>(state.range(0)) / 100.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(PrintOrginizer::pageCount(info, frame));
    state.counters["pages"] = static_cast<double>(PrintOrginizer::pageCount(info, frame));
}
BENCHMARK(BM_PageCount)->Arg(50)->Arg(100)->Arg(200);

// Every page's rectangle, as a print job asks them one by one.
void BM_PageRects(benchmark::State& state)
{
    const QRectF frame = chartFrame(tenThousand());
    const PrintInfo info = jobAt(static_cast<double>(state.range(0)) / 100.0);
    const QSizeF bounds = frame.size() * 2 / info.scalingFactor();
    const qint64 pages = PrintOrginizer::pageCount(info, frame);
    for (auto _ : state) {
        for (qint64 page = 1; page <= pages; ++page)
            benchmark::DoNotOptimize(PrintOrginizer::rectForPage(info, frame, bounds, page));
    }
    state.counters["pages"] = static_cast<double>(PrintOrginizer::pageCount(info, frame));
    state.counters["width"] = frame.width();
    state.counters["height"] = frame.height();
}
BENCHMARK(BM_PageRects)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
