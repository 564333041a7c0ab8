#include "ApplicationSetup.h"
#include "DateHelper.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

TEST(MainWindowControllerTest, StartUpNamesTheApplicationAndTakesTheUsersTimeZone)
{
    DateHelper::configure(QTimeZone::utc(), QLocale::c());
    ApplicationSetup::configure(*qApp);
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Corvane X"));
    EXPECT_EQ(DateHelper::timeZone(), QTimeZone::systemTimeZone());
    EXPECT_EQ(DateHelper::locale(), QLocale::system());
}

} // namespace
