/*
 * Carries out each step of a bar drag on the dragged item. The edit selects a date or a duration,
 * and a step that changes nothing ends before an undo step is opened. Otherwise the undo step
 * comes first, the item is written inside a change batch and a critical path bracket, and the
 * change is announced once both have closed.
 */
#include "BarDragGesture.h"

#include "NotificationNames.h"

#include "Group.h"
#include "MileStone.h"
#include "Project.h"
#include "RowOrganaizer.h"
#include "Task.h"

BarDragGesture::BarDragGesture(const Context& context, int row, qint64 taskID, BarDrag drag)
    : ChartGesture(context, row, taskID, std::move(drag))
{
}

void BarDragGesture::apply(const BarDrag::Edit& edit)
{
    using What = BarDrag::Edit::What;
    switch (edit.what) {
    case What::StartDate:
    case What::EndDate:
        applyDate(edit.what == What::StartDate, edit.value);
        return;
    case What::Duration:
        applyDuration(edit.value);
        return;
    default:
        return;
    }
}

void BarDragGesture::applyDate(bool start, double date)
{
    TaskProtocolMTG* dragged = item();
    if (!dragged)
        return;
    const std::optional<double> current = start ? dragged->startDate() : dragged->endDate();
    // An item that has no such date yet goes on and receives its first one.
    if (current && *current == date)
        return;
    openUndo();
    {
        // The inner scope ends the bracket first and then the batch, so both are finished before
        // the row is refreshed and the change announced.
        ChangeBatch batch(m_context.rows);
        CriticalPathBracket bracket(project());
        if (Task* task = dragged->asTask())
            start ? task->startDate(date) : task->endDate(date);
        else if (MileStone* milestone = dragged->asMileStone())
            start ? milestone->startDate(date) : milestone->endDate(date);
        else if (Group* group = dragged->asGroup())
            start ? group->startDate(date) : group->endDate(date);
    }
    // A group settles on its first item's working start without telling
    // its row: the bar is placed again from the dates it ends up with.
    if (dragged->asGroup())
        m_context.rows.refrashRowWithConnections(m_row, true);
    announce(start ? Notifications::GStartDateTask : Notifications::GEndDateTask);
}

void BarDragGesture::applyDuration(double seconds)
{
    TaskProtocolMTG* dragged = item();
    Task* task = dragged ? dragged->asTask() : nullptr;
    // Only a task takes a duration; for a milestone or a group the step does nothing.
    if (!task || task->duration() == seconds)
        return;
    openUndo();
    {
        ChangeBatch batch(m_context.rows);
        CriticalPathBracket bracket(project());
        task->duration(seconds);
    }
    announce(Notifications::GDurationTask);
}
