/*
 * Works out the text colour name on each call from the enabled and read-only flags.
 */
#include "TextFieldCell.h"

QString TextFieldCell::textColorName() const
{
    return isEnabled() && !isReadOnly() ? QStringLiteral("ControlViewType1FontColor")
                                        : QStringLiteral("ControlViewType1FontDisableColor");
}
