/*
 * Times the network diagram: placing a plan's items, rebuilding the diagram after a new link,
 * selecting boxes and drawing lines. The arranging benchmarks hand a plan's items straight to an
 * organizer of their own. The others share one ShownDiagram and so depend on the state left by
 * those run before: links added by the rebuild benchmark stay in the plan and are drawn by the
 * later ones. Text sizes come from a fixed formula, which keeps font work out of the results.
 */
#include "BenchNetworkPlans.h"
#include "BenchPlans.h"
#include "CVDocument.h"
#include "NDTaskView.h"
#include "NDTextMeasurer.h"
#include "NetworkDiagramOrganizer.h"
#include "UndoRedoManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Every line 14 high, 7 per character: what a real measurer answers, without
// fonts.
class FixedMeasurer : public NDTextMeasurer {
public:
    // The width limit and the wrapping flag are ignored, so text stays on one line: "Task" is 28
    // by 14.
    QSizeF sizeOfText(const QString& text, NDFieldFont, double, bool) const override
    {
        return QSizeF(7.0 * text.size(), 14);
    }
};

// A chain of `count` links (every task after the one before it) or a fan
// (one task before all the others), with no groups.
struct Shape : EmptyPlan {
    std::vector<Task*> tasks;
    Shape(int count, bool fan)
    {
        Project::ChangeScope scope(project);
        // Runs to `count` inclusive, since that many links need one task more: 10,001 tasks for
        // 10,000 links.
        for (int i = 0; i <= count; ++i) {
            auto* task = static_cast<Task*>(
                project->addTasksObject(Task::initWithDefaultsAndTitle(QStringLiteral("Task"), i, -1, &document)));
            task->setCurentPosition(i);
            tasks.push_back(task);
        }
        std::vector<PlannedLink> planned;
        for (int i = 1; i <= count; ++i)
            planned.push_back({std::size_t(fan ? 0 : i - 1), std::size_t(i), qint64(i), Relation::FS, 0.0});
        // The planned links name tasks by their index in `tasks`, so this has to wait until all
        // tasks are there. Link 3 joins tasks 2 and 3 in a chain, tasks 0 and 3 in a fan.
        addLinksInOrder(*this, tasks, std::move(planned));
    }
};

void arrange(benchmark::State& state, const std::vector<TaskProtocolMTG*>& items)
{
    FixedMeasurer measurer;
    NetworkDiagramOrganizer organizer(measurer);
    // One organizer serves all passes, so from the second on it arranges items it has already
    // arranged.
    for (auto _ : state) {
        organizer.arrangeTasks(items);
        benchmark::DoNotOptimize(organizer.rowsCount());
    }
    state.counters["boxes"] = double(organizer.taskViews().size());
}

void BM_ArrangeLinkedOutline(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles on an
    // iteration count; the plan is built just once.
    static LinkedOutline plan;
    arrange(state, plan.project->items());
}
BENCHMARK(BM_ArrangeLinkedOutline)->Unit(benchmark::kMillisecond);

void BM_ArrangeChain(benchmark::State& state)
{
    static Shape plan(10000, false);
    arrange(state, plan.project->items());
}
BENCHMARK(BM_ArrangeChain)->Unit(benchmark::kMillisecond);

void BM_ArrangeFan(benchmark::State& state)
{
    static Shape plan(10000, true);
    arrange(state, plan.project->items());
}
BENCHMARK(BM_ArrangeFan)->Unit(benchmark::kMillisecond);

// The outline shown in a diagram, built once for all the benchmarks below.
struct ShownDiagram {
    ShownOutline plan;
    FixedMeasurer measurer;
    // Declared after the measurer it is constructed with, as members are initialised in the order
    // of declaration.
    NetworkDiagramOrganizer organizer{measurer};
    ShownDiagram()
    {
        organizer.setDocument(plan.document.get());
        organizer.drawTasksAndConnectsWithSavedSelected(false);
    }
    // Detaches the organizer while the document still exists; the members are destroyed only after
    // this body.
    ~ShownDiagram() { organizer.setDocument(nullptr); }
    static ShownDiagram& shared()
    {
        static ShownDiagram diagram;
        return diagram;
    }
};

// A link more, then the whole diagram again (boxes, measures, frames, lines).
void BM_RebuildAfterLink(benchmark::State& state)
{
    ShownDiagram& shown = ShownDiagram::shared();
    Project* project = shown.plan.document->project();
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 id = project->relationCurID();
        project->setRelationCurID(id + 1);
        // Joins leaves 50 apart, 0 to 50 up to 899 to 949, then starts again from the first pair.
        // The modulus keeps both indexes below 950 however many passes run.
        Task* from = shown.plan.leaves[next % 900];
        Task* to = shown.plan.leaves[next % 900 + 50];
        ++next;
        project->addRelation(std::make_unique<Relation>(shown.plan.document.get(), id, from->uniqueID(),
                                                        to->uniqueID(), Relation::FS, 0.0));
        from->relations().insert(id);
        to->relations().insert(id);
        state.ResumeTiming();
        shown.organizer.drawTasksAndConnectsWithSavedSelected(true);
    }
    state.counters["boxes"] = double(shown.organizer.taskViews().size());
}
BENCHMARK(BM_RebuildAfterLink)->Unit(benchmark::kMillisecond);

// Select All from nothing selected, and Deselect All from everything.
void BM_SelectAll(benchmark::State& state)
{
    NetworkDiagramOrganizer& organizer = ShownDiagram::shared().organizer;
    const bool select = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the boxes into the opposite state with the timer stopped, so that each timed call
        // has all of them to change.
        if (select)
            organizer.deselectTaskViews();
        else
            organizer.selectAllTaskViews();
        state.ResumeTiming();
        if (select)
            organizer.selectAllTaskViews();
        else
            organizer.deselectTaskViews();
    }
    state.counters["boxes"] = double(organizer.visibleCount());
}
BENCHMARK(BM_SelectAll)->Arg(1)->Arg(0)->ArgName("select")->Unit(benchmark::kMillisecond);

// Every line made anew and routed (15,000 links and the group lines), as
// after each rebuild.
void BM_DrawLines(benchmark::State& state)
{
    // A reference into the shared organizer, so each pass replaces the lines of the diagram that
    // is already shown.
    NetworkDiagramConnectOrganizer& lines = ShownDiagram::shared().organizer.connectOrganizer();
    for (auto _ : state) {
        lines.drawTaskConnections();
        lines.drawGroupConnections();
    }
    state.counters["lines"] = double(lines.taskConnections().size() + lines.taskGroupToChild().size());
}
BENCHMARK(BM_DrawLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
