/*
 * Converts theme colours to QColor, component by component, after looking the name up in the
 * shared NamedColors.
 */
#include "NamedQColor.h"

#include "NamedColors.h"

QColor toQColor(const Color& color)
{
    return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha);
}

QColor namedQColor(const QString& name)
{
    const auto color = NamedColors::shared().color(name);
    return color ? toQColor(*color) : QColor(Qt::magenta);
}
