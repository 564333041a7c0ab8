/*
 * Decides what the pointer would do at a point of a chart row by testing zones in a fixed order,
 * the first match winning. The completion modifier replaces the ordinary zones altogether.
 * Otherwise link handles come before the label area, and the rest of the bar resizes or moves.
 */
#include "BarHitZone.h"

BarHitZone::Result BarHitZone::hover(const Input& input, const QPointF& point)
{
    const double x = point.x();
    const double y = point.y();
    const QRectF& bar = input.bar;
    if (input.completionModifier) {
        if (x < bar.left() || x > bar.right())
            return {0, Cursor::Arrow, false};
        // Above or below the bar the previous event type is kept, whereas beside it the type is
        // reset to 0.
        if (y < bar.top() || y > bar.bottom())
            return {std::nullopt, Cursor::Unchanged, false};
        switch (input.kind) {
        case TaskType::Task:
            return {4, Cursor::Percent, false};
        case TaskType::MileStone:
            return {5, Cursor::Percent, false};
        default:
            return {std::nullopt, Cursor::Arrow, false};
        }
    }
    // Tested before the body, as a handle may reach outside the label area.
    if (bar.left() - input.leftHandleWidth <= x && x <= bar.left())
        return {7, Cursor::PointingHand, true};
    if (bar.right() <= x && x <= bar.right() + input.rightHandleWidth)
        return {8, Cursor::PointingHand, true};
    if (x < input.body.left() || x > input.body.right())
        return {0, Cursor::Arrow, false};
    if (x < bar.left() || x > bar.right())
        return {1, Cursor::Arrow, true};
    const bool task = input.kind == TaskType::Task;
    if (input.direction == Direction::Backward) {
        if (x <= bar.left() + resizeZone)
            return task ? Result{2, Cursor::ResizeLeftRight, true} : Result{6, Cursor::OpenHand, true};
        return {6, Cursor::OpenHand, true};
    }
    // For a bar from 100 to 200 this covers 195 up to just under 200, since 200 itself already
    // belongs to the handle.
    if (bar.right() - resizeZone <= x)
        return task ? Result{3, Cursor::ResizeLeftRight, true} : Result{6, Cursor::OpenHand, true};
    return {6, Cursor::OpenHand, true};
}

bool BarHitZone::inEdgeMargin(double x, const QRectF& visible)
{
    return visible.left() > x - 2.0 || x + 2.0 > visible.right();
}
