#pragma once

#include "Color.h"

#include <QColor>
#include <QString>

// The painters' side of the named theme colours: a name missing from the colour
// resource paints in a loud magenta so the gap shows instead of passing as black.
QColor toQColor(const Color& color);
QColor namedQColor(const QString& name);
