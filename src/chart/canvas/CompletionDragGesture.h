#pragma once

#include "ChartGesture.h"

// A task's completion dragged along its bar, or a milestone's toggled by
// its release. While it is under way the row's labels show the completion;
// it does not scroll the chart.
class CompletionDragGesture : public ChartGesture {
public:
    CompletionDragGesture(const Context& context, int row, qint64 taskID, BarDrag drag);

    void start(const QPointF& point) override;
    bool scrollsAtEdge() const override { return false; }

private:
    void apply(const BarDrag::Edit& edit) override;
    void ended() override;
    bool alongBar() const { return m_drag.gesture() == BarDrag::Gesture::Completion; }
};
