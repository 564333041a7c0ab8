// The document's storage at 10,000 and 100,000 leaves: archive bytes both
// ways, save, open, the undo snapshot, an edit with its undo step, undo and
// redo, and the memory the document holds along the way.

#include "BenchMemory.h"
#include "BenchPackages.h"
#include "BenchPlans.h"
#include "CVDocument.h"
#include "DocumentArchive.h"
#include "KeyedArchiver.h"
#include "UndoRedoManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// The chain plan with the critical path on and 200 resources (150 people
// each on three leaves, 50 materials), written as a document package. Each
// assignment scans the plan, so the people are on a few leaves at any size.
struct ScaleDocument : ChainPlan {
    QTemporaryDir folder;
    QString path;
    QByteArray projectBytes;

    explicit ScaleDocument(int leafCount)
        : ChainPlan(leafCount)
    {
        enableCriticalPath();
        addStaffAndMaterials(*this, leaves, leaves.size() / 3);
        path = folder.filePath(QStringLiteral("Scale.cvpx"));
        projectBytes = writePlanPackage(document, path);
    }
};

ScaleDocument& stored(benchmark::State& state)
{
    static std::map<int, std::unique_ptr<ScaleDocument>> documents;
    const int leaves = static_cast<int>(state.range(0));
    // Each size is made once: the benchmarks take turns between them.
    if (!documents.count(leaves))
        documents[leaves] = std::make_unique<ScaleDocument>(leaves);
    placedWhole(state, *documents[leaves]->project);
    return *documents[leaves];
}

std::unique_ptr<CVDocument> openStored(benchmark::State& state, ScaleDocument& plan)
{
    QString error;
    std::unique_ptr<CVDocument> document = CVDocument::open(plan.path, &error);
    if (!document || document->project()->taskCount() != plan.project->taskCount())
        state.SkipWithError(error.isEmpty() ? "the plan did not come back whole" : error.toStdString().c_str());
    return document;
}

void BM_ScaleEncodeArchive(benchmark::State& state)
{
    ScaleDocument& plan = stored(state);
    const ProjectSerializingFactory factory = ProjectSerializingFactory::initWithProject(*plan.project, &plan.document);
    const double before = statusMegabytes("VmRSS:");
    resetPeak();
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        const QByteArray bytes = DocumentArchive::archivedData(factory);
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["tempMB"] = statusMegabytes("VmHWM:") - before;
    // Pages touched for the first time: each costs a trip into the kernel.
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(minorFaults() - faultsBefore), benchmark::Counter::kAvgIterations);
    state.counters["bytes"] = static_cast<double>(plan.projectBytes.size());
}
BENCHMARK(BM_ScaleEncodeArchive)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ScaleDecodeArchive(benchmark::State& state)
{
    ScaleDocument& plan = stored(state);
    for (auto _ : state) {
        ArchiveRead<ProjectSerializingFactory> read = DocumentArchive::unarchivedProject(plan.projectBytes);
        if (!read.ok()) {
            state.SkipWithError(read.error.toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(read.archive);
    }
}
BENCHMARK(BM_ScaleDecodeArchive)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// From the package on disk to the document's live plan.
void BM_ScaleOpen(benchmark::State& state)
{
    ScaleDocument& plan = stored(state);
    for (auto _ : state) {
        std::unique_ptr<CVDocument> document = openStored(state, plan);
        if (!document)
            break;
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScaleOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// From the live plan to a package swapped in on disk.
void BM_ScaleSave(benchmark::State& state)
{
    ScaleDocument& plan = stored(state);
    std::unique_ptr<CVDocument> document = openStored(state, plan);
    if (!document)
        return;
    QString error;
    const double before = statusMegabytes("VmRSS:");
    resetPeak();
    for (auto _ : state) {
        if (!document->save(&error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
    state.counters["tempMB"] = statusMegabytes("VmHWM:") - before;
}
BENCHMARK(BM_ScaleSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole-plan undo step as the edit waits for it; its bytes are written
// off the main thread meanwhile and waited for outside the timing.
void BM_ScaleUndoSnapshot(benchmark::State& state)
{
    ScaleDocument& plan = stored(state);
    std::unique_ptr<CVDocument> document = openStored(state, plan);
    if (!document)
        return;
    UndoRedoManager* manager = document->undoRedoManager();
    for (auto _ : state) {
        const UndoObject snapshot = manager->snapshot();
        state.PauseTiming();
        snapshot.waitUntilPrepared();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScaleUndoSnapshot)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same step until its bytes are written.
void BM_ScaleUndoSnapshotWritten(benchmark::State& state)
{
    ScaleDocument& plan = stored(state);
    std::unique_ptr<CVDocument> document = openStored(state, plan);
    if (!document)
        return;
    UndoRedoManager* manager = document->undoRedoManager();
    for (auto _ : state)
        benchmark::DoNotOptimize(manager->snapshot().bytes());
}
BENCHMARK(BM_ScaleUndoSnapshotWritten)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The head of the longest chain: its duration edit moves the most.
Task* headLeaf(const CVDocument& document, const ScaleDocument& plan)
{
    return static_cast<Task*>(document.project()->taskFromID(plan.leaves.front()->uniqueID()));
}

// The timed edit of the head leaf, apart so that a profiler can be told to
// count only inside it.
[[gnu::noinline]] void editHead(const CVDocument& document, const ScaleDocument& plan, double duration)
{
    headLeaf(document, plan)->duration(duration);
}

// One duration edit as the user makes it: the undo step recorded, the plan
// re-dated with the critical path on. The step's bytes written by the
// worker are waited for outside the timing, as the user's next edit comes
// later than that.
void BM_ScaleEditThroughDocument(benchmark::State& state)
{
    ScaleDocument& plan = stored(state);
    std::unique_ptr<CVDocument> document = openStored(state, plan);
    if (!document)
        return;
    UndoRedoManager* manager = document->undoRedoManager();
    // The head leaf is a day long as the plan is made: the first edit makes
    // it two, so that every timed edit changes the plan.
    int i = 1;
    for (auto _ : state) {
        editHead(*document, plan, static_cast<double>(1 + i++ % 4) * 8 * 3600);
        state.PauseTiming();
        waitForSteps(*manager);
        state.ResumeTiming();
    }
    state.counters["steps"] = static_cast<double>(manager->undoArr().size());
}
BENCHMARK(BM_ScaleEditThroughDocument)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same edit made right after an undo, its undo step recorded: the
// state it starts from is the one the undo put in place. The undo, and the
// step's bytes, are outside the timing.
void BM_ScaleEditAfterUndo(benchmark::State& state)
{
    ScaleDocument& plan = stored(state);
    std::unique_ptr<CVDocument> document = openStored(state, plan);
    if (!document)
        return;
    UndoRedoManager* manager = document->undoRedoManager();
    headLeaf(*document, plan)->duration(2 * 8 * 3600);
    waitForSteps(*manager);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        manager->undo();
        waitForSteps(*manager);
        state.ResumeTiming();
        editHead(*document, plan, static_cast<double>(3 + i++ % 4) * 8 * 3600);
        state.PauseTiming();
        waitForSteps(*manager);
        if (manager->canRedo() || !manager->canUndo())
            state.SkipWithError("the edit was not recorded as an undo step");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScaleEditAfterUndo)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Undo, then redo, of that edit through the document; each timed alone.
void undoRedo(benchmark::State& state, bool timeUndo)
{
    ScaleDocument& plan = stored(state);
    std::unique_ptr<CVDocument> document = openStored(state, plan);
    if (!document)
        return;
    UndoRedoManager* manager = document->undoRedoManager();
    headLeaf(*document, plan)->duration(3 * 8 * 3600);
    waitForSteps(*manager);
    for (auto _ : state) {
        if (!timeUndo)
            state.PauseTiming();
        manager->undo();
        waitForSteps(*manager);
        if (timeUndo)
            state.PauseTiming();
        else
            state.ResumeTiming();
        manager->redo();
        if (!timeUndo)
            state.PauseTiming();
        waitForSteps(*manager);
        state.ResumeTiming();
    }
}

void BM_ScaleUndo(benchmark::State& state)
{
    undoRedo(state, true);
}
BENCHMARK(BM_ScaleUndo)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ScaleRedo(benchmark::State& state)
{
    undoRedo(state, false);
}
BENCHMARK(BM_ScaleRedo)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The document's memory after open, save, ten edits and an undo: resident
// and peak megabytes of the whole process after each.
void BM_ScaleDocumentMemory(benchmark::State& state)
{
    ScaleDocument& plan = stored(state);
    for (auto _ : state) {
        const double base = statusMegabytes("VmRSS:");
        resetPeak();
        std::unique_ptr<CVDocument> document = openStored(state, plan);
        if (!document)
            break;
        // The history as a window keeps it from the start.
        document->undoRedoManager();
        state.counters["openMB"] = statusMegabytes("VmRSS:") - base;
        QString error;
        if (!document->save(&error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        state.counters["saveMB"] = statusMegabytes("VmRSS:") - base;
        for (int i = 0; i < 10; ++i)
            headLeaf(*document, plan)->duration(static_cast<double>(1 + i % 4) * 8 * 3600);
        waitForSteps(*document->undoRedoManager());
        state.counters["editMB"] = statusMegabytes("VmRSS:") - base;
        document->undoRedoManager()->undo();
        waitForSteps(*document->undoRedoManager());
        state.counters["undoMB"] = statusMegabytes("VmRSS:") - base;
        state.counters["peakMB"] = statusMegabytes("VmHWM:") - base;
        state.counters["historyMB"] = static_cast<double>(document->undoRedoManager()->bytesHeld()) / (1 << 20);
    }
    state.counters["planMB"] = statusMegabytes("VmRSS:");
}
BENCHMARK(BM_ScaleDocumentMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
