// The project's outline moves: items moved next to a target, inserted into
// a target, wrapped in a new group, and the core that places them in the
// rows, re-parents them and deletes the links their new parent would turn
// into loops.

#include "Project.h"

#include "Group.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ProjectDocument.h"
#include "Relation.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"

#include <QtDebug>

#include <algorithm>
#include <unordered_set>

namespace {

Group* asGroup(TaskProtocolMTG* item) { return TaskProtocolMTG::asGroup(item); }

// Whether the group `father` or any group above it carries a link. Only then
// can placing an item under it close a loop: without links on its new
// enclosing groups an item reaches, and is reached by, nothing it did not
// reach before.
bool enclosingGroupsCarryLinks(const Project& project, qint64 father)
{
    std::unordered_set<qint64> passed;
    for (TaskProtocolMTG* group = project.taskFromIDInt(father); group && passed.insert(group->uniqueID()).second;
         group = group->father() >= 0 ? project.taskFromIDInt(group->father()) : nullptr) {
        if (!group->relations().empty())
            return true;
    }
    return false;
}

// Deletes every link of the item's subtree that would lie on a loop (or join
// an item to one of its own groups) once the item stands under `father`.
// True when a link went.
bool deleteLinksLoopingUnder(Project& project, TaskProtocolMTG& item, qint64 father)
{
    if (!enclosingGroupsCarryLinks(project, father))
        return false;
    std::vector<qint64> links(item.relations().begin(), item.relations().end());
    if (const Group* group = asGroup(&item)) {
        for (qint64 id : group->attachedChildrens()) {
            if (const TaskProtocolMTG* inner = project.taskFromIDInt(id))
                links.insert(links.end(), inner->relations().begin(), inner->relations().end());
        }
    }
    std::sort(links.begin(), links.end());
    links.erase(std::unique(links.begin(), links.end()), links.end());
    const qint64 movedID = item.uniqueID();
    const LoopCheck::Move move{movedID, father};
    bool deleted = false;
    for (qint64 id : links) {
        Relation* link = project.relation(id);
        if (!link)
            continue;
        // Most links are ruled out by the order alone; links between an
        // item and its own new groups are caught by the check itself.
        const bool ownGroups = LoopCheck::isAncestor(project, link->from(), link->to(), &move)
            || LoopCheck::isAncestor(project, link->to(), link->from(), &move);
        if (!ownGroups && !project.graphOrder().order().mayReach(link->to(), link->from(), &move))
            continue;
        if (link->checkForLoopAddNewRelationFrom(movedID, father)) {
            link->killSelf();
            deleted = true;
        }
    }
    return deleted;
}

} // namespace

std::set<qint64> Project::checkTask(qint64 target, const std::set<qint64>& asFatherFor) const
{
    std::set<qint64> kept;
    for (qint64 id : asFatherFor) {
        const Group* group = dynamic_cast<const Group*>(taskFromIDInt(id));
        if (group && group->isAncestorFor(target))
            continue;
        kept.insert(id);
    }
    return kept;
}

std::set<qint64> Project::getFullListForCopyFrom(const std::set<qint64>& ids) const
{
    std::set<qint64> full = ids;
    for (qint64 id : ids) {
        if (const Group* group = dynamic_cast<const Group*>(taskFromIDInt(id))) {
            const std::set<qint64> inner = group->attachedChildrens();
            full.insert(inner.begin(), inner.end());
        }
    }
    return full;
}

qint64 Project::getTaskPositionAfterWitchIDMoveTo(qint64 taskID, bool moveAfter) const
{
    const TaskProtocolMTG* target = taskFromIDInt(taskID);
    if (!target)
        return taskCount() - 1;
    if (!moveAfter)
        return target->curentPosition() - 1;
    const Group* group = dynamic_cast<const Group*>(target);
    return target->curentPosition() + (group ? static_cast<qint64>(group->attachedChildrens().size()) : 0);
}

qint64 Project::getFatherIDForTasksMoveAfter(bool after, qint64 taskID) const
{
    const TaskProtocolMTG* target = taskFromIDInt(taskID);
    if (!target)
        return -1;
    if (after && dynamic_cast<const Group*>(target))
        return taskID;
    return target->father();
}

std::vector<TaskProtocolMTG*> Project::movedInRows(std::vector<qint64>& rows, const TaskOrderings::Input& items,
                                                  std::unordered_set<qint64>& inMove)
{
    TaskOrderings orderings(*this);
    std::vector<TaskProtocolMTG*> moved;
    for (TaskProtocolMTG* item : orderings.tasksSortedByPosition(items)) {
        if (taskFromIDInt(item->uniqueID()) == item && inMove.insert(item->uniqueID()).second)
            moved.push_back(item);
    }
    // The rows of the command: every id at the index of its row.
    bool rowsCurrent = rows.size() == m_tasks.size();
    for (std::size_t i = 0; rowsCurrent && i < moved.size(); ++i) {
        const qint64 row = moved[i]->curentPosition();
        rowsCurrent = row >= 0 && row < static_cast<qint64>(rows.size()) &&
                      rows[static_cast<std::size_t>(row)] == moved[i]->uniqueID();
    }
    if (!rowsCurrent) {
        rows = compactRows();
        std::stable_sort(moved.begin(), moved.end(), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
            return a->curentPosition() < b->curentPosition();
        });
    }
    return moved;
}

void Project::keepHoldersOfFather(std::vector<TaskProtocolMTG*>& moved, std::unordered_set<qint64>& inMove,
                                  qint64 father) const
{
    if (father < 0)
        return;
    std::unordered_set<qint64> holders;
    const TaskProtocolMTG* holder = taskFromIDInt(father);
    while (holder && holders.insert(holder->uniqueID()).second)
        holder = holder->father() >= 0 ? taskFromIDInt(holder->father()) : nullptr;
    std::unordered_set<qint64> stay;
    for (qint64 id : holders) {
        if (inMove.count(id))
            stay.insert(id);
    }
    if (stay.empty())
        return;
    const auto staysWithHolder = [&](const TaskProtocolMTG* item) {
        std::unordered_set<qint64> passed;
        for (const TaskProtocolMTG* up = item; up && passed.insert(up->uniqueID()).second;
             up = up->father() >= 0 ? taskFromIDInt(up->father()) : nullptr) {
            if (stay.count(up->uniqueID()))
                return true;
        }
        return false;
    };
    moved.erase(std::remove_if(moved.begin(), moved.end(), staysWithHolder), moved.end());
    inMove.clear();
    for (const TaskProtocolMTG* item : moved)
        inMove.insert(item->uniqueID());
}

bool Project::placeMovedInRows(std::vector<qint64>& rows, const std::vector<TaskProtocolMTG*>& moved,
                               const std::unordered_set<qint64>& inMove, qint64 afterPosition)
{
    if (moved.empty())
        return false;
    // The items leave their rows and land, in their order, after the
    // items that are not moved and stand in rows 0 to P. Only the rows
    // between the old places and the landing place change.
    const qint64 last = static_cast<qint64>(rows.size()) - 1;
    const qint64 position = std::clamp<qint64>(afterPosition, -1, last);
    const qint64 low = std::min(position + 1, moved.front()->curentPosition());
    const qint64 high = std::max(position, moved.back()->curentPosition());
    // The rows are dense and every id stands at the index of its row.
    Q_ASSERT(rows.size() == m_tasks.size() && low >= 0 && high < static_cast<qint64>(rows.size()));
    Q_ASSERT(rows[static_cast<std::size_t>(moved.front()->curentPosition())] == moved.front()->uniqueID());
    std::vector<qint64> segment;
    segment.reserve(static_cast<std::size_t>(high - low + 1));
    for (qint64 row = low; row <= position; ++row) {
        if (!inMove.count(rows[static_cast<std::size_t>(row)]))
            segment.push_back(rows[static_cast<std::size_t>(row)]);
    }
    for (const TaskProtocolMTG* item : moved)
        segment.push_back(item->uniqueID());
    for (qint64 row = std::max(low, position + 1); row <= high; ++row) {
        if (!inMove.count(rows[static_cast<std::size_t>(row)]))
            segment.push_back(rows[static_cast<std::size_t>(row)]);
    }
    bool changed = false;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        const qint64 row = low + static_cast<qint64>(i);
        const std::size_t index = static_cast<std::size_t>(row);
        if (rows[index] == segment[i])
            continue;
        rows[index] = segment[i];
        taskFromIDInt(segment[i])->setCurentPosition(row);
        changed = true;
    }
    return changed;
}

bool Project::placeMovedUnderFather(const std::vector<TaskProtocolMTG*>& moved,
                                    const std::unordered_set<qint64>& inMove, qint64 father)
{
    bool changed = false;
    const bool mayLoop = father >= 0 && enclosingGroupsCarryLinks(*this, father);
    for (TaskProtocolMTG* item : moved) {
        if (inMove.count(item->father()) || item->father() == father)
            continue;
        const quint64 versionBefore = graphVersion();
        const LoopCheck::Move move{item->uniqueID(), father};
        // The links deleted re-date what follows them, and the new parent
        // may re-date the item again: what follows is walked once, after
        // both. What the item and its new parent rest on settles before
        // the item is placed, as it would item by item. A group's
        // children come after it in the order, so a group is placed with
        // nothing held.
        // Under a command's own hold a group settles everything first.
        const bool outerHold = m_changePass.passesHeld();
        const bool held = outerHold ||
                          (mayLoop && !asGroup(item) && m_graphOrder.order().valid() && m_changePass.holdPasses());
        changed = deleteLinksLoopingUnder(*this, *item, father) || changed;
        if (outerHold && asGroup(item))
            m_changePass.settlePassesBefore({-1});
        else if (held)
            m_changePass.settlePassesBefore({item->uniqueID(), father});
        item->father(father);
        if (held && !outerHold)
            m_changePass.releasePasses();
        // The order of the walks' graph stays good for the next item
        // when this one's new place fits it.
        m_graphOrder.keep(move, versionBefore);
        changed = true;
    }
    return changed;
}

bool Project::moveTasksInRows(std::vector<qint64>& rows, const TaskOrderings::Input& items, qint64 afterPosition,
                              qint64 withFater)
{
    std::unordered_set<qint64> inMove;
    std::vector<TaskProtocolMTG*> moved = movedInRows(rows, items, inMove);
    // Only a group can be a parent; anything else means the top level, as
    // the items' own setters read it.
    const qint64 father = asGroup(taskFromIDInt(withFater)) ? withFater : -1;
    keepHoldersOfFather(moved, inMove, father);
    bool changed = placeMovedInRows(rows, moved, inMove, afterPosition);

    // The critical path waits for the end of the move.
    const bool wasBlocked = m_blockCalculatingCriticalPath;
    m_blockCalculatingCriticalPath = true;
    {
        ChangeScope scope(this);
        changed = placeMovedUnderFather(moved, inMove, father) || changed;
        // Items under a new parent take new dates; the plan's other end
        // follows them once, when the command ends.
        if (changed)
            requestReloadDates(-1);
    }
    m_blockCalculatingCriticalPath = wasBlocked;
    calculatingCriticalPath(true);
    return changed;
}

void Project::moveTasks(const TaskOrderings::Input& items, qint64 afterPosition, qint64 withFater)
{
    std::vector<qint64> rows;
    moveTasksInRows(rows, items, afterPosition, withFater);
}

void Project::moveTasks(const std::set<qint64>& ids, qint64 toTask, bool after)
{
    const std::set<qint64> moving = getFullListForCopyFrom(checkTask(toTask, ids));
    const qint64 position = getTaskPositionAfterWitchIDMoveTo(toTask, after);
    const qint64 father = getFatherIDForTasksMoveAfter(after, toTask);
    std::vector<qint64> rows;
    moveTasksInRows(rows, std::vector<qint64>(moving.begin(), moving.end()), position, father);
    formWBSStrings();
    reloadTasks();
    NotificationCenter::defaultCenter().post(Notifications::ReloadAllRowsInGantView, QVariant(), m_document);
}

void Project::removeRelationBetweenTask(qint64 first, qint64 second)
{
    // Every link is listed on both of its items, so their lists hold all
    // the links between them.
    std::vector<qint64> candidates;
    for (qint64 id : {first, second}) {
        if (const TaskProtocolMTG* item = taskFromIDInt(id))
            candidates.insert(candidates.end(), item->relations().begin(), item->relations().end());
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (qint64 id : candidates) {
        const Relation* link = relation(id);
        if (link && link->isRelationBetweenTask(first, second))
            removeRelation(id);
    }
}

bool Project::insertTasksInRows(std::vector<qint64>& rows, std::set<qint64>& ids, qint64 intoTask)
{
    ids.erase(intoTask);
    TaskProtocolMTG* target = taskFromIDInt(intoTask);
    if (!target) {
        qWarning("We must never be here: %s", Q_FUNC_INFO);
        return false;
    }
    const std::set<qint64> moving = getFullListForCopyFrom(checkTask(intoTask, ids));
    // A link between the new parent and anything that moves into it would
    // join a group to its own member.
    const std::size_t linksBefore = target->relations().size();
    for (qint64 id : moving)
        removeRelationBetweenTask(intoTask, id);
    bool changed = target->relations().size() != linksBefore;
    if (!asGroup(target)) {
        transformTask(intoTask, TaskType::Group);
        target = taskFromIDInt(intoTask);
        if (!asGroup(target)) {
            qWarning("We must never be here: %s", Q_FUNC_INFO);
            return changed;
        }
        changed = true;
    }
    const bool moved =
        moveTasksInRows(rows, std::vector<qint64>(moving.begin(), moving.end()), target->curentPosition(), intoTask);
    return moved || changed;
}

void Project::insertTasks(std::set<qint64>& ids, qint64 intoTask)
{
    std::vector<qint64> rows;
    insertTasksInRows(rows, ids, intoTask);
    formWBSStrings();
    reloadTasks();
}

qint64 Project::groupTasks(const std::set<qint64>& ids)
{
    const std::vector<qint64> byRow =
        TaskOrderings(*this).taskIDsSortedByPosition(std::vector<qint64>(ids.begin(), ids.end()));
    if (byRow.empty()) {
        qWarning("We must never be here: %s", Q_FUNC_INFO);
        return -1;
    }
    const qint64 first = byRow.front();
    const qint64 group = addNewTask(TaskType::Group, first);
    if (group < 0)
        return -1;
    // After an open group the new group would be its first child; it takes
    // the place beside it instead and then takes it in.
    if (const Group* anchor = asGroup(taskFromIDInt(first)))
        taskFromIDInt(group)->father(anchor->father());
    std::set<qint64> members = ids;
    insertTasks(members, group);
    return group;
}

void Project::changeResourceOrderFrom(quint64 from, qint64 toPosition)
{
    const qint64 count = static_cast<qint64>(m_resourceOrder.size());
    if (from >= static_cast<quint64>(count) || toPosition < 0 || toPosition >= count)
        return;
    const qint64 id = m_resourceOrder[static_cast<std::size_t>(from)];
    m_resourceOrder.erase(m_resourceOrder.begin() + static_cast<std::ptrdiff_t>(from));
    m_resourceOrder.insert(m_resourceOrder.begin() + static_cast<std::ptrdiff_t>(toPosition), id);
}
