#include "EditStep.h"

#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"

EditStep::EditStep(ProjectDocument* document, qint64 editedID, Options options)
    : m_document(document)
    , m_options(options)
    , m_reload(document)
    , m_changed(options.undo == Undo::Snapshot)
{
    Q_ASSERT(m_document && project());
    Project* plan = project();
    m_editedBefore = plan->lastTaskEditedID();
    // Named before the snapshot: undo shows that item.
    plan->setLastTaskEditedID(editedID);
    if (m_options.emptySelectionFirst)
        post(Notifications::SelectTask);
    // A step inside another leaves the outer one's holds as they were.
    m_held = {plan->blockCalculatingCriticalPath(), plan->blockOperation(), plan->blockSaveBoffer()};
    plan->setBlockCalculatingCriticalPath(true);
    if (m_options.blockOperation)
        plan->setBlockOperation(true);
    if (m_options.undo != Undo::Taken)
        post(m_options.undo == Undo::Snapshot ? Notifications::UndoManagerAddChanges
                                              : Notifications::UndoManagerAddProjectToBuffer);
    // The edit's own undo requests are part of this step, even after an
    // item let go of the drawing lock on its own.
    plan->setBlockSaveBoffer(true);
    m_lock.emplace(m_document);
}

Project* EditStep::project() const
{
    return m_document->project();
}

void EditStep::post(const QString& name, const QVariant& object) const
{
    NotificationCenter::defaultCenter().post(name, object, m_document);
}

void EditStep::setChanged(bool changed)
{
    // The snapshot is a step already.
    Q_ASSERT(m_options.undo != Undo::Snapshot || changed);
    m_changed = changed;
}

void EditStep::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    Project* plan = project();
    plan->setBlockSaveBoffer(m_held.saveBuffer);
    m_lock.reset();
    if (m_options.undo != Undo::Snapshot) {
        if (!m_changed)
            plan->setLastTaskEditedID(m_editedBefore);
        post(m_changed ? Notifications::UndoManagerMoveBufferProjectToList : Notifications::UndoManagerCleanBuffer);
    }
    // Drawing is unlocked: the rows exist again before they are selected.
    if (m_changed && m_options.looksOnly) {
        for (const auto& [name, object] : m_reload.followUps())
            post(name, object);
    } else if (m_changed) {
        m_reload.post();
    }
    plan->setBlockOperation(m_held.operation);
    plan->setBlockCalculatingCriticalPath(m_held.criticalPath);
    if (!m_options.looksOnly && !m_options.movesNothing)
        plan->calculatingCriticalPath(true);
}
