/*
 * Turns a press on a chart row into a drag that edits the row's item, and keeps one undo step
 * around it. press() copies the item's and row's values into a BarDrag, gives it callbacks into
 * the chart and picks the derived gesture. After that, move() and release() send each point
 * through the BarDrag and hand the resulting edit to the derived apply(). openUndo() has to run
 * before the first change, because release() and cancel() settle the undo buffer only if it was
 * opened. Two scope guards pair the calls that hold back row refreshes and critical-path work.
 */
#include "ChartGesture.h"

#include "BarDragGesture.h"
#include "CVTimeLines.h"
#include "CompletionDragGesture.h"
#include "Group.h"
#include "LinkDragGesture.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "RowOrganaizer.h"
#include "Task.h"
#include "TimeAxis.h"

// The gesture keeps references to the context's rows, axis and view, so these must outlive it.
std::unique_ptr<ChartGesture> ChartGesture::press(const Context& context, int index, int eventType,
                                                  const QPointF& point)
{
    const BarDrag::Gesture gesture = BarDrag::gestureForEventType(eventType);
    RowOrganaizer& rows = context.rows;
    const PGRow* row = rows.row(index);
    ProjectDocument* document = context.document;
    Project* project = document ? document->project() : nullptr;
    TaskProtocolMTG* item = project && row ? project->taskFromIDInt(row->taskId) : nullptr;
    if (gesture == BarDrag::Gesture::None || !item)
        return nullptr;
    const TimeAxis& axis = context.axis;
    BarDrag::Item dragged;
    dragged.kind = item->kind();
    dragged.direction = project->direction();
    dragged.bar = row->bar;
    dragged.rowFrame = row->frame(rows.contentWidth());
    // Hours become chart x: at 20 pixels per hour, a start at hour 8 lies at x 160.
    dragged.startX = axis.pixelsPerHour() * row->startHours;
    dragged.endX = axis.pixelsPerHour() * row->endHours;
    dragged.start = item->startDate();
    dragged.end = item->endDate();
    dragged.duration = item->duration();
    dragged.startFixed = item->isStartDateConstant();
    // Only tasks and groups can have a fixed end; for other kinds the flag keeps its default.
    if (const Task* task = item->asTask())
        dragged.endFixed = task->isEndDateConstant();
    else if (const Group* group = item->asGroup())
        dragged.endFixed = group->isEndDateConstant();
    dragged.complited = item->complited();

    BarDrag::Chart chart;
    chart.timeMode = axis.timeMode();
    chart.milestoneSide = rows.milestoneSide();
    chart.dateAt = [&axis](double x) { return axis.dateForPointAtGantView(x); };
    const qint64 id = item->uniqueID();
    // Looks the item up by id at each call, so no pointer has to stay valid through the drag. If
    // the item or the time lines are gone, the work counts as 0 seconds.
    chart.workSeconds = [document, id](double from, double to) -> double {
        Project* owner = document ? document->project() : nullptr;
        TaskProtocolMTG* current = owner ? owner->taskFromIDInt(id) : nullptr;
        CVTimeLines* lines = owner ? owner->timeLines() : nullptr;
        return current && lines ? static_cast<double>(lines->workSeconds(current, from, to)) : 0.0;
    };
    // The pressed row is no target for itself, and neither is empty space or a row that is not
    // placed.
    chart.rowAt = [&rows, index](double y) -> std::optional<BarDrag::Target> {
        const int found = rows.findRowAtY(y);
        const PGRow* target = rows.row(found);
        if (!target || found == index || !target->placed)
            return std::nullopt;
        return BarDrag::Target{found, target->kind, target->bar, target->frame(rows.contentWidth())};
    };
    // The callbacks must all be set by now, since the chart is moved into the drag here.
    BarDrag drag(gesture, dragged, std::move(chart), point);
    switch (gesture) {
    case BarDrag::Gesture::Move:
    case BarDrag::Gesture::ResizeStart:
    case BarDrag::Gesture::ResizeEnd:
        return std::make_unique<BarDragGesture>(context, index, id, std::move(drag));
    case BarDrag::Gesture::Completion:
    case BarDrag::Gesture::MilestoneCompletion:
        return std::make_unique<CompletionDragGesture>(context, index, id, std::move(drag));
    case BarDrag::Gesture::LinkFromStart:
    case BarDrag::Gesture::LinkFromEnd:
        return std::make_unique<LinkDragGesture>(context, index, id, std::move(drag));
    case BarDrag::Gesture::None:
        break;
    }
    return nullptr;
}

// m_before is filled by values(), which goes through m_context and m_task, so it must stay
// declared after them.
ChartGesture::ChartGesture(const Context& context, int row, qint64 taskID, BarDrag drag)
    : m_context(context)
    , m_drag(std::move(drag))
    , m_row(row)
    , m_task(taskID)
    , m_before(values())
{
}

ChartGesture::~ChartGesture() = default;

Project* ChartGesture::project() const
{
    return m_context.document ? m_context.document->project() : nullptr;
}

// Looked up afresh each time and null once the item is gone, so callers have to check it.
TaskProtocolMTG* ChartGesture::item() const
{
    Project* owner = project();
    return owner ? owner->taskFromIDInt(m_task) : nullptr;
}

ChartGesture::ItemValues ChartGesture::values() const
{
    const TaskProtocolMTG* dragged = item();
    if (!dragged)
        return {};
    // The order must follow the fields of ItemValues.
    return {dragged->startDate(), dragged->endDate(), dragged->duration(), dragged->complited()};
}

void ChartGesture::start(const QPointF&)
{
}

void ChartGesture::move(const QPointF& point)
{
    apply(m_drag.step(point));
}

// Applies the last edit and calls ended() before comparing, so what both change still counts. If
// no edit opened the undo buffer, nothing is posted.
void ChartGesture::release(const QPointF& point)
{
    apply(m_drag.release(point));
    ended();
    if (m_undoOpen) {
        // A gesture that ends where it began records no step, and leaves
        // nothing changed: the items it pushed on the way need not have
        // come back by themselves.
        const bool changed = !(values() == m_before);
        m_undoOpen = false;
        // A bar stretched from a duration of 8 to 10 and back to 8, with its other values equal
        // too, restores the buffer.
        NotificationCenter::defaultCenter().post(changed ? Notifications::UndoManagerMoveBufferProjectToList
                                                         : Notifications::UndoManagerRestoreBuffer,
                                                 QVariant(), m_context.document);
    }
}

// Unlike release(), applies no further edit; with no undo step open, ending the gesture is all it
// does.
void ChartGesture::cancel()
{
    ended();
    // Anything changed goes back whole from the state the undo buffer took
    // at the first change, with what the links, groups and assignments
    // carried along, and the chart's rows are rebuilt from it.
    if (m_undoOpen) {
        m_undoOpen = false;
        NotificationCenter::defaultCenter().post(Notifications::UndoManagerRestoreBuffer, QVariant(),
                                                 m_context.document);
    }
}

void ChartGesture::paint(QPainter&, const QRectF&) const
{
}

// May be called before every edit: only the first call reaches the undo buffer, so later ones
// cannot replace the starting state with a half-dragged one.
void ChartGesture::openUndo()
{
    if (m_undoOpen)
        return;
    if (Project* owner = project())
        owner->setLastTaskEditedID(m_task);
    NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddProjectToBuffer, QVariant(),
                                             m_context.document);
    m_undoOpen = true;
}

void ChartGesture::announce(const QString& name) const
{
    NotificationCenter::defaultCenter().post(name, QVariant(m_task), m_context.document);
}

// Tied to a scope, so the batch also ends when an edit returns early.
ChartGesture::ChangeBatch::ChangeBatch(RowOrganaizer& rows)
    : m_rows(rows)
{
    m_rows.beginChangeBatch();
}

ChartGesture::ChangeBatch::~ChangeBatch()
{
    m_rows.endChangeBatch();
}

// Uses the project without a null check, so the caller must have one that lives until the bracket
// ends.
ChartGesture::CriticalPathBracket::CriticalPathBracket(Project* project)
    : m_project(project)
{
    m_project->setBlockCalculatingCriticalPath(true);
}

ChartGesture::CriticalPathBracket::~CriticalPathBracket()
{
    // The block has to be lifted before the calculation is asked for, or it would still hold back
    // that very run.
    m_project->setBlockCalculatingCriticalPath(false);
    m_project->calculatingCriticalPath(false);
}
