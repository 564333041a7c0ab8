#include "BenchPackages.h"
#include "BenchPlans.h"
#include "CVDocument.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "UndoRedoManager.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The linked outline (10,110 items, 15,000 links) with 200 resources: 150
// people each on a few tasks and 50 materials, written as a document
// package in a folder of its own.
struct StoredDocument : LinkedOutline {
    QTemporaryDir folder;
    QString path;

    StoredDocument()
    {
        addStaffAndMaterials(*this, leaves, 1500);
        path = folder.filePath(QStringLiteral("Large.cvpx"));
        writePlanPackage(document, path);
    }
};

StoredDocument& stored()
{
    static StoredDocument document;
    return document;
}

std::unique_ptr<CVDocument> openStored(benchmark::State& state)
{
    QString error;
    std::unique_ptr<CVDocument> document = CVDocument::open(stored().path, &error);
    if (!document || document->project()->taskCount() != stored().project->taskCount())
        state.SkipWithError(error.isEmpty() ? "the plan did not come back whole" : error.toStdString().c_str());
    return document;
}

// From the package on disk to the live plan of a document.
void BM_OpenDocument(benchmark::State& state)
{
    stored();
    for (auto _ : state) {
        std::unique_ptr<CVDocument> document = openStored(state);
        if (!document)
            break;
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(stored().project->taskCount());
    state.counters["links"] = static_cast<double>(stored().project->relations().size());
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond);

// From the live plan to a complete package swapped in on disk.
void BM_SaveDocument(benchmark::State& state)
{
    std::unique_ptr<CVDocument> document = openStored(state);
    if (!document)
        return;
    QString error;
    for (auto _ : state) {
        if (!document->save(&error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
    qint64 bytes = 0;
    for (const PackageMember& member : document->documentFileWrapper())
        bytes += member.contents.size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

// One undo step of the large plan as the edit waits for it: the copy of
// the plan's values and the settings' bytes; the project's bytes are
// written on a worker thread meanwhile. Its size in bytes once written.
void BM_UndoSnapshot(benchmark::State& state)
{
    std::unique_ptr<CVDocument> document = openStored(state);
    if (!document)
        return;
    UndoRedoManager* manager = document->undoRedoManager();
    for (auto _ : state) {
        const UndoObject snapshot = manager->snapshot();
        benchmark::DoNotOptimize(snapshot.settings.constData());
        state.PauseTiming();
        // The next step's worker does not compete with this one.
        snapshot.project();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(manager->snapshot().bytes());
}
BENCHMARK(BM_UndoSnapshot)->Unit(benchmark::kMillisecond);

// The same step until its bytes are written (the worker's share included).
void BM_UndoSnapshotWritten(benchmark::State& state)
{
    std::unique_ptr<CVDocument> document = openStored(state);
    if (!document)
        return;
    UndoRedoManager* manager = document->undoRedoManager();
    for (auto _ : state)
        benchmark::DoNotOptimize(manager->snapshot().bytes());
}
BENCHMARK(BM_UndoSnapshotWritten)->Unit(benchmark::kMillisecond);

// 200 edits in a row on the large plan, each an undo step, within the
// default memory bound.
void BM_TwoHundredEdits(benchmark::State& state)
{
    std::unique_ptr<CVDocument> document = openStored(state);
    if (!document)
        return;
    UndoRedoManager* manager = document->undoRedoManager();
    std::vector<Task*> tasks;
    for (TaskProtocolMTG* item : document->project()->items())
        if (auto* task = dynamic_cast<Task*>(item); task && tasks.size() < 200)
            tasks.push_back(task);
    qint64 peak = 0;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            // Undo replaces the plan, so the tasks are looked up afresh.
            auto* task = dynamic_cast<Task*>(document->project()->taskFromID(tasks[static_cast<std::size_t>(i)]->uniqueID()));
            task->duration(static_cast<double>(1 + i % 9) * 28800.0);
            peak = std::max(peak, manager->bytesHeld());
        }
    }
    state.counters["steps"] = static_cast<double>(manager->undoArr().size());
    state.counters["peakBytes"] = static_cast<double>(peak);
    state.counters["boundBytes"] = static_cast<double>(manager->limits().maxBytes);
    if (peak > manager->limits().maxBytes)
        state.SkipWithError("the history went past its memory bound");
}
BENCHMARK(BM_TwoHundredEdits)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
