#include "ProjectOrginizer.h"

#include "CVDocument.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "Relation.h"
#include "TaskOrderings.h"
#include "UndoRedoManager.h"

#include <QVariant>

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
    for (qint64 id : ids)
        ++m_selectedCount[id];
    m_document->projectOrganizer()->selectedTaskID = std::move(ids);
}

void ProjectOrginizer::addToSelection(qint64 id)
{
    std::vector<qint64>& selection = m_document->projectOrganizer()->selectedTaskID;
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

std::vector<qint64> ProjectOrginizer::selectionByPosition(bool unique) const
{
    std::vector<qint64> ids = selectedTaskID();
    if (unique) {
        std::unordered_set<qint64> seen;
        std::erase_if(ids, [&seen](qint64 id) { return !seen.insert(id).second; });
    }
    return TaskOrderings(*project()).taskIDsSortedByPosition(std::move(ids));
}

void ProjectOrginizer::markUndoStep(qint64 lastID)
{
    project()->setLastTaskEditedID(lastID);
    NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), m_document);
}

void ProjectOrginizer::postLinkChanges()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(Notifications::ChangeRelationsCount, QVariant(), m_document);
    center.post(QStringLiteral("PConnectTasks"), QVariant(), m_document);
}

bool ProjectOrginizer::connectSelectedTasksWithConnectType(unsigned type)
{
    if (!project() || selectedTaskID().size() < 2)
        return false;
    std::vector<qint64> chain = selectionByPosition(true);
    setSelectedTaskID(chain);
    if (chain.size() < 2)
        return false;
    Project* plan = project();
    markUndoStep(chain.back());
    plan->setBlockCalculatingCriticalPath(true);
    plan->setBlockOperation(true);
    plan->setBlockReloadAllScreen(true);
    // Each link announces its own undo step; the one taken above stands for
    // the whole chain.
    plan->setBlockSaveBoffer(true);
    for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
        if (k + 2 == chain.size()) {
            plan->setBlockOperation(false);
            plan->setBlockReloadAllScreen(false);
        }
        Relation::createDefaultFrom(chain[k], chain[k + 1], qint64(type), m_document);
    }
    plan->setBlockOperation(false);
    plan->setBlockReloadAllScreen(false);
    plan->setBlockSaveBoffer(false);
    postLinkChanges();
    plan->setBlockCalculatingCriticalPath(false);
    plan->calculatingCriticalPath(true);
    return true;
}

bool ProjectOrginizer::connectFrom(qint64 from, qint64 to, unsigned type)
{
    if (!project() || selectedTaskID().size() < 2)
        return false;
    std::vector<qint64> sorted = selectionByPosition(true);
    setSelectedTaskID(sorted);
    Project* plan = project();
    markUndoStep(sorted.empty() ? from : sorted.back());
    plan->setBlockCalculatingCriticalPath(true);
    // The link's own announcement would leave a second step of the same state.
    plan->setBlockSaveBoffer(true);
    Relation::createDefaultFrom(from, to, qint64(type), m_document);
    plan->setBlockSaveBoffer(false);
    postLinkChanges();
    plan->setBlockCalculatingCriticalPath(false);
    plan->calculatingCriticalPath(true);
    return true;
}

bool ProjectOrginizer::disconnectTasks()
{
    if (!project() || selectedTaskID().size() < 2)
        return false;
    const std::vector<qint64> selection = selectedTaskID();
    Project* plan = project();
    markUndoStep(selection.back());
    plan->setBlockCalculatingCriticalPath(true);
    plan->setBlockOperation(true);
    plan->setBlockReloadAllScreen(true);
    plan->setBlockSaveBoffer(true);
    for (std::size_t i = 0; i < selection.size(); ++i) {
        if (i + 1 == selection.size()) {
            plan->setBlockOperation(false);
            plan->setBlockReloadAllScreen(false);
        }
        TaskProtocolMTG* item = plan->taskFromID(selection[i]);
        if (!item)
            continue;
        // Removing a link edits the item's own list.
        const std::set<qint64> links = item->relations();
        for (qint64 linkID : links) {
            Relation* link = plan->relation(linkID);
            if (link && link->from() == item->uniqueID() && isSelected(link->to()))
                link->killSelf();
        }
    }
    plan->setBlockSaveBoffer(false);
    postLinkChanges();
    plan->setBlockCalculatingCriticalPath(false);
    plan->calculatingCriticalPath(true);
    return true;
}

bool ProjectOrginizer::undo()
{
    if (!m_document)
        return true;
    m_document->undoRedoManager()->undo();
    project()->calculatingCriticalPath(true);
    return true;
}

bool ProjectOrginizer::redo()
{
    if (!m_document)
        return true;
    m_document->undoRedoManager()->redo();
    project()->calculatingCriticalPath(true);
    return true;
}
