#pragma once

#include "HourGridGeometry.h"

#include <QPointF>
#include <QRectF>

#include <optional>

// The block an editor shows while a new one is drawn: it starts at a press
// inside the grid area and follows the pointer up or down; it shows only
// once it is taller than a quarter of an hour row.
class RubberBand {
public:
    struct Vertical {
        double top = 0;
        double height = 0;
    };

    // Starts a drawing unless the press is in the header or the hour column.
    void press(const HourGridGeometry& geometry, const QPointF& point);
    // Where the band reaches for the pointer; none while it stays hidden.
    std::optional<Vertical> stretch(const HourGridGeometry& geometry, const QPointF& point) const;
    void finish();

    bool isNewDrawing() const { return m_isNewDrawing; }
    // Empty while the band is hidden.
    const QRectF& frame() const { return m_frame; }
    void setFrame(const QRectF& frame) { m_frame = frame; }

private:
    bool m_isNewDrawing = false;
    double m_startY = 0.0;
    QRectF m_frame;
};
