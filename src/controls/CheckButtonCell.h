#pragma once

#include "CustomCheckButtonCell.h"

// The check box of the inspectors. The original lifts its title 3 points to
// undo the offset its platform adds when drawing a title; Qt draws the title
// where asked, so it is simply centred like the custom check box's.
class CheckButtonCell : public CustomCheckButtonCell {
    Q_OBJECT
public:
    using CustomCheckButtonCell::CustomCheckButtonCell;
};
