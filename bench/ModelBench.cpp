/*
 * Times edits to a plan held in memory: changed durations, items added and deleted, and whole
 * plans re-dated after a moved start, deadline or direction. Plans are built outside the measured
 * time, several of them inside a Project::ChangeScope that ends before the first timed change.
 * Repeated edits switch between two values, since setting the same value twice would leave nothing
 * to recalculate. Many loops also compare the plan with the expected outcome, so an edit that had
 * no effect stops the benchmark with an error instead of reporting a fast time.
 */
#include "BenchPlans.h"
#include "CVCalendar.h"
#include "Group.h"
#include "DateHelper.h"
#include "InMemoryDocument.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "Staff.h"
#include "Task.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A forward plan of `count` tasks on the Standard calendar, each linked
// finish-to-start to the one before it.
struct Chain : EmptyPlan {
    // Plain pointers in chain order, first task in front; they are good only while the plan keeps
    // its items.
    std::vector<Task*> tasks;

    explicit Chain(int count)
    {
        // Lasts until the constructor returns, so all tasks and links are added under one scope
        // and the benchmarks' own changes come after it.
        Project::ChangeScope scope(project);
        for (int i = 0; i < count; ++i) {
            auto* task = static_cast<Task*>(project->addTasksObject(
                Task::initWithDefaultsAndTitle(QStringLiteral("Task %1").arg(i + 1), -1, -1, &document)));
            // The first task has nothing to follow, so `count` tasks get count - 1 links: three
            // tasks, two links.
            if (!tasks.empty()) {
                // The counter holds the next free link id. It has to be moved on for each link, or
                // the next one would get the same id.
                const qint64 id = project->relationCurID();
                project->setRelationCurID(id + 1);
                Relation* link = project->addRelation(
                    std::make_unique<Relation>(&document, id, tasks.back()->uniqueID(), task->uniqueID(), ConnectType::FS, 0.0));
                // The project holds the link itself, while both tasks hold its id. The two ends
                // are registered before checkDates() runs on the link.
                tasks.back()->relations().insert(id);
                task->relations().insert(id);
                link->checkDates();
            }
            tasks.push_back(task);
        }
    }
};

// One duration change of the first task carried along a chain of 10,000 links.
void BM_PropagateAlongChain(benchmark::State& state)
{
    Chain chain(static_cast<int>(state.range(0)));
    Task* first = chain.tasks.front();
    Task* last = chain.tasks.back();
    bool longer = true;
    for (auto _ : state) {
        const std::optional<double> before = last->startDate();
        // Durations are in seconds: 57600 (16 hours) and 28800 (8 hours) in turn, so each pass has
        // a real change to carry, lengthening and shortening alike.
        first->duration(longer ? 2 * 28800.0 : 28800.0);
        longer = !longer;
        // The last task is reached only through all the links before it, so a start that has not
        // moved means the change stopped somewhere on the way.
        if (last->startDate() == before) {
            state.SkipWithError("the change did not reach the end of the chain");
            break;
        }
    }
    // Counts each task of the chain as one item, which makes the reported rate tasks per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PropagateAlongChain)->Arg(10000)->Unit(benchmark::kMillisecond);

// A three-level outline: 10 groups of 10 groups of 100 tasks (10,110 items).
struct Outline : EmptyPlan {
    std::vector<Task*> leaves;
    std::vector<Group*> tops;

    Outline()
    {
        Project::ChangeScope scope(project);
        for (int i = 0; i < 10; ++i) {
            auto* top = static_cast<Group*>(project->addTasksObject(
                Group::initWithDefaultsAndTitle(QStringLiteral("Phase"), -1, -1, &document)));
            tops.push_back(top);
            for (int j = 0; j < 10; ++j) {
                // Groups are added from the top down because each child needs the uniqueID() of a
                // parent that already exists.
                auto* middle = static_cast<Group*>(project->addTasksObject(
                    Group::initWithDefaultsAndTitle(QStringLiteral("Part"), -1, top->uniqueID(), &document)));
                middle->father(top->uniqueID());
                for (int k = 0; k < 100; ++k) {
                    auto* task = static_cast<Task*>(project->addTasksObject(
                        Task::initWithDefaultsAndTitle(QStringLiteral("Task"), -1, middle->uniqueID(), &document)));
                    task->father(middle->uniqueID());
                    leaves.push_back(task);
                }
            }
        }
    }
};

// One leaf's duration change rolled up through its two groups and the project.
void BM_RollUpThreeLevels(benchmark::State& state)
{
    Outline outline;
    // Leaves are stored in outline order, 1,000 to a top group and 100 to a middle one. Index 4321
    // is therefore task 21 of part 3 in phase 4, counting from 0, and 4321 / 1000 = 4 finds the
    // matching top group.
    Task* leaf = outline.leaves[4321];
    Group* top = outline.tops[4321 / 1000];
    bool longer = true;
    for (auto _ : state) {
        const std::optional<double> before = top->endDate();
        // The long value, 400 days of eight hours, has to make this leaf the last to end in its
        // top group. If a sibling ended later, the group's end would stay put and the check below
        // would fail.
        leaf->duration(longer ? 400 * 28800.0 : 28800.0);
        longer = !longer;
        if (top->endDate() == before) {
            state.SkipWithError("the change did not roll up to the top group");
            break;
        }
    }
}
BENCHMARK(BM_RollUpThreeLevels)->Unit(benchmark::kMicrosecond);


// 10,000 new tasks, each added after the last one, as the user does.
void BM_AddItemsOneByOne(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<EmptyPlan>();
        state.ResumeTiming();
        // No item exists yet for the first task to follow, so it starts from -1; after that each
        // returned id is the place for the next task.
        qint64 last = -1;
        for (int i = 0; i < count; ++i)
            last = plan->project->addNewTask(TaskType::Task, last);
        // Looks at the count and at the last item's row alone: with 10,000 tasks that row must be
        // 9999. The rows in between are not compared.
        if (plan->project->taskCount() != count || plan->project->taskFromIDInt(last)->curentPosition() != count - 1) {
            state.SkipWithError("the items did not end up in rows 0 .. n-1");
            break;
        }
        state.PauseTiming();
        // Destroyed by hand while the timer is stopped; left to the end of the loop body, the plan
        // would be torn down in measured time.
        plan.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AddItemsOneByOne)->Arg(10000)->Unit(benchmark::kMillisecond);

// 1,000 selected items (every tenth) deleted in one command from 10,000.
void BM_DeleteSelection(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Deleting uses the plan up, so each pass needs a new one with all 10,000 tasks.
        auto plan = std::make_unique<EmptyPlan>();
        std::vector<qint64> selection;
        for (int i = 0; i < 10000; ++i) {
            TaskProtocolMTG* item = plan->project->addTasksObject(
                Task::initWithDefaultsAndTitle(QStringLiteral("Task %1").arg(i + 1), i, -1, &plan->document));
            item->setCurentPosition(i);
            // Picks rows 0, 10, 20 and so on to 9990: 1,000 ids spread over the whole plan, which
            // leaves the 9,000 items checked below.
            if (i % 10 == 0)
                selection.push_back(item->uniqueID());
        }
        // The rows were set by hand above, so the WBS strings are formed here, before the timer
        // starts, and their first build is not charged to the deletion.
        plan->project->formWBSStrings();
        state.ResumeTiming();
        plan->project->removeTasks(selection);
        if (plan->project->taskCount() != 9000) {
            state.SkipWithError("the selection was not deleted");
            break;
        }
        state.PauseTiming();
        plan.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteSelection)->Unit(benchmark::kMillisecond);

// A plan of 10,000 tasks in 1,000 groups of ten with 15,000 finish-to-start
// links (each task to the next one and to the one five rows on, every other
// task), re-dated as a whole after its start moved.
void BM_ReDateWholePlan(benchmark::State& state)
{
    EmptyPlan plan;
    Project* project = plan.project;
    std::vector<Task*> tasks;
    {
        // The surrounding braces end this scope before the timed re-dating begins.
        Project::ChangeScope scope(project);
        qint64 row = 0;
        for (int g = 0; g < 1000; ++g) {
            auto* group = static_cast<Group*>(project->addTasksObject(
                Group::initWithDefaultsAndTitle(QStringLiteral("Phase"), row, -1, &plan.document)));
            // Groups and tasks share one row count, so group g sits in row 11 * g with its ten
            // tasks right below: group 2 in row 22, its tasks in rows 23 to 32.
            group->setCurentPosition(row++);
            for (int i = 0; i < 10; ++i) {
                auto* task = static_cast<Task*>(project->addTasksObject(
                    Task::initWithDefaultsAndTitle(QStringLiteral("Task"), row, group->uniqueID(), &plan.document)));
                task->setCurentPosition(row++);
                task->father(group->uniqueID());
                tasks.push_back(task);
            }
        }
        const auto connect = [&](Task* from, Task* to) {
            const qint64 id = project->relationCurID();
            project->setRelationCurID(id + 1);
            Relation* link = project->addRelation(
                std::make_unique<Relation>(&plan.document, id, from->uniqueID(), to->uniqueID(), ConnectType::FS, 0.0));
            from->relations().insert(id);
            to->relations().insert(id);
            link->checkDates();
        };
        int links = 0;
        // Gives 9,999 links and crosses group borders: the last task of one group leads to the
        // first of the next.
        for (size_t i = 0; i + 1 < tasks.size(); ++i, ++links)
            connect(tasks[i], tasks[i + 1]);
        // Starts from tasks 0, 2, 4 and so on to 9994, which is 4,998 links more and 14,997 in
        // all; the tasks run out before the limit of 15,000 is reached.
        for (size_t i = 0; i + 5 < tasks.size() && links < 15000; i += 2, ++links)
            connect(tasks[i], tasks[i + 5]);
        project->formWBSStrings();
    }
    reDateByAWeekInTurn(state, project, tasks.front());
    state.counters["links"] = static_cast<double>(project->relationCurID());
}
BENCHMARK(BM_ReDateWholePlan)->Unit(benchmark::kMillisecond);

// The three-level linked outline switched from forward to backward and back,
// and, backward, its deadline moved by a week: every group and what it holds
// is re-dated each time.
void BM_ReDateNestedPlanBothWays(benchmark::State& state)
{
    LinkedOutline plan;
    Project* project = plan.project;
    // Comes before the deadline is read, because the end date is what a backward plan is dated
    // from. It also means that the first switch in the loop goes to forward.
    project->direction(Direction::Backward);
    const double deadline = *project->endDate();
    Task* last = plan.leaves.back();
    bool later = true;
    for (auto _ : state) {
        // Argument 0 times the switch of direction alone, without a check, and two passes make one
        // round trip. Argument 1 skips this branch and moves the deadline.
        if (state.range(0) == 0) {
            project->direction(project->direction() == Direction::Forward ? Direction::Backward : Direction::Forward);
            continue;
        }
        // A week on from a working evening is a working evening again.
        const double moved = later ? deadline + 7 * 86400.0 : deadline;
        project->endDate(moved);
        later = !later;
        // Compares the dates for exact equality: the last leaf has to end on the deadline to the
        // second, not just near it.
        if (last->endDate() != moved) {
            state.SkipWithError("the groups' tasks did not follow the deadline");
            break;
        }
    }
}
BENCHMARK(BM_ReDateNestedPlanBothWays)->Arg(0)->Arg(1)->ArgName("deadline")->Unit(benchmark::kMillisecond);

// 2,000 tasks in a chain, all worked by one person, re-dated as a whole
// after the start moved: the person's load and cost are worked out once.
void BM_ReDateTasksOfOneResource(benchmark::State& state)
{
    Chain chain(2000);
    Project* project = chain.project;
    // The cast relies on addResource() creating a Staff.
    auto* person = static_cast<Staff*>(project->resourceFromID(project->addResource()));
    {
        Project::ChangeScope scope(project);
        for (Task* task : chain.tasks)
            task->addResourceWithID(person->uniqueID());
    }
    const double start = *project->startDate();
    bool later = true;
    for (auto _ : state) {
        const double moved = later ? start + 7 * 86400.0 : start;
        project->startDate(moved);
        later = !later;
        // A chain never has two tasks at once, so the person's load must be one period for each
        // task, the first beginning at the moved start. Reading the periods falls inside the
        // measured time.
        const auto& periods = person->periodsForVisualDiagram().periods();
        if (periods.size() != chain.tasks.size() || periods.front().startDate() != moved) {
            state.SkipWithError("the load did not follow the plan");
            break;
        }
    }
    state.counters["periods"] = static_cast<double>(person->periodsForVisualDiagram().periods().size());
}
BENCHMARK(BM_ReDateTasksOfOneResource)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
