#include "WorkingHoursButtonCell.h"

#include <QEvent>

WorkingHoursButtonCell::WorkingHoursButtonCell(QWidget* parent)
    : ButtonCell2(parent)
{
    setImageName(QStringLiteral("icon_working_hours"));
}

void WorkingHoursButtonCell::changeEvent(QEvent* event)
{
    // The image follows the enabled state when it changes, not at each paint.
    if (event->type() == QEvent::EnabledChange)
        setImageName(isEnabled() ? QStringLiteral("icon_working_hours") : QStringLiteral("icon_working_hours_inactive"));
    ButtonCell2::changeEvent(event);
}
