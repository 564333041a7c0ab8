#include "BenchPackages.h"
#include "BenchPlans.h"
#include "CVDocument.h"
#include "CVTimeLines.h"
#include "UndoRedoManager.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

// What the generated plan costs in memory: the resident set the process
// grows by while the plan is built and dated, and the heap bytes in use
// (which, unlike the resident set, do not depend on what the allocator
// happens to keep), in all and per leaf. Each figure is taken with the
// plan alive, after the allocator gave back what it could; the peak is the
// most the process held while the plan was made. The document benchmark
// does the same for a stored plan opened, saved, edited and undone, with
// what its working-time engine and undo history hold.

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

// A number attribute of the first element of `text` from `from` on that
// starts with `element`; 0 where there is none.
double xmlNumber(const std::string& text, const std::string& element, const std::string& attribute,
                 std::size_t from = 0)
{
    const std::size_t at = text.find(element, from);
    if (at == std::string::npos)
        return 0.0;
    const std::size_t value = text.find(attribute + "=\"", at);
    return value == std::string::npos ? 0.0 : std::stod(text.substr(value + attribute.size() + 2));
}

// Bytes handed out by malloc and not freed, in every arena (the worker
// threads' included, which mallinfo2 leaves out) and the mapped blocks: what
// the arenas took from the system less what lies free in them.
double heapBytes()
{
    char* buffer = nullptr;
    std::size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    if (!stream)
        return 0.0;
    malloc_info(0, stream);
    std::fclose(stream);
    const std::string info(buffer, size);
    std::free(buffer);
    // The totals over all arenas follow the last arena's element.
    const std::size_t totals = info.rfind("</heap>");
    if (totals == std::string::npos)
        return 0.0;
    const double fast = xmlNumber(info, "<total type=\"fast\"", "size", totals);
    const double rest = xmlNumber(info, "<total type=\"rest\"", "size", totals);
    const double mapped = xmlNumber(info, "<total type=\"mmap\"", "size", totals);
    const double current = xmlNumber(info, "<system type=\"current\"", "size", totals);
    return current - fast - rest + mapped;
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

// The plan of the document benchmarks: the chain plan with the critical
// path on and 200 resources (150 people each on three leaves, 50 materials),
// written as a package.
struct StoredDocument : ChainPlan {
    QTemporaryDir folder;
    QString path;

    explicit StoredDocument(int leafCount)
        : ChainPlan(leafCount)
    {
        enableCriticalPath();
        addStaffAndMaterials(*this, leaves, leaves.size() / 3);
        path = folder.filePath(QStringLiteral("Scale.cvpx"));
        writePlanPackage(document, path);
    }
};

// What the document holds after it is opened, saved, edited ten times and
// undone once, and where it goes: the working-time engine (general line and
// effort lines), the undo history, and the rest of the heap (the plan
// itself and what the document keeps besides). Resident and heap megabytes
// are counted from before the open, with the stored plan already made.
void BM_DocumentMemory(benchmark::State& state)
{
    constexpr double MB = 1024.0 * 1024.0;
    const auto plan = std::make_unique<StoredDocument>(static_cast<int>(state.range(0)));
    const QString path = plan->path;
    const qint64 headID = plan->leaves.front()->uniqueID();
    for (auto _ : state) {
        const Footprint base = Footprint::now();
        resetPeak();
        QString error;
        std::unique_ptr<CVDocument> document = CVDocument::open(path, &error);
        if (!document) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        UndoRedoManager* manager = document->undoRedoManager();
        const auto stage = [&](const char* name) {
            waitForSteps(*manager);
            const Footprint now = Footprint::now();
            state.counters[std::string(name) + "_rss_MB"] = (now.resident - base.resident) / MB;
            state.counters[std::string(name) + "_heap_MB"] = (now.heap - base.heap) / MB;
            state.counters[std::string(name) + "_peak_MB"] = statusBytes("VmHWM") / MB - base.resident / MB;
            resetPeak();
        };
        stage("open");
        if (!document->save(&error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        stage("save");
        auto* head = static_cast<Task*>(document->project()->taskFromID(headID));
        for (int i = 0; i < 10; ++i)
            head->duration(static_cast<double>(1 + i % 4) * 8 * 3600);
        stage("edit");
        manager->undo();
        stage("undo");
        const CVTimeLines* lines = document->project()->timeLines();
        state.counters["lines_MB"] = lines ? static_cast<double>(lines->memoryBytes()) / MB : 0.0;
        state.counters["effort_keys"] = lines ? lines->effortLineCount() : 0;
        state.counters["effort_lines"] = lines ? lines->distinctEffortLineCount() : 0;
        state.counters["history_MB"] = static_cast<double>(manager->bytesHeld()) / MB;
        state.counters["history_steps"] = static_cast<double>(manager->undoArr().size() + manager->redoArr().size());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DocumentMemory)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
