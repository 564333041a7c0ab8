#pragma once

#include "ChartSizes.h"
#include "ConnectType.h"
#include "TaskProtocolMTG.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <utility>

// Where a row puts its bar, baseline, collapse button and link handles,
// and where links enter a bar. Rectangles are in row coordinates (x as on
// the canvas, y from the row's top) unless said otherwise; H is the row
// height and s the milestone side (0.8 of the vertical scale).
class BarGeometry {
public:

    // The bar width from the x of the start and the end: a group whose
    // start and end coincide is 40 points wide, and no bar is narrower
    // than 2 points.
    static double taskWidth(TaskType kind, double startX, double endX);

    // QRectF::intersects, inline: a re-date of a long chain asks it twice
    // per moved arrow and it is a library call there.
    static bool overlaps(const QRectF& a, const QRectF& b)
    {
        const auto span = [](double from, double length) {
            return length < 0.0 ? std::pair(from + length, from) : std::pair(from, from + length);
        };
        const auto [l1, r1] = span(a.x(), a.width());
        const auto [l2, r2] = span(b.x(), b.width());
        if (l1 == r1 || l2 == r2 || l1 >= r2 || l2 >= r1)
            return false;
        const auto [t1, b1] = span(a.y(), a.height());
        const auto [t2, b2] = span(b.y(), b.height());
        return !(t1 == b1 || t2 == b2 || t1 >= b2 || t2 >= b1);
    }

    struct BarInput {
        TaskType kind = TaskType::Task;
        double startX = 0.0;
        double width = 0.0;
        double rowHeight = 30.0;
        double milestoneSide = 24.0;
        // The project has a baseline project (whether it holds the item or not).
        bool hasBaseline = false;
        bool groupCollapsed = false;
        // A group of zero duration is centred on its date.
        bool zeroDuration = false;
    };
    static QRectF barFrame(const BarInput& input);
    // The baseline bar of a task (from its baseline start x to the end x)
    // or of a milestone; groups have none.
    static QRectF baselineFrame(TaskType kind, double baseStartX, double baseWidth, double rowHeight, double milestoneSide);
    static QRectF collapseButtonFrame(const QRectF& bar, double rowHeight, const QSizeF& image);
    // A group's collapse button, of the side ChartSizes gives.
    static QRectF collapseButtonFrame(const QRectF& bar, double rowHeight)
    {
        return collapseButtonFrame(bar, rowHeight, QSizeF(ChartSizes::collapseButtonSide, ChartSizes::collapseButtonSide));
    }
    // What a row shows before its bar's start: for a group its collapse
    // button with the 10 points the labels keep before it, nothing for the
    // others. Wherever the chart puts a bar at the view's or the axis's
    // left edge it keeps this room, so that a group's button is whole.
    static double leadingSpace(TaskType kind);
    // The link handles beside the bar's ends, centred on its height.
    static QRectF leftHandleFrame(const QRectF& bar, const QSizeF& handle);
    static QRectF rightHandleFrame(const QRectF& bar, const QSizeF& handle);

    // The button that scrolls a row's bar into view: at the visible area's
    // left edge, pointing left, when the label area lies wholly left of it,
    // at its right edge when wholly right of it, a quarter of the row height
    // in from the edge and centred on the row; none while any of it shows.
    // The label area is in row coordinates, the row and the visible area
    // and the answer in chart coordinates.
    struct ScrollButton {
        QRectF frame;
        bool pointsLeft = false;
    };
    static std::optional<ScrollButton> scrollToBarButton(const QRectF& body, const QRectF& rowFrame,
                                                         const QRectF& visible, const QSizeF& size);
    // Where the view's left edge goes so that the bar is centred in a view
    // `viewWidth` wide.
    static double scrollToBarX(const QRectF& bar, double viewWidth);

    // The completed part of a bar: the left `complited` percent.
    static QRectF completionRect(const QRectF& bounds, double complited);

    // Where a link enters the bar, in chart coordinates. Codes: 0 start side
    // from above, 1 finish side from above, 2 start side from below,
    // 3 finish side from below. A group is entered at its start side, a
    // milestone at its diamond's top or bottom corner.
    static QPointF entryPoint(TaskType kind, const QRectF& rowFrame, const QRectF& bar, int code, double milestoneSide);
    // The side of the bar under x: 0 start, 1 finish; a group offers only
    // its start side.
    static int sideTypeToPoint(TaskType kind, const QRectF& bar, double x);
    // The link type a drag from a handle makes on the target's side:
    // from the right handle FS (start side) or FF; from the left SS or SF.
    static ConnectType linkTypeForDrop(bool fromRightHandle, int targetSide);
};
