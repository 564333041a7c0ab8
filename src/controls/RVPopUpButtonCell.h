#pragma once

#include "PopUpButtonCell.h"

// The themed pop-up without arrows, always in the Type 1 fill colour.
class RVPopUpButtonCell : public PopUpButtonCell {
    Q_OBJECT
public:
    using PopUpButtonCell::PopUpButtonCell;

    QColor effectiveFillColor() const override;
    QColor effectiveBorderColor() const override;

protected:
    bool drawsArrows() const override { return false; }
};
