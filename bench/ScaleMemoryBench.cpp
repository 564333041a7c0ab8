#include "BenchPlans.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <memory>
#include <string>

// What the generated plan costs in memory: the resident set the process
// grows by while the plan is built and dated, and the heap bytes in use
// (which, unlike the resident set, do not depend on what the allocator
// happens to keep), in all and per leaf. Each figure is taken with the
// plan alive, after the allocator gave back what it could; the peak is the
// most the process held while the plan was made.

namespace {

// A field of /proc/self/status ("VmRSS", "VmHWM") in bytes; 0 where /proc
// is not there.
double statusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = field + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) * 1024.0;
    }
    return 0.0;
}

double residentBytes()
{
    return statusBytes("VmRSS");
}

// Starts the peak resident set afresh from the current one.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Bytes handed out by malloc and not freed, the mapped blocks included.
double heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

struct Footprint {
    double resident = 0.0;
    double heap = 0.0;

    static Footprint now()
    {
        malloc_trim(0);
        return {residentBytes(), heapBytes()};
    }
};

void report(benchmark::State& state, const Footprint& before, const Footprint& after)
{
    constexpr double MB = 1024.0 * 1024.0;
    const double leaves = static_cast<double>(state.range(0));
    state.counters["rss_MB"] = (after.resident - before.resident) / MB;
    state.counters["heap_MB"] = (after.heap - before.heap) / MB;
    state.counters["heap_B_per_leaf"] = (after.heap - before.heap) / leaves;
    state.counters["process_rss_MB"] = after.resident / MB;
    state.counters["process_peak_MB"] = statusBytes("VmHWM") / MB;
    state.counters["sizeof_task"] = static_cast<double>(sizeof(Task));
    state.counters["sizeof_group"] = static_cast<double>(sizeof(Group));
}

// Builds the plan once per iteration and reports what it holds; with
// `criticalPath` a full critical-path pass runs first, which fills every
// item's pass fields and the pass's own per-item caches.
void measurePlan(benchmark::State& state, bool criticalPath)
{
    for (auto _ : state) {
        const Footprint before = Footprint::now();
        resetPeak();
        auto plan = std::make_unique<ChainPlan>(static_cast<int>(state.range(0)));
        if (criticalPath) {
            plan->enableCriticalPath();
            plan->project->calculatingCriticalPath(true);
        }
        const Footprint after = Footprint::now();
        report(state, before, after);
        state.PauseTiming();
        placedWhole(state, *plan->project);
        plan.reset();
        state.ResumeTiming();
    }
}

// The plan built and dated by its links.
void BM_ChainPlanMemory(benchmark::State& state)
{
    measurePlan(state, false);
}
BENCHMARK(BM_ChainPlanMemory)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same plan with its critical path worked out.
void BM_ChainPlanMemoryWithCriticalPath(benchmark::State& state)
{
    measurePlan(state, true);
}
BENCHMARK(BM_ChainPlanMemoryWithCriticalPath)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
