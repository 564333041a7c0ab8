#pragma once

#include <QIcon>
#include <QString>

// The toolbar's pictures, drawn from their SVG in the current appearance's
// colours: "currentColor" is the control font colour (its disabled colour
// for the disabled form) and "accentColor" the selection colour. Made anew
// whenever asked, so a change of appearance needs only a new call.
class ToolbarImages {
public:
    // An empty icon for a name with no picture.
    static QIcon icon(const QString& name);
    // `name` while off, `alternate` while the button is on.
    static QIcon icon(const QString& name, const QString& alternate);
    static bool contains(const QString& name);
};
