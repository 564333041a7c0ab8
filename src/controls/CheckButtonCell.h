#pragma once

#include "CustomCheckButtonCell.h"

// The check box whose title sits 3 points above exact centring.
class CheckButtonCell : public CustomCheckButtonCell {
    Q_OBJECT
public:
    using CustomCheckButtonCell::CustomCheckButtonCell;

protected:
    qreal titleTop(qreal textHeight) const override;
};
