/*
 * Checks the application's start-up settings and that a new main window appears untitled, at least
 * 800 wide and able to be drawn.
 */
#include "ApplicationSetup.h"
#include "DateHelper.h"
#include "MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(MainWindowTest, StartUpNamesTheApplicationAndTakesTheUsersTimeZone)
{
    // Replaced by configure() with the system's values.
    DateHelper::configure(QTimeZone::utc(), QLocale::c());
    ApplicationSetup::configure(*qApp);
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Corvane X"));
    EXPECT_EQ(DateHelper::timeZone(), QTimeZone::systemTimeZone());
    EXPECT_EQ(DateHelper::locale(), QLocale::system());
}

TEST(MainWindowTest, ShowsAnEmptyUntitledWindow)
{
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Untitled"));
    EXPECT_GE(window.width(), 800);

    // Renders the window into an image without needing a screen capture.
    const QImage shot = window.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // Kept for viewing; the result of save() does not decide the test.
    shot.save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("main-window.png")));
}

} // namespace
