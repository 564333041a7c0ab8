// Copy and paste of items inside one project: the items with their subtrees
// are duplicated under new ids, the duplicates keep among themselves the
// parents and the links that joined their sources, and are then placed like
// moved items.

#include "Project.h"

#include "Group.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ProjectDocument.h"
#include "Relation.h"
#include "Task.h"
#include "TaskOrderings.h"

#include <unordered_map>

namespace {

// A copy makes every link through the link's own creation, which would work
// out the critical path once per link; it is worked out once, at the end.
class CriticalPathOnce {
public:
    explicit CriticalPathOnce(Project& project)
        : m_project(project)
        , m_wasBlocked(project.blockCalculatingCriticalPath())
    {
        m_project.setBlockCalculatingCriticalPath(true);
    }
    ~CriticalPathOnce()
    {
        m_project.setBlockCalculatingCriticalPath(m_wasBlocked);
        m_project.calculatingCriticalPath(true);
    }
    CriticalPathOnce(const CriticalPathOnce&) = delete;
    CriticalPathOnce& operator=(const CriticalPathOnce&) = delete;

private:
    Project& m_project;
    bool m_wasBlocked;
};

} // namespace

std::vector<qint64> Project::makeCopysOf(const std::set<qint64>& ids, qint64 toTask)
{
    CriticalPathOnce criticalPath(*this);
    // A group holding the target is left out, as a move leaves it out; items
    // of it that are selected on their own are still copied.
    const std::set<qint64> full = getFullListForCopyFrom(checkTask(toTask, ids));
    const std::vector<qint64> fullList(full.begin(), full.end());
    std::vector<TaskProtocolMTG*> sources;
    for (TaskProtocolMTG* item : TaskOrderings(*this).tasksSortedByPosition(fullList)) {
        // Copies and sources are matched by their index.
        if (item)
            sources.push_back(item);
    }
    const std::vector<TaskProtocolMTG*> copies = makeTasksCopyFrom(sources);
    const std::vector<qint64> sourceIDs = taskIDsWithTaskObjects(sources);
    std::vector<qint64> copyIDs = taskIDsWithTaskObjects(copies);
    {
        // The copied groups roll up once, from all their new children.
        ChangeScope scope(this);
        restoreFatherChildRelationsFor(copies, sources, sourceIDs);
        requestReloadDates(-1);
    }
    setDatesPositionsForTasks(copies, sources);
    restoreRelationsBetweenCopiedTasks(copyIDs, sourceIDs);
    return copyIDs;
}

std::vector<TaskProtocolMTG*> Project::makeTasksCopyFrom(const std::vector<TaskProtocolMTG*>& sources)
{
    std::vector<TaskProtocolMTG*> copies;
    copies.reserve(sources.size());
    for (TaskProtocolMTG* source : sources) {
        std::unique_ptr<TaskProtocolMTG> copy;
        if (const auto* task = TaskProtocolMTG::asTask(source))
            copy = Task::initFromTask(*task, m_document);
        else if (const auto* group = TaskProtocolMTG::asGroup(source))
            copy = Group::initFromGroup(*group, m_document);
        else if (const auto* milestone = TaskProtocolMTG::asMileStone(source))
            copy = MileStone::initFromMileStone(*milestone, m_document);
        // Stored at once: the next duplicate takes the next id and row.
        if (copy)
            copies.push_back(addTasksObject(std::move(copy)));
    }
    return copies;
}

void Project::restoreFatherChildRelationsFor(const std::vector<TaskProtocolMTG*>& copies,
                                             const std::vector<TaskProtocolMTG*>& likeIn,
                                             const std::vector<qint64>& usingOrderFrom)
{
    std::unordered_map<qint64, std::size_t> index;
    for (std::size_t m = 0; m < usingOrderFrom.size(); ++m)
        index.emplace(usingOrderFrom[m], m);
    const std::size_t count = std::min(copies.size(), likeIn.size());
    for (std::size_t k = 0; k < count; ++k) {
        const qint64 father = likeIn[k]->father();
        if (father < 0)
            continue;
        const auto found = index.find(father);
        if (found != index.end() && found->second < copies.size() && found->second != k)
            copies[k]->father(copies[found->second]->uniqueID());
    }
}

void Project::setDatesPositionsForTasks(const std::vector<TaskProtocolMTG*>& copies,
                                        const std::vector<TaskProtocolMTG*>& likeIn)
{
    const std::size_t count = std::min(copies.size(), likeIn.size());
    for (std::size_t k = 0; k < count; ++k) {
        TaskProtocolMTG* copy = copies[k];
        const TaskProtocolMTG* source = likeIn[k];
        if (m_direction == Direction::Forward) {
            const std::optional<double> start = source->startDate();
            if (!start || copy->startDate() == start)
                continue;
            if (auto* task = TaskProtocolMTG::asTask(copy))
                task->startDate(*start);
            else if (auto* group = TaskProtocolMTG::asGroup(copy))
                group->startDate(*start);
            else if (auto* milestone = TaskProtocolMTG::asMileStone(copy))
                milestone->startDate(*start);
        } else if (m_direction == Direction::Backward) {
            const std::optional<double> end = source->endDate();
            if (!end || copy->endDate() == end)
                continue;
            if (auto* task = TaskProtocolMTG::asTask(copy))
                task->endDate(*end);
            else if (auto* group = TaskProtocolMTG::asGroup(copy))
                group->endDate(*end);
            else if (auto* milestone = TaskProtocolMTG::asMileStone(copy))
                milestone->endDate(*end);
        }
    }
}

void Project::restoreRelationsBetweenCopiedTasks(const std::vector<qint64>& copies, const std::vector<qint64>& likeIn)
{
    std::unordered_map<qint64, std::size_t> index;
    for (std::size_t m = 0; m < likeIn.size(); ++m)
        index.emplace(likeIn[m], m);
    const std::size_t count = std::min(copies.size(), likeIn.size());
    for (std::size_t k = 0; k < count; ++k) {
        const TaskProtocolMTG* source = taskFromIDInt(likeIn[k]);
        if (!source)
            continue;
        // The links are made while the source's list is read: a copy.
        const IDSet links = source->relations();
        for (qint64 linkID : links) {
            // Each link once, from its predecessor's side; links the filter
            // hides are not copied.
            const auto shown = m_visibleRelations.find(linkID);
            if (shown == m_visibleRelations.end())
                continue;
            const Relation* link = shown->second;
            if (link->from() != likeIn[k])
                continue;
            const auto successor = index.find(link->to());
            if (successor == index.end() || successor->second >= count)
                continue;
            Relation::createDefaultFrom(copies[k], copies[successor->second], link->typeOfRelation(),
                                        link->connectionTimeBuffer(), m_document);
        }
    }
    NotificationCenter::defaultCenter().post(Notifications::ChangeRelationsCount, QVariant(), m_document);
}

std::vector<qint64> Project::copyTasks(const std::set<qint64>& ids, qint64 toTask, bool after)
{
    CriticalPathOnce criticalPath(*this);
    std::vector<qint64> copies = makeCopysOf(ids, toTask);
    moveTasks(std::set<qint64>(copies.begin(), copies.end()), toTask, after);
    {
        ChangeScope scope(this);
        for (qint64 id : copies) {
            if (TaskProtocolMTG* copy = taskFromIDInt(id))
                copy->refreshResources();
        }
    }
    formWBSStrings();
    reloadTasks();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(Notifications::ReloadAllResourceView, QVariant(), m_document);
    center.post(Notifications::ReloadAllRowsInGantView, QVariant(), m_document);
    refreshViews();
    return copies;
}

std::vector<qint64> Project::copyAndInsertTasks(const std::set<qint64>& ids, qint64 intoTask)
{
    CriticalPathOnce criticalPath(*this);
    std::vector<qint64> copies = makeCopysOf(ids, intoTask);
    std::set<qint64> inserted(copies.begin(), copies.end());
    insertTasks(inserted, intoTask);
    formWBSStrings();
    reloadTasks();
    NotificationCenter::defaultCenter().post(Notifications::ReloadAllRowsInGantView, QVariant(), m_document);
    return copies;
}
