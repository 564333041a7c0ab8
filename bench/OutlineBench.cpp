// Outline commands on the generated plan of 10,110 items and 15,000 links:
// moving 1,000 items at once, moving a subtree of 1,011 items with the
// selection's Move Down and Move Up, indenting and outdenting 90 parts, and
// copying and pasting a subtree of 1,011 items with its links.

#include "BenchPlans.h"

#include <benchmark/benchmark.h>

#include <set>

namespace {

qint64 phaseOf(const Project& project, const TaskProtocolMTG* leaf)
{
    return project.taskFromIDInt(leaf->father())->father();
}

// The 1,000 tasks of the first phase (in ten parts) dropped as one command
// next to a task in another part, alternately after the last task of the
// plan and before the first task of the second phase: each time every
// one of them changes its parent and some 9,000 rows shift. The critical
// path is off (0) or on (1).
void BM_MoveThousandItems(benchmark::State& state)
{
    LinkedOutline plan;
    if (state.range(0) != 0)
        plan.enableCriticalPath();
    std::set<qint64> moving;
    for (int i = 0; i < 1000; ++i)
        moving.insert(plan.leaves[static_cast<std::size_t>(i)]->uniqueID());
    const TaskProtocolMTG* last = plan.leaves.back();
    const TaskProtocolMTG* second = plan.leaves[1000];
    bool toEnd = true;
    for (auto _ : state) {
        const TaskProtocolMTG* target = toEnd ? last : second;
        plan.project->moveTasks(moving, target->uniqueID(), toEnd);
        if (plan.leaves[0]->father() != target->father()) {
            state.SkipWithError("the items did not come under the target's parent");
            break;
        }
        toEnd = !toEnd;
    }
    state.counters["items"] = plan.project->taskCount();
    state.counters["moved"] = static_cast<double>(moving.size());
}
BENCHMARK(BM_MoveThousandItems)->Arg(0)->Arg(1)->ArgName("criticalPath")->Unit(benchmark::kMillisecond);

// The first phase (1,011 items with its parts and tasks) selected and moved
// down into the second phase, then up out of it again: each is one undoable
// command of the selection.
void BM_MoveSubtreeDownAndUp(benchmark::State& state)
{
    LinkedOutline plan;
    const qint64 phase = phaseOf(*plan.project, plan.leaves[0]);
    const qint64 next = phaseOf(*plan.project, plan.leaves[1000]);
    plan.document.projectOrganizer()->selectedTaskID = {phase};
    plan.project->generateBlocks({phase});
    bool down = true;
    for (auto _ : state) {
        if (down)
            plan.project->moveTasksDown();
        else
            plan.project->moveTasksUp();
        if (plan.project->taskFromIDInt(phase)->father() != (down ? next : -1)) {
            state.SkipWithError("the subtree did not move");
            break;
        }
        down = !down;
    }
    state.counters["items"] = plan.project->taskCount();
}
BENCHMARK(BM_MoveSubtreeDownAndUp)->Unit(benchmark::kMillisecond);

// In each of the ten phases, parts 2 to 10 (90 groups holding 9,090 items)
// indented under the first part with Move Right, then outdented again with
// Move Left: each is one command.
void BM_IndentAndOutdentParts(benchmark::State& state)
{
    LinkedOutline plan;
    std::vector<qint64> selected;
    for (std::size_t i = 0; i < plan.leaves.size(); i += 100) {
        if (i % 1000 != 0)
            selected.push_back(plan.leaves[i]->father());
    }
    const qint64 firstPart = plan.leaves[0]->father();
    plan.document.projectOrganizer()->selectedTaskID = selected;
    bool right = true;
    for (auto _ : state) {
        if (right)
            plan.project->moveTasksRight(selected);
        else
            plan.project->moveTasksLeft(selected);
        const TaskProtocolMTG* moved = plan.project->taskFromIDInt(selected.front());
        if ((moved->father() == firstPart) != right) {
            state.SkipWithError("the parts did not move");
            break;
        }
        right = !right;
    }
    state.counters["selected"] = static_cast<double>(selected.size());
}
BENCHMARK(BM_IndentAndOutdentParts)->Unit(benchmark::kMillisecond);

// In each of the first ten parts, the 99 tasks below the first one indented
// under it (990 linked tasks under linked tasks, which become groups): every
// link of a moved task is checked for loops under its new parent.
void BM_IndentLinkedTasks(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<LinkedOutline>();
        std::vector<qint64> selected;
        for (std::size_t part = 0; part < 10; ++part) {
            for (std::size_t k = 1; k < 100; ++k)
                selected.push_back(plan->leaves[part * 100 + k]->uniqueID());
        }
        plan->document.projectOrganizer()->selectedTaskID = selected;
        // The first tasks become groups under their ids; their old objects go.
        const qint64 lastParent = plan->leaves[900]->uniqueID();
        state.ResumeTiming();
        plan->project->moveTasksRight(selected);
        state.PauseTiming();
        if (plan->project->taskFromIDInt(selected.back())->father() != lastParent) {
            state.SkipWithError("the tasks were not indented");
            break;
        }
        plan.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IndentLinkedTasks)->Unit(benchmark::kMillisecond)->Iterations(1);

// The 990 tasks indented as above outdented again in one command: every
// new group loses its children, and their links pass the change on.
void BM_OutdentLinkedTasks(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<LinkedOutline>();
        std::vector<qint64> selected;
        for (std::size_t part = 0; part < 10; ++part) {
            for (std::size_t k = 1; k < 100; ++k)
                selected.push_back(plan->leaves[part * 100 + k]->uniqueID());
        }
        plan->document.projectOrganizer()->selectedTaskID = selected;
        plan->project->moveTasksRight(selected);
        const qint64 part = plan->project->taskFromIDInt(selected.back())->father();
        state.ResumeTiming();
        plan->project->moveTasksLeft(selected);
        state.PauseTiming();
        if (plan->project->taskFromIDInt(selected.back())->father() == part) {
            state.SkipWithError("the tasks were not outdented");
            break;
        }
        plan.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OutdentLinkedTasks)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first phase copied with its 1,010 descendants and the ~2,000 links
// among its tasks, pasted before the last phase, with the critical path off
// (0) or on (1); the copies are deleted again outside the timing.
void BM_CopyAndPasteSubtree(benchmark::State& state)
{
    LinkedOutline plan;
    if (state.range(0) != 0)
        plan.enableCriticalPath();
    const qint64 phase = phaseOf(*plan.project, plan.leaves[0]);
    const qint64 lastPhase = phaseOf(*plan.project, plan.leaves.back());
    std::size_t copiedLinks = 0;
    for (auto _ : state) {
        const std::vector<qint64> copies = plan.project->copyTasks({phase}, lastPhase, false);
        state.PauseTiming();
        std::set<qint64> links;
        for (qint64 id : copies) {
            const TaskProtocolMTG* copy = plan.project->taskFromIDInt(id);
            links.insert(copy->relations().begin(), copy->relations().end());
        }
        copiedLinks = links.size();
        if (copies.size() != 1011 || copiedLinks < 1900) {
            state.SkipWithError("the subtree or its links were not copied");
            break;
        }
        plan.project->removeTasks(copies);
        state.ResumeTiming();
    }
    state.counters["copied"] = 1011;
    state.counters["links"] = static_cast<double>(copiedLinks);
}
BENCHMARK(BM_CopyAndPasteSubtree)->Arg(0)->Arg(1)->ArgName("criticalPath")->Unit(benchmark::kMillisecond);

} // namespace
