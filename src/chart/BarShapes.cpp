/*
 * Builds the painter paths for task, milestone, group and baseline bars from frames laid out
 * elsewhere. Corners are cubic curves cut a few points from each tip, and each path is closed so
 * it can be filled, stroked and used as a clip. The completed part is derived from a finished
 * outline, so the outline has to be built first.
 */
#include "BarShapes.h"

#include "BarGeometry.h"

namespace {

// With both control points on the corner, the curve heads for it but turns before reaching it.
// Halfway it is 1/8 start, 6/8 corner and 1/8 end, so a diamond tip cut 4 points down peaks 1
// point below the frame's top.
void curveVia(QPainterPath& path, const QPointF& via, const QPointF& to)
{
    path.cubicTo(via, via, to);
}

} // namespace

QPainterPath BarShapes::roundedRect(const QRectF& rect, unsigned corners, const QSizeF& radii)
{
    const double x = rect.x();
    const double y = rect.y();
    const double w = rect.width();
    const double h = rect.height();
    double rx = radii.width();
    double ry = radii.height();
    // Both radii shrink together so the corners stay round: a bar 2 wide with radii of 4 gets
    // radii of 1. The height plays no part in this test.
    if (w < 2.0 * rx) {
        rx = w / 2.0;
        ry = w / 2.0;
    }
    const double right = x + w;
    const double bottom = y + h;
    QPainterPath path;
    // Starts where the top left curve will end, so closing the path adds no visible segment.
    path.moveTo((corners & TopLeft) ? QPointF(x + rx, y) : QPointF(x, y));
    if (corners & TopRight) {
        path.lineTo(right - rx, y);
        path.cubicTo(QPointF(right, y), QPointF(right, y + ry), QPointF(right, y + ry));
    } else {
        path.lineTo(right, y);
    }
    if (corners & BottomRight) {
        path.lineTo(right, bottom - ry);
        path.cubicTo(QPointF(right, bottom), QPointF(right - rx, bottom), QPointF(right - rx, bottom));
    } else {
        path.lineTo(right, bottom);
    }
    if (corners & BottomLeft) {
        path.lineTo(x + rx, bottom);
        path.cubicTo(QPointF(x, bottom), QPointF(x, bottom - ry), QPointF(x, bottom - ry));
    } else {
        path.lineTo(x, bottom);
    }
    if (corners & TopLeft) {
        path.lineTo(x, y + ry);
        path.cubicTo(QPointF(x, y), QPointF(x + rx, y), QPointF(x + rx, y));
    } else {
        path.lineTo(x, y);
    }
    path.closeSubpath();
    return path;
}

QPainterPath BarShapes::milestone(unsigned mode, const QRectF& rect)
{
    const double x = rect.x();
    const double y = rect.y();
    const double mx = x + rect.width() / 2.0;
    const double my = y + rect.height() / 2.0;
    const double x2 = x + rect.width();
    const double y2 = y + rect.height();
    QPainterPath path;
    if (mode == 0) {
        path.moveTo(mx - 4, y + 4);
        curveVia(path, {mx, y}, {mx + 4, y + 4});
        path.lineTo(x2 - 4, my - 4);
        curveVia(path, {x2, my}, {x2 - 4, my + 4});
        path.lineTo(mx + 4, y2 - 4);
        curveVia(path, {mx, y2}, {mx - 4, y2 - 4});
        path.lineTo(x + 4, my + 4);
        curveVia(path, {x, my}, {x + 4, my - 4});
    } else if (mode == 1) {
        // The frame here is already the half-height one from barFrame, so its bottom edge is the
        // diamond's middle. For a frame 24 by 12 the right side runs from (16, 4) to (20, 8), the
        // same slope as the full diamond.
        path.moveTo(mx - 4, y + 4);
        curveVia(path, {mx, y}, {mx + 4, y + 4});
        path.lineTo(x2 - 4, y2 - 4);
        curveVia(path, {x2, y2}, {x2 - 4, y2});
        path.lineTo(x + 4, y2);
        curveVia(path, {x, y2}, {x + 4, y2 - 4});
    } else {
        path.moveTo(x2 - 4, y);
        curveVia(path, {x2, y}, {x2 - 4, y + 4});
        path.lineTo(mx + 4, y2 - 4);
        curveVia(path, {mx, y2}, {mx - 4, y2 - 4});
        path.lineTo(x + 4, y + 4);
        curveVia(path, {x, y}, {x + 4, y});
    }
    path.closeSubpath();
    return path;
}

double BarShapes::groupLegWidth(double width)
{
    // Narrow brackets share the width between the legs with 1 point left open: width 10 gives legs
    // of 4.5. From width 15 on they stay at 7, and a width of 2 is raised from 0.5 to 1.
    const double leg = width - 1.0 < 14.0 ? (width - 1.0) / 2.0 : 7.0;
    return leg < 1.0 ? 1.0 : leg;
}

QPainterPath BarShapes::group(const QRectF& rect, bool isOpen)
{
    const double x = rect.x();
    const double y = rect.y();
    const double x2 = x + rect.width();
    const double y2 = y + rect.height();
    QPainterPath path;
    if (isOpen) {
        path.moveTo(x + 2, y2);
        curveVia(path, {x, y2}, {x, y2 - 2});
        path.lineTo(x, y + 4);
        curveVia(path, {x, y}, {x + 4, y});
        path.lineTo(x2 - 4, y);
        curveVia(path, {x2, y}, {x2, y + 4});
        path.lineTo(x2, y2 - 2);
        curveVia(path, {x2, y2}, {x2 - 2, y2});
    } else {
        const double leg = groupLegWidth(rect.width());
        // The underside of the bar joining the legs, 1 point above mid-height: 5 points down in a
        // frame 12 high.
        const double band = y + rect.height() / 2.0 - 1.0;
        // Begins at the left leg's inner edge and goes round the outside to the right leg's inner
        // edge.
        path.moveTo(x + leg, band);
        path.lineTo(x + leg, y2 - 1.5);
        curveVia(path, {x + leg - 1.5, y2}, {x + leg - 3, y2});
        path.lineTo(x + 1.5, y2);
        path.lineTo(x, y2 - 1.5);
        path.lineTo(x, y + 4);
        curveVia(path, {x, y}, {x + 4, y});
        path.lineTo(x2 - 4, y);
        curveVia(path, {x2, y}, {x2, y + 4});
        path.lineTo(x2, y2 - 1.5);
        path.lineTo(x2 - 1.5, y2);
        path.lineTo(x2 - leg + 1.5, y2);
        curveVia(path, {x2 - leg + 1.5, y2}, {x2 - leg, y2 - 1.5});
        path.lineTo(x2 - leg, band);
    }
    // For the bracket this draws a real edge, the underside between the legs, so it can't be
    // dropped.
    path.closeSubpath();
    return path;
}

QPainterPath BarShapes::taskOutline(const QRectF& bounds, bool hasBaseline, bool onCriticalPath)
{
    // The inset is made here, so callers pass the plain bar frame; one already inset for the
    // critical path would shrink twice.
    const QRectF rect = onCriticalPath ? bounds.adjusted(0.5, 0.5, -0.5, -0.5) : bounds;
    return roundedRect(rect, hasBaseline ? (TopLeft | TopRight) : AllCorners, QSizeF(4.0, 4.0));
}

QPainterPath BarShapes::baselineOutline(const QRectF& bounds, int type)
{
    const QRectF inset = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
    if (type == 0)
        return roundedRect(inset, BottomLeft | BottomRight, QSizeF(4.0, 4.0));
    // Types other than 0 and 2 give an empty path, which paints nothing.
    if (type == 2)
        return milestone(2, inset);
    return QPainterPath();
}

QPainterPath BarShapes::completion(const QPainterPath& outline, const QRectF& bounds, double complited, bool milestone)
{
    // Written as a negated comparison so that a NaN completion also gives an empty path.
    if (!(complited > 0.0))
        return QPainterPath();
    if (milestone)
        return outline;
    QPainterPath part;
    // The share is taken of the bounds, not of the outline: 25 percent of a bar 80 wide is a strip
    // of 20. Intersecting then trims the strip to the rounded corners or the bracket's legs, and
    // values above 100 fill the whole outline.
    part.addRect(BarGeometry::completionRect(bounds, complited));
    return outline.intersected(part);
}
