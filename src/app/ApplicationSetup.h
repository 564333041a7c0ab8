#pragma once

#include <QString>

class QApplication;

// What the application sets once per run, before any window exists.
namespace ApplicationSetup {

// The name the user sees in menus, dialogs and the About window.
inline const QString ApplicationName = QStringLiteral("Corvane X");

// Names the application (which also places its settings file), takes the
// date helper's calendar, locale and time zone from the user's, and picks
// the light or dark named colours to match the desktop's palette, now and
// whenever the desktop hands the application a new one.
void configure(QApplication& application);

// True when a window can be shown: an explicit Qt platform, or an X11 or
// Wayland display to connect to.
bool hasDisplay();

} // namespace ApplicationSetup
