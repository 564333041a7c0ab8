/*
 * Checks when the week page copies hours between its editor and the calendar it shows. Most tests
 * change the calendar directly while the page still holds the older week, then trigger one page
 * call and see which of the two won. Switching to another calendar or to none, leaving the page
 * and an explicit commit write the editor's week; setting the same calendar again, coming back and
 * an explicit reload read the calendar's. A separate test covers the footer's reset button.
 */
#include "CalendarEditorFixture.h"
#include "GridEvents.h"
#include "RVCRegularGrid.h"
#include "RVCWeekTimeLinesFooter.h"
#include "RVProjectCalendarRegular.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr qint64 Monday = 2, Tuesday = 3;

// The reset button stays hidden until the sheet shows it; a click before
// the sheet gave it something to do does nothing, and afterwards runs the
// sheet's block.
TEST(WeekFooterTest, ResetButtonRunsTheSheetsBlock)
{
    RVCWeekTimeLinesFooter footer;
    footer.show();
    EXPECT_FALSE(footer.resetToBaseCalendar()->isVisible());
    footer.resetToBaseCalendar()->show();
    QTest::mouseClick(footer.resetToBaseCalendar(), Qt::LeftButton);
    int resets = 0;
    footer.setResetToBaseCalendarBlock([&] { ++resets; });
    QTest::mouseClick(footer.resetToBaseCalendar(), Qt::LeftButton);
    EXPECT_EQ(resets, 1);
}

class WeekPageTest : public CalendarEditorTest {
protected:
    RVProjectCalendarRegular page;

    void SetUp() override
    {
        CalendarEditorTest::SetUp();
        page.resize(755, 640);
        page.show();
    }
    const RVCWeekTimeLines& editor() const { return page.weekTimeLines()->weekTimeLines(); }
    // Someone else changes the copy behind the page's back.
    void changeMondayBehindThePage(CVCalendar* calendar)
    {
        calendar->setWeekDays({working(Monday, {iv(9, 0, 10, 0)})});
        calendar->refreshWeekIntervals();
    }
    // Clicks the block of Monday's 13:00-17:00 in the grid.
    void clickAfternoon()
    {
        RVCRegularGrid& grid = *page.weekTimeLines();
        // The page lays the grid out in its own 640 points of height, so a minute is not a point
        // here and the position has to come from the editor's geometry.
        const QRectF area = editor().geometry().gridArea();
        GridEvents::click(grid, QPointF(area.left() + 30, area.top() + editor().geometry().rowHeight() * 15).toPoint());
    }
};

TEST_F(WeekPageTest, TheFirstCalendarLoadsTheWeek)
{
    EXPECT_EQ(page.cvCalendar(), nullptr);
    EXPECT_EQ(editor().countWorkingInterval(), 0);
    page.setCvCalendar(base);
    EXPECT_EQ(page.cvCalendar(), base);
    EXPECT_EQ(editor().calendar(), base);
    // The morning and the afternoon count once each, not once for every working day.
    EXPECT_EQ(editor().countWorkingInterval(), 2);
    EXPECT_EQ(text(editor().dayList(0)), "08:00-12:00 13:00-17:00");
}

TEST_F(WeekPageTest, AnotherCopyGetsTheShownOneWrittenBackFirst)
{
    page.setCvCalendar(base);
    clickAfternoon();
    // Without a selection to begin with, the check below that the switch cleared it would prove
    // nothing.
    ASSERT_FALSE(editor().selectedTimeIntervalIndex().isNone());
    changeMondayBehindThePage(base);
    page.setCvCalendar(follower);
    // The blocks the page showed are the copy's week again.
    EXPECT_EQ(stored(base, Monday), "13:00-17:00 08:00-12:00");
    // The change behind the page handed over Monday alone, so Tuesday's hours show that the whole
    // week was written back.
    EXPECT_EQ(stored(base, Tuesday), "13:00-17:00 08:00-12:00");
    EXPECT_TRUE(editor().selectedTimeIntervalIndex().isNone());
    EXPECT_EQ(editor().calendar(), follower);
    // The follower shows its base's week as none of its own.
    EXPECT_EQ(text(editor().dayList(0)), "13:00-17:00 08:00-12:00");
    EXPECT_FALSE(editor().isOwnDay(Monday));
}

TEST_F(WeekPageTest, TheSameCopyIsReloadedWithoutWritingBack)
{
    page.setCvCalendar(base);
    changeMondayBehindThePage(base);
    // The same pointer again: writing back first would overwrite the 09:00-10:00 that the reload
    // is meant to fetch.
    page.setCvCalendar(base);
    EXPECT_EQ(stored(base, Monday), "09:00-10:00");
    EXPECT_EQ(text(editor().dayList(0)), "09:00-10:00");
}

TEST_F(WeekPageTest, NoCalendarShowsSevenRestDays)
{
    page.setCvCalendar(base);
    changeMondayBehindThePage(base);
    page.setCvCalendar(nullptr);
    EXPECT_EQ(editor().calendar(), nullptr);
    // With no calendar the seven columns remain and each shows its rest day box on, so the grid is
    // not left empty.
    for (int column = 0; column < 7; ++column)
        EXPECT_TRUE(editor().isRestDayBoxOn(column)) << column;
    EXPECT_EQ(editor().countWorkingInterval(), 0);
    // The copy shown before got its week back.
    EXPECT_EQ(stored(base, Monday), "13:00-17:00 08:00-12:00");
}

TEST_F(WeekPageTest, LeavingThePageWritesTheWeekAndComingBackReloadsIt)
{
    page.setCvCalendar(base);
    page.setIsActive(true);
    EXPECT_TRUE(page.isActive());
    changeMondayBehindThePage(base);
    page.setIsActive(false);
    EXPECT_FALSE(page.isActive());
    EXPECT_EQ(stored(base, Monday), "13:00-17:00 08:00-12:00");

    changeMondayBehindThePage(base);
    page.setIsActive(true);
    EXPECT_EQ(text(editor().dayList(0)), "09:00-10:00");
    // Coming back only reads. Had it written first, the outside change would be gone from the
    // copy.
    EXPECT_EQ(stored(base, Monday), "09:00-10:00");
}

TEST_F(WeekPageTest, AReloadShowsTheCopysWeekAndACommitWritesTheEditor)
{
    page.setCvCalendar(base);
    changeMondayBehindThePage(base);
    page.reloadWeekTimeLines();
    EXPECT_EQ(text(editor().dayList(0)), "09:00-10:00");
    // The copy is emptied first, so the 09:00-10:00 found after the commit can only have come from
    // the editor.
    base->setWeekDays({});
    page.commitWeekDays();
    EXPECT_EQ(stored(base, Monday), "09:00-10:00");
}

TEST_F(WeekPageTest, TheGridSitsAboveTheFooter)
{
    // QRect::bottom() is top + height - 1, so a grid that touches the footer ends one less than
    // the footer's top.
    EXPECT_LE(page.weekTimeLines()->geometry().bottom(), page.footer()->geometry().top());
    EXPECT_GT(page.weekTimeLines()->height(), page.footer()->height());
}

} // namespace
