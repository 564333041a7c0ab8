/*
 * Carries the drag that draws a link between two bars. Each move updates the drag through the base
 * class, and route() works out a provisional arrow from the drag's current state, which bounds()
 * and paint() both use. Nothing in the document changes until apply() receives a finished link
 * edit, creates the relation and has its arrow routed and painted.
 */
#include "LinkDragGesture.h"

#include "NotificationNames.h"

#include "ChartPainter.h"
#include "ConnectionOrginizer.h"
#include "Relation.h"
#include "RowOrganaizer.h"

#include <QPainter>

LinkDragGesture::LinkDragGesture(const Context& context, int row, qint64 taskID, BarDrag drag)
    : ChartGesture(context, row, taskID, std::move(drag))
{
}

std::optional<ArrowOrginizer> LinkDragGesture::route() const
{
    // Empty before the drag has started or when its row no longer exists, so bounds() is then a
    // null rectangle and paint() draws nothing.
    const PGRow* row = m_drag.started() ? m_context.rows.row(m_row) : nullptr;
    if (!row)
        return std::nullopt;
    return ArrowOrginizer::place(m_drag.linkStart(), m_drag.linkEnd(),
                             m_drag.gesture() == BarDrag::Gesture::LinkFromEnd ? 1 : 0,
                             row->frame(m_context.rows.contentWidth()), m_context.rows.rowHeight());
}

QRectF LinkDragGesture::bounds() const
{
    const std::optional<ArrowOrginizer> placed = route();
    // The margin of 3 leaves room for the pen's stroke, which spills over the path's own bounds.
    return placed ? placed->bounds().adjusted(-3, -3, 3, 3) : QRectF();
}

void LinkDragGesture::move(const QPointF& point)
{
    // bounds() follows the live drag, so the old area is taken before the base class moves it;
    // otherwise the previous arrow would stay on the chart.
    const QRectF before = bounds();
    ChartGesture::move(point);
    m_context.view.repaintChartRect(before);
    m_context.view.repaintChartRect(bounds());
}

void LinkDragGesture::release(const QPointF& point)
{
    const QRectF before = bounds();
    ChartGesture::release(point);
    m_context.view.repaintChartRect(before);
}

void LinkDragGesture::cancel()
{
    // A link is made only at the release: the drag changed nothing yet.
    const QRectF before = bounds();
    ChartGesture::cancel();
    m_context.view.repaintChartRect(before);
}

void LinkDragGesture::paint(QPainter& painter, const QRectF&) const
{
    const std::optional<ArrowOrginizer> placed = route();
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

void LinkDragGesture::apply(const BarDrag::Edit& edit)
{
    const PGRow* target = m_context.rows.row(edit.targetRow);
    // The edit kind is tested first because linkType is dereferenced below.
    if (edit.what != BarDrag::Edit::What::Link || !target || !item())
        return;
    ChangeBatch batch(m_context.rows);
    // The link constructor records its own undo step.
    if (Relation* link = Relation::createDefaultFrom(m_task, target->taskId, *edit.linkType, m_context.document)) {
        m_context.rows.connectionOrginizer().reBuildArrowDueToRelation(*link);
        m_context.view.repaintArrow(link->uniqueID());
        announce(Notifications::GConnectTask);
    }
}
