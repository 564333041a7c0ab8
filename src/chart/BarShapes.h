#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

// The outlines the bars are drawn with, in a flipped view (y grows
// downwards, a rectangle's minimum y is its top edge).
class BarShapes {
public:
    // Corner bits of `roundedRect`.
    enum Corner : unsigned {
        TopLeft = 1,
        TopRight = 2,
        BottomLeft = 4,
        BottomRight = 8,
        AllCorners = 15,
    };

    // A rectangle whose chosen corners are rounded. When the rectangle is
    // narrower than two x radii, both radii become half its width. The path
    // runs clockwise on screen from the top left; each rounded corner is a
    // cubic curve whose first control point is the corner.
    static QPainterPath roundedRect(const QRectF& rect, unsigned corners, const QSizeF& radii);

    // Milestone shapes: 0 the diamond, 1 its upper half (a triangle
    // pointing up, drawn over a baseline), any other its lower half (the
    // baseline's shape).
    static QPainterPath milestone(unsigned mode, const QRectF& rect);

    // Group shapes: open (a collapsed group) the plain bar with round top
    // corners; closed (an expanded group) the bracket whose legs reach down
    // at both ends.
    static QPainterPath group(const QRectF& rect, bool isOpen);
    // The width of a bracket's legs.
    static double groupLegWidth(double width);

    // The outline of a task bar: all corners rounded by 4, only the top ones
    // over a baseline. On the critical path (when shown) the bar is drawn
    // half a point inside its bounds.
    static QPainterPath taskOutline(const QRectF& bounds, bool hasBaseline, bool onCriticalPath);
    // The completed part of a bar to fill: the left `complited` percent of
    // the bounds, clipped to the outline; a milestone fills its whole
    // shape for any completion above 0.
    static QPainterPath completion(const QPainterPath& outline, const QRectF& bounds, double complited, bool milestone);
    // The outline of a baseline bar: the bottom corners rounded.
    static QPainterPath baselineOutline(const QRectF& bounds, int type);
};
