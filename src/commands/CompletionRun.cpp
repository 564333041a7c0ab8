/*
 * Turns a stream of completion values for one item into at most one undo step. The first value
 * asks for a buffered snapshot, later values for the same document and item go straight to the
 * model, and finish() either keeps the buffer as a step or drops it. The document pointer doubles
 * as the open flag, and the item is looked up by id in each call rather than held. The document
 * has to outlive an open run, because finish() dereferences it.
 */
#include "CompletionRun.h"

#include "MileStone.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "Task.h"

namespace {

// A group and a document without a project both come back as null, so begin() needs a single test.
TaskProtocolMTG* editable(ProjectDocument& document, qint64 itemID)
{
    Project* plan = document.project();
    TaskProtocolMTG* item = plan ? plan->taskFromID(itemID) : nullptr;
    return item && !item->isGroup() ? item : nullptr;
}

} // namespace

bool CompletionRun::begin(ProjectDocument& document, qint64 itemID)
{
    TaskProtocolMTG* item = editable(document, itemID);
    if (!item)
        return false;
    if (isOpen() && m_document == &document && m_itemID == itemID)
        return true;
    // A run on another item has to settle its buffer before the next request fills it.
    finish();
    // The whole run waits in one buffered snapshot.
    document.project()->setLastTaskEditedID(itemID);
    NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddProjectToBuffer, QVariant(), &document);
    m_document = &document;
    m_itemID = itemID;
    m_start = item->complited();
    return true;
}

std::optional<float> CompletionRun::set(ProjectDocument& document, qint64 itemID, float percent)
{
    if (!begin(document, itemID))
        return std::nullopt;
    Project* plan = document.project();
    TaskProtocolMTG* item = plan->taskFromID(itemID);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const float before = item->complited();
    if (MileStone* milestone = item->asMileStone()) {
        const float done = percent > 50.0f ? 100.0f : 0.0f;
        if (done != before)
            milestone->complited(done);
    } else if (Task* task = item->asTask()) {
        if (percent != before)
            task->complited(percent);
    }
    // Fetched by id again after the change; if the item is gone, the value from before is
    // answered.
    item = plan->taskFromID(itemID);
    const float after = item ? item->complited() : before;
    center.post(Notifications::TTComplation, QVariant(), &document);
    center.post(Notifications::GTVCompleteTask, QVariant(), &document);
    return after;
}

void CompletionRun::finish()
{
    if (!isOpen())
        return;
    ProjectDocument* document = m_document;
    // Cleared before the notification goes out, so a finish() reached from one of its observers
    // returns at once.
    m_document = nullptr;
    // Back where it started, the item has nothing to undo.
    const Project* plan = document->project();
    const TaskProtocolMTG* item = plan ? plan->taskFromID(m_itemID) : nullptr;
    // Compared exactly: 30 to 45 and back to 30 counts as unchanged, and so does an item that no
    // longer exists.
    const bool changed = item && item->complited() != m_start;
    NotificationCenter::defaultCenter().post(changed ? Notifications::UndoManagerMoveBufferProjectToList
                                                     : Notifications::UndoManagerCleanBuffer,
                                             QVariant(), document);
    m_itemID = -1;
}
