#pragma once

#include "RVButtonSelectColor.h"

// The themed push button of the inspectors: square fill in the Type 2
// colour, rounded hairline outline, coloured title when on.
class ButtonCell : public RVButtonSelectColor {
    Q_OBJECT
public:
    using RVButtonSelectColor::RVButtonSelectColor;

protected:
    void paintEvent(QPaintEvent* event) override;
};
