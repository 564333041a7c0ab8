#include "CalendarButtonCell.h"

#include <QEvent>

CalendarButtonCell::CalendarButtonCell(QWidget* parent)
    : ButtonCell2(parent)
{
    setImageName(QStringLiteral("icon_calendar"));
}

void CalendarButtonCell::changeEvent(QEvent* event)
{
    // The image follows the enabled state when it changes, not at each paint.
    if (event->type() == QEvent::EnabledChange)
        setImageName(isEnabled() ? QStringLiteral("icon_calendar") : QStringLiteral("icon_calendar_inactive"));
    ButtonCell2::changeEvent(event);
}
