/*
 * Tracks the drawing of a new block; stretch() only computes the band's reach, and the caller
 * stores the resulting frame with setFrame().
 */
#include "RubberBand.h"

#include <algorithm>
#include <cmath>

void RubberBand::press(const HourGridGeometry& geometry, const QPointF& point)
{
    const QRectF area = geometry.gridArea();
    m_startY = std::clamp(point.y(), area.top(), area.bottom());
    m_frame = QRectF();
    // A press below the area still starts a drawing, from the clamped bottom edge.
    m_isNewDrawing = point.x() >= area.left() && point.y() > area.top();
}

std::optional<RubberBand::Vertical> RubberBand::stretch(const HourGridGeometry& geometry, const QPointF& point) const
{
    const QRectF area = geometry.gridArea();
    const double y = std::clamp(point.y(), area.top(), area.bottom());
    const Vertical reach{std::min(m_startY, y), std::abs(m_startY - y)};
    // With 20-point rows the band must exceed 5 points.
    if (reach.height > geometry.rowHeight() * 0.25)
        return reach;
    return std::nullopt;
}

void RubberBand::finish()
{
    m_frame = QRectF();
    m_isNewDrawing = false;
}
