/*
 * Turns one pointer gesture into proposed edits and leaves applying them to the caller. The
 * constructor records where the item was grabbed, step() answers each pointer move, and release()
 * ends the gesture, in most cases with one last step. Edits are computed from the item as it was
 * at the press, not from the previous step, so they do not add up over a drag. Dates, working time
 * and rows come from the Chart callbacks, and an edit of kind None means there is nothing to
 * apply.
 */
#include "BarDrag.h"

#include "BarGeometry.h"
#include "DateHelper.h"
#include "Functional.h"

#include <cmath>

BarDrag::Gesture BarDrag::gestureForEventType(int eventType)
{
    switch (eventType) {
    case 2:
        return Gesture::ResizeStart;
    case 3:
        return Gesture::ResizeEnd;
    case 4:
        return Gesture::Completion;
    case 5:
        return Gesture::MilestoneCompletion;
    case 6:
        return Gesture::Move;
    case 7:
        return Gesture::LinkFromStart;
    case 8:
        return Gesture::LinkFromEnd;
    // Any code outside 2 to 8 gives a gesture whose steps and release return empty edits.
    default:
        return Gesture::None;
    }
}

BarDrag::BarDrag(Gesture gesture, const Item& item, Chart chart, const QPointF& press)
    : m_gesture(gesture)
    , m_item(item)
    , m_chart(std::move(chart))
    , m_press(press)
{
    const bool backward = item.direction == Direction::Backward;
    switch (gesture) {
    case Gesture::Move:
        // A backward task or group is placed by its end; a milestone always
        // by its date.
        m_grab = press.x() - (backward && item.kind != TaskType::MileStone ? item.endX : item.startX);
        break;
    case Gesture::ResizeStart:
        m_grab = press.x() - item.startX;
        break;
    case Gesture::ResizeEnd:
        // With the end at x 200 and a press at 197 the offset is -3, so a later step at 210 asks
        // for the date at 213.
        m_grab = press.x() - item.endX;
        break;
    default:
        break;
    }
    const QRectF& bar = item.bar;
    const double middle = item.rowFrame.top() + item.rowFrame.height() / 2.0;
    // Both points begin at the same place, so the provisional arrow has no length until the first
    // link step moves its end.
    m_linkStart = QPointF(gesture == Gesture::LinkFromEnd ? bar.right() : bar.left(), middle);
    m_linkEnd = m_linkStart;
}

double BarDrag::snapMoveDate(double date, TimeMode timeMode)
{
    if (timeMode == TimeMode::Day)
        return Functional::dateToNearest15Minutes(date);
    // The start of the hour holding the date, plus an hour: 10:00 and 10:59
    // both give 11:00.
    const DateComponents parts = DateHelper::components(date);
    // Zero minutes and seconds round down to the hour, and a missing part falls back to that of 1
    // January 2001, 0:00.
    const double hour = DateHelper::dateFrom(parts.year.value_or(2001), parts.month.value_or(1), parts.day.value_or(1),
                                             parts.hour.value_or(0), 0, 0);
    return hour + 3600.0;
}

float BarDrag::completionAt(const QRectF& bar, double x)
{
    // A bar without width gives 0 at any x, which also keeps the division below from dividing by
    // zero.
    if (x <= bar.left() || bar.width() <= 0.0)
        return 0.0f;
    if (x >= bar.right())
        return 100.0f;
    // On a bar from 100 to 300, x 150 leaves 150 of 200 to the right, so the result is 25.
    return static_cast<float>(100.0 - (bar.right() - x) / bar.width() * 100.0);
}

BarDrag::Edit BarDrag::step(const QPointF& point)
{
    m_started = true;
    // The flag is never cleared, so after a real move the pointer can return to the press point
    // and still produce edits that bring the item back.
    if (std::abs(point.x() - m_press.x()) >= 1.0)
        m_movedSideways = true;
    switch (m_gesture) {
    case Gesture::Completion:
        // Completion follows the pointer's x directly, without the grab offset or the one point
        // threshold.
        return {Edit::What::Completion, completionAt(m_item.bar, point.x())};
    case Gesture::Move:
        return m_movedSideways ? moveStep(point) : Edit();
    case Gesture::ResizeStart:
    case Gesture::ResizeEnd:
        return m_movedSideways ? resizeStep(point) : Edit();
    case Gesture::LinkFromStart:
    case Gesture::LinkFromEnd:
        linkStep(point);
        return {};
    default:
        return {};
    }
}

BarDrag::Edit BarDrag::release(const QPointF& point)
{
    switch (m_gesture) {
    case Gesture::MilestoneCompletion:
        // A milestone only toggles: 100 becomes 0, and any other value, such as 40, becomes 100.
        // It happens on release alone, as step() proposes nothing for this gesture.
        return {Edit::What::Completion, m_item.complited == 100.0f ? 0.0 : 100.0};
    case Gesture::LinkFromStart:
    case Gesture::LinkFromEnd: {
        // The target is looked up again at the release point, so the link goes to the row where
        // the pointer was let go, and no row there means no link.
        linkStep(point);
        if (!m_target)
            return {};
        Edit edit{Edit::What::Link};
        edit.linkType = BarGeometry::linkTypeForDrop(m_gesture == Gesture::LinkFromEnd, m_targetSide);
        edit.targetRow = m_target->row;
        return edit;
    }
    case Gesture::None:
        return {};
    default:
        // A release where the last step was leaves the same values; one
        // further away ends the gesture there.
        return step(point);
    }
}

BarDrag::Edit BarDrag::moveStep(const QPointF& point) const
{
    const bool backward = m_item.direction == Direction::Backward;
    const bool byEnd = backward && m_item.kind != TaskType::MileStone;
    // Only the date this move would set is checked, so a fixed end does not stop an item that is
    // placed by its start.
    if (byEnd ? m_item.endFixed : m_item.startFixed)
        return {};
    const std::optional<double> date = m_chart.dateAt ? m_chart.dateAt(point.x() - m_grab) : std::nullopt;
    if (!date)
        return {};
    // Backward plans place by whole hours in every mode, as every mode but
    // Day does.
    const double snapped = snapMoveDate(*date, backward ? TimeMode::Week : m_chart.timeMode);
    return {byEnd ? Edit::What::EndDate : Edit::What::StartDate, snapped};
}

BarDrag::Edit BarDrag::resizeStep(const QPointF& point) const
{
    // Only plain tasks resize; without either callback no duration can be worked out.
    if (m_item.kind != TaskType::Task || !m_chart.dateAt || !m_chart.workSeconds)
        return {};
    const std::optional<double> date = m_chart.dateAt(point.x() - m_grab);
    if (!date)
        return {};
    double seconds = 0.0;
    if (m_gesture == Gesture::ResizeStart) {
        // A dragged start is cut to the whole minute, not snapped like an end: 9:00:40 counts work
        // from 9:00 up to the unchanged end.
        const double from = DateHelper::startOfMinute(*date);
        if (m_item.end && from <= *m_item.end)
            seconds = m_chart.workSeconds(from, *m_item.end);
    } else {
        // A dragged end at 14:20 counts as 14:15 in the day mode and as 15:00 in the others.
        const double to = snapMoveDate(*date, m_chart.timeMode);
        if (m_item.start && *m_item.start <= to)
            seconds = m_chart.workSeconds(*m_item.start, to);
    }
    // A point past the other end gives 0, which the item raises to its
    // shortest duration.
    return {Edit::What::Duration, std::max(0.0, seconds)};
}

void BarDrag::linkStep(const QPointF& point)
{
    m_target = m_chart.rowAt ? m_chart.rowAt(point.y()) : std::nullopt;
    // Off any row the arrow follows the pointer. The side from an earlier target stays stored, but
    // release() reads it only when there is a target.
    if (!m_target) {
        m_linkEnd = point;
        return;
    }
    m_targetSide = BarGeometry::sideTypeToPoint(m_target->kind, m_target->bar, point.x());
    // Above the handle the arrow comes up into the bar from below.
    const int code = (point.y() <= m_linkStart.y() ? 2 : 0) + (m_targetSide == 1 ? 1 : 0);
    // The code is numbered as in ArrowOrginizer::incomingCode: a pointer level with the handle or
    // above it gives 2 or 3, one below it 0 or 1.
    m_linkEnd = BarGeometry::entryPoint(m_target->kind, m_target->rowFrame, m_target->bar, code, m_chart.milestoneSide);
}
