/*
 * Writes a completion edit into the task or milestone of the row, then refreshes the row and
 * announces the change. A drag along the bar also marks the row in start() and unmarks it in
 * ended().
 */
#include "CompletionDragGesture.h"

#include "NotificationNames.h"

#include "MileStone.h"
#include "RowOrganaizer.h"
#include "Task.h"

CompletionDragGesture::CompletionDragGesture(const Context& context, int row, qint64 taskID, BarDrag drag)
    : ChartGesture(context, row, taskID, std::move(drag))
{
}

void CompletionDragGesture::start(const QPointF& point)
{
    // The drag along the bar starts at the press, and the press sets it.
    if (!alongBar())
        return;
    // Set before the first edit, and cleared in ended() under the same alongBar() test, so the two
    // stay paired.
    m_context.rows.setCompletedSetting(m_row, true);
    apply(m_drag.step(point));
}

void CompletionDragGesture::ended()
{
    if (alongBar())
        m_context.rows.setCompletedSetting(m_row, false);
}

void CompletionDragGesture::apply(const BarDrag::Edit& edit)
{
    TaskProtocolMTG* dragged = item();
    if (edit.what != BarDrag::Edit::What::Completion || !dragged)
        return;
    const float value = static_cast<float>(edit.value);
    // An edit that repeats the current completion stops here, before an undo is opened or anything
    // announced.
    if (dragged->complited() == value)
        return;
    ChangeBatch batch(m_context.rows);
    if (MileStone* milestone = dragged->asMileStone()) {
        // The toggle is one step of the setter's own.
        milestone->complited(value);
    } else if (Task* task = dragged->asTask()) {
        openUndo();
        task->complited(value);
    }
    m_context.rows.refreshRow(m_row);
    announce(Notifications::GCompleteTask);
}
