#pragma once

#include "RVTextFieldCell.h"

// A themed text field whose text shows as enabled only when it can also be
// edited: read-only values read as disabled.
class TextFieldCell : public RVTextFieldCell {
    Q_OBJECT
public:
    using RVTextFieldCell::RVTextFieldCell;

    QString textColorName() const override;
};
