#pragma once

#include "ButtonCell2.h"

// A themed button whose image ("icon_working_hours") greys out with the button.
class WorkingHoursButtonCell : public ButtonCell2 {
    Q_OBJECT
public:
    explicit WorkingHoursButtonCell(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
};
