#pragma once

#include <QString>
#include <Qt>

class UserDefaults;

// The modifier key of the chart's "Option" gestures (completion by drag, a
// milestone's completion toggle, zoom by wheel). Many Linux window managers
// take Alt-drag for moving windows, so it is a user setting: Alt by
// default, Ctrl the fallback.
namespace GestureModifier {

inline const QString Key = QStringLiteral("ChartOptionModifier");

// "Ctrl" gives Ctrl; anything else, or nothing stored, Alt.
Qt::KeyboardModifier option(const UserDefaults& defaults);
Qt::KeyboardModifier option();
void setOption(UserDefaults& defaults, Qt::KeyboardModifier modifier);

} // namespace GestureModifier
