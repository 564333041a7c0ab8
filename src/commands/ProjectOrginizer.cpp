/*
 * Applies link, assignment, undo and redo commands to a document's selected items. The ids
 * themselves live in the document's organizer, while a count per id is kept here for quick
 * membership tests, so the selection has to change through setSelectedTaskID or addToSelection for
 * the two to agree. Link and assignment edits check for a plan, open an EditStep before changing
 * it, and hang the resource reload and announcements on that step. Undo and redo go through the
 * document's undo manager and then refresh the critical path where needed.
 */
#include "ProjectOrginizer.h"

#include "CVDocument.h"
#include "EditStep.h"
#include "Group.h"
#include "MileStone.h"
#include "Task.h"
#include "NotificationNames.h"
#include "Project.h"
#include "Relation.h"
#include "TaskOrderings.h"
#include "TouchBarEdits.h"
#include "UndoRedoManager.h"

#include <algorithm>
#include <unordered_set>

ProjectOrginizer::ProjectOrginizer(CVDocument* document)
    : m_document(document)
{
    for (qint64 id : selectedTaskID())
        ++m_selectedCount[id];
}

const std::vector<qint64>& ProjectOrginizer::selectedTaskID() const
{
    return m_document->projectOrganizer()->selectedTaskID;
}

void ProjectOrginizer::setSelectedTaskID(std::vector<qint64> ids)
{
    m_selectedCount.clear();
    // The ids are counted before the move below takes them away. Repeats add up: 7, 7 gives 7 a
    // count of 2.
    for (qint64 id : ids)
        ++m_selectedCount[id];
    m_document->projectOrganizer()->selectedTaskID = std::move(ids);
}

// Puts the id last even when it is already selected: adding 4 to 4, 7, 9 gives 7, 9, 4, which
// makes it the item lastSelectTask returns.
void ProjectOrginizer::addToSelection(qint64 id)
{
    std::vector<qint64>& selection = m_document->projectOrganizer()->selectedTaskID;
    // The result of find is erased without a test, so the counts must never hold an id the list
    // lacks.
    if (isSelected(id)) {
        // Only the rare reselection pays for the search.
        selection.erase(std::find(selection.begin(), selection.end(), id));
        --m_selectedCount[id];
    }
    selection.push_back(id);
    ++m_selectedCount[id];
}

Project* ProjectOrginizer::project() const
{
    return m_document ? m_document->project() : nullptr;
}

TaskProtocolMTG* ProjectOrginizer::taskFromID(qint64 id) const
{
    Project* plan = project();
    return plan ? plan->taskFromID(id) : nullptr;
}

Relation* ProjectOrginizer::relationFromId(qint64 id) const
{
    Project* plan = project();
    return plan ? plan->relation(id) : nullptr;
}

TaskProtocolMTG* ProjectOrginizer::firstSelectTask() const
{
    return selectedTaskID().empty() ? nullptr : taskFromID(selectedTaskID().front());
}

TaskProtocolMTG* ProjectOrginizer::lastSelectTask() const
{
    return selectedTaskID().empty() ? nullptr : taskFromID(selectedTaskID().back());
}

// The caller has to make sure there is a project, as it is dereferenced here. With unique set, the
// first of each repeated id is kept before sorting.
std::vector<qint64> ProjectOrginizer::selectionByPosition(bool unique) const
{
    std::vector<qint64> ids = selectedTaskID();
    if (unique) {
        std::unordered_set<qint64> seen;
        std::erase_if(ids, [&seen](qint64 id) { return !seen.insert(id).second; });
    }
    return TaskOrderings(*project()).taskIDsSortedByPosition(std::move(ids));
}

void ProjectOrginizer::announceLinkChanges(EditStep& step)
{
    // Links re-date items, and with them their resources' loads.
    step.then().reloadResources().announce(Notifications::ChangeRelationsCount).announce(Notifications::PConnectTasks);
}

bool ProjectOrginizer::connectSelectedTasksWithConnectType(ConnectType type)
{
    if (!project() || selectedTaskID().size() < 2)
        return false;
    std::vector<qint64> chain = selectionByPosition(true);
    setSelectedTaskID(chain);
    // A selection of 7, 7 passes the first test but shrinks to one id, so the size is tested
    // again. The selection has already been replaced by then.
    if (chain.size() < 2)
        return false;
    Project* plan = project();
    // Each link announces its own undo step; the step's snapshot stands for
    // the whole chain.
    EditStep step(m_document, chain.back());
    plan->setBlockOperation(true);
    plan->setBlockReloadAllScreen(true);
    for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
        // A chain of 3, 5, 8 links 3 to 5 and then 5 to 8. The blocks are lifted just before the
        // last link, so only that one is made unblocked.
        if (k + 2 == chain.size()) {
            plan->setBlockOperation(false);
            plan->setBlockReloadAllScreen(false);
        }
        Relation::createDefaultFrom(chain[k], chain[k + 1], type, m_document);
    }
    plan->setBlockOperation(false);
    plan->setBlockReloadAllScreen(false);
    announceLinkChanges(step);
    return true;
}

// The selection is only counted and sorted here; the link joins from and to as given, whatever is
// selected.
bool ProjectOrginizer::connectFrom(qint64 from, qint64 to, ConnectType type)
{
    if (!project() || selectedTaskID().size() < 2)
        return false;
    std::vector<qint64> sorted = selectionByPosition(true);
    setSelectedTaskID(sorted);
    // The link's own announcement would leave a second step of the same
    // state; the step holds it back.
    EditStep step(m_document, sorted.empty() ? from : sorted.back());
    Relation::createDefaultFrom(from, to, type, m_document);
    announceLinkChanges(step);
    return true;
}

bool ProjectOrginizer::disconnectTasks()
{
    if (!project() || selectedTaskID().size() < 2)
        return false;
    const std::vector<qint64> selection = selectedTaskID();
    Project* plan = project();
    EditStep step(m_document, selection.back());
    plan->setBlockOperation(true);
    plan->setBlockReloadAllScreen(true);
    for (std::size_t i = 0; i < selection.size(); ++i) {
        // The blocks are lifted before the last item is looked up, so they end even when that item
        // is missing and the loop skips it.
        if (i + 1 == selection.size()) {
            plan->setBlockOperation(false);
            plan->setBlockReloadAllScreen(false);
        }
        TaskProtocolMTG* item = plan->taskFromID(selection[i]);
        if (!item)
            continue;
        // Removing a link edits the item's own list.
        const IDSet links = item->relations();
        for (qint64 linkID : links) {
            Relation* link = plan->relation(linkID);
            // Only links that start at this item and end at a selected one are removed. Links to
            // items outside the selection stay.
            if (link && link->from() == item->uniqueID() && isSelected(link->to()))
                link->killSelf();
        }
    }
    announceLinkChanges(step);
    return true;
}

// Returns true even without a plan or a selection, where clearAssignments returns false.
bool ProjectOrginizer::changeAssignments(qint64 resourceID, bool assign)
{
    if (!project())
        return true;
    std::vector<qint64> sorted = selectionByPosition(false);
    setSelectedTaskID(sorted);
    if (sorted.empty())
        return true;
    Project* plan = project();
    EditStep step(m_document, sorted.back());
    for (qint64 id : sorted) {
        if (TaskProtocolMTG* item = plan->taskFromID(id)) {
            if (assign)
                TouchBarEdits::assignResource(*item, resourceID);
            else
                item->removeResourceWithID(resourceID);
        }
    }
    step.then().reloadResources().announce(Notifications::PAssignmentsChange);
    return true;
}

bool ProjectOrginizer::selectAssignments(qint64 resourceID)
{
    return changeAssignments(resourceID, true);
}

bool ProjectOrginizer::deleteAssignments(qint64 resourceID)
{
    return changeAssignments(resourceID, false);
}

bool ProjectOrginizer::clearAssignments()
{
    if (!project())
        return false;
    std::vector<qint64> sorted = selectionByPosition(false);
    setSelectedTaskID(sorted);
    Project* plan = project();
    // Nothing to take leaves no undo step that would change nothing.
    const bool anyAssigned = std::any_of(sorted.begin(), sorted.end(), [plan](qint64 id) {
        TaskProtocolMTG* item = plan->taskFromID(id);
        return item && !item->resources().empty();
    });
    if (!anyAssigned)
        return false;
    // The list cannot be empty here, since anyAssigned needs at least one item, so back is valid.
    EditStep step(m_document, sorted.back());
    for (qint64 id : sorted) {
        TaskProtocolMTG* item = plan->taskFromID(id);
        if (!item)
            continue;
        for (const auto& [resourceID, amount] : item->resources())
            item->removeResourceWithID(resourceID);
    }
    step.then().reloadResources().announce(Notifications::PAssignmentsChange);
    return true;
}

bool ProjectOrginizer::undo()
{
    if (!m_document)
        return true;
    m_document->undoRedoManager()->undo();
    // This follows the restore because the path is worked out over the plan the restore leaves,
    // which project() fetches anew.
    criticalPathAfterRestore();
    return true;
}

bool ProjectOrginizer::redo()
{
    if (!m_document)
        return true;
    m_document->undoRedoManager()->redo();
    criticalPathAfterRestore();
    return true;
}

void ProjectOrginizer::criticalPathAfterRestore()
{
    // The restore worked the path out over the plan as read; a second pass
    // over the same plan would find the same marks.
    Project* plan = project();
    // The pass is skipped only when both hold: the restored plan is untouched and the critical
    // path read with it stands.
    if (!plan || (m_document->undoRedoManager()->restoredUntouched() && plan->readCriticalPathStands()))
        return;
    plan->calculatingCriticalPath(true);
}

std::vector<TaskProtocolMTG*> ProjectOrginizer::firstLavelTasks() const
{
    Project* plan = project();
    if (!plan)
        return {};
    const std::map<qint64, TaskProtocolMTG*>& shown = plan->tasks();
    std::vector<TaskProtocolMTG*> items;
    items.reserve(shown.size());
    for (const auto& [id, item] : shown)
        items.push_back(item);
    std::vector<TaskProtocolMTG*> top;
    // An item is top level when its father's id is not among the plan's tasks, so the father need
    // not have any special value.
    for (TaskProtocolMTG* item : TaskOrderings(*plan).tasksSortedByWBS(std::move(items)))
        if (!shown.count(item->father()))
            top.push_back(item);
    return top;
}

// A binary search: the list must be ascending by uniqueID and hold no null pointers, or the answer
// means nothing.
bool ProjectOrginizer::searchTask(const std::vector<TaskProtocolMTG*>& sortedByID, qint64 id)
{
    std::ptrdiff_t low = 0;
    // The indexes are signed so that an empty list gives -1 and the loop never starts.
    std::ptrdiff_t high = std::ptrdiff_t(sortedByID.size()) - 1;
    while (low <= high) {
        // The middle rounds up: looking for 5 in 2, 5, 9, 12 probes 9 first, then 5.
        const std::ptrdiff_t middle = high - (high - low) / 2;
        const qint64 probed = sortedByID[std::size_t(middle)]->uniqueID();
        if (probed == id)
            return true;
        if (probed < id)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return false;
}
