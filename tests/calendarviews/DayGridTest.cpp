/*
 * Drives the day grid with simulated mouse and key events and checks what reaches the calendar.
 * The fixture shows a date of the follower calendar, turns clock times into pixel positions, and
 * reads the result back as text: a date range followed by its working intervals or "off". Tests
 * whose cases change the calendar or the selection call SetUp again inside their loop, on top of
 * the call the framework makes, so that no case starts from what the one before it left. The pixel
 * positions hold only while the grid keeps the size given in SetUp.
 */
#include "CalendarEditorFixture.h"
#include "DateHelper.h"
#include "GridEvents.h"
#include "NamedColors.h"
#include "RVCTimeLineGrid.h"
#include "RVCTimeLineIntervalView.h"

namespace {

constexpr qint64 Sunday = 1;

// The day grid over a calendar that follows the office calendar. One point
// a minute: the grid area is x 34, y 72, 300 wide and 1440 tall.
class DayGridTest : public CalendarEditorTest {
protected:
    RVCTimeLineGrid grid;

    void SetUp() override
    {
        CalendarEditorTest::SetUp();
        // The height is the 72 of the header, 1440 for the minutes of a day and 4 to spare; the
        // width is 34 plus 300. Changing it breaks the one-point-a-minute scale that y() counts
        // on.
        grid.resize(334, 72 + 1440 + 4);
        grid.show();
    }
    // Sets the calendar before the date and reloads once both are in place. A test may call it
    // again to move on to another date.
    void show(double date)
    {
        RVCDayTimeLines& editor = grid.dayTimeLines();
        editor.setCalendar(follower);
        editor.setCurrentDate(date);
        grid.reload();
    }
    // Maps a clock time to a y in the widget: 08:10 gives 72 + 480 + 10 = 562. One point off an
    // hour line, as in y(12, 0) - 1 = 791, lies just inside the block that ends there.
    static int y(int hour, int minute) { return 72 + hour * 60 + minute; }
    static constexpr int Bottom = 72 + 1440;
    // Declaring this name hides the base class's overload, so the call has to be qualified to
    // reach it.
    QStringList exceptions() const { return CalendarEditorTest::exceptions(follower); }
};

// Days on which the clocks change keep the times drawn on them.
TEST_F(DayGridTest, DrawingOnClockChangeDays)
{
    struct Case {
        const char* name;
        int year, month, day;
        QPoint from;
        QPoint to;
        QString stored;
    };
    // A release at 16 minutes past is stored as 02:15, so a drawn end snaps. A drag down to Bottom
    // is stored as 23:59:59 and not as midnight, which keeps the interval within its date.
    const Case cases[] = {
        {"02:00-02:15 as the clocks go forward", 2024, 3, 31, {100, y(2, 0)}, {100, y(2, 16)},
         "2024-03-31..2024-03-31 02:00-02:15 08:00-12:00"},
        {"02:00-02:15 as the clocks go back", 2024, 10, 27, {100, y(2, 0)}, {100, y(2, 16)},
         "2024-10-27..2024-10-27 02:00-02:15 08:00-12:00"},
        {"the whole day as the clocks go forward", 2024, 3, 31, {100, y(0, 0) + 1}, {100, Bottom},
         "2024-03-31..2024-03-31 00:00-23:59:59"},
        {"the whole day as the clocks go back", 2024, 10, 27, {100, y(0, 0) + 1}, {100, Bottom},
         "2024-10-27..2024-10-27 00:00-23:59:59"},
        {"upwards from the bottom", 2024, 10, 27, {100, Bottom}, {100, y(0, 0) + 1},
         "2024-10-27..2024-10-27 00:00-23:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::vector<CVWeekDay> week = officeWeek();
        // Both dates are Sundays, so Sunday gets 08:00-12:00 here. Those hours must survive beside
        // a drawn 02:00-02:15 and be absorbed when the drawing covers the whole day.
        week.front() = working(Sunday, {iv(8, 0, 12, 0)});
        base->setWeekDays(week);
        base->refreshWeekIntervals();
        show(at(c.year, c.month, c.day));
        GridEvents::drag(grid, c.from, c.to);
        EXPECT_EQ(exceptions(), QStringList{c.stored});
        EXPECT_FALSE(grid.dayTimeLines().isNewDrawing());
    }
}

// A move shifts the block by the distance dragged: grabbed at 10:00 and dropped at 08:00,
// 08:00-12:00 becomes 06:00-10:00. Moved an hour later it becomes 09:00-13:00, which touches
// 13:00-17:00, and the two are stored as one, 09:00-17:00.
TEST_F(DayGridTest, ResizingMovingAndDeletingBlocks)
{
    struct Case {
        const char* name;
        QPoint from;
        QPoint to;
        // Set only for the cases that delete. Their drag starts and ends on the same point, so it
        // acts as a click that selects the block the key then removes.
        std::optional<Qt::Key> key;
        QString stored;
    };
    // Tuesday 5 March 2024 shows 08:00-12:00 (y 552 to 792) and 13:00-17:00.
    const Case cases[] = {
        {"bottom edge", {100, y(12, 0) - 1}, {100, y(12, 30)}, {}, "2024-03-05..2024-03-05 08:00-12:30 13:00-17:00"},
        {"top edge", {100, y(8, 0) + 1}, {100, y(6, 0)}, {}, "2024-03-05..2024-03-05 06:00-12:00 13:00-17:00"},
        {"moved", {100, y(10, 0)}, {100, y(8, 0)}, {}, "2024-03-05..2024-03-05 06:00-10:00 13:00-17:00"},
        {"moved onto the afternoon", {100, y(10, 0)}, {100, y(11, 0)}, {}, "2024-03-05..2024-03-05 09:00-17:00"},
        {"deleted", {100, y(10, 0)}, {100, y(10, 0)}, Qt::Key_Delete, "2024-03-05..2024-03-05 13:00-17:00"},
        {"deleted by backspace", {100, y(10, 0)}, {100, y(10, 0)}, Qt::Key_Backspace,
         "2024-03-05..2024-03-05 13:00-17:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        show(at(2024, 3, 5));
        GridEvents::drag(grid, c.from, c.to);
        if (c.key)
            QTest::keyClick(&grid, *c.key);
        EXPECT_EQ(exceptions(), QStringList{c.stored});
        EXPECT_FALSE(grid.dayTimeLines().isBlockGesture());
    }
}

// A grid sized before it is first shown hears of its size only then; the
// mouse must find its blocks all the same.
TEST_F(DayGridTest, AGridNotShownYetTakesTheMouse)
{
    RVCTimeLineGrid hidden;
    hidden.resize(334, 72 + 1440 + 4);
    hidden.dayTimeLines().setCalendar(follower);
    hidden.dayTimeLines().setCurrentDate(at(2024, 3, 5));
    // Neither show() nor reload() has run on this grid, so the drag itself must find the bottom
    // edge at 791.
    GridEvents::drag(hidden, {100, y(12, 0) - 1}, {100, y(12, 30)});
    EXPECT_EQ(exceptions(), QStringList{"2024-03-05..2024-03-05 08:00-12:30 13:00-17:00"});
}

TEST_F(DayGridTest, DeletingTheLastBlockMakesTheDateNonWorking)
{
    show(at(2024, 3, 5));
    GridEvents::click(grid, {100, y(10, 0)});
    QTest::keyClick(&grid, Qt::Key_Delete);
    GridEvents::click(grid, {100, y(15, 0)});
    QTest::keyClick(&grid, Qt::Key_Delete);
    // With both blocks gone the date is stored as "off", not as a working day without hours.
    EXPECT_EQ(exceptions(), QStringList{"2024-03-05..2024-03-05 off"});
    EXPECT_TRUE(grid.dayTimeLines().isNonWorkingBoxOn());
    // The key with nothing clicked deletes nothing.
    show(at(2024, 3, 6));
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(exceptions(), QStringList{"2024-03-05..2024-03-05 off"});
}

TEST_F(DayGridTest, TheBoxMakesTheDateRestOrWork)
{
    // In the header, under the work-time label.
    EXPECT_LT(grid.checkBoxRect().bottom(), 72);
    EXPECT_GE(grid.checkBoxRect().top(), grid.workTimeLabelRect().bottom());
    EXPECT_GE(grid.workTimeLabelRect().top(), grid.dayLabelRect().bottom());

    show(at(2024, 3, 5));
    const QPoint box = grid.checkBoxRect().center().toPoint();
    GridEvents::click(grid, box);
    EXPECT_EQ(exceptions(), QStringList{"2024-03-05..2024-03-05 off"});
    EXPECT_TRUE(grid.dayTimeLines().isNonWorkingBoxOn());
    // A press on the non-working block changes nothing.
    GridEvents::drag(grid, {100, y(10, 0)}, {100, y(11, 0)});
    EXPECT_EQ(exceptions(), QStringList{"2024-03-05..2024-03-05 off"});
    GridEvents::click(grid, box);
    // Clearing the box gives the date its office hours back, but they stay stored as an exception
    // of that date.
    EXPECT_EQ(exceptions(), QStringList{"2024-03-05..2024-03-05 08:00-12:00 13:00-17:00"});
}

TEST_F(DayGridTest, CursorsFollowThePointer)
{
    show(at(2024, 3, 5));
    const std::pair<QPointF, Qt::CursorShape> cases[] = {
        {QPointF(100, y(12, 0) - 1.0), Qt::SizeVerCursor},
        {QPointF(100, y(10, 0)), Qt::PointingHandCursor},
        {QPointF(100, y(20, 0)), Qt::ArrowCursor},
    };
    // The loop's own "at" hides the fixture's at() helper, so dates have to be set before the
    // loop.
    for (const auto& [at, shape] : cases) {
        GridEvents::hover(grid, at);
        EXPECT_EQ(grid.cursor().shape(), shape) << at.y();
    }
}

TEST_F(DayGridTest, PaintsBlocksInTheColoursOfTheirKindAndAppearance)
{
    for (const auto appearance : {NamedColors::Appearance::Light, NamedColors::Appearance::Dark}) {
        SCOPED_TRACE(appearance == NamedColors::Appearance::Dark ? "dark" : "light");
        // The appearance is shared by the whole program, and lookOf is asked for its colours after
        // this call, so the expected and the painted colours belong to the same appearance.
        NamedColors::setCurrentAppearance(appearance);
        SetUp();
        show(at(2024, 3, 5));
        const QPoint morning(40, y(8, 10));
        EXPECT_EQ(GridEvents::pixel(grid, morning),
                  RVCTimeLineIntervalView::lookOf(CalendarIntervalType::Regular).background);
        GridEvents::click(grid, {100, y(10, 0)});
        EXPECT_EQ(GridEvents::pixel(grid, morning),
                  RVCTimeLineIntervalView::lookOf(CalendarIntervalType::Regular).selected);
        // 3 March 2024 is a Sunday, a day off in the office week.
        show(at(2024, 3, 3));
        EXPECT_EQ(GridEvents::pixel(grid, {40, y(10, 0)}),
                  RVCTimeLineIntervalView::lookOf(CalendarIntervalType::NonWorking).background);
    }
    // Puts the shared setting back so that later tests do not run in dark colours.
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
}

} // namespace
