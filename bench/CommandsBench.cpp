#include "BenchPlans.h"
#include "CVDocument.h"
#include "CommandState.h"
#include "GanttCommandReceiver.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "TaskOrderings.h"

#include <benchmark/benchmark.h>

#include <QStringList>
#include <QVariantList>

#include <functional>

namespace {

// A document of 10,000 items in outline order, its Gantt view shown.
struct SelectionPlan {
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    std::unique_ptr<GanttCommandReceiver> receiver;
    std::vector<qint64> rows;
    CommandState state;

    SelectionPlan()
    {
        Project* project = document->project();
        project->setBlockSaveBoffer(true);
        qint64 last = -1;
        while (project->taskCount() < 10000)
            last = project->addNewTask(TaskType::Task, last);
        project->setBlockSaveBoffer(false);
        std::vector<qint64> ids;
        for (const auto& [id, item] : project->tasks())
            ids.push_back(id);
        rows = TaskOrderings(*project).taskIDsSortedByPosition(ids);
        receiver = std::make_unique<GanttCommandReceiver>(document.get());
        receiver->viewWillAppear();
        // The window works out its buttons' state after every change.
        receiver->setSelectionChanged([this](const std::vector<qint64>& ids) {
            CommandInputs in;
            in.project = document->project();
            in.settings = document->projectSettings();
            in.selection = ids;
            state = CommandState::compute(in);
        });
    }
};

SelectionPlan& plan()
{
    static SelectionPlan shared;
    return shared;
}

// One click on a row after another, each announced as the chart announces it.
void BM_SelectRowsOneAfterAnother(benchmark::State& state)
{
    SelectionPlan& p = plan();
    std::size_t row = 0;
    for (auto _ : state) {
        NotificationCenter::defaultCenter().post(Notifications::ChangedSelectedTask,
                                                 QVariantList{p.rows[row * 7 % p.rows.size()]}, p.document.get());
        benchmark::DoNotOptimize(p.receiver->organizer().lastSelectTask());
        row = (row + 1) % 1000;
    }
    state.counters["items"] = double(p.document->project()->taskCount());
}
BENCHMARK(BM_SelectRowsOneAfterAnother)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Shift-extending from the first row over 5,000 rows, one row per step:
// each step announces the whole range.
void BM_ShiftExtendSelection(benchmark::State& state)
{
    SelectionPlan& p = plan();
    QVariantList range;
    for (auto _ : state) {
        range.append(p.rows[std::size_t(range.size())]);
        NotificationCenter::defaultCenter().post(Notifications::ChangedSelectedTask, range, p.document.get());
        benchmark::DoNotOptimize(p.receiver->organizer().isSelected(p.rows[0]));
    }
    state.counters["selected"] = double(p.receiver->organizer().selectedTaskID().size());
}
BENCHMARK(BM_ShiftExtendSelection)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// Pasted text lines after a row near the top of a 10,000-item plan, all
// of them one undo step.
void BM_PasteTextLines(benchmark::State& state)
{
    QStringList lines;
    for (int i = 0; i < state.range(0); ++i)
        lines.append(QStringLiteral("Pasted %1").arg(i));
    const QString text = lines.join(QLatin1Char('\n'));
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<SelectionPlan>();
        state.ResumeTiming();
        const std::vector<qint64> added = fresh->receiver->pasteText(text, {PositionObject::After, fresh->rows[50]});
        if (static_cast<qsizetype>(added.size()) != lines.size()) {
            state.SkipWithError("not every line became a task");
            break;
        }
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteTextLines)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The outline of 10,110 items and 15,000 links with 200 resources on its
// tasks (150 people each on every 50th task, 50 materials on one task
// each): the whole command state for one selection, with the mark of every
// resource as the drop-downs read them.
struct CommandPlan : LinkedOutline {
    std::vector<qint64> byRow;

    CommandPlan()
    {
        addStaffAndMaterials(*this, leaves, 50);
        byRow.resize(static_cast<std::size_t>(project->taskCount()));
        for (const auto& [id, item] : project->tasks())
            byRow[static_cast<std::size_t>(item->curentPosition())] = id;
    }
};

CommandPlan& commandPlan()
{
    static CommandPlan shared;
    return shared;
}

// Fails the benchmark unless the plan has the shape it is meant to: items,
// links, resources, and each assignment as the item and the resource list it.
template <class State>
bool staffedShape(State& state, const CommandPlan& p)
{
    const AssignmentCounts counts = assignmentCounts(*p.project);
    // Person i is on leaves i, i + 50, ... of the 10,000; each material on one.
    std::size_t expected = 50;
    for (std::size_t i = 0; i < 150; ++i)
        expected += (10000 - i + 49) / 50;
    state.counters["items"] = double(p.project->taskCount());
    state.counters["links"] = double(p.project->relations().size());
    state.counters["resources"] = double(p.project->resourcesOrder().size());
    state.counters["assignments"] = double(counts.byItems);
    const bool whole = p.project->taskCount() == 10110 && p.project->relations().size() == 15000
                       && p.project->resourcesOrder().size() == 200 && counts.byItems == expected
                       && counts.byResources == counts.byItems;
    if (!whole)
        state.SkipWithError("the staffed plan lacks items, links, resources or assignments");
    return whole;
}

// Building the staffed plan: its items and links, then their people and
// materials.
void BM_BuildStaffedPlan(benchmark::State& state)
{
    for (auto _ : state) {
        auto built = std::make_unique<CommandPlan>();
        if (!staffedShape(state, *built))
            break;
        state.PauseTiming();
        built.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildStaffedPlan)->Iterations(1)->Unit(benchmark::kMillisecond);

// The people and materials of addStaffAndMaterials given one at a time, as
// the editing path gives them.
void assignOneByOne(EmptyPlan& plan, const std::vector<Task*>& leaves, std::size_t stride)
{
    Project* project = plan.project;
    Project::ChangeScope scope(project);
    for (int i = 0; i < 200; ++i) {
        const qint64 id = project->resourceCurID();
        project->setResourceCurID(id + 1);
        if (i < 150) {
            auto* person = static_cast<Staff*>(project->addResourcesObject(
                std::make_unique<Staff>(&plan.document, id, QStringLiteral("Person %1").arg(i))));
            project->calendarStore().addCalendar(CVCalendar::initWithResource(*person, &plan.document));
            for (std::size_t t = static_cast<std::size_t>(i); t < leaves.size(); t += stride)
                leaves[t]->addResourceWithID(id);
        } else {
            project->addResourcesObject(
                std::make_unique<Materials>(&plan.document, id, QStringLiteral("Material %1").arg(i)));
            leaves[static_cast<std::size_t>(i) * 37 % leaves.size()]->addResourceWithID(id);
        }
    }
}

// The same people put on a 1,000-leaf plan by addStaffAndMaterials and one
// by one through the editing path: every leaf ends with the same dates,
// effort, assignments and cost. Plans: 0 the chain plan, 1 a phase of the
// linked outline (links of every type, lags and leads).
template <class Plan>
void compareStaffedAsEdited(benchmark::State& state, const std::function<std::unique_ptr<Plan>()>& make)
{
    for (auto _ : state) {
        std::unique_ptr<Plan> fast = make();
        addStaffAndMaterials(*fast, fast->leaves, 50);
        state.PauseTiming();
        std::unique_ptr<Plan> edited = make();
        assignOneByOne(*edited, edited->leaves, 50);
        state.ResumeTiming();
        const long differs = firstDifferentLeaf(fast->leaves, edited->leaves);
        if (differs >= 0) {
            state.SkipWithError(("leaf " + std::to_string(differs) + " differs from the edited plan").c_str());
            break;
        }
        const AssignmentCounts counts = assignmentCounts(*fast->project);
        state.counters["assignments"] = double(counts.byItems);
        if (counts.byItems != assignmentCounts(*edited->project).byItems || counts.byItems != counts.byResources) {
            state.SkipWithError("the plans hold different assignments");
            break;
        }
        if (!placedWhole(state, *fast->project))
            break;
    }
}

void BM_StaffedAsEdited(benchmark::State& state)
{
    if (state.range(0) == 0)
        compareStaffedAsEdited<ChainPlan>(state, [] { return std::make_unique<ChainPlan>(1000); });
    else
        compareStaffedAsEdited<LinkedOutline>(state, [] { return std::make_unique<LinkedOutline>(1); });
}
BENCHMARK(BM_StaffedAsEdited)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void computeCommandState(benchmark::State& state, const std::vector<qint64>& selection)
{
    CommandPlan& p = commandPlan();
    if (!staffedShape(state, p))
        return;
    CommandInputs inputs;
    inputs.project = p.project;
    inputs.settings = p.document.projectSettings();
    inputs.selection = selection;
    for (auto _ : state) {
        const CommandState computed = CommandState::compute(inputs);
        int marked = 0;
        for (qint64 resourceID : p.project->resourcesOrder())
            marked += computed.resourceState(resourceID) != CommandState::Mark::Off;
        benchmark::DoNotOptimize(marked);
        if (!computed.enabled(Command::Cut)) {
            state.SkipWithError("the selection was not read");
            break;
        }
    }
    state.counters["selected"] = double(selection.size());
}

// One task in the middle of the plan.
void BM_CommandStateOneSelected(benchmark::State& state)
{
    CommandPlan& p = commandPlan();
    computeCommandState(state, {p.leaves[p.leaves.size() / 2]->uniqueID()});
}
BENCHMARK(BM_CommandStateOneSelected)->Unit(benchmark::kMicrosecond);

// Every item, in row order as Select All gives them.
void BM_CommandStateAllSelected(benchmark::State& state)
{
    computeCommandState(state, commandPlan().byRow);
}
BENCHMARK(BM_CommandStateAllSelected)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
