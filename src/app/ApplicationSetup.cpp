/*
 * Sets the application's identity, date settings, icon and named colours, then leaves an event
 * filter on the application that repeats the light or dark choice when the palette changes.
 * Calling configure again does not add a second filter. hasDisplay reads only environment
 * variables, so it can be asked before a QApplication exists.
 */
#include "ApplicationSetup.h"

#include "ApplicationInfo.h"
#include "DateHelper.h"
#include "NamedColors.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>

namespace ApplicationSetup {

namespace {

void takeAppearance(const QPalette& palette)
{
    // A window lightness of 40 under text of 230 means Dark; equal values count as Light.
    const bool dark = palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
    NamedColors::setCurrentAppearance(dark ? NamedColors::Appearance::Dark : NamedColors::Appearance::Light);
}

// The desktop's colour scheme changes while the application runs. The
// application hears of the new palette before its widgets do, so they find
// the matching named colours in place.
class DesktopAppearance : public QObject {
public:
    explicit DesktopAppearance(QApplication* application)
        : QObject(application)
    {
        setObjectName(QStringLiteral("desktopAppearance"));
        application->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application sees the events of its other objects too, so the receiver is
        // checked as well as the type.
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            takeAppearance(QApplication::palette());
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void configure(QApplication& application)
{
    QApplication::setApplicationName(ApplicationName);
    QApplication::setApplicationDisplayName(ApplicationName);
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setOrganizationDomain(QStringLiteral("corvane.com"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

    DateHelper::configureFromSystem();
    QApplication::setWindowIcon(ApplicationInfo::appIcon());

    takeAppearance(application.palette());
    // The name given in the DesktopAppearance constructor is what this search relies on; change
    // both together.
    if (!application.findChild<QObject*>(QStringLiteral("desktopAppearance"), Qt::FindDirectChildrenOnly))
        new DesktopAppearance(&application);
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace ApplicationSetup
