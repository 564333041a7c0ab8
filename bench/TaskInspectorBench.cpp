// The task inspector on the large plan: showing an item and the refresh
// after an edit or undo, measured apart from the model's own work.

#include "BenchPackages.h"
#include "BenchPlans.h"

#include "CVDocument.h"
#include "Task.h"
#include "TaskInspectorController.h"
#include "UndoRedoManager.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// 10,110 items, 15,000 links and 200 resources, opened as a document.
struct StoredOutline {
    QTemporaryDir folder;
    std::unique_ptr<CVDocument> document;
    std::vector<qint64> leaves;

    StoredOutline()
    {
        LinkedOutline plan;
        addStaffAndMaterials(plan, plan.leaves, 1500);
        for (const Task* leaf : plan.leaves)
            leaves.push_back(leaf->uniqueID());
        const QString path = folder.filePath(QStringLiteral("Outline.cvpx"));
        writePlanPackage(plan.document, path);
        QString error;
        document = CVDocument::open(path, &error);
        if (!document)
            qFatal("%s", qPrintable(error));
    }
};

StoredOutline& stored()
{
    static StoredOutline outline;
    return outline;
}

struct ShownInspector {
    TaskInspectorController inspector;

    explicit ShownInspector(CVDocument* document)
        : inspector(document)
    {
        inspector.resize(300, 900);
        inspector.show();
    }
};

} // namespace

// Showing one item and then another, as a selection change does.
void BM_TaskInspectorShowItem(benchmark::State& state)
{
    StoredOutline& plan = stored();
    ShownInspector shown(plan.document.get());
    const qint64 first = plan.leaves[plan.leaves.size() / 2];
    const qint64 second = plan.leaves[plan.leaves.size() / 3];
    bool turn = false;
    for (auto _ : state) {
        shown.inspector.setTaskID(turn ? first : second);
        turn = !turn;
    }
    benchmark::DoNotOptimize(shown.inspector.taskID());
}
BENCHMARK(BM_TaskInspectorShowItem)->Unit(benchmark::kMillisecond);

// What the inspector does after an undo or redo: read the whole item again.
void BM_TaskInspectorRefreshAfterUndo(benchmark::State& state)
{
    StoredOutline& plan = stored();
    ShownInspector shown(plan.document.get());
    shown.inspector.setTaskID(plan.leaves[plan.leaves.size() / 2]);
    for (auto _ : state)
        shown.inspector.getAndShowInfo();
}
BENCHMARK(BM_TaskInspectorRefreshAfterUndo)->Unit(benchmark::kMillisecond);

// What it does after a duration edit: the four number texts again.
void BM_TaskInspectorRefreshAfterEdit(benchmark::State& state)
{
    StoredOutline& plan = stored();
    ShownInspector shown(plan.document.get());
    shown.inspector.setTaskID(plan.leaves[plan.leaves.size() / 2]);
    for (auto _ : state)
        shown.inspector.reloadTextField();
}
BENCHMARK(BM_TaskInspectorRefreshAfterEdit)->Unit(benchmark::kMillisecond);
