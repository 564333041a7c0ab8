#pragma once

#include "CustomCheckButtonCell.h"

// The check box on the right of its title, as in the view inspector's lists.
class CheckRightButtonCell : public CustomCheckButtonCell {
    Q_OBJECT
public:
    using CustomCheckButtonCell::CustomCheckButtonCell;

    // The box's left edge: flush with the control's right edge.
    static qreal imageLeft(qreal controlWidth, qreal imageWidth) { return controlWidth - imageWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
