/*
 * Looks both colours up in the theme at every call, so colours set through the inherited setters
 * do not show.
 */
#include "RVPopUpButtonCell.h"

#include "ThemedPainting.h"

QColor RVPopUpButtonCell::effectiveFillColor() const
{
    return ThemedPainting::color(QStringLiteral("ControlViewType1FillColor"));
}

QColor RVPopUpButtonCell::effectiveBorderColor() const
{
    return ThemedPainting::color(isEnabled() ? QStringLiteral("ControlViewType1BorderColor")
                                             : QStringLiteral("ControlViewType1BorderDisableColor"));
}
