#pragma once

// Generated plans shared by the model benchmarks.

#include "CVCalendar.h"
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

// A three-level outline of 10,110 items (10 phases of 10 parts of 100
// tasks, rows in outline order) with 15,000 links between tasks: each task
// to the next and, while links last, to the one seven on; the types turn
// through finish-to-start, start-to-start, finish-to-finish and
// start-to-finish, every third link has an hour of lag and every seventh
// half an hour of lead. Links only run forward, so there is no loop.
struct LinkedOutline : EmptyPlan {
    std::vector<Task*> leaves;

    LinkedOutline()
    {
        Project::ChangeScope scope(project);
        qint64 row = 0;
        for (int i = 0; i < 10; ++i) {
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
        // The links are numbered and typed in the order above but made in
        // the order of the tasks they lead to: a link into a task that leads
        // nowhere yet re-dates that task alone, so the plan is built in
        // linear time rather than re-dating the chain after each link.
        struct Planned {
            std::size_t from;
            std::size_t to;
            qint64 id;
        };
        std::vector<Planned> planned;
        const qint64 firstID = project->relationCurID();
        for (std::size_t i = 0; i + 1 < leaves.size(); ++i)
            planned.push_back({i, i + 1, firstID + static_cast<qint64>(planned.size())});
        for (std::size_t i = 0; i + 7 < leaves.size() && planned.size() < 15000; ++i)
            planned.push_back({i, i + 7, firstID + static_cast<qint64>(planned.size())});
        project->setRelationCurID(firstID + static_cast<qint64>(planned.size()));
        std::stable_sort(planned.begin(), planned.end(),
                         [](const Planned& a, const Planned& b) { return a.to < b.to; });
        for (const Planned& each : planned) {
            const qint64 made = each.id - firstID;
            static constexpr ConnectType types[] = {Relation::FS, Relation::SS, Relation::FF, Relation::SF};
            const double lag = made % 7 == 0 ? -1800.0 : made % 3 == 0 ? 3600.0 : 0.0;
            Task* from = leaves[each.from];
            Task* to = leaves[each.to];
            Relation* link = project->addRelation(std::make_unique<Relation>(
                &document, each.id, from->uniqueID(), to->uniqueID(), types[made % 4], lag));
            from->relations().insert(each.id);
            to->relations().insert(each.id);
            link->checkDates();
        }
        project->formWBSStrings();
    }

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
        // Links are made in the order of the tasks they lead to, so each one
        // re-dates only the task it ends at.
        qint64 id = project->relationCurID();
        for (std::size_t i = 1; i < leaves.size(); ++i) {
            const std::size_t from = i % 100 != 0 ? i - 1 : i - 100;
            Relation* link = project->addRelation(std::make_unique<Relation>(
                &document, id, leaves[from]->uniqueID(), leaves[i]->uniqueID(), Relation::FS, 0.0));
            leaves[from]->relations().insert(id);
            leaves[i]->relations().insert(id);
            ++id;
            link->checkDates();
        }
        project->setRelationCurID(id);
        project->formWBSStrings();
    }

    void enableCriticalPath()
    {
        CriticalPathsArchiveData on;
        on.enabled = true;
        document.projectSettings()->setCriticalPath(CriticalPaths::initWithFactoryObject(on, &document));
    }
};

// Leaves of the project without dates, starting before a finish-to-start
// predecessor ends, or after such a leaf: a leaf whose dates would lie
// beyond what the time lines reach keeps the dates it was made with, and
// those after it follow dates that are not the plan's. Timings over such a
// plan measure work that was never done.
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
            if (!placed || !link || link->to() != leaf->uniqueID() || link->typeOfRelation() != Relation::FS)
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
// `stride`-th leaf from leaf i and on the calendars given in turn (none: the
// project's), and 50 materials ("Material 150" ...) on one leaf each.
inline void addStaffAndMaterials(EmptyPlan& plan, const std::vector<Task*>& leaves, std::size_t stride,
                                 const std::vector<qint64>& calendars = {})
{
    Project* project = plan.project;
    Project::ChangeScope scope(project);
    for (int i = 0; i < 200; ++i) {
        const qint64 id = project->resourceCurID();
        project->setResourceCurID(id + 1);
        if (i < 150) {
            auto person = std::make_unique<Staff>(&plan.document, id, QStringLiteral("Person %1").arg(i));
            if (!calendars.empty())
                person->setCalendarID(calendars[static_cast<std::size_t>(i) % calendars.size()]);
            project->addResourcesObject(std::move(person));
            for (std::size_t t = static_cast<std::size_t>(i); t < leaves.size(); t += stride)
                leaves[t]->addResourceWithID(id);
        } else {
            project->addResourcesObject(
                std::make_unique<Materials>(&plan.document, id, QStringLiteral("Material %1").arg(i)));
            leaves[static_cast<std::size_t>(i) * 37 % leaves.size()]->addResourceWithID(id);
        }
    }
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
