#pragma once

#include "ArrowOrginizer.h"
#include "ChartGesture.h"

// A link drawn from a bar's handle: while under way a provisional arrow
// runs from the handle to the bar under the pointer (or to the pointer);
// the release over a bar makes the link, its type from the two ends.
class LinkDragGesture : public ChartGesture {
public:
    LinkDragGesture(const Context& context, int row, qint64 taskID, BarDrag drag);

    void move(const QPointF& point) override;
    void release(const QPointF& point) override;
    void cancel() override;
    void paint(QPainter& painter, const QRectF& area) const override;

private:
    void apply(const BarDrag::Edit& edit) override;
    // The provisional arrow's route, none before the first step.
    std::optional<ArrowOrginizer> route() const;
    // What the provisional arrow covers on the chart.
    QRectF bounds() const;
};
