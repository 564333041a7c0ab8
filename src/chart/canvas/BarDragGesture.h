#pragma once

#include "ChartGesture.h"

// A bar moved, or resized at its start or end: each step re-dates the item
// (a new start or end date, or a duration) and what its links carry along.
class BarDragGesture : public ChartGesture {
public:
    BarDragGesture(const Context& context, int row, qint64 taskID, BarDrag drag);

private:
    void apply(const BarDrag::Edit& edit) override;
    void applyDate(bool start, double date);
    void applyDuration(double seconds);
};
