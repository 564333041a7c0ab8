#pragma once

#include "ButtonCell2.h"

// A themed button whose image ("icon_calendar") greys out with the button.
class CalendarButtonCell : public ButtonCell2 {
    Q_OBJECT
public:
    explicit CalendarButtonCell(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
};
