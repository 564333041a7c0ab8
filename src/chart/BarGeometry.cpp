/*
 * Turns dates already mapped to x positions into the rectangles, points and link codes of a chart
 * row, with static functions that keep no state. The width is settled first, since barFrame takes
 * its width as given; the frame it returns is then the base for the collapse button, handles,
 * completion and link entry points. On a drop, the side found under the pointer picks the link
 * type.
 */
#include "BarGeometry.h"

#include "ChartSizes.h"
#include "Relation.h"

#include <algorithm>

double BarGeometry::taskWidth(TaskType kind, double startX, double endX)
{
    double width = endX - startX;
    // The test is for exactly zero: a group 0.5 wide skips this and gets the least width of 2, not
    // 40. An end before the start also falls back to 2.
    if (kind == TaskType::Group && width == 0.0)
        width = ChartSizes::zeroDurationGroupWidth;
    return std::max(width, ChartSizes::leastBarWidth);
}

QRectF BarGeometry::barFrame(const BarInput& input)
{
    const double h = input.rowHeight;
    const double s = input.milestoneSide;
    switch (input.kind) {
    case TaskType::MileStone:
        // The date is the diamond's middle. With H 30, s 24 and startX 100 the frame is (88, 3,
        // 24, 24); over a baseline the height drops to 12, leaving the lower half to the
        // baseline's shape.
        return QRectF(input.startX - s / 2.0, (h - s) / 2.0, s, input.hasBaseline ? s / 2.0 : s);
    case TaskType::Group: {
        // Only x moves here, so the width passed in must already be the widened one for the bar to
        // be centred: startX 100 gives x 80, and a width of 40 ends at 120.
        const double x = input.zeroDuration ? input.startX - ChartSizes::zeroDurationGroupWidth / 2.0 : input.startX;
        const float height = static_cast<float>(h)
            * (input.groupCollapsed ? ChartSizes::collapsedGroupBarShare : ChartSizes::groupBarShare);
        return QRectF(x, static_cast<float>(h) * ChartSizes::barTopShare, input.width, height);
    }
    case TaskType::Task:
    default: {
        const float height = static_cast<float>(h)
            * (input.hasBaseline ? ChartSizes::taskBarWithBaselineShare : ChartSizes::taskBarShare);
        return QRectF(input.startX, static_cast<float>(h) * ChartSizes::barTopShare, input.width, height);
    }
    }
}

QRectF BarGeometry::baselineFrame(TaskType kind, double baseStartX, double baseWidth, double rowHeight,
                                  double milestoneSide)
{
    const double top = ChartSizes::baselineTopShare * rowHeight + 1.0;
    switch (kind) {
    case TaskType::MileStone:
        return QRectF(baseStartX - milestoneSide / 2.0, top, milestoneSide, milestoneSide / 2.0);
    case TaskType::Task:
        // The extra point is in both top and height, so the lower edge lies 2 points below what
        // the two shares alone give.
        return QRectF(baseStartX, top, baseWidth, ChartSizes::baselineShare * rowHeight + 1.0);
    default:
        return QRectF();
    }
}

QRectF BarGeometry::collapseButtonFrame(const QRectF& bar, double rowHeight, const QSizeF& image)
{
    // Centred on the row, not on the bar, whose middle may lie elsewhere. The y stays relative to
    // the row, so painting has to add the row's own y.
    return QRectF(bar.x() - ChartSizes::imageGap - image.width(), rowHeight / 2.0 - image.height() / 2.0, image.width(),
                  image.height());
}

double BarGeometry::leadingSpace(TaskType kind)
{
    // Must stay in step with collapseButtonFrame, which places the button by the same gap and
    // side.
    return kind == TaskType::Group ? ChartSizes::imageGap + ChartSizes::collapseButtonSide + ChartSizes::labelGap : 0.0;
}

QRectF BarGeometry::leftHandleFrame(const QRectF& bar, const QSizeF& handle)
{
    return QRectF(bar.x() - handle.width(), bar.y() + (bar.height() - handle.height()) / 2.0, handle.width(),
                  handle.height());
}

QRectF BarGeometry::rightHandleFrame(const QRectF& bar, const QSizeF& handle)
{
    return QRectF(bar.x() + bar.width(), bar.y() + (bar.height() - handle.height()) / 2.0, handle.width(),
                  handle.height());
}

std::optional<BarGeometry::ScrollButton> BarGeometry::scrollToBarButton(const QRectF& body, const QRectF& rowFrame,
                                                                        const QRectF& visible, const QSizeF& size)
{
    const double h = rowFrame.height();
    const double y = rowFrame.top() + (h - size.height()) / 2.0;
    // Both tests are strict, so a label area just touching the edge gets no button. Only x values
    // of the body are read, which is why its row coordinates can be compared with chart ones. With
    // a row 30 high and the visible left at 200, the button starts at 207.5.
    if (visible.left() > body.right())
        return ScrollButton{QRectF(QPointF(visible.left() + h / 4.0, y), size), true};
    if (body.left() > visible.right())
        return ScrollButton{QRectF(QPointF(visible.right() - h / 4.0 - size.width(), y), size), false};
    return std::nullopt;
}

double BarGeometry::scrollToBarX(const QRectF& bar, double viewWidth)
{
    // A bar at 500, 100 wide, in a view of 300 gives 400. The result can be negative near the
    // chart's start; it is not limited here.
    return bar.left() - (viewWidth - bar.width()) * 0.5;
}

QRectF BarGeometry::completionRect(const QRectF& bounds, double complited)
{
    const double share = std::clamp(complited, 0.0, 100.0) / 100.0;
    return QRectF(bounds.x(), bounds.y(), share * bounds.width(), bounds.height());
}

QPointF BarGeometry::entryPoint(TaskType kind, const QRectF& rowFrame, const QRectF& bar, int code, double milestoneSide)
{
    const bool fromBelow = code == 2 || code == 3;
    if (kind == TaskType::MileStone) {
        // Measured from the row's middle because the bar frame is only the upper half of the
        // diamond when there is a baseline.
        const double middle = rowFrame.top() + rowFrame.height() / 2.0;
        return QPointF(bar.x() + bar.width() / 2.0, fromBelow ? middle + milestoneSide / 2.0
                                                              : middle - milestoneSide / 2.0);
    }
    // Keeps the arrow off the bar's corner without passing a short bar's middle: in a row 30 high,
    // a bar 16 wide is entered 2 points in, a bar 100 wide 15 points in.
    const double inset = rowFrame.height() > bar.width() ? bar.width() / 8.0 : rowFrame.height() / 2.0;
    const bool finish = kind != TaskType::Group && (code == 1 || code == 3);
    const double x = finish ? bar.right() - inset : bar.left() + inset;
    const double y = fromBelow ? rowFrame.top() + 0.8 * rowFrame.height() : rowFrame.top() + bar.top();
    return QPointF(x, y);
}

int BarGeometry::sideTypeToPoint(TaskType kind, const QRectF& bar, double x)
{
    // The exact middle counts as the start, and x is not checked against the bar's ends.
    if (x <= bar.left() + bar.width() / 2.0)
        return 0;
    return kind == TaskType::Group ? 0 : 1;
}

ConnectType BarGeometry::linkTypeForDrop(bool fromRightHandle, int targetSide)
{
    if (fromRightHandle)
        return targetSide == 1 ? Relation::FF : Relation::FS;
    return targetSide == 1 ? Relation::SF : Relation::SS;
}
