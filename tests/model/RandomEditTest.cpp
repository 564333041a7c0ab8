#include "ModelFixture.h"
#include "PlanInvariants.h"

#include <QProcessEnvironment>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>

// Long random runs of the edits a user makes, on plans of tasks, milestones
// and nested groups with people and materials; after every edit the plan's
// rules (PlanInvariants.h) must hold. Breaches that a known fault explains
// are listed and let pass (knownFaults, each with the small test that shows
// it): when a fault is fixed, its entry goes and its test is enabled.
//
// Replay a failure with RANDOM_EDIT_SEED=<seed> (and RANDOM_EDIT_STEPS=<n> to
// stop early); RANDOM_EDIT_SHRINK=1 also cuts the failing run down to the
// fewest steps that still break the same rule and prints them, as text and
// as steps for a replaying test. RANDOM_EDIT_BUDGET=<n> runs more edits, and
// RANDOM_EDIT_EXPLORE=<n> cuts down every unexplained breach of seeds 1..n.

namespace {

enum class Op {
    Add,
    Delete,
    Transform,
    Right,
    Left,
    Up,
    Down,
    Move,
    Insert,
    GroupItems,
    Link,
    Unlink,
    LinkType,
    LinkLag,
    Duration,
    Effort,
    FixedType,
    TaskStart,
    TaskEnd,
    GroupStart,
    GroupEnd,
    MileStoneDate,
    Assign,
    Unassign,
    Amount,
    PlanStart,
    PlanEnd,
    Direction,
    Calendar,
    Copy,
    EmptyGroup,
    ResourceKind,
    WeekDay,
};

// One edit. Items are named by labels that stay the same when earlier steps
// are left out: step index * 100 + the item's place among those the step
// made. Links are named by the index of the step that made them.
struct Step {
    int index = 0;
    Op op = Op::Add;
    std::vector<int> items;
    int target = -1;
    int link = -1;
    // An item's kind, a link's type, a task type, a resource's place or a
    // direction, as the operation reads it.
    int kind = 0;
    double value = 0.0;

    TaskType itemKind() const { return static_cast<TaskType>(kind); }
};

// A plan in a document of its own, set up as the model fixture's, with two
// people and a material, and the labels of what the steps made.
class EditedPlan {
public:
    EditedPlan()
    {
        document.setProject(std::make_unique<Project>(&document));
        project = document.project();
        project->setCalendarCurID(1);
        standard = project->calendarStore().addCalendar(
            CVCalendar::newCalendarFromOldCalendar(*document.projectSettings()->calendar(), &document));
        project->calendarStore().setCalendarUID(standard->uniqueID());
        // An empty plan, as a new document has it: it ends where it starts.
        project->setStartDate(DateHelper::dateFrom(2024, 3, 4, 8));
        project->setEndDate(project->startDate());
        project->makeTimeLines();
        for (int k = 0; k < 2; ++k) {
            const qint64 id = project->resourceCurID();
            project->setResourceCurID(id + 1);
            auto person = std::make_unique<Staff>(&document, id, QStringLiteral("Person %1").arg(k + 1));
            person->setUnit(100);
            Staff* stored = person.get();
            project->addResourcesObject(std::move(person));
            project->calendarStore().addCalendar(CVCalendar::initWithResource(*stored, &document));
            resources.push_back(id);
        }
        const qint64 id = project->resourceCurID();
        project->setResourceCurID(id + 1);
        project->addResourcesObject(std::make_unique<Materials>(&document, id, QStringLiteral("Cement")));
        resources.push_back(id);
        // The path is on, so that every edit is checked against the path
        // worked out afresh on the stored plan.
        CriticalPathsArchiveData on;
        on.enabled = true;
        document.projectSettings()->setCriticalPath(CriticalPaths::initWithFactoryObject(on, &document));
    }

    InMemoryDocument document;
    Project* project = nullptr;
    CVCalendar* standard = nullptr;
    std::vector<qint64> resources;
    std::map<int, qint64> itemLabels;
    std::map<int, qint64> linkLabels;

    TaskProtocolMTG* item(int label) const
    {
        const auto found = itemLabels.find(label);
        return found == itemLabels.end() ? nullptr : project->taskFromID(found->second);
    }
    Relation* link(int label) const
    {
        const auto found = linkLabels.find(label);
        return found == linkLabels.end() ? nullptr : project->relation(found->second);
    }
    std::vector<int> liveItems() const
    {
        std::vector<int> live;
        for (const auto& [label, id] : itemLabels) {
            if (project->taskFromID(id))
                live.push_back(label);
        }
        return live;
    }
    std::vector<int> linkedItems() const
    {
        std::vector<int> linked;
        for (int label : liveItems()) {
            if (!item(label)->relations().empty())
                linked.push_back(label);
        }
        return linked;
    }
    std::vector<int> filledGroups() const
    {
        std::vector<int> filled;
        for (int label : liveItems()) {
            if (const Group* group = TaskProtocolMTG::asGroup(item(label)); group && !group->allChildrens().empty())
                filled.push_back(label);
        }
        return filled;
    }
    std::vector<int> liveLinks() const
    {
        std::vector<int> live;
        for (const auto& [label, id] : linkLabels) {
            if (project->relation(id))
                live.push_back(label);
        }
        return live;
    }

    // Carries out the step; false when what it names is gone.
    bool apply(const Step& step)
    {
        std::set<qint64> before;
        for (const TaskProtocolMTG* each : project->items())
            before.insert(each->uniqueID());
        std::vector<qint64> ids;
        for (int label : step.items) {
            if (TaskProtocolMTG* found = item(label))
                ids.push_back(found->uniqueID());
        }
        if (ids.size() != step.items.size())
            return false;
        TaskProtocolMTG* target = step.target >= 0 ? item(step.target) : nullptr;
        if (step.target >= 0 && !target)
            return false;
        const qint64 targetID = target ? target->uniqueID() : -1;
        TaskProtocolMTG* first = ids.empty() ? nullptr : project->taskFromID(ids.front());
        const std::set<qint64> idSet(ids.begin(), ids.end());
        document.projectOrganizer()->selectedTaskID = ids;
        switch (step.op) {
        case Op::Add:
            project->addNewTask(step.itemKind(), targetID);
            break;
        case Op::Delete:
            project->removeTasks(ids);
            break;
        case Op::Transform:
            project->transformTask(ids.front(), step.itemKind());
            break;
        case Op::Right:
            project->moveTasksRight(ids);
            break;
        case Op::Left:
            project->moveTasksLeft(ids);
            break;
        case Op::Up:
            project->generateBlocks(ids);
            project->moveTasksUp();
            break;
        case Op::Down:
            project->generateBlocks(ids);
            project->moveTasksDown();
            break;
        case Op::Move: {
            std::set<qint64> moving = idSet;
            moving.erase(targetID);
            project->moveTasks(moving, targetID, step.kind != 0);
            break;
        }
        case Op::Insert: {
            std::set<qint64> moving = idSet;
            project->insertTasks(moving, targetID);
            break;
        }
        case Op::GroupItems:
            project->groupTasks(idSet);
            break;
        case Op::Link: {
            if (ids.size() != 2)
                return false;
            if (Relation* made = Relation::createDefaultFrom(ids[0], ids[1], connectTypeFromStored(step.kind), step.value, &document))
                linkLabels[step.index] = made->uniqueID();
            break;
        }
        case Op::Unlink:
        case Op::LinkType:
        case Op::LinkLag: {
            Relation* existing = link(step.link);
            if (!existing)
                return false;
            if (step.op == Op::Unlink)
                project->removeRelation(existing->uniqueID());
            else if (step.op == Op::LinkType)
                existing->typeOfRelation(connectTypeFromStored(step.kind));
            else
                existing->connectionTimeBuffer(step.value);
            break;
        }
        case Op::Duration:
        case Op::Effort:
        case Op::FixedType:
        case Op::TaskStart:
        case Op::TaskEnd:
        case Op::Amount: {
            auto* task = dynamic_cast<Task*>(first);
            if (!task)
                return false;
            if (step.op == Op::Duration)
                task->duration(step.value);
            else if (step.op == Op::Effort)
                task->effort(step.value);
            else if (step.op == Op::FixedType)
                task->fixedTaskType(static_cast<quint64>(step.kind));
            else if (step.op == Op::TaskStart)
                task->startDate(step.value);
            else if (step.op == Op::TaskEnd)
                task->endDate(step.value);
            else if (task->assignments().count(resources[static_cast<std::size_t>(step.kind)]))
                task->setAssigment(step.value, resources[static_cast<std::size_t>(step.kind)]);
            else
                return false;
            break;
        }
        case Op::GroupStart:
        case Op::GroupEnd: {
            auto* group = dynamic_cast<Group*>(first);
            if (!group)
                return false;
            if (step.op == Op::GroupStart)
                group->startDate(step.value);
            else
                group->endDate(step.value);
            break;
        }
        case Op::MileStoneDate: {
            auto* milestone = dynamic_cast<MileStone*>(first);
            if (!milestone)
                return false;
            milestone->startDate(step.value);
            break;
        }
        case Op::Assign:
        case Op::Unassign: {
            const qint64 resource = resources[static_cast<std::size_t>(step.kind)];
            if (step.op == Op::Unassign)
                first->removeResourceWithID(resource);
            else if (auto* task = dynamic_cast<Task*>(first))
                task->addResourceWithID(resource);
            else if (auto* milestone = dynamic_cast<MileStone*>(first))
                milestone->addResourceWithID(resource);
            else if (auto* group = dynamic_cast<Group*>(first))
                group->addResourceWithID(resource);
            break;
        }
        case Op::PlanStart:
            project->startDate(step.value);
            break;
        case Op::PlanEnd:
            // A forward plan keeps a typed end only until its items move:
            // the user edits the end of backward plans.
            if (project->direction() != Direction::Backward)
                return false;
            project->endDate(step.value);
            break;
        case Op::Direction:
            project->direction(static_cast<Direction>(step.kind));
            break;
        case Op::Calendar:
            project->calendarsWasChanged({standard});
            break;
        case Op::Copy:
            project->copyTasks(idSet, targetID, step.kind != 0);
            break;
        case Op::EmptyGroup: {
            const Group* group = TaskProtocolMTG::asGroup(first);
            if (!group || group->allChildrens().empty())
                return false;
            const IDSet& children = group->allChildrens();
            project->removeTasks(std::vector<qint64>(children.begin(), children.end()));
            break;
        }
        case Op::ResourceKind: {
            const qint64 resource = resources[static_cast<std::size_t>(step.kind)];
            const ResourcesProtocolGSME* now = project->resourceFromID(resource);
            if (!now)
                return false;
            project->transformResource(resource, ResourcesProtocolGSME::asStaff(now)
                                                     ? ResourceType::Materials
                                                     : ResourceType::Staff);
            break;
        }
        case Op::WeekDay: {
            // The plan's calendar, or a person's own one.
            CVCalendar* calendar = standard;
            if (step.value > 0) {
                const auto* person = ResourcesProtocolGSME::asStaff(
                    project->resourceFromID(resources[static_cast<std::size_t>(step.value) - 1]));
                calendar = person && person->calendarID() ? project->calendaFromID(*person->calendarID(), false)
                                                          : nullptr;
            }
            // The calendar refuses to lose its last working day.
            if (!calendar
                || !calendar->setWeekDayWorking(step.kind, calendar->weekDayIntervalsDeepening(step.kind, false).empty()))
                return false;
            project->calendarsWasChanged({calendar});
            break;
        }
        }
        std::vector<qint64> made;
        for (const TaskProtocolMTG* each : project->items()) {
            if (!before.count(each->uniqueID()))
                made.push_back(each->uniqueID());
        }
        std::sort(made.begin(), made.end());
        for (std::size_t k = 0; k < made.size(); ++k)
            itemLabels[step.index * 100 + static_cast<int>(k)] = made[k];
        // The commands work the path out after each edit (some model edits
        // leave it to them): the pass reuses what it kept from the last one,
        // and the rules compare it with a pass worked out afresh.
        project->calculatingCriticalPath(false);
        return true;
    }
};

QString labelText(int label)
{
    return QStringLiteral("i%1.%2").arg(label / 100).arg(label % 100);
}

QString describe(const Step& step)
{
    QStringList items;
    for (int label : step.items)
        items << labelText(label);
    const QString list = items.join(QLatin1Char(' '));
    const QString target = step.target >= 0 ? labelText(step.target) : QStringLiteral("end");
    const QString date = PlanInvariants::dateText(step.value);
    static const char* const types[] = {"FS", "FF", "SF", "SS"};
    QString text;
    switch (step.op) {
    case Op::Add:
        text = QStringLiteral("add %1 after %2").arg(PlanInvariants::kindName(step.itemKind()), target);
        break;
    case Op::Delete:
        text = QStringLiteral("delete %1").arg(list);
        break;
    case Op::Transform:
        text = QStringLiteral("change %1 into a %2").arg(list, PlanInvariants::kindName(step.itemKind()));
        break;
    case Op::Right:
        text = QStringLiteral("indent %1").arg(list);
        break;
    case Op::Left:
        text = QStringLiteral("outdent %1").arg(list);
        break;
    case Op::Up:
        text = QStringLiteral("move up %1").arg(list);
        break;
    case Op::Down:
        text = QStringLiteral("move down %1").arg(list);
        break;
    case Op::Move:
        text = QStringLiteral("move %1 %2 %3").arg(list, step.kind ? QStringLiteral("after") : QStringLiteral("before"),
                                                   target);
        break;
    case Op::Insert:
        text = QStringLiteral("insert %1 into %2").arg(list, target);
        break;
    case Op::GroupItems:
        text = QStringLiteral("group %1").arg(list);
        break;
    case Op::Link:
        text = QStringLiteral("link %1 %2 lag %3 (makes l%4)").arg(list, QString::fromLatin1(types[step.kind]))
                   .arg(step.value)
                   .arg(step.index);
        break;
    case Op::Unlink:
        text = QStringLiteral("remove link l%1").arg(step.link);
        break;
    case Op::LinkType:
        text = QStringLiteral("link l%1 type %2").arg(step.link).arg(QString::fromLatin1(types[step.kind]));
        break;
    case Op::LinkLag:
        text = QStringLiteral("link l%1 lag %2").arg(step.link).arg(step.value);
        break;
    case Op::Duration:
        text = QStringLiteral("duration of %1 %2 s").arg(list).arg(step.value);
        break;
    case Op::Effort:
        text = QStringLiteral("effort of %1 %2 s").arg(list).arg(step.value);
        break;
    case Op::FixedType:
        text = QStringLiteral("task type of %1 %2").arg(list).arg(step.kind);
        break;
    case Op::TaskStart:
        text = QStringLiteral("task start of %1 %2").arg(list, date);
        break;
    case Op::TaskEnd:
        text = QStringLiteral("task end of %1 %2").arg(list, date);
        break;
    case Op::GroupStart:
        text = QStringLiteral("group start of %1 %2").arg(list, date);
        break;
    case Op::GroupEnd:
        text = QStringLiteral("group end of %1 %2").arg(list, date);
        break;
    case Op::MileStoneDate:
        text = QStringLiteral("milestone date of %1 %2").arg(list, date);
        break;
    case Op::Assign:
        text = QStringLiteral("assign resource r%2 to %1").arg(list).arg(step.kind);
        break;
    case Op::Unassign:
        text = QStringLiteral("unassign resource r%2 from %1").arg(list).arg(step.kind);
        break;
    case Op::Amount:
        text = QStringLiteral("assignment of r%2 on %1 to %3").arg(list).arg(step.kind).arg(step.value);
        break;
    case Op::PlanStart:
        text = QStringLiteral("plan start %1").arg(date);
        break;
    case Op::PlanEnd:
        text = QStringLiteral("plan end %1").arg(date);
        break;
    case Op::Direction:
        text = step.kind ? QStringLiteral("schedule backward") : QStringLiteral("schedule forward");
        break;
    case Op::Calendar:
        text = QStringLiteral("re-apply the calendar");
        break;
    case Op::Copy:
        text = QStringLiteral("copy %1 %2 %3").arg(list, step.kind ? QStringLiteral("after") : QStringLiteral("before"),
                                                   target);
        break;
    case Op::EmptyGroup:
        text = QStringLiteral("delete the children of %1").arg(list);
        break;
    case Op::ResourceKind:
        text = QStringLiteral("change the kind of resource r%1").arg(step.kind);
        break;
    case Op::WeekDay:
        text = QStringLiteral("toggle week day %1 of %2")
                   .arg(step.kind)
                   .arg(step.value > 0 ? QStringLiteral("the own calendar of r%1").arg(step.value - 1)
                                       : QStringLiteral("the plan's calendar"));
        break;
    }
    return QStringLiteral("s%1: %2").arg(step.index).arg(text);
}

// The step as C++, for a test that replays it.
QString stepCode(const Step& step)
{
    static const char* const names[] = {
        "Add",     "Delete",    "Transform", "Right",      "Left",      "Up",       "Down",          "Move",
        "Insert",  "GroupItems", "Link",     "Unlink",     "LinkType",  "LinkLag",  "Duration",      "Effort",
        "FixedType", "TaskStart", "TaskEnd", "GroupStart", "GroupEnd",  "MileStoneDate", "Assign",  "Unassign",
        "Amount",  "PlanStart", "PlanEnd",   "Direction",  "Calendar",  "Copy",     "EmptyGroup",    "ResourceKind",
        "WeekDay"};
    QStringList items;
    for (int label : step.items)
        items << QString::number(label);
    return QStringLiteral("{%1, Op::%2, {%3}, %4, %5, %6, %7},")
        .arg(step.index)
        .arg(QString::fromLatin1(names[static_cast<int>(step.op)]), items.join(QStringLiteral(", ")))
        .arg(step.target)
        .arg(step.link)
        .arg(step.kind)
        .arg(QString::number(step.value, 'g', 17));
}

// Makes the next step from the plan as it stands.
class StepMaker {
public:
    explicit StepMaker(unsigned seed) : m_random(seed) {}

    Step next(const EditedPlan& plan, int index)
    {
        Step step;
        step.index = index;
        const std::vector<int> live = plan.liveItems();
        // A plan of a dozen items first, then any edit.
        if (index < 12 || live.size() < 3) {
            step.op = Op::Add;
            step.kind = pick(1, 3);
            step.target = live.empty() || pick(0, 4) == 0 ? -1 : any(live);
            return step;
        }
        const std::vector<int> links = plan.liveLinks();
        struct Weighted {
            Op op;
            int weight;
        };
        static const Weighted table[] = {
            {Op::Add, 8},       {Op::Delete, 3},      {Op::Transform, 4},     {Op::Right, 4},    {Op::Left, 4},
            {Op::Up, 3},        {Op::Down, 3},        {Op::Move, 3},          {Op::Insert, 2},   {Op::GroupItems, 2},
            {Op::Link, 14},     {Op::Unlink, 3},      {Op::LinkType, 4},      {Op::LinkLag, 4},  {Op::Duration, 5},
            {Op::Effort, 4},    {Op::FixedType, 2},   {Op::TaskStart, 5},     {Op::TaskEnd, 4},  {Op::GroupStart, 4},
            {Op::GroupEnd, 3},  {Op::MileStoneDate, 4}, {Op::Assign, 6},      {Op::Unassign, 3}, {Op::Amount, 3},
            {Op::PlanStart, 2}, {Op::PlanEnd, 2},     {Op::Direction, 5},     {Op::Calendar, 1}, {Op::Copy, 2},
            {Op::EmptyGroup, 2}, {Op::ResourceKind, 2}, {Op::WeekDay, 2},
        };
        int total = 0;
        for (const Weighted& w : table)
            total += w.weight;
        int roll = pick(0, total - 1);
        for (const Weighted& w : table) {
            if (roll < w.weight) {
                step.op = w.op;
                break;
            }
            roll -= w.weight;
        }
        const bool backward = plan.project->direction() == Direction::Backward;
        const double anchor = backward ? plan.project->endDate().value_or(0) : plan.project->startDate().value_or(0);
        switch (step.op) {
        case Op::Add:
            step.kind = pick(1, 3);
            step.target = pick(0, 5) == 0 ? -1 : any(live);
            break;
        case Op::Delete:
        case Op::Right:
        case Op::Left:
        case Op::Up:
        case Op::Down:
            step.items = some(live, step.op == Op::Delete ? 1 : 3);
            break;
        case Op::GroupItems:
            // Groups are made, filled and converted around links as well.
            step.items = some(linkedOrAny(plan, live), 3);
            break;
        case Op::Transform:
            step.items = {any(linkedOrAny(plan, live))};
            step.kind = pick(1, 3);
            break;
        case Op::Move:
        case Op::Copy:
            step.items = some(live, 2);
            step.target = any(live);
            step.kind = pick(0, 1);
            break;
        case Op::Insert:
            step.items = some(live, 2);
            step.target = any(linkedOrAny(plan, live));
            break;
        case Op::EmptyGroup: {
            const std::vector<int> filled = plan.filledGroups();
            if (filled.empty())
                return next(plan, index);
            step.items = {any(filled)};
            break;
        }
        case Op::ResourceKind:
            step.kind = pick(0, 2);
            break;
        case Op::WeekDay:
            step.kind = pick(1, 7);
            step.value = pick(0, 2);
            break;
        case Op::Link: {
            const int from = any(live);
            int to = any(live);
            if (to == from)
                to = live[(std::find(live.begin(), live.end(), from) - live.begin() + 1) % live.size()];
            step.items = {from, to};
            step.kind = pick(0, 3);
            step.value = lag();
            break;
        }
        case Op::Unlink:
        case Op::LinkType:
        case Op::LinkLag:
            if (links.empty())
                return next(plan, index);
            step.link = any(links);
            step.kind = pick(0, 3);
            step.value = lag();
            break;
        case Op::Duration:
        case Op::Effort: {
            // The least and the most an item holds, and past them.
            static const double amounts[] = {0,      60,     1800,   3600,     14400,
                                             28800,  57600,  144000, 288000,   72000000, 80000000};
            step.items = {any(live)};
            step.value = amounts[pick(0, 10)];
            break;
        }
        case Op::FixedType:
            step.items = {any(live)};
            step.kind = pick(0, 1);
            break;
        case Op::TaskStart:
        case Op::TaskEnd:
        case Op::GroupStart:
        case Op::GroupEnd:
        case Op::MileStoneDate:
        case Op::PlanStart:
        case Op::PlanEnd:
            if (step.op != Op::PlanStart && step.op != Op::PlanEnd)
                step.items = {any(live)};
            step.value = dateNear(anchor, backward);
            break;
        case Op::Assign:
        case Op::Unassign:
            step.items = {any(live)};
            step.kind = pick(0, 2);
            break;
        case Op::Amount: {
            // A person's share in percent, a material's units: the least,
            // the most and past them.
            static const double amounts[] = {25, 50, 100, 150, 200, 1, 3, 0.5, 999999999, 1e9, 1e12};
            step.items = {any(live)};
            step.kind = pick(0, 2);
            step.value = amounts[pick(0, 10)];
            break;
        }
        case Op::Direction: {
            const int now = static_cast<int>(plan.project->direction());
            step.kind = pick(0, 3) == 0 ? now : 1 - now;
            break;
        }
        case Op::Calendar:
            break;
        }
        return step;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    // Half the time the items with links, when there are any.
    std::vector<int> linkedOrAny(const EditedPlan& plan, const std::vector<int>& live)
    {
        if (pick(0, 1) == 0)
            return live;
        const std::vector<int> linked = plan.linkedItems();
        return linked.empty() ? live : linked;
    }
    int any(const std::vector<int>& from) { return from[static_cast<std::size_t>(pick(0, int(from.size()) - 1))]; }
    std::vector<int> some(const std::vector<int>& from, int most)
    {
        std::vector<int> chosen;
        const int count = pick(1, most);
        for (int k = 0; k < count; ++k) {
            const int label = any(from);
            if (std::find(chosen.begin(), chosen.end(), label) == chosen.end())
                chosen.push_back(label);
        }
        return chosen;
    }
    double lag()
    {
        static const double lags[] = {0, 0, 0, 1800, 3600, 14400, 28800, 57600, -3600, -14400, -28800};
        return lags[pick(0, 10)];
    }
    // A moment within a few weeks of the plan's fixed end, in working time
    // or not (nights, lunch, weekends).
    double dateNear(double anchor, bool backward)
    {
        static const int minutes[] = {0, 7 * 60, 8 * 60, 9 * 60 + 30, 11 * 60, 12 * 60, 12 * 60 + 30, 13 * 60,
                                      15 * 60, 17 * 60, 18 * 60, 23 * 60 + 30};
        const int days = backward ? pick(-20, 3) : pick(-3, 20);
        const double day = DateHelper::addDays(DateHelper::startOfDay(anchor), days);
        return day + 60.0 * minutes[pick(0, 11)];
    }

    std::mt19937 m_random;
};

// A fault in the model that the random runs are known to meet. Its breaches
// are reported but fail no run until the fault is fixed and its entry goes;
// each names the small test below that shows it.
struct KnownFault {
    const char* test;
    // 0 forward, 1 backward, -1 either.
    int direction;
    // The edits after which it shows (none listed: any edit).
    std::vector<Op> after;
    // The rules it breaks (none listed: any rule).
    QStringList rules;
    // A pattern that some breach of the same step matches (empty: any).
    QString holds;
};

const std::vector<KnownFault>& knownFaults()
{
    // An entry names the disabled test that replays the fault, e.g.
    // {"RandomEditTest.DISABLED_...", 1, {Op::Move},
    // {QStringLiteral("group-encloses")}, QStringLiteral("group")}: the rules
    // about dates may be excused this way; the outline, the links' lists and
    // the stored plan never are.
    static const std::vector<KnownFault> faults = {};
    return faults;
}

// The fault that explains one breach of `breach`: `holds` may stand in any
// breach of the step, since one fault breaks several rules at once.
const KnownFault* knownFaultOf(const QString& violation, const QStringList& breach, int direction, Op after)
{
    // RANDOM_EDIT_UNEXCUSE=<part of a test's name>: that fault's breaches
    // fail again, to see what else its entry lets pass.
    static const QString unexcused =
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("RANDOM_EDIT_UNEXCUSE"));
    for (const KnownFault& fault : knownFaults()) {
        if (!unexcused.isEmpty() && QString::fromLatin1(fault.test).contains(unexcused))
            continue;
        if ((fault.direction < 0 || fault.direction == direction)
            && (fault.after.empty() || std::find(fault.after.begin(), fault.after.end(), after) != fault.after.end())
            && (fault.rules.isEmpty() || fault.rules.contains(PlanInvariants::ruleOf(violation)))
            && (fault.holds.isEmpty()
                || breach.join(QLatin1Char('\n')).contains(QRegularExpression(fault.holds))))
            return &fault;
    }
    return nullptr;
}

struct RunResult {
    // The step after which a breach no known fault explains showed, or -1.
    int failedAt = -1;
    // That step's breaches, and those no known fault explains.
    QStringList violations;
    QStringList unknown;
    // The known faults met on the way, by their tests.
    std::set<QString> known;
    std::vector<Step> steps;
    // The steps carried out (not passed over for naming what was gone).
    int applied = 0;
};

// A breach by its rule and the items and links it names: the same breach
// seen again after a later step is the one already judged.
QString breachKey(const QString& violation)
{
    QStringList ids;
    static const QRegularExpression id(QStringLiteral("#(\\d+)"));
    for (auto match = id.globalMatch(violation); match.hasNext();)
        ids << match.next().captured(1);
    ids.sort();
    return PlanInvariants::kindOf(violation) + QLatin1Char(' ') + ids.join(QLatin1Char(','));
}

// Replays steps (or makes `count` new ones from the seed) and checks the
// rules after each. A breach a known fault explains is noted and the run
// goes on; the run stops at the first breach none explains.
RunResult run(unsigned seed, int count, const std::vector<Step>* replay = nullptr)
{
    RunResult result;
    EditedPlan plan;
    StepMaker maker(seed);
    std::set<QString> judged;
    const int total = replay ? static_cast<int>(replay->size()) : count;
    for (int k = 0; k < total; ++k) {
        const Step step = replay ? (*replay)[static_cast<std::size_t>(k)] : maker.next(plan, k);
        result.steps.push_back(step);
        const Direction directionBefore = plan.project->direction();
        const std::optional<double> planStartBefore = plan.project->startDate();
        const std::optional<double> planEndBefore = plan.project->endDate();
        if (!plan.apply(step))
            continue;
        ++result.applied;
        const int direction = static_cast<int>(plan.project->direction());
        // Every edit carried out is checked, the stored plan rebuilt
        // included (Options::storeRebuild), so the last one of a run is too.
        // The edits that re-date every item leave a plan that one more
        // re-date does not move. The plan's start or end set to the date it
        // has is no edit and re-dates nothing.
        PlanInvariants::Options options;
        options.redateStable = step.op == Op::Direction || step.op == Op::Calendar
                               || (step.op == Op::PlanEnd && plan.project->endDate() != planEndBefore)
                               || (step.op == Op::PlanStart && directionBefore == Direction::Forward
                                   && plan.project->startDate() != planStartBefore);
        const QStringList found = PlanInvariants::violations(*plan.project, options);
        QStringList unknown;
        std::set<QString> keys;
        for (const QString& violation : found) {
            const QString key = breachKey(violation);
            keys.insert(key);
            if (judged.count(key))
                continue;
            if (const KnownFault* fault = knownFaultOf(violation, found, direction, step.op))
                result.known.insert(QString::fromLatin1(fault->test));
            else
                unknown << violation;
        }
        judged = keys;
        if (!unknown.isEmpty()) {
            result.failedAt = step.index;
            result.violations = found;
            result.unknown = unknown;
            return result;
        }
    }
    return result;
}

QString stepsText(const std::vector<Step>& steps)
{
    QStringList lines;
    for (const Step& step : steps)
        lines << QStringLiteral("  ") + describe(step);
    return lines.join(QLatin1Char('\n'));
}

// The fewest steps (by removing chunks, then single steps) whose replay
// still breaks the rule `rule` in a way no known fault explains.
std::vector<Step> shrink(std::vector<Step> steps, const QString& rule)
{
    auto breaks = [&](const std::vector<Step>& candidate) {
        const RunResult result = run(0, 0, &candidate);
        for (const QString& violation : result.unknown) {
            if (PlanInvariants::kindOf(violation) == rule)
                return true;
        }
        return false;
    };
    for (std::size_t chunk = steps.size() / 2; chunk >= 1; chunk /= 2) {
        bool removed = true;
        while (removed) {
            removed = false;
            for (std::size_t start = 0; start + chunk <= steps.size(); start += chunk) {
                std::vector<Step> candidate(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(start));
                candidate.insert(candidate.end(), steps.begin() + static_cast<std::ptrdiff_t>(start + chunk),
                                 steps.end());
                if (breaks(candidate)) {
                    steps = std::move(candidate);
                    removed = true;
                    break;
                }
            }
        }
    }
    const RunResult last = run(0, 0, &steps);
    std::vector<Step> kept;
    for (const Step& step : steps) {
        kept.push_back(step);
        if (step.index == last.failedAt)
            break;
    }
    return kept;
}

// The plan the steps leave; steps naming what is gone are passed over.
class Replayed : public EditedPlan {
public:
    explicit Replayed(const std::vector<Step>& steps)
    {
        for (const Step& step : steps)
            apply(step);
    }
};

class RandomEditTest : public ModelTest {};

} // namespace

// The shortest run (from seed 1, with the group faults' entry left out)
// after which a group of a forward plan starts at 17:00 while a milestone
// inside it stays at 08:00 that morning: the new start-to-start link moved
// one child and the group rolled up from it alone.
TEST_F(RandomEditTest, AGroupRollsUpItsChildrenAfterALinkMovesOne)
{
    const std::vector<Step> steps = {
        {0, Op::Add, {}, -1, -1, 2, 0},
        {1, Op::Add, {}, 0, -1, 3, 0},
        {4, Op::Add, {}, -1, -1, 1, 0},
        {5, Op::Add, {}, -1, -1, 2, 0},
        {6, Op::Add, {}, 400, -1, 2, 0},
        {9, Op::Add, {}, 100, -1, 3, 0},
        {19, Op::Add, {}, 0, -1, 1, 0},
        {31, Op::Add, {}, 1900, -1, 1, 0},
        {54, Op::Add, {}, 900, -1, 2, 0},
        {90, Op::Add, {}, 600, -1, 3, 0},
        {91, Op::GroupItems, {500, 3100}, -1, -1, 0, 0},
        {137, Op::Add, {}, 100, -1, 1, 0},
        {156, Op::Add, {}, 13700, -1, 1, 0},
        {185, Op::Link, {9000, 100}, -1, -1, int(Relation::SS), 28800},
        {206, Op::LinkType, {}, -1, 185, int(Relation::FF), 0},
        {215, Op::Delete, {900}, -1, -1, 0, 0},
    };
    Replayed plan(steps);
    ASSERT_EQ(plan.project->direction(), Direction::Forward);
    auto groupBreaches = [&plan] {
        QStringList found = PlanInvariants::violations(*plan.project);
        found.removeIf(
            [](const QString& v) { return !PlanInvariants::ruleOf(v).startsWith(QStringLiteral("group-")); });
        return found;
    };
    ASSERT_EQ(groupBreaches(), QStringList());
    ASSERT_TRUE(plan.apply({216, Op::Link, {9100, 15600}, -1, -1, int(Relation::SS), 14400}));
    EXPECT_EQ(groupBreaches(), QStringList());
}

// The shortest run (from seed 42) after which one re-date of every item of
// a forward plan, loaded afresh, is not the last: a second one moves a
// milestone linked between groups. The run meets other known faults on its
// way (an empty group, a switch to backward).
TEST_F(RandomEditTest, AForwardReDateOfLinkedGroupsSettlesInOnePass)
{
    const std::vector<Step> steps = {
        {0, Op::Add, {}, -1, -1, 2, 0},
        {1, Op::Add, {}, 0, -1, 3, 0},
        {2, Op::Add, {}, 100, -1, 3, 0},
        {3, Op::Add, {}, -1, -1, 2, 0},
        {4, Op::Add, {}, -1, -1, 2, 0},
        {5, Op::Add, {}, -1, -1, 1, 0},
        {6, Op::Add, {}, 200, -1, 2, 0},
        {7, Op::Add, {}, -1, -1, 2, 0},
        {12, Op::Copy, {700}, 300, -1, 1, 0},
        {15, Op::Insert, {500, 300}, 600, -1, 0, 0},
        {17, Op::Copy, {600, 0}, 1200, -1, 1, 0},
        {35, Op::Link, {1701, 500}, -1, -1, int(Relation::SF), -14400},
        {70, Op::GroupItems, {400}, -1, -1, 0, 0},
        {107, Op::Delete, {400}, -1, -1, 0, 0},
        {130, Op::Direction, {}, -1, -1, 1, 0},
        {131, Op::Link, {1200, 1701}, -1, -1, int(Relation::SS), 28800},
        {132, Op::Direction, {}, -1, -1, 0, 0},
        {146, Op::Add, {}, 7000, -1, 2, 0},
        {148, Op::Link, {7000, 100}, -1, -1, int(Relation::SS), -14400},
    };
    Replayed plan(steps);
    ASSERT_EQ(plan.project->direction(), Direction::Forward);
    QStringList found = PlanInvariants::violations(*plan.project);
    found.removeIf([](const QString& v) { return PlanInvariants::ruleOf(v) != QStringLiteral("redate-twice"); });
    EXPECT_EQ(found, QStringList());
}

namespace {

// Runs of `steps` edits from seed `firstSeed` on, one seed after another up
// to `lastSeed`, until `budget` edits were made. A breach a known fault
// explains is listed; any other ends its run and fails the test with the
// seed and the edits to replay.
void checkRandomRuns(unsigned firstSeed, unsigned lastSeed, int budget, int steps, bool shrinking)
{
    std::map<QString, int> knownMet;
    int made = 0;
    int applied = 0;
    int runs = 0;
    for (unsigned seed = firstSeed; seed <= lastSeed && made < budget; ++seed) {
        const RunResult result = run(seed, steps);
        made += static_cast<int>(result.steps.size());
        applied += result.applied;
        ++runs;
        for (const QString& test : result.known)
            ++knownMet[test];
        if (result.unknown.isEmpty())
            continue;
        ADD_FAILURE() << QStringLiteral("seed %1 broke the plan's rules after step s%2:\n%3\nwith the step's other "
                                        "breaches:\n%4\nsteps:\n%5")
                             .arg(seed)
                             .arg(result.failedAt)
                             .arg(result.unknown.join(QLatin1Char('\n')), result.violations.join(QLatin1Char('\n')),
                                  stepsText(result.steps))
                             .toStdString();
        if (shrinking) {
            const std::vector<Step> fewest = shrink(result.steps, PlanInvariants::kindOf(result.unknown.front()));
            const RunResult again = run(0, 0, &fewest);
            QStringList code;
            for (const Step& step : fewest)
                code << stepCode(step);
            std::cout << "[ shrunk   ] seed " << seed << ", " << fewest.size() << " steps:\n"
                      << stepsText(fewest).toStdString() << '\n'
                      << again.violations.join(QLatin1Char('\n')).toStdString() << '\n'
                      << code.join(QLatin1Char('\n')).toStdString() << '\n';
        }
    }
    std::cout << "[ edits    ] " << made << " edits in " << runs << " runs, " << applied << " carried out\n";
    // Most steps must reach the plan, or the runs test little.
    EXPECT_GT(applied, made / 2);
    for (const auto& [test, count] : knownMet)
        std::cout << "[ known    ] " << count << " run(s) met the known fault that " << test.toStdString()
                  << " shows\n";
}

// RANDOM_EDIT_EXPLORE=<n>: runs seeds 1..n, cuts each unexplained breach
// down and prints the shortest run for each rule and last edit.
void exploreRandomRuns(unsigned explore, int steps)
{
    std::map<QString, std::vector<Step>> shortest;
    std::map<QString, QString> breaches;
    std::map<QString, int> met;
    for (unsigned seed = 1; seed <= explore; ++seed) {
        const RunResult result = run(seed, steps);
        if (result.unknown.isEmpty())
            continue;
        const QString rule = PlanInvariants::kindOf(result.unknown.front());
        const std::vector<Step> fewest = shrink(result.steps, rule);
        const RunResult again = run(0, 0, &fewest);
        if (again.unknown.isEmpty() || fewest.empty())
            continue;
        const QString signature = rule + QStringLiteral(" after ")
                                  + describe(fewest.back()).section(QLatin1Char(' '), 1, 1);
        ++met[signature];
        if (!shortest.count(signature) || shortest[signature].size() > fewest.size()) {
            shortest[signature] = fewest;
            breaches[signature] = QStringLiteral("seed %1: ").arg(seed) + again.unknown.join(QLatin1Char('\n'));
            std::cout << "[ found    ] " << signature.toStdString() << '\n'
                      << stepsText(fewest).toStdString() << '\n'
                      << breaches[signature].toStdString() << "\n\n"
                      << std::flush;
        }
    }
    for (const auto& [signature, fewest] : shortest)
        std::cout << "[ explore  ] " << signature.toStdString() << " (" << met[signature] << " seeds)\n"
                  << stepsText(fewest).toStdString() << '\n'
                  << breaches[signature].toStdString() << "\n\n";
}

// The seeds of the default runs, in parts that ctest runs side by side:
// seeds 1 to 27, 300 edits each (the 8,000 edits the runs make at least,
// when none breaks early).
struct SeedPart {
    unsigned first;
    unsigned last;
};

class RandomEditSeeds : public ModelTest, public ::testing::WithParamInterface<SeedPart> {};

} // namespace

// Replaying or exploring (the environment variables above) runs in the
// first part alone, from the seeds the variables choose.
TEST_P(RandomEditSeeds, EveryEditKeepsThePlanSound)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const bool shrinking = environment.contains(QStringLiteral("RANDOM_EDIT_SHRINK"));
    int steps = 300;
    if (environment.contains(QStringLiteral("RANDOM_EDIT_STEPS")))
        steps = environment.value(QStringLiteral("RANDOM_EDIT_STEPS")).toInt();
    const bool chosen = environment.contains(QStringLiteral("RANDOM_EDIT_SEED"))
                        || environment.contains(QStringLiteral("RANDOM_EDIT_BUDGET"))
                        || environment.contains(QStringLiteral("RANDOM_EDIT_EXPLORE"));
    if (!chosen) {
        checkRandomRuns(GetParam().first, GetParam().last, std::numeric_limits<int>::max(), steps, shrinking);
        return;
    }
    if (GetParam().first != 1)
        GTEST_SKIP() << "the environment chose the runs; the first part makes them";
    const unsigned explore = environment.value(QStringLiteral("RANDOM_EDIT_EXPLORE")).toUInt();
    if (explore > 0) {
        exploreRandomRuns(explore, steps);
        return;
    }
    int budget = 8000;
    unsigned firstSeed = 1;
    if (environment.contains(QStringLiteral("RANDOM_EDIT_SEED"))) {
        firstSeed = environment.value(QStringLiteral("RANDOM_EDIT_SEED")).toUInt();
        budget = 1;
    }
    if (environment.contains(QStringLiteral("RANDOM_EDIT_BUDGET")))
        budget = environment.value(QStringLiteral("RANDOM_EDIT_BUDGET")).toInt();
    checkRandomRuns(firstSeed, std::numeric_limits<unsigned>::max(), budget, steps, shrinking);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditSeeds,
                         ::testing::Values(SeedPart{1, 4}, SeedPart{5, 6}, SeedPart{7, 8}, SeedPart{9, 10},
                                           SeedPart{11, 12}, SeedPart{13, 16}, SeedPart{17, 20}, SeedPart{21, 24},
                                           SeedPart{25, 27}),
                         [](const ::testing::TestParamInfo<SeedPart>& info) {
                             return "From" + std::to_string(info.param.first) + "To" + std::to_string(info.param.last);
                         });

// Random runs of edits, each plan followed by a twin: after every edit both
// re-date the whole plan, the twin re-dating every item again at each change
// before it instead of leaving what the walk has not reached to its turn.
// Every stored value of the two plans, dates and critical flags included,
// stays the same.
TEST_F(RandomEditTest, AWholePlanReDateLeavingUnreachedItemsToTheWalkDatesAsOneThatFollowsEveryChange)
{
    int redated = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(QStringLiteral("seed %1").arg(seed).toStdString());
        EditedPlan plan;
        EditedPlan twin;
        StepMaker maker(seed);
        for (int k = 0; k < 200; ++k) {
            const Step step = maker.next(plan, k);
            const bool applied = plan.apply(step);
            twin.project->setWholePlanShortcut(false);
            const bool twinApplied = twin.apply(step);
            ASSERT_EQ(applied, twinApplied) << describe(step).toStdString();
            ASSERT_TRUE(plan.project->archiveData() == twin.project->archiveData())
                << "after " << describe(step).toStdString();
            if (!applied)
                continue;
            plan.project->refreshAllTasks();
            twin.project->setWholePlanShortcut(false);
            twin.project->refreshAllTasks();
            ++redated;
            ASSERT_TRUE(plan.project->archiveData() == twin.project->archiveData())
                << "re-dated after " << describe(step).toStdString();
        }
    }
    EXPECT_GT(redated, 3000);
}

// The shortest run (from seed 136, beyond the default run's edits) after
// which, in a backward plan, a milestone moved up into a group made from a
// task lands at the plan's end (08:00 the next working morning) while a link
// of the group bounds it at 17:00: the group's roll-up cuts its end to the
// bound, does not place the child again, and starts after it ends.
TEST_F(RandomEditTest, ABackwardGroupEndsNoEarlierThanItsChildren)
{
    const std::vector<Step> steps = {
        {0, Op::Add, {}, -1, -1, 1, 0},
        {2, Op::Add, {}, 0, -1, 1, 0},
        {4, Op::Add, {}, 0, -1, 3, 0},
        {6, Op::Add, {}, 200, -1, 1, 0},
        {7, Op::Add, {}, 0, -1, 1, 0},
        {9, Op::Add, {}, 700, -1, 1, 0},
        {10, Op::Add, {}, 700, -1, 3, 0},
        {11, Op::Add, {}, -1, -1, 1, 0},
        {15, Op::Add, {}, -1, -1, 3, 0},
        {18, Op::Right, {1500, 700, 400}, -1, -1, 0, 0},
        {25, Op::GroupItems, {700, 200, 1000}, -1, -1, 0, 0},
        {37, Op::Add, {}, 700, -1, 3, 0},
        {53, Op::GroupItems, {900}, -1, -1, 0, 0},
        {105, Op::Add, {}, -1, -1, 1, 0},
        {108, Op::Left, {2500, 3700}, -1, -1, 0, 0},
        {173, Op::Move, {600}, 0, -1, 1, 0},
        {187, Op::Add, {}, 0, -1, 2, 0},
        {191, Op::Add, {}, -1, -1, 1, 0},
        {207, Op::Add, {}, -1, -1, 2, 0},
        {218, Op::GroupItems, {0, 20700, 19100}, -1, -1, 0, 0},
        {220, Op::Add, {}, 21800, -1, 2, 0},
        {222, Op::Copy, {21800, 18700}, 19100, -1, 0, 0},
        {224, Op::Down, {0, 5300}, -1, -1, 0, 0},
        {230, Op::Link, {18700, 22000}, -1, -1, int(Relation::FS), 0},
        {235, Op::Right, {1000, 600}, -1, -1, 0, 0},
        {236, Op::Link, {22000, 19100}, -1, -1, int(Relation::SS), 28800},
        {237, Op::Right, {10500, 22200}, -1, -1, 0, 0},
        {246, Op::Direction, {}, -1, -1, 1, 0},
        {248, Op::Add, {}, 2500, -1, 2, 0},
    };
    Replayed plan(steps);
    ASSERT_EQ(plan.project->direction(), Direction::Backward);
    ASSERT_EQ(PlanInvariants::violations(*plan.project), QStringList());
    ASSERT_TRUE(plan.apply({252, Op::Up, {0, 24800, 5300}, -1, -1, 0, 0}));
    EXPECT_EQ(PlanInvariants::violations(*plan.project), QStringList());
}

// A run (from seed 614 of runs biased to backward plans and new groups
// added into groups) after which a new empty group, made the first child of
// a group of a backward plan, left that group starting on Monday at 08:00
// after its end on Friday at 17:00, the same moment of working time: a
// finish-to-finish link to an empty group bounds its end there, and the
// roll-up cut the end to the bound without placing the children.
TEST_F(RandomEditTest, ANewEmptyGroupFirstInABackwardGroupLeavesItAroundItsChildren)
{
    const std::vector<Step> steps = {
        {0, Op::Add, {}, -1, -1, 3, 0},
        {2, Op::Add, {}, 0, -1, 1, 0},
        {3, Op::Add, {}, 200, -1, 3, 0},
        {4, Op::Add, {}, 200, -1, 2, 0},
        {19, Op::Direction, {}, -1, -1, 1, 0},
        {21, Op::Add, {}, 0, -1, 3, 0},
        {24, Op::GroupItems, {2100}, -1, -1, 0, 0},
        {25, Op::Link, {200, 2400}, -1, -1, int(Relation::SF), 3600},
        {26, Op::Link, {2400, 300}, -1, -1, int(Relation::FF), 0},
    };
    Replayed plan(steps);
    ASSERT_EQ(plan.project->direction(), Direction::Backward);
    ASSERT_EQ(PlanInvariants::violations(*plan.project), QStringList());
    ASSERT_TRUE(plan.apply({30, Op::Add, {}, 2400, -1, 3, 0}));
    ASSERT_EQ(plan.item(3000)->father(), plan.item(2400)->uniqueID());
    EXPECT_EQ(PlanInvariants::violations(*plan.project), QStringList());
}

// A run (from seed 1735 of runs biased to links into groups, days off and
// adding tasks into groups) after which adding a task to a group nested in
// another left both starting the day after their children end. A
// finish-to-finish link with two days of lag bounds the inner group, whose
// people have Wednesdays and the plan Mondays off; the roll-ups cut both
// starts to the bound the new task brought without placing the children.
TEST_F(RandomEditTest, AddingATaskLeavesNestedGroupsHeldByALinkAroundTheirChildren)
{
    const std::vector<Step> steps = {
        {0, Op::Add, {}, -1, -1, 1, 0},
        {2, Op::Add, {}, 0, -1, 1, 0},
        {3, Op::Add, {}, 200, -1, 2, 0},
        {6, Op::Add, {}, -1, -1, 1, 0},
        {10, Op::Add, {}, -1, -1, 2, 0},
        {12, Op::WeekDay, {}, -1, -1, 4, 1},
        {17, Op::Insert, {600, 300}, 1000, -1, 0, 0},
        {19, Op::Right, {600}, -1, -1, 0, 0},
        {24, Op::Assign, {200}, -1, -1, 0, 0},
        {32, Op::Add, {}, 300, -1, 2, 0},
        {36, Op::GroupItems, {200}, -1, -1, 0, 0},
        {48, Op::Assign, {1000}, -1, -1, 0, 0},
        {50, Op::Link, {3600, 300}, -1, -1, int(Relation::FF), 1800},
        {92, Op::LinkLag, {}, -1, 50, 0, 57600},
        {116, Op::WeekDay, {}, -1, -1, 2, 0},
        {123, Op::Assign, {600}, -1, -1, 1, 0},
    };
    Replayed plan(steps);
    ASSERT_EQ(plan.project->direction(), Direction::Forward);
    ASSERT_EQ(plan.item(300)->father(), plan.item(1000)->uniqueID());
    // The last assignment gives the milestone in the inner group a person:
    // the milestone keeps to the link's lag counted on the person's time, so
    // the inner group rolled up from it ends where the link allows.
    EXPECT_EQ(PlanInvariants::violations(*plan.project), QStringList());
    ASSERT_TRUE(plan.apply({127, Op::Add, {}, 3200, -1, 2, 0}));
    EXPECT_EQ(PlanInvariants::violations(*plan.project), QStringList());
}

// A run (from seed 8 of runs biased to inserting into milestones) after
// which a task inserted into a milestone left the new group starting a day
// after the task it holds: the milestone follows another by a link with a
// day of lag, and the person on the task, handed down from an outer group,
// has Mondays off. The new group counts the lag on that person's time and
// starts on Wednesday; its roll-up cut its start to that bound without
// placing the task, which stayed on Tuesday.
TEST_F(RandomEditTest, ATaskInsertedIntoAMilestoneStartsWithTheGroupItBecomes)
{
    const std::vector<Step> steps = {
        {0, Op::Add, {}, -1, -1, 3, 0},
        {1, Op::Add, {}, 0, -1, 1, 0},
        {2, Op::Add, {}, 100, -1, 3, 0},
        {6, Op::Add, {}, 200, -1, 2, 0},
        {8, Op::Add, {}, 600, -1, 1, 0},
        {10, Op::Add, {}, -1, -1, 2, 0},
        {19, Op::Add, {}, 1000, -1, 1, 0},
        {32, Op::Add, {}, 600, -1, 2, 0},
        {37, Op::Assign, {0}, -1, -1, 0, 0},
        {41, Op::Link, {1900, 800}, -1, -1, int(Relation::FS), 28800},
        {91, Op::WeekDay, {}, -1, -1, 2, 1},
    };
    Replayed plan(steps);
    ASSERT_EQ(plan.project->direction(), Direction::Forward);
    ASSERT_EQ(plan.item(800)->kind(), TaskType::MileStone);
    ASSERT_EQ(PlanInvariants::violations(*plan.project), QStringList());
    ASSERT_TRUE(plan.apply({97, Op::Insert, {3200}, 800, -1, 0, 0}));
    ASSERT_EQ(plan.item(800)->kind(), TaskType::Group);
    EXPECT_EQ(PlanInvariants::violations(*plan.project), QStringList());
    EXPECT_EQ(plan.item(800)->startDate(), plan.item(3200)->startDate());
}

// The shortest run (from seed 211 of runs biased to start-to-start links
// from groups and switches of direction) after which a plan switched to
// backward left a group starting a day after its start-to-start successor.
// The group holds a task and a milestone whose person has Thursdays off;
// the link measured it by the length its children had where they stood,
// not where it put them.
TEST_F(RandomEditTest, AGroupSwitchedToBackwardStartsNoLaterThanItsStartToStartSuccessorAllows)
{
    const std::vector<Step> steps = {
        {0, Op::Add, {}, -1, -1, 3, 0},
        {1, Op::Add, {}, 0, -1, 1, 0},
        {2, Op::Add, {}, 0, -1, 3, 0},
        {3, Op::Add, {}, 100, -1, 3, 0},
        {4, Op::Add, {}, 300, -1, 1, 0},
        {6, Op::Add, {}, -1, -1, 3, 0},
        {8, Op::Add, {}, 600, -1, 3, 0},
        {11, Op::Add, {}, 300, -1, 2, 0},
        {15, Op::Link, {200, 800}, -1, -1, int(Relation::SS), 57600},
        {24, Op::Assign, {400}, -1, -1, 0, 0},
        {25, Op::GroupItems, {200}, -1, -1, 0, 0},
        {52, Op::Link, {300, 2500}, -1, -1, int(Relation::SS), 1800},
        {94, Op::WeekDay, {}, -1, -1, 5, 1},
        {103, Op::PlanStart, {}, -1, -1, 0, 731412000},
    };
    Replayed plan(steps);
    ASSERT_EQ(plan.project->direction(), Direction::Forward);
    ASSERT_EQ(PlanInvariants::violations(*plan.project), QStringList());
    ASSERT_TRUE(plan.apply({108, Op::Direction, {}, -1, -1, 1, 0}));
    EXPECT_EQ(PlanInvariants::violations(*plan.project), QStringList());
    EXPECT_LT(plan.item(300)->startDate(), plan.item(2500)->startDate());
}

// The shortest run (from seed 1) after which a group held by a
// finish-to-finish link with a lead ended a working day before the lead
// allows. Its child is worked by two people, one of whom has Thursdays off:
// placed on Wednesday the child takes half a day, on Thursday a whole one.
// The link counted back from the demanded finish by the length the child
// had where it stood, so the group went back and forth between the two
// days and the pass stopped on the wrong one; it now counts back by the
// length the child takes where the link puts it.
TEST_F(RandomEditTest, AGroupPlacedByAFinishLinkEndsNoEarlierThanTheLinkAllows)
{
    const std::vector<Step> steps = {
        {0, Op::Add, {}, -1, -1, 2, 0},
        {3, Op::Add, {}, 0, -1, 1, 0},
        {4, Op::Add, {}, -1, -1, 1, 0},
        {6, Op::Add, {}, 400, -1, 2, 0},
        {7, Op::Add, {}, 300, -1, 2, 0},
        {23, Op::GroupItems, {700}, -1, -1, 0, 0},
        {25, Op::Add, {}, 700, -1, 1, 0},
        {26, Op::WeekDay, {}, -1, -1, 5, 2},
        {30, Op::GroupItems, {400}, -1, -1, 0, 0},
        {33, Op::Insert, {700}, 400, -1, 0, 0},
        {36, Op::Down, {700}, -1, -1, 0, 0},
        {41, Op::Add, {}, 2500, -1, 2, 0},
        {43, Op::Right, {2500, 600}, -1, -1, 0, 0},
        {49, Op::Link, {2300, 400}, -1, -1, int(Relation::FF), -14400},
        {54, Op::Copy, {700}, 400, -1, 1, 0},
        {57, Op::Assign, {3000}, -1, -1, 0, 0},
        {60, Op::Assign, {3000}, -1, -1, 1, 0},
    };
    Replayed plan(steps);
    ASSERT_EQ(plan.project->direction(), Direction::Forward);
    ASSERT_EQ(PlanInvariants::violations(*plan.project), QStringList());
    ASSERT_TRUE(plan.apply({62, Op::GroupStart, {2300}, -1, -1, 0, 732668400}));
    EXPECT_EQ(PlanInvariants::violations(*plan.project), QStringList());
}

// The shortest run (from seed 24) after which a backward plan, loaded
// afresh and re-dated twice, moved a group and the plan's start by 28
// seconds: a material made a person, then a person with Fridays off
// assigned to the child of a group that a start-to-start link places by its
// start. As above, the link measured the group by the length its child had
// where it stood, which changed with every placing.
TEST_F(RandomEditTest, ABackwardPlanWithAMaterialMadeAPersonSettlesInOneReDate)
{
    const std::vector<Step> steps = {
        {0, Op::Add, {}, -1, -1, 3, 0},
        {108, Op::Add, {}, -1, -1, 1, 0},
        {109, Op::Add, {}, 10800, -1, 3, 0},
        {141, Op::Add, {}, 10800, -1, 3, 0},
        {143, Op::Add, {}, 0, -1, 3, 0},
        {146, Op::PlanStart, {}, -1, -1, 0, 733075200},
        {151, Op::Down, {10800}, -1, -1, 0, 0},
        {152, Op::Add, {}, -1, -1, 2, 0},
        {156, Op::Add, {}, -1, -1, 1, 0},
        {162, Op::Up, {14100, 0}, -1, -1, 0, 0},
        {169, Op::Add, {}, -1, -1, 2, 0},
        {170, Op::Right, {10900, 15200, 16900}, -1, -1, 0, 0},
        {172, Op::WeekDay, {}, -1, -1, 6, 1},
        {175, Op::Direction, {}, -1, -1, 1, 0},
        {187, Op::Link, {15600, 10900}, -1, -1, int(Relation::SS), 57600},
        {193, Op::Copy, {14300, 14100}, 15600, -1, 1, 0},
        {195, Op::Right, {15600, 19300, 10900}, -1, -1, 0, 0},
        {244, Op::Assign, {0}, -1, -1, 2, 0},
        {251, Op::ResourceKind, {}, -1, -1, 2, 0},
    };
    Replayed plan(steps);
    ASSERT_EQ(plan.project->direction(), Direction::Backward);
    ASSERT_EQ(PlanInvariants::violations(*plan.project), QStringList());
    ASSERT_TRUE(plan.apply({254, Op::Assign, {16900}, -1, -1, 0, 0}));
    EXPECT_EQ(PlanInvariants::violations(*plan.project), QStringList());
}

// Faults the runs of 60,000 edits from seeds 1 to 400 met, each cut down to
// the fewest steps. Every case held no breach before its last step and one
// after it.
namespace {

struct ReplayCase {
    const char* name;
    std::vector<Step> steps;
    Step last;
};

void expectSoundAfterLastStep(const std::vector<ReplayCase>& cases)
{
    for (const ReplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        Replayed plan(c.steps);
        ASSERT_EQ(PlanInvariants::violations(*plan.project), QStringList());
        ASSERT_TRUE(plan.apply(c.last));
        EXPECT_EQ(PlanInvariants::violations(*plan.project), QStringList());
    }
}

} // namespace

// Backward: a finish-to-start link without lag into a group holds in the
// plan as edited, but the same plan loaded and re-dated leaves the group
// starting before its predecessor ends (after a person is assigned to an
// item elsewhere).
TEST_F(RandomEditTest, ABackwardPlanReloadedKeepsAFinishToStartLinkIntoAGroup)
{
    expectSoundAfterLastStep({
        {"seed 124",
         {
             {0, Op::Add, {}, -1, -1, 1, 0},
             {1, Op::Add, {}, 0, -1, 3, 0},
             {2, Op::Add, {}, 0, -1, 2, 0},
             {3, Op::Add, {}, 0, -1, 2, 0},
             {5, Op::Add, {}, 100, -1, 3, 0},
             {6, Op::Add, {}, 0, -1, 2, 0},
             {26, Op::ResourceKind, {}, -1, -1, 0, 0},
             {80, Op::GroupItems, {600}, -1, -1, 0, 0},
             {87, Op::Link, {600, 500}, -1, -1, 0, 57600},
             {97, Op::Right, {8000}, -1, -1, 0, 0},
             {98, Op::GroupStart, {500}, -1, -1, 0, 731502000},
             {99, Op::Move, {500}, 600, -1, 0, 0},
             {101, Op::ResourceKind, {}, -1, -1, 2, 0},
             {107, Op::LinkLag, {}, -1, 87, 3, 0},
             {161, Op::ResourceKind, {}, -1, -1, 0, 0},
             {163, Op::Add, {}, 500, -1, 3, 0},
             {170, Op::Link, {300, 16300}, -1, -1, 0, -3600},
             {171, Op::WeekDay, {}, -1, -1, 2, 1},
             {183, Op::Assign, {0}, -1, -1, 0, 0},
             {184, Op::ResourceKind, {}, -1, -1, 0, 0},
             {191, Op::LinkType, {}, -1, 170, 3, 0},
             {200, Op::ResourceKind, {}, -1, -1, 0, 0},
             {204, Op::Direction, {}, -1, -1, 1, 0},
             {208, Op::Add, {}, 200, -1, 3, 0},
             {210, Op::LinkLag, {}, -1, 170, 0, 3600},
             {222, Op::Direction, {}, -1, -1, 0, 0},
             {230, Op::Link, {20800, 300}, -1, -1, 3, 57600},
             {232, Op::Direction, {}, -1, -1, 1, 0},
         },
         {233, Op::Assign, {8000}, -1, -1, 2, 0}},
        {"seed 200",
         {
             {0, Op::Add, {}, -1, -1, 3, 0},
             {1, Op::Add, {}, 0, -1, 2, 0},
             {2, Op::Add, {}, 0, -1, 2, 0},
             {9, Op::Add, {}, 200, -1, 3, 0},
             {23, Op::Link, {900, 100}, -1, -1, 3, 28800},
             {24, Op::GroupItems, {900, 100}, -1, -1, 0, 0},
             {47, Op::Effort, {100}, -1, -1, 0, 57600},
             {48, Op::GroupItems, {2400}, -1, -1, 0, 0},
             {82, Op::WeekDay, {}, -1, -1, 4, 2},
             {93, Op::Add, {}, 4800, -1, 3, 0},
             {116, Op::Direction, {}, -1, -1, 1, 0},
             {117, Op::GroupEnd, {0}, -1, -1, 0, 729419400},
             {119, Op::Add, {}, 9300, -1, 3, 0},
             {123, Op::Add, {}, -1, -1, 2, 0},
             {129, Op::Copy, {11900, 12300}, 12300, -1, 1, 0},
             {150, Op::Direction, {}, -1, -1, 0, 0},
             {154, Op::Add, {}, -1, -1, 2, 0},
             {159, Op::Link, {15400, 4800}, -1, -1, 0, 0},
             {160, Op::Direction, {}, -1, -1, 1, 0},
             {163, Op::Assign, {15400}, -1, -1, 1, 0},
             {169, Op::Right, {15400, 4800, 12901}, -1, -1, 0, 0},
         },
         {172, Op::Assign, {12900}, -1, -1, 0, 0}},
    });
}

// Backward: a finish-to-finish link from a task worked by people with days
// off of their own keeps less than its lag after the lag is raised (seed
// 190: 14 of 16 hours), or after a link with a lead of a day is made into a
// group (seed 54: an hour short); a new finish-to-finish link with half an
// hour of lag into a milestone leaves its task where it was (seed 325).
TEST_F(RandomEditTest, ABackwardFinishToFinishLinkFromATaskWithPeopleKeepsItsLag)
{
    expectSoundAfterLastStep({
        {"seed 190",
         {
             {0, Op::Add, {}, -1, -1, 3, 0},
             {1, Op::Add, {}, 0, -1, 3, 0},
             {63, Op::WeekDay, {}, -1, -1, 4, 2},
             {73, Op::Direction, {}, -1, -1, 1, 0},
             {79, Op::Add, {}, -1, -1, 2, 0},
             {99, Op::Copy, {7900}, 100, -1, 0, 0},
             {122, Op::GroupItems, {7900}, -1, -1, 0, 0},
             {143, Op::Add, {}, 12200, -1, 3, 0},
             {144, Op::Add, {}, 14300, -1, 1, 0},
             {160, Op::Add, {}, 14400, -1, 2, 0},
             {174, Op::Assign, {16000}, -1, -1, 1, 0},
             {200, Op::Assign, {12200}, -1, -1, 0, 0},
             {203, Op::Link, {16000, 9900}, -1, -1, 1, 14400},
         },
         {220, Op::LinkLag, {}, -1, 203, 0, 57600}},
        {"seed 54",
         {
             {0, Op::Add, {}, -1, -1, 2, 0},
             {1, Op::Add, {}, 0, -1, 1, 0},
             {2, Op::Add, {}, 100, -1, 1, 0},
             {3, Op::Add, {}, -1, -1, 1, 0},
             {4, Op::Add, {}, 0, -1, 1, 0},
             {7, Op::Add, {}, 200, -1, 1, 0},
             {8, Op::Add, {}, 100, -1, 1, 0},
             {11, Op::Add, {}, 300, -1, 3, 0},
             {35, Op::Assign, {800}, -1, -1, 0, 0},
             {36, Op::WeekDay, {}, -1, -1, 2, 1},
             {54, Op::Link, {400, 800}, -1, -1, 1, 3600},
             {66, Op::Direction, {}, -1, -1, 1, 0},
             {68, Op::ResourceKind, {}, -1, -1, 2, 0},
             {101, Op::Add, {}, 100, -1, 2, 0},
             {116, Op::Assign, {10100}, -1, -1, 0, 0},
             {117, Op::Assign, {10100}, -1, -1, 2, 0},
             {121, Op::Copy, {800, 1100}, 700, -1, 1, 0},
             {129, Op::Right, {12101}, -1, -1, 0, 0},
         },
         {131, Op::Link, {10100, 12100}, -1, -1, 1, -28800}},
        {"seed 325",
         {
             {0, Op::Add, {}, -1, -1, 3, 0},
             {2, Op::Add, {}, -1, -1, 2, 0},
             {3, Op::Add, {}, 200, -1, 3, 0},
             {5, Op::Add, {}, 300, -1, 3, 0},
             {8, Op::Add, {}, 0, -1, 2, 0},
             {19, Op::WeekDay, {}, -1, -1, 5, 2},
             {34, Op::Add, {}, 500, -1, 2, 0},
             {35, Op::Add, {}, 0, -1, 2, 0},
             {45, Op::ResourceKind, {}, -1, -1, 1, 0},
             {47, Op::Add, {}, -1, -1, 1, 0},
             {88, Op::GroupItems, {4700, 800, 3500}, -1, -1, 0, 0},
             {91, Op::WeekDay, {}, -1, -1, 4, 0},
             {106, Op::PlanStart, {}, -1, -1, 0, 728953200},
             {107, Op::Copy, {800, 500}, 500, -1, 1, 0},
             {111, Op::Assign, {0}, -1, -1, 1, 0},
             {112, Op::Direction, {}, -1, -1, 1, 0},
             {114, Op::Add, {}, 10701, -1, 1, 0},
             {122, Op::Add, {}, 0, -1, 1, 0},
             {123, Op::Add, {}, 12200, -1, 2, 0},
             {140, Op::Copy, {11400, 3500}, 12300, -1, 1, 0},
             {147, Op::ResourceKind, {}, -1, -1, 1, 0},
             {149, Op::Assign, {8800}, -1, -1, 2, 0},
             {172, Op::ResourceKind, {}, -1, -1, 2, 0},
         },
         {200, Op::Link, {800, 14001}, -1, -1, 1, 1800}},
    });
}
