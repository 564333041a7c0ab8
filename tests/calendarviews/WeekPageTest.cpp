#include "RVCWeekTimeLinesFooter.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// The reset button stays hidden until the sheet shows it, and a click runs
// the block the sheet gave.
TEST(WeekFooterTest, ResetButtonRunsTheSheetsBlock)
{
    RVCWeekTimeLinesFooter footer;
    footer.show();
    EXPECT_FALSE(footer.resetToBaseCalendar()->isVisible());
    int resets = 0;
    footer.setResetToBaseCalendarBlock([&] { ++resets; });
    footer.resetToBaseCalendar()->show();
    QTest::mouseClick(footer.resetToBaseCalendar(), Qt::LeftButton);
    EXPECT_EQ(resets, 1);
}
