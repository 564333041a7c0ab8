#pragma once

// Generated plans shared by the model benchmarks.

#include "CVCalendar.h"
#include "CVTimeLines.h"
#include "DateHelper.h"
#include "Group.h"
#include "InMemoryDocument.h"
#include "Materials.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "Staff.h"
#include "Task.h"

#include <QTimeZone>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// A project on the Standard calendar with no items yet.
struct EmptyPlan {
    InMemoryDocument document;
    Project* project = nullptr;

    EmptyPlan()
    {
        DateHelper::configure(QTimeZone("Europe/Berlin"), QLocale(QLocale::English, QLocale::UnitedKingdom), 2);
        document.setProject(std::make_unique<Project>(&document));
        project = document.project();
        project->setCalendarCurID(1);
        CVCalendar* standard = project->calendarStore().addCalendar(
            CVCalendar::newCalendarFromOldCalendar(*document.projectSettings()->calendar(), &document));
        project->calendarStore().setCalendarUID(standard->uniqueID());
        project->setStartDate(DateHelper::dateFrom(2024, 1, 1, 8));
        project->makeTimeLines();
    }
};

// A link of a generated plan between two leaves (indices into the leaves).
struct PlannedLink {
    std::size_t from;
    std::size_t to;
    qint64 id;
    ConnectType type;
    double lag;
};

// Makes the links in the order of the leaves they lead to: a link into a
// leaf that leads nowhere yet re-dates that leaf alone, so the plan is built
// in linear time rather than re-dating the chain after each link.
inline void addLinksInOrder(EmptyPlan& plan, const std::vector<Task*>& leaves, std::vector<PlannedLink> planned)
{
    Project* project = plan.project;
    std::stable_sort(planned.begin(), planned.end(),
                     [](const PlannedLink& a, const PlannedLink& b) { return a.to < b.to; });
    qint64 next = project->relationCurID();
    for (const PlannedLink& each : planned) {
        Task* from = leaves[each.from];
        Task* to = leaves[each.to];
        Relation* link = project->addRelation(std::make_unique<Relation>(&plan.document, each.id, from->uniqueID(),
                                                                         to->uniqueID(), each.type, each.lag));
        from->relations().insert(each.id);
        to->relations().insert(each.id);
        link->checkDates();
        next = std::max(next, each.id + 1);
    }
    project->setRelationCurID(next);
}

// A three-level outline of 10,110 items (10 phases of 10 parts of 100
// tasks, rows in outline order; fewer phases make a smaller one) with 15,000
// links between tasks (fewer on a smaller outline): each task
// to the next and, while links last, to the one seven on; the types turn
// through finish-to-start, start-to-start, finish-to-finish and
// start-to-finish, every third link has an hour of lag and every seventh
// half an hour of lead. Links only run forward, so there is no loop.
struct LinkedOutline : EmptyPlan {
    std::vector<Task*> leaves;

    explicit LinkedOutline(int phases = 10)
    {
        Project::ChangeScope scope(project);
        makeItems(phases);
        // The links are numbered and typed in the order planned here.
        static constexpr ConnectType types[] = {Relation::FS, Relation::SS, Relation::FF, Relation::SF};
        std::vector<PlannedLink> planned;
        const qint64 firstID = project->relationCurID();
        const auto plan = [&](std::size_t from, std::size_t to) {
            const qint64 made = static_cast<qint64>(planned.size());
            const double lag = made % 7 == 0 ? -1800.0 : made % 3 == 0 ? 3600.0 : 0.0;
            planned.push_back({from, to, firstID + made, types[made % 4], lag});
        };
        for (std::size_t i = 0; i + 1 < leaves.size(); ++i)
            plan(i, i + 1);
        for (std::size_t i = 0; i + 7 < leaves.size() && planned.size() < 15000; ++i)
            plan(i, i + 7);
        addLinksInOrder(*this, leaves, std::move(planned));
        project->formWBSStrings();
    }

private:
    void makeItems(int phases)
    {
        Project::ChangeScope scope(project);
        qint64 row = 0;
        for (int i = 0; i < phases; ++i) {
            auto* top = static_cast<Group*>(
                project->addTasksObject(Group::initWithDefaultsAndTitle(QStringLiteral("Phase"), row, -1, &document)));
            top->setCurentPosition(row++);
            for (int j = 0; j < 10; ++j) {
                auto* middle = static_cast<Group*>(project->addTasksObject(
                    Group::initWithDefaultsAndTitle(QStringLiteral("Part"), row, top->uniqueID(), &document)));
                middle->setCurentPosition(row++);
                middle->father(top->uniqueID());
                for (int k = 0; k < 100; ++k) {
                    auto* task = static_cast<Task*>(project->addTasksObject(
                        Task::initWithDefaultsAndTitle(QStringLiteral("Task"), row, middle->uniqueID(), &document)));
                    task->setCurentPosition(row++);
                    task->father(middle->uniqueID());
                    leaves.push_back(task);
                }
            }
        }
    }

public:
    // Turns the critical path on without running it.
    void enableCriticalPath()
    {
        CriticalPathsArchiveData on;
        on.enabled = true;
        document.projectSettings()->setCriticalPath(CriticalPaths::initWithFactoryObject(on, &document));
    }
};

// The plan the scale benchmarks share, at 10,000 or 100,000 leaves: leaves
// in groups of 100 under one summary each, every group a finish-to-start
// chain, and each group's first leaf also after the first leaf of the
// group before, so a change early in the plan moves every group after it
// and the longest path runs across the groups' first leaves into the last
// group's chain: only those are critical. Durations turn through one to
// five days. The longest path is one leaf per group plus a chain, about
// five years at 100,000 leaves: every leaf lies well within the years the
// time lines reach (unplacedLeaves below tells when one does not).
struct ChainPlan : EmptyPlan {
    std::vector<Group*> groups;
    std::vector<Task*> leaves;

    explicit ChainPlan(int leafCount)
    {
        Project::ChangeScope scope(project);
        makeItems(leafCount);
        std::vector<PlannedLink> planned;
        qint64 id = project->relationCurID();
        for (std::size_t i = 1; i < leaves.size(); ++i)
            planned.push_back({i % 100 != 0 ? i - 1 : i - 100, i, id++, Relation::FS, 0.0});
        addLinksInOrder(*this, leaves, std::move(planned));
        project->formWBSStrings();
    }

    void enableCriticalPath()
    {
        CriticalPathsArchiveData on;
        on.enabled = true;
        document.projectSettings()->setCriticalPath(CriticalPaths::initWithFactoryObject(on, &document));
    }

private:
    void makeItems(int leafCount)
    {
        Project::ChangeScope scope(project);
        qint64 row = 0;
        const int groupCount = (leafCount + 99) / 100;
        for (int g = 0; g < groupCount; ++g) {
            auto* group = static_cast<Group*>(
                project->addTasksObject(Group::initWithDefaultsAndTitle(QStringLiteral("Group"), row, -1, &document)));
            group->setCurentPosition(row++);
            groups.push_back(group);
            for (int k = 0; k < 100 && static_cast<int>(leaves.size()) < leafCount; ++k) {
                auto* task = static_cast<Task*>(project->addTasksObject(
                    Task::initWithDefaultsAndTitle(QStringLiteral("Task"), row, group->uniqueID(), &document)));
                task->setCurentPosition(row++);
                task->father(group->uniqueID());
                const std::size_t index = leaves.size();
                task->setDurationWithNumber(static_cast<double>((index * 7 % 5) + 1) * 8 * 3600);
                leaves.push_back(task);
            }
        }
    }
};

// Leaves of the project without dates, starting before a finish-to-start
// predecessor (linked without a lead) ends, or after such a leaf: a leaf
// whose dates would lie beyond what the time lines reach keeps the dates it
// was made with, and those after it follow dates that are not the plan's.
// Timings over such a plan measure work that was never done.
inline int unplacedLeaves(const Project& project)
{
    std::unordered_map<qint64, bool> unplaced;
    std::vector<qint64> found;
    for (const TaskProtocolMTG* leaf : project.items()) {
        if (leaf->isGroup())
            continue;
        const std::optional<double> start = leaf->startDate();
        bool placed = start.has_value() && leaf->endDate().has_value();
        for (qint64 linkID : leaf->relations()) {
            const Relation* link = project.relation(linkID);
            // A lead lets the leaf start before its predecessor ends.
            if (!placed || !link || link->to() != leaf->uniqueID() || link->typeOfRelation() != Relation::FS
                || link->connectionTimeBuffer() < 0)
                continue;
            const TaskProtocolMTG* from = project.taskFromID(link->from());
            const std::optional<double> before = from ? from->endDate() : std::nullopt;
            placed = before && *start >= *before;
        }
        unplaced[leaf->uniqueID()] = !placed;
        if (!placed)
            found.push_back(leaf->uniqueID());
    }
    for (std::size_t next = 0; next < found.size(); ++next) {
        const TaskProtocolMTG* leaf = project.taskFromID(found[next]);
        for (qint64 linkID : leaf->relations()) {
            const Relation* link = project.relation(linkID);
            if (!link || link->from() != leaf->uniqueID())
                continue;
            const auto after = unplaced.find(link->to());
            if (after != unplaced.end() && !after->second) {
                after->second = true;
                found.push_back(link->to());
            }
        }
    }
    return static_cast<int>(found.size());
}

// Fails the benchmark run when the plan left leaves unplaced; answers
// whether it did not.
template <class State>
bool placedWhole(State& state, const Project& project)
{
    const int unplaced = unplacedLeaves(project);
    if (unplaced == 0)
        return true;
    state.SkipWithError(("leaves left unplaced: " + std::to_string(unplaced)).c_str());
    return false;
}

// Adds `count` people ("Person 0" ...), each with a working-time calendar of
// their own, and answers their ids.
inline std::vector<qint64> addPeopleWithCalendars(EmptyPlan& plan, int count)
{
    Project* project = plan.project;
    Project::ChangeScope scope(project);
    std::vector<qint64> people;
    for (int i = 0; i < count; ++i) {
        const qint64 id = project->resourceCurID();
        project->setResourceCurID(id + 1);
        auto person = std::make_unique<Staff>(&plan.document, id, QStringLiteral("Person %1").arg(i));
        Staff* stored = person.get();
        project->addResourcesObject(std::move(person));
        project->calendarStore().addCalendar(CVCalendar::initWithResource(*stored, &plan.document));
        people.push_back(id);
    }
    return people;
}

// Adds 200 resources: 150 people ("Person 0" ...), person i on every
// `stride`-th leaf from leaf i and on the calendars given in turn (none: a
// calendar of their own that follows the project's, as a person added in
// the plan gets; a person without any calendar works never, and the leaves
// only such people are on cannot be placed), and 50 materials
// ("Material 150" ...) on one leaf each. The
// assignments are stored as a plan read from a file holds them, the time
// lines built again once and each leaf re-dated once, in row order: the
// editing path rebuilds the time lines and scans the plan for every
// assignment of a person without a calendar of their own (minutes at 10,000
// leaves). Assignments, durations, efforts, costs and dates come out as the
// editing path gives them, on a chain of finish-to-start links and under
// links of every type with lags and leads (BM_StaffedAsEdited).
inline void addStaffAndMaterials(EmptyPlan& plan, const std::vector<Task*>& leaves, std::size_t stride,
                                 const std::vector<qint64>& calendars = {})
{
    Project* project = plan.project;
    Project::ChangeScope scope(project);
    std::vector<Staff*> people;
    std::vector<bool> staffed(leaves.size(), false);
    for (int i = 0; i < 200; ++i) {
        const qint64 id = project->resourceCurID();
        project->setResourceCurID(id + 1);
        if (i < 150) {
            auto made = std::make_unique<Staff>(&plan.document, id, QStringLiteral("Person %1").arg(i));
            if (!calendars.empty())
                made->setCalendarID(calendars[static_cast<std::size_t>(i) % calendars.size()]);
            Staff* person = made.get();
            project->addResourcesObject(std::move(made));
            if (calendars.empty())
                project->calendarStore().addCalendar(CVCalendar::initWithResource(*person, &plan.document));
            people.push_back(person);
            for (std::size_t t = static_cast<std::size_t>(i); t < leaves.size(); t += stride) {
                leaves[t]->setAssignmentAmount(id, static_cast<double>(person->unitsForAssign()));
                person->addTaskWithID(leaves[t]->uniqueID());
                staffed[t] = true;
            }
        } else {
            auto made = std::make_unique<Materials>(&plan.document, id, QStringLiteral("Material %1").arg(i));
            Materials* material = made.get();
            project->addResourcesObject(std::move(made));
            Task* leaf = leaves[static_cast<std::size_t>(i) * 37 % leaves.size()];
            leaf->setAssignmentAmount(id, 1.0);
            material->addTaskWithID(leaf->uniqueID());
            leaf->recalculateResourcesCost();
        }
    }
    // Each leaf names the line of its people, the time lines are built
    // again once for all of them, then each leaf is dated on its line, in
    // row order: the links run forward.
    for (std::size_t t = 0; t < leaves.size(); ++t)
        if (staffed[t])
            leaves[t]->refreshLineID();
    if (CVTimeLines* lines = project->timeLines())
        lines->refreshAllWithStaffs(std::nullopt);
    for (std::size_t t = 0; t < leaves.size(); ++t) {
        if (!staffed[t])
            continue;
        leaves[t]->enumerateStartDate();
        leaves[t]->recalculateResourcesCost();
    }
    for (Staff* person : people)
        person->reloadDatas();
}

// The assignments as the items hold them, and as the resources list them:
// a plan built whole has as many of one as of the other.
struct AssignmentCounts {
    std::size_t byItems = 0;
    std::size_t byResources = 0;
};

inline AssignmentCounts assignmentCounts(const Project& project)
{
    AssignmentCounts counts;
    for (const TaskProtocolMTG* item : project.items())
        if (!item->isGroup())
            counts.byItems += item->resources().size();
    for (qint64 id : project.resourcesOrder())
        if (const ResourcesProtocolGSME* resource = project.resourceFromID(id))
            counts.byResources += resource->tasks().size();
    return counts;
}

// The first leaf (by index) whose dates, effort, assignments or cost differ
// between two plans of the same outline, or -1 when none does.
inline long firstDifferentLeaf(const std::vector<Task*>& one, const std::vector<Task*>& other)
{
    if (one.size() != other.size())
        return 0;
    for (std::size_t i = 0; i < one.size(); ++i) {
        const Task* a = one[i];
        const Task* b = other[i];
        if (a->startDate() != b->startDate() || a->endDate() != b->endDate() || a->duration() != b->duration()
            || a->effort() != b->effort() || a->resources() != b->resources()
            || a->resourcesCost() != b->resourcesCost())
            return static_cast<long>(i);
    }
    return -1;
}

// Moves the plan's start a week on and back in turn, once per benchmark
// step, and checks that `first` followed; the start is put back after.
template <class State>
void reDateByAWeekInTurn(State& state, Project* project, const TaskProtocolMTG* first)
{
    const double start = *project->startDate();
    bool later = true;
    for (auto _ : state) {
        // A week on from a Monday morning is a Monday morning again.
        const double moved = later ? start + 7 * 86400.0 : start;
        project->startDate(moved);
        later = !later;
        if (first->startDate() != moved) {
            state.SkipWithError("the plan was not re-dated");
            break;
        }
    }
    if (*project->startDate() != start)
        project->startDate(start);
}
