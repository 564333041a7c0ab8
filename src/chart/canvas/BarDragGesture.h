#pragma once

#include "ChartGesture.h"

// A bar moved, or resized at its start or end: each step re-dates the item
// (a new start or end date, or a duration) and what its links carry along.
// Also, as yet, a completion dragged along the bar or a milestone's toggled.
class BarDragGesture : public ChartGesture {
public:
    BarDragGesture(const Context& context, int row, qint64 taskID, BarDrag drag);

    void start(const QPointF& point) override;
    bool scrollsAtEdge() const override;

private:
    void apply(const BarDrag::Edit& edit) override;
    void ended() override;
    void applyDate(bool start, double date);
    void applyDuration(double seconds);
    void applyCompletion(double percent);
    bool alongBar() const { return m_drag.gesture() == BarDrag::Gesture::Completion; }
};
