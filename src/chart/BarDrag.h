#pragma once

#include "ConnectType.h"
#include "Direction.h"
#include "TaskProtocolMTG.h"
#include "TimeMode.h"

#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>

// One pointer gesture on a chart row, apart from any widget: from the event
// type the pointer zone chose (BarHitZone) and the pointer's steps it works
// out the edit each step proposes (a new start or end date for a move, a
// duration for a resize from either end, a completion, or a link and its
// type) under the chart's snapping rules. The caller applies the edits
// through the model's editing setters and brackets them for undo.
//
// Points are chart coordinates; a row's bar is in row coordinates, whose x
// is the chart's.
class BarDrag {
public:

    enum class Gesture {
        None,
        Move,
        ResizeStart,
        ResizeEnd,
        Completion,
        MilestoneCompletion,
        LinkFromStart,
        LinkFromEnd
    };
    static Gesture gestureForEventType(int eventType);

    // The dragged item as the press finds it.
    struct Item {
        TaskType kind = TaskType::Task;
        Direction direction = Direction::Forward;
        QRectF bar;
        QRectF rowFrame;
        // x of the item's start and end dates on the axis.
        double startX = 0.0;
        double endX = 0.0;
        std::optional<double> start;
        std::optional<double> end;
        double duration = 0.0;
        bool startFixed = false;
        bool endFixed = false;
        float complited = 0.0f;
    };
    // A row a link can end at.
    struct Target {
        int row = -1;
        TaskType kind = TaskType::Task;
        QRectF bar;
        QRectF rowFrame;
    };
    // What the drag asks of the chart.
    struct Chart {
        TimeMode timeMode = TimeMode::Day;
        double milestoneSide = 24.0;
        // The date under x, none where the axis holds none.
        std::function<std::optional<double>(double x)> dateAt;
        // The item's working seconds from one date to a later one.
        std::function<double(double from, double to)> workSeconds;
        // The row under y other than the dragged item's own, if any.
        std::function<std::optional<Target>(double y)> rowAt;
    };

    struct Edit {
        enum class What { None, StartDate, EndDate, Duration, Completion, Link };
        What what = What::None;
        // A date, working seconds or a percentage.
        double value = 0.0;
        // The type of the link a link drag makes.
        std::optional<ConnectType> linkType;
        int targetRow = -1;
        bool operator==(const Edit&) const = default;
    };

    BarDrag(Gesture gesture, const Item& item, Chart chart, const QPointF& press);

    Gesture gesture() const { return m_gesture; }
    // A drag step has opened the gesture.
    bool started() const { return m_started; }
    // The pointer has moved at least a point sideways since the press: a
    // move or resize changes nothing before that.
    bool movedSideways() const { return m_movedSideways; }
    bool isLink() const { return m_gesture == Gesture::LinkFromStart || m_gesture == Gesture::LinkFromEnd; }

    // One drag step at the point.
    Edit step(const QPointF& point);
    // The release at the point: the last step there, and the link made.
    Edit release(const QPointF& point);

    // The provisional arrow of a link drag: from the handle to the entry
    // point of the bar under the pointer, or to the pointer itself.
    QPointF linkStart() const { return m_linkStart; }
    QPointF linkEnd() const { return m_linkEnd; }
    std::optional<Target> linkTarget() const { return m_target; }

    // The rules, for the tests.
    // A moved start (or a resized end): to the nearest quarter hour in the
    // day mode, otherwise to the start of the next hour.
    static double snapMoveDate(double date, TimeMode timeMode);
    // The completion at x over the bar: 0 at or before its start, 100 at
    // or past its end.
    static float completionAt(const QRectF& bar, double x);

private:
    Edit moveStep(const QPointF& point) const;
    Edit resizeStep(const QPointF& point) const;
    void linkStep(const QPointF& point);

    Gesture m_gesture;
    Item m_item;
    Chart m_chart;
    QPointF m_press;
    // The pointer's x less the x of the date the gesture drags (the start,
    // or the end backward and for a resize of the end), so that the bar
    // does not jump to the pointer.
    double m_grab = 0.0;
    bool m_started = false;
    bool m_movedSideways = false;
    QPointF m_linkStart;
    QPointF m_linkEnd;
    std::optional<Target> m_target;
    int m_targetSide = 0;
};
