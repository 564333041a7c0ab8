// The selection's moves: Move Up and Move Down shift each run of adjacent
// selected rows one step, entering or leaving groups at their edges; Move
// Right indents the selected items under the sibling above them, Move Left
// outdents them out of their group. Each is one undo step when something
// moved, and none otherwise.

#include "Project.h"

#include "Group.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ProjectDocument.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"

#include <QVariantList>

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace {

Group* asGroup(TaskProtocolMTG* item) { return TaskProtocolMTG::asGroup(item); }

// The group's child in the lowest row, or null for a group without children.
const TaskProtocolMTG* lastChildByRow(const Project& project, const Group& group)
{
    const TaskProtocolMTG* last = nullptr;
    for (qint64 id : group.allChildrens()) {
        const TaskProtocolMTG* child = project.taskFromIDInt(id);
        if (child && (!last || child->curentPosition() > last->curentPosition()))
            last = child;
    }
    return last;
}

// Where an outdented item lands among its new siblings: after everything
// its former group held at the start of the command (`anchorRow`, the last
// row of that subtree), and after the items outdented before it from the
// same group (`sequence`).
struct Landing {
    qint64 anchorRow = 0;
    int sequence = 0;
};

// Numbers the rows afresh from the outline tree: each item directly after
// its parent and its elder siblings' subtrees, siblings by row, landed items
// by their landing.
void renumberRowsFromTree(Project& project, const std::unordered_map<qint64, Landing>& landings)
{
    std::vector<TaskProtocolMTG*> all = project.items();
    std::unordered_map<qint64, std::vector<TaskProtocolMTG*>> children;
    std::vector<TaskProtocolMTG*> roots;
    for (TaskProtocolMTG* item : all) {
        const qint64 father = item->father();
        if (father >= 0 && father != item->uniqueID() && asGroup(project.taskFromIDInt(father)))
            children[father].push_back(item);
        else
            roots.push_back(item);
    }
    const auto key = [&landings](const TaskProtocolMTG* item) {
        const auto found = landings.find(item->uniqueID());
        if (found == landings.end())
            return std::make_tuple(item->curentPosition(), 0, 0, item->uniqueID());
        return std::make_tuple(found->second.anchorRow, 1, found->second.sequence, item->uniqueID());
    };
    const auto byKey = [&key](const TaskProtocolMTG* a, const TaskProtocolMTG* b) { return key(a) < key(b); };
    std::sort(roots.begin(), roots.end(), byKey);
    for (auto& [father, list] : children)
        std::sort(list.begin(), list.end(), byKey);

    std::vector<TaskProtocolMTG*> order;
    order.reserve(all.size());
    std::unordered_set<qint64> placed;
    std::vector<TaskProtocolMTG*> pending(roots.rbegin(), roots.rend());
    while (!pending.empty()) {
        TaskProtocolMTG* item = pending.back();
        pending.pop_back();
        if (!placed.insert(item->uniqueID()).second)
            continue;
        order.push_back(item);
        const auto found = children.find(item->uniqueID());
        if (found != children.end())
            pending.insert(pending.end(), found->second.rbegin(), found->second.rend());
    }
    // Items of a broken parent chain that no root reaches keep their order
    // after the others.
    if (order.size() != all.size()) {
        std::sort(all.begin(), all.end(), byKey);
        for (TaskProtocolMTG* item : all) {
            if (placed.insert(item->uniqueID()).second)
                order.push_back(item);
        }
    }
    for (std::size_t row = 0; row < order.size(); ++row) {
        if (order[row]->curentPosition() != static_cast<qint64>(row))
            order[row]->setCurentPosition(static_cast<qint64>(row));
    }
}

// Keeps the critical path from being worked out by every step of a
// command; it is worked out once at the end when something changed.
class CriticalPathHold {
public:
    explicit CriticalPathHold(Project& project)
        : m_project(project)
        , m_wasBlocked(project.blockCalculatingCriticalPath())
    {
        m_project.setBlockCalculatingCriticalPath(true);
    }
    ~CriticalPathHold() { m_project.setBlockCalculatingCriticalPath(m_wasBlocked); }
    CriticalPathHold(const CriticalPathHold&) = delete;
    CriticalPathHold& operator=(const CriticalPathHold&) = delete;

private:
    Project& m_project;
    bool m_wasBlocked;
};

// The end of a selection move: one undo step and the views reloaded when
// something moved, the snapshot dropped otherwise. The block moves have the
// chart's grid redrawn; the indents select the selection again.
enum class SelectionMove { Blocks, Indent };

void finishSelectionMove(Project& project, bool moved, SelectionMove kind)
{
    ProjectDocument* document = project.document();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    if (!moved) {
        center.post(Notifications::UndoManagerCleanBuffer, QVariant(), document);
        return;
    }
    center.post(Notifications::UndoManagerMoveBufferProjectToList, QVariant(), document);
    project.formWBSStrings();
    project.reloadTasks();
    center.post(Notifications::ReloadAllRowsInGantView, QVariant(), document);
    ProjectViews* views = document ? document->views() : nullptr;
    if (views) {
        if (kind == SelectionMove::Blocks)
            views->drawRows();
        views->refreshTreeTasks();
        views->reloadData();
    }
    const ProjectOrganizer* organizer = document ? document->projectOrganizer() : nullptr;
    QVariant last;
    if (organizer && !organizer->selectedTaskID.empty()) {
        last = organizer->selectedTaskID.back();
        if (kind == SelectionMove::Indent) {
            QVariantList selection;
            for (qint64 id : organizer->selectedTaskID)
                selection.append(id);
            center.post(Notifications::SelectTask, selection, document);
        }
    }
    center.post(Notifications::MoveRowToVisibleRect, last, document);
    if (views)
        views->moveButtonState();
    project.calculatingCriticalPath(true);
}

// Runs a block move over each block of the selection as one command.
template <typename MoveBlock>
void moveEachBlock(Project& project, MoveBlock moveBlock)
{
    ProjectDocument* document = project.document();
    const DataContainer* data = document ? document->dataContainer() : nullptr;
    const std::vector<std::vector<qint64>> blocks = data ? data->blocksMoveTaskIDs : std::vector<std::vector<qint64>>();
    project.recordEditUndo(Notifications::UndoManagerAddProjectToBuffer);
    bool moved = false;
    {
        CriticalPathHold hold(project);
        ProjectViews* views = document ? document->views() : nullptr;
        for (const std::vector<qint64>& block : blocks) {
            // The chart row selected last loses its mark while its items move.
            if (views)
                views->deselectLastSelectedRow();
            moved = moveBlock(block) || moved;
        }
    }
    finishSelectionMove(project, moved, SelectionMove::Blocks);
}

} // namespace

void Project::generateBlocks(const std::vector<qint64>& selected)
{
    std::vector<qint64> known;
    std::unordered_set<qint64> seen;
    for (qint64 id : selected) {
        if (seen.insert(id).second && taskFromIDInt(id))
            known.push_back(id);
    }
    DataContainer* data = m_document ? m_document->dataContainer() : nullptr;
    if (data)
        data->blocksMoveTaskIDs = bloksSelectTasks(TaskOrderings(*this).tasksSortedByPosition(known));
}

std::vector<std::vector<qint64>> Project::bloksSelectTasks(const std::vector<TaskProtocolMTG*>& byRow)
{
    std::vector<std::vector<qint64>> blocks;
    std::vector<qint64> current;
    const TaskProtocolMTG* previous = nullptr;
    for (const TaskProtocolMTG* item : byRow) {
        if (!item)
            continue;
        if (previous && item->curentPosition() != previous->curentPosition() + 1) {
            blocks.push_back(std::move(current));
            current.clear();
        }
        current.push_back(item->uniqueID());
        previous = item;
    }
    if (!current.empty())
        blocks.push_back(std::move(current));
    return blocks;
}

std::vector<qint64> Project::getUpperLevelsTasks(const std::vector<qint64>& ids) const
{
    std::unordered_set<qint64> kept(ids.begin(), ids.end());
    for (qint64 id : ids) {
        std::unordered_set<qint64> passed;
        for (const TaskProtocolMTG* item = taskFromIDInt(id); item && item->father() >= 0;
             item = taskFromIDInt(item->father())) {
            if (kept.count(item->father())) {
                kept.erase(id);
                break;
            }
            if (!passed.insert(item->father()).second)
                break;
        }
    }
    std::vector<qint64> upper;
    for (qint64 id : ids) {
        if (kept.count(id))
            upper.push_back(id);
    }
    return upper;
}

std::vector<TaskProtocolMTG*> Project::blockByRow(const std::vector<qint64>& block, std::vector<qint64>& rows)
{
    TaskOrderings orderings(*this);
    // The command's row order is made once and kept by every step.
    if (rows.size() != m_tasks.size())
        rows = compactRows();
    return orderings.tasksSortedByPosition(block);
}

void Project::moveTasksUp()
{
    std::vector<qint64> rows;
    moveEachBlock(*this, [&](const std::vector<qint64>& block) {
        const std::vector<TaskProtocolMTG*> byRow = blockByRow(block, rows);
        if (byRow.empty())
            return false;
        const TaskProtocolMTG* first = byRow.front();
        if (first->curentPosition() <= 0)
            return false;
        const TaskProtocolMTG* last = byRow.back();
        // Rows are dense: the item directly above the block is the row
        // before it.
        Q_ASSERT(first->curentPosition() < static_cast<qint64>(rows.size()) &&
                 rows[static_cast<std::size_t>(first->curentPosition())] == first->uniqueID());
        TaskProtocolMTG* above = taskFromIDInt(rows[static_cast<std::size_t>(first->curentPosition() - 1)]);
        Q_ASSERT(above);
        const qint64 aboveID = above->uniqueID();
        // The block enters the group that ends directly above it when the
        // block ends its own group (or stands at the top level).
        const Group* aboveParent = asGroup(taskFromIDInt(above->father()));
        const Group* lastParent = asGroup(taskFromIDInt(last->father()));
        const bool entering = aboveParent && lastChildByRow(*this, *aboveParent) == above &&
                              (!lastParent || lastChildByRow(*this, *lastParent) == last);
        const std::set<qint64> ids(block.begin(), block.end());
        if (asGroup(above) && first->father() != aboveID && entering) {
            std::set<qint64> into = ids;
            return insertTasksInRows(rows, into, aboveID);
        }
        const std::set<qint64> moving = getFullListForCopyFrom(checkTask(aboveID, ids));
        return moveTasksInRows(rows, std::vector<qint64>(moving.begin(), moving.end()),
                               getTaskPositionAfterWitchIDMoveTo(aboveID, entering),
                               getFatherIDForTasksMoveAfter(entering, aboveID));
    });
}

void Project::moveTasksDown()
{
    std::vector<qint64> rows;
    moveEachBlock(*this, [&](const std::vector<qint64>& block) {
        const std::vector<TaskProtocolMTG*> byRow = blockByRow(block, rows);
        if (byRow.empty())
            return false;
        const TaskProtocolMTG* last = byRow.back();
        // The first row below the last item's subtree.
        const Group* lastGroup = asGroup(taskFromIDInt(last->uniqueID()));
        const qint64 next = last->curentPosition() + 1 +
                            (lastGroup ? static_cast<qint64>(lastGroup->attachedChildrens().size()) : 0);
        if (next >= static_cast<qint64>(rows.size()))
            return false;
        Q_ASSERT(rows[static_cast<std::size_t>(last->curentPosition())] == last->uniqueID());
        TaskProtocolMTG* below = taskFromIDInt(rows[static_cast<std::size_t>(next)]);
        Q_ASSERT(below);
        const qint64 belowID = below->uniqueID();
        // The last child of a group leaves it and keeps its row; anything
        // else passes the item below, or enters it when it is a group.
        const Group* lastParent = asGroup(taskFromIDInt(last->father()));
        const bool closing = lastParent && lastChildByRow(*this, *lastParent) == last;
        const std::set<qint64> ids(block.begin(), block.end());
        if (asGroup(below) && !closing) {
            std::set<qint64> into = ids;
            return insertTasksInRows(rows, into, belowID);
        }
        const std::set<qint64> moving = getFullListForCopyFrom(checkTask(belowID, ids));
        return moveTasksInRows(rows, std::vector<qint64>(moving.begin(), moving.end()),
                               getTaskPositionAfterWitchIDMoveTo(belowID, !closing),
                               getFatherIDForTasksMoveAfter(!closing, belowID));
    });
}

void Project::moveTasksRight(const std::vector<qint64>& selected)
{
    const std::vector<qint64> outer = TaskOrderings(*this).taskIDsSortedByPosition(getUpperLevelsTasks(selected));
    recordEditUndo(Notifications::UndoManagerAddProjectToBuffer);
    bool moved = false;
    {
        CriticalPathHold hold(*this);
        std::vector<qint64> rows = compactRows();
        // Each parent's children in row order, and each item's place there.
        std::unordered_map<qint64, std::vector<qint64>> siblings;
        std::unordered_map<qint64, std::size_t> place;
        for (qint64 id : rows) {
            std::vector<qint64>& list = siblings[taskFromIDInt(id)->father()];
            place[id] = list.size();
            list.push_back(id);
        }
        // The nearest sibling above each indented item that is not indented
        // itself; an indented sibling above shares its answer, so the
        // indented siblings between go under the same parent.
        std::unordered_map<qint64, qint64> nearest;
        for (qint64 id : outer)
            nearest.emplace(id, -1);
        // The changes the steps pass along the links wait for the command's
        // end, except what an item or its new parent rests on, which settles
        // before it is read: a new group's first dates and its children's
        // arrivals are not carried over the rest of the plan one by one.
        // Holding needs the order of the graph; a command that places many
        // items has it made at once rather than walk the plan unheld first.
        // Groups are placed with everything settled, so they need none.
        const auto plainItems = std::count_if(outer.begin(), outer.end(), [this](qint64 id) {
            const TaskProtocolMTG* item = taskFromIDInt(id);
            return item && !item->isGroup();
        });
        if (plainItems > 1)
            m_graphOrder.order();
        bool held = m_changePass.holdPasses();
        m_holdViewReloads = true;
        for (qint64 id : outer) {
            TaskProtocolMTG* item = taskFromIDInt(id);
            const std::vector<qint64>& list = siblings[item->father()];
            qint64 newFather = -1;
            for (std::size_t k = place[id]; k-- > 0;) {
                const auto indented = nearest.find(list[k]);
                if (indented != nearest.end()) {
                    newFather = indented->second;
                    break;
                }
                if (taskFromIDInt(list[k])->father() == item->father()) {
                    newFather = list[k];
                    break;
                }
            }
            nearest[id] = newFather;
            if (newFather < 0)
                continue;
            m_changePass.startHeldStep();
            if (!asGroup(taskFromIDInt(newFather))) {
                if (held)
                    m_changePass.settlePassesBefore({newFather});
                transformTask(newFather, TaskType::Group);
                if (!asGroup(taskFromIDInt(newFather)))
                    continue;
                moved = true;
            }
            // The new parent's subtree ends directly above the item: it
            // becomes the last child without a row changing.
            moved = moveTasksInRows(rows, std::vector<qint64>{id}, item->curentPosition() - 1, newFather) || moved;
            // The held changes wait by the order of the graph as it is.
            if (held)
                held = m_changePass.holdByCurrentOrder();
            else
                held = m_changePass.holdPasses();
        }
        m_holdViewReloads = false;
        if (m_viewReloadHeld) {
            m_viewReloadHeld = false;
            m_visibleTasks.clear();
            reloadTasks();
            refreshViews();
        }
        {
            // The held changes are walked as one change: the parents they
            // re-date roll up once, when the walk is over, rather than at
            // every item it passes.
            ChangeScope scope(this);
            m_changePass.releasePasses();
        }
        if (moved)
            renumberRowsFromTree(*this, {});
    }
    finishSelectionMove(*this, moved, SelectionMove::Indent);
}

void Project::moveTasksLeft(const std::vector<qint64>& selected)
{
    const std::vector<qint64> outer = TaskOrderings(*this).taskIDsSortedByPosition(getUpperLevelsTasks(selected));
    recordEditUndo(Notifications::UndoManagerAddProjectToBuffer);
    bool moved = false;
    {
        CriticalPathHold hold(*this);
        std::vector<qint64> rows = compactRows();
        // Each former group's last row at the start; the items outdented
        // from it land after that row, in their order.
        std::unordered_map<qint64, qint64> anchors;
        std::unordered_map<qint64, Landing> landings;
        int sequence = 0;
        for (qint64 id : outer) {
            TaskProtocolMTG* item = taskFromIDInt(id);
            const Group* group = item ? asGroup(taskFromIDInt(item->father())) : nullptr;
            if (!group)
                continue;
            const auto [anchor, fresh] = anchors.try_emplace(group->uniqueID(), 0);
            if (fresh)
                anchor->second = group->curentPosition() + static_cast<qint64>(group->attachedChildrens().size());
            const qint64 newFather = group->father();
            // Rows are renumbered once at the end; here only the parent.
            moved = moveTasksInRows(rows, std::vector<qint64>{id}, item->curentPosition() - 1, newFather) || moved;
            if (item->father() != group->uniqueID())
                landings[id] = Landing{anchor->second, sequence++};
        }
        if (moved)
            renumberRowsFromTree(*this, landings);
    }
    finishSelectionMove(*this, moved, SelectionMove::Indent);
}
