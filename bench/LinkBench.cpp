// Links, loop checks and the critical path on a generated plan of 10,110
// items and 15,000 links.

#include "BenchPlans.h"

#include <benchmark/benchmark.h>

namespace {

int criticalCount(const Project& project)
{
    int count = 0;
    for (const TaskProtocolMTG* item : project.items())
        count += item->isCriticalPath() ? 1 : 0;
    return count;
}

// 1,000 new forward links, each from a task to the one thirteen on.
void makeThousandLinks(LinkedOutline& plan)
{
    for (std::size_t i = 0; i < 1000; ++i) {
        const std::size_t from = i * 9;
        Relation::createDefaultFrom(plan.leaves[from]->uniqueID(), plan.leaves[from + 13]->uniqueID(), Relation::FS,
                                    &plan.document);
    }
}

// The whole critical path: rebuild:1 after a change of items or links (every
// item's links and groups read again, the visiting order rebuilt, every
// item's dates and reserve worked out), rebuild:0 with nothing changed, and
// rebuild:2 the first pass of a document just opened, with no working-time
// answers kept yet.
void BM_CriticalPathFull(benchmark::State& state)
{
    LinkedOutline plan;
    plan.enableCriticalPath();
    const bool rebuild = state.range(0) != 0;
    const bool fresh = state.range(0) == 2;
    plan.project->calculatingCriticalPath(true);
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            plan.enableCriticalPath();
            state.ResumeTiming();
        }
        plan.project->calculatingCriticalPath(rebuild);
    }
    const int critical = criticalCount(*plan.project);
    if (critical == 0 || critical == plan.project->taskCount())
        state.SkipWithError("the pass marked no item or every item critical");
    state.counters["items"] = plan.project->taskCount();
    state.counters["critical"] = critical;
}
BENCHMARK(BM_CriticalPathFull)->Arg(1)->Arg(0)->Arg(2)->ArgName("rebuild")->Unit(benchmark::kMillisecond);

// Whether one proposed link closes a loop, at its dearest: a link from a
// task that nothing leads to onto an early task closes none, so the walk
// covers everything the early task leads to.
void BM_LoopCheckOneLink(benchmark::State& state)
{
    LinkedOutline plan;
    const qint64 free = plan.project->addTasksObject(
        Task::initWithDefaultsAndTitle(QStringLiteral("Free"), -1, -1, &plan.document))->uniqueID();
    const qint64 early = plan.leaves[10]->uniqueID();
    for (auto _ : state) {
        if (Relation::checkLoopFrom(free, early, Relation::FS, &plan.document)) {
            state.SkipWithError("a link from an unlinked task was taken for a loop");
            break;
        }
    }
    if (!Relation::checkLoopFrom(plan.leaves[9000]->uniqueID(), early, Relation::FS, &plan.document))
        state.SkipWithError("a backward link was not taken for a loop");
}
BENCHMARK(BM_LoopCheckOneLink)->Unit(benchmark::kMillisecond);

// 1,000 links made one by one as the user makes them (each checked for
// loops, an undo step, the successor re-dated), with the critical path off
// (0) or on (1).
void BM_CreateLinksOneByOne(benchmark::State& state)
{
    const bool critical = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<LinkedOutline>();
        if (critical)
            plan->enableCriticalPath();
        const qint64 before = plan->project->relationCurID();
        state.ResumeTiming();
        makeThousandLinks(*plan);
        state.PauseTiming();
        if (plan->project->relationCurID() != before + 1000) {
            state.SkipWithError("not every link was made");
            break;
        }
        plan.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateLinksOneByOne)->Arg(0)->Arg(1)->ArgName("critical")->Unit(benchmark::kMillisecond)->Iterations(1);

// One link made as the user makes it, with the critical path on: the loop
// check, the undo step, the successor re-dated and the whole critical path
// worked out again. Each iteration links another pair.
void BM_OneLinkCriticalPath(benchmark::State& state)
{
    LinkedOutline plan;
    plan.enableCriticalPath();
    plan.project->calculatingCriticalPath(true);
    std::size_t made = 0;
    for (auto _ : state) {
        const std::size_t from = (made++ % 1000) * 9;
        Relation::createDefaultFrom(plan.leaves[from]->uniqueID(), plan.leaves[from + 13]->uniqueID(), Relation::FS,
                                    &plan.document);
    }
    if (criticalCount(*plan.project) == 0)
        state.SkipWithError("the pass marked no item critical");
}
BENCHMARK(BM_OneLinkCriticalPath)->Unit(benchmark::kMillisecond)->Iterations(200);

// One duration change of a task, on the critical path (1) or off it (0),
// with the critical path on: the change carried along the links, the groups
// rolled up and the whole critical path worked out again. With critical:0
// the path is turned off after the task is chosen, for comparison.
void BM_EditDurationCriticalPath(benchmark::State& state)
{
    LinkedOutline plan;
    plan.enableCriticalPath();
    plan.project->calculatingCriticalPath(true);
    const bool onPath = state.range(0) != 0;
    const bool critical = state.range(1) != 0;
    Task* edited = nullptr;
    // The last task of that kind, so the change moves few tasks after it.
    for (std::size_t i = plan.leaves.size(); i-- > 0 && !edited;) {
        if (plan.leaves[i]->isCriticalPath() == onPath)
            edited = plan.leaves[i];
    }
    if (!edited) {
        state.SkipWithError("no task of that kind");
        return;
    }
    const double duration = edited->duration();
    if (!critical) {
        CriticalPathsArchiveData off;
        plan.document.projectSettings()->setCriticalPath(CriticalPaths::initWithFactoryObject(off, &plan.document));
    }
    // Each edit gives a duration not seen in the last 63, so no pass finds
    // the dates of a recent one (as it would when undoing and redoing).
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 64;
        edited->duration(duration + 900.0 * step);
    }
    if (critical && criticalCount(*plan.project) == 0)
        state.SkipWithError("the pass marked no item critical");
}
BENCHMARK(BM_EditDurationCriticalPath)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->ArgNames({"onPath", "critical"})
    ->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The same 1,000 links made by one command (connecting a selection): the
// critical path is worked out once, at its end.
void BM_CreateLinksInOneCommand(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<LinkedOutline>();
        plan->enableCriticalPath();
        const qint64 before = plan->project->relationCurID();
        state.ResumeTiming();
        {
            Project::ChangeScope command(plan->project);
            makeThousandLinks(*plan);
        }
        state.PauseTiming();
        if (plan->project->relationCurID() != before + 1000) {
            state.SkipWithError("not every link was made");
            break;
        }
        plan.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateLinksInOneCommand)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
