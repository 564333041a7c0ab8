#include "ApplicationSetup.h"

#include "DateHelper.h"
#include "NamedColors.h"
#include "Pasteboard.h"
#include "SystemPasteboard.h"

#include <QApplication>
#include <QPalette>

namespace ApplicationSetup {

void configure(QApplication& application)
{
    QApplication::setApplicationName(ApplicationName);
    QApplication::setApplicationDisplayName(ApplicationName);
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setOrganizationDomain(QStringLiteral("corvane.com"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

    DateHelper::configureFromSystem();

    const QPalette palette = application.palette();
    const bool dark = palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
    NamedColors::setCurrentAppearance(dark ? NamedColors::Appearance::Dark : NamedColors::Appearance::Light);

    // Copy and Paste of items go through the desktop's clipboard.
    Pasteboard::setGeneral(std::make_unique<SystemPasteboard>());
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace ApplicationSetup
