#pragma once

#include "Direction.h"
#include "TaskProtocolMTG.h"

#include <QPointF>
#include <QRectF>

#include <optional>

// The pointer zones of a chart row: which gesture a press and drag at a
// point would start (the row's event type) and which cursor shows there.
// Event types: 0 nothing, 1 beside the bar in the label area, 2 the start
// end of a task (backward scheduling), 3 its finish end (forward
// scheduling), 4 completion of a task, 5 completion of a milestone, 6 move,
// 7 link from the left handle, 8 link from the right handle.
class BarHitZone {
public:
    enum class Cursor { Unchanged, Arrow, PointingHand, OpenHand, ClosedHand, ResizeLeftRight, Percent };

    struct Input {
        TaskType kind = TaskType::Task;
        // The bar and the label area (bar and side labels), row coordinates.
        QRectF bar;
        QRectF body;
        double leftHandleWidth = 0.0;
        double rightHandleWidth = 0.0;
        // The modifier of the completion gestures is held.
        bool completionModifier = false;
        // The project's scheduling direction.
        Direction direction = Direction::Forward;
    };
    struct Result {
        // None: the event type stays as it was.
        std::optional<int> eventType;
        Cursor cursor = Cursor::Unchanged;
        // The bar shows its link handle.
        bool showHandle = false;
    };

    // Hovering at the point (all bounds inclusive; the handle zones first,
    // so the bar's very ends start links).
    static Result hover(const Input& input, const QPointF& point);
    // The row ignores the pointer within 2 points of the visible area's
    // left and right edges.
    static bool inEdgeMargin(double x, const QRectF& visible);
    // The end zone for resizing is 5 points inside the bar.
    static constexpr double resizeZone = 5.0;
};
