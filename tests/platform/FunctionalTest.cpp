/*
 * Checks three small helpers: rounding a date to a quarter hour, trimming a text, and running a
 * callback later. The last one needs the event loop, so its test pumps events by hand until the
 * callback has run.
 */
#include "DateHelper.h"
#include "Functional.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

class FunctionalTest : public ::testing::Test {
protected:
    void SetUp() override { DateHelper::configure(QTimeZone("Europe/Berlin"), QLocale(QLocale::English), 2); }
};

TEST_F(FunctionalTest, DatesRoundToTheNearestQuarterHourWithoutLeavingTheDay)
{
    struct Case {
        int hour, minute, second;
        int expectedDay, expectedHour, expectedMinute;
    };
    // Seconds do not count: 10:07:30 goes down to 10:00, and 10:08 is the first to go up to 10:15.
    // From 23:46 on, the expected result is 23:59 and not the next midnight.
    const Case cases[] = {
        {10, 7, 30, 5, 10, 0},  {10, 8, 0, 5, 10, 15},  {10, 22, 59, 5, 10, 15}, {10, 23, 0, 5, 10, 30},
        {10, 52, 0, 5, 10, 45}, {10, 53, 0, 5, 11, 0},  {23, 45, 10, 5, 23, 45}, {23, 46, 0, 5, 23, 59},
        {23, 59, 59, 5, 23, 59}, {22, 53, 0, 5, 23, 0}, {0, 0, 0, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << ":" << c.second);
        // The extra quarter second must vanish in the result, which is a whole minute.
        const double date = DateHelper::dateFrom(2024, 3, 5, c.hour, c.minute, c.second) + 0.25;
        EXPECT_DOUBLE_EQ(Functional::dateToNearest15Minutes(date),
                         DateHelper::dateFrom(2024, 3, c.expectedDay, c.expectedHour, c.expectedMinute, 0));
    }
}

TEST_F(FunctionalTest, CleaningTakesOnlyOuterSpacesAndTabs)
{
    EXPECT_EQ(Functional::clearnString(QStringLiteral(" \t Task  one\t ")), QStringLiteral("Task  one"));
    // Line breaks are kept, and they also shield the spaces inside them.
    EXPECT_EQ(Functional::clearnString(QStringLiteral("\n x \n")), QStringLiteral("\n x \n"));
    EXPECT_EQ(Functional::clearnString(QStringLiteral(" \t ")), QString());
    EXPECT_EQ(Functional::clearnString(QString()), QString());
}

TEST_F(FunctionalTest, ADeferredStepRunsOnceAfterItsTime)
{
    int runs = 0;
    QElapsedTimer clock;
    clock.start();
    Functional::executeAfterSpecifiedTime(0.05, [&runs] { ++runs; });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
    // The two-second bound turns a callback that never comes into a failure instead of a hang.
    while (runs == 0 && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(runs, 1);
    // Five milliseconds are allowed for a timer that fires slightly early.
    EXPECT_GE(clock.elapsed(), 45);
}

} // namespace
