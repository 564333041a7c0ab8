/*
 * Checks that ApplicationSetup::configure names the application, takes over the system's time zone
 * and locale, and keeps the named colours in step with the palette. The tests change state of the
 * whole process.
 */
#include "ApplicationSetup.h"
#include "DateHelper.h"
#include "NamedColors.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

TEST(MainWindowControllerTest, StartUpNamesTheApplicationAndTakesTheUsersTimeZone)
{
    // Known values first, so that settings left by an earlier test are not taken for the work of
    // configure().
    DateHelper::configure(QTimeZone::utc(), QLocale::c());
    ApplicationSetup::configure(*qApp);
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Corvane X"));
    EXPECT_EQ(DateHelper::timeZone(), QTimeZone::systemTimeZone());
    EXPECT_EQ(DateHelper::locale(), QLocale::system());
}

TEST(MainWindowControllerTest, TheNamedColoursFollowTheDesktopsPaletteWhileRunning)
{
    const QPalette start = QApplication::palette();
    ApplicationSetup::configure(*qApp);
    ApplicationSetup::configure(*qApp);
    QPalette dark = start;
    dark.setColor(QPalette::Window, QColor(0x24, 0x24, 0x24));
    dark.setColor(QPalette::WindowText, QColor(0xF0, 0xF0, 0xF0));
    QPalette light = start;
    light.setColor(QPalette::Window, QColor(0xF6, 0xF5, 0xF4));
    light.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    const struct {
        // A reference, so the palettes must outlive the table.
        const QPalette& palette;
        NamedColors::Appearance expected;
    } steps[] = {{dark, NamedColors::Appearance::Dark},
                 {light, NamedColors::Appearance::Light},
                 {dark, NamedColors::Appearance::Dark}};
    for (const auto& step : steps) {
        QApplication::setPalette(step.palette);
        // No events are processed in between: the appearance must have changed when setPalette()
        // returns.
        EXPECT_EQ(NamedColors::currentAppearance(), step.expected);
    }
    // Configured twice, the application still has one listener.
    EXPECT_EQ(qApp->findChildren<QObject*>(QStringLiteral("desktopAppearance"), Qt::FindDirectChildrenOnly).size(), 1);
    QApplication::setPalette(start);
    // Leaves later tests the light appearance.
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
}

} // namespace
