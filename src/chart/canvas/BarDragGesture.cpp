#include "BarDragGesture.h"

#include "ChartPainter.h"
#include "ConnectionOrginizer.h"
#include "Group.h"
#include "MileStone.h"
#include "Project.h"
#include "Relation.h"
#include "RowOrganaizer.h"
#include "Task.h"

#include <QPainter>

namespace {

// Announcements of the chart's re-dates.
const QString GStartDateTask = QStringLiteral("GStartDateTask");
const QString GEndDateTask = QStringLiteral("GEndDateTask");
const QString GDurationTask = QStringLiteral("GDurationTask");
// The inspector and the outline refresh on these.
const QString GCompleteTask = QStringLiteral("GCompleteTask");
const QString GConnectTask = QStringLiteral("GConnectTask");

} // namespace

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
    case What::Completion:
        applyCompletion(edit.value);
        return;
    case What::Link:
        applyLink(edit);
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
    if (current && *current == date)
        return;
    openUndo();
    {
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
    announce(start ? GStartDateTask : GEndDateTask);
}

void BarDragGesture::applyDuration(double seconds)
{
    TaskProtocolMTG* dragged = item();
    Task* task = dragged ? dragged->asTask() : nullptr;
    if (!task || task->duration() == seconds)
        return;
    openUndo();
    {
        ChangeBatch batch(m_context.rows);
        CriticalPathBracket bracket(project());
        task->duration(seconds);
    }
    announce(GDurationTask);
}

void BarDragGesture::start(const QPointF& point)
{
    // The drag along the bar starts at the press, and the press sets it.
    if (!alongBar())
        return;
    m_context.rows.setCompletedSetting(m_row, true);
    apply(m_drag.step(point));
}

void BarDragGesture::ended()
{
    if (alongBar())
        m_context.rows.setCompletedSetting(m_row, false);
}

void BarDragGesture::applyCompletion(double percent)
{
    TaskProtocolMTG* dragged = item();
    if (!dragged)
        return;
    const float value = static_cast<float>(percent);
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
    announce(GCompleteTask);
}

bool BarDragGesture::scrollsAtEdge() const
{
    return ChartGesture::scrollsAtEdge() && m_drag.gesture() != BarDrag::Gesture::Completion
        && m_drag.gesture() != BarDrag::Gesture::MilestoneCompletion;
}

std::optional<ArrowRoute> BarDragGesture::route() const
{
    const RowRecord* row = m_drag.isLink() && m_drag.started() ? m_context.rows.row(m_row) : nullptr;
    if (!row)
        return std::nullopt;
    return ArrowRoute::place(m_drag.linkStart(), m_drag.linkEnd(),
                             m_drag.gesture() == BarDrag::Gesture::LinkFromEnd ? 1 : 0,
                             row->frame(m_context.rows.contentWidth()), m_context.rows.rowHeight());
}

QRectF BarDragGesture::bounds() const
{
    const std::optional<ArrowRoute> placed = route();
    return placed ? placed->bounds().adjusted(-3, -3, 3, 3) : QRectF();
}

void BarDragGesture::move(const QPointF& point)
{
    const QRectF before = bounds();
    ChartGesture::move(point);
    if (m_drag.isLink()) {
        m_context.view.repaintChartRect(before);
        m_context.view.repaintChartRect(bounds());
    }
}

void BarDragGesture::release(const QPointF& point)
{
    const QRectF before = bounds();
    ChartGesture::release(point);
    if (m_drag.isLink())
        m_context.view.repaintChartRect(before);
}

void BarDragGesture::cancel()
{
    // A link is made only at the release: a link drag changed nothing yet.
    const QRectF before = bounds();
    ChartGesture::cancel();
    if (m_drag.isLink())
        m_context.view.repaintChartRect(before);
}

void BarDragGesture::paint(QPainter& painter, const QRectF&) const
{
    const std::optional<ArrowRoute> placed = route();
    if (!placed)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Twice the arrows' line width.
    painter.setPen(QPen(ChartPainter::themeColor("ConnectArrowColor", Qt::black), 1.0, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(placed->path());
    painter.restore();
}

void BarDragGesture::applyLink(const BarDrag::Edit& edit)
{
    const RowRecord* target = m_context.rows.row(edit.targetRow);
    if (!target || !item())
        return;
    ChangeBatch batch(m_context.rows);
    // The link constructor records its own undo step.
    if (Relation* link = Relation::createDefaultFrom(m_task, target->taskId, edit.linkType, m_context.document)) {
        m_context.rows.connectionOrginizer().reBuildArrowDueToRelation(*link);
        m_context.view.repaintArrow(link->uniqueID());
        announce(GConnectTask);
    }
}
