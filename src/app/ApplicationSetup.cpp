#include "ApplicationSetup.h"

#include "ApplicationInfo.h"
#include "DateHelper.h"
#include "NamedColors.h"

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
    QApplication::setWindowIcon(ApplicationInfo::appIcon());

    const QPalette palette = application.palette();
    const bool dark = palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
    NamedColors::setCurrentAppearance(dark ? NamedColors::Appearance::Dark : NamedColors::Appearance::Light);
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace ApplicationSetup
