/*
 * Drives the week grid with made-up mouse and key events and checks what comes out: the stored
 * week as text, the cursor, the header and single painted pixels. The grid is sized to one point a
 * minute, so a test can name a time of day as a pixel. Gestures enter at the widget, pass through
 * the editor behind weekTimeLines() and end in the fixture's base calendar. Tests that edit in a
 * loop call SetUp again for each round, so that no round sees the edits of the last.
 */
#include "CalendarEditorFixture.h"
#include "GridEvents.h"
#include "NamedColors.h"
#include "RVCRegularGrid.h"
#include "RVCTimeLineIntervalView.h"
#include "ThemedPainting.h"

namespace {

// Days of the calendar count from Sunday as 1, grid columns from Monday as 0: column 5 is
// Saturday, day 7, and column 6 is Sunday, day 1.
constexpr qint64 Sunday = 1, Monday = 2, Tuesday = 3, Wednesday = 4, Friday = 6, Saturday = 7;

// The week grid over the office calendar, weeks starting on Monday. One
// point a minute: the grid area is x 55, y 67, 700 wide and 1440 tall;
// columns are 100 wide. The office blocks run over columns 0 to 4, from x
// 57 to 553.
class RegularGridTest : public CalendarEditorTest {
protected:
    RVCRegularGrid grid;

    void SetUp() override
    {
        CalendarEditorTest::SetUp();
        grid.resize(755, 67 + 1440 + 4);
        grid.show();
        show(base);
    }
    // Points the editor at a calendar and starts it afresh. The selection is dropped because its
    // index belongs to the blocks shown before; then the columns are rebuilt and the blocks loaded
    // into them.
    void show(CVCalendar* calendar)
    {
        RVCWeekTimeLines& editor = grid.weekTimeLines();
        editor.setCalendar(calendar);
        editor.setSelectedTimeIntervalIndex(RVWHIndexPath::none());
        editor.rebuildWeekColumns();
        editor.loadWeekIntervals();
    }
    static int y(int hour, int minute) { return 67 + hour * 60 + minute; }
    static int x(int column) { return 55 + column * 100 + 50; }
    // Hides the fixture's two-argument stored(), so the call has to name the class. A rest day's
    // text starts with "off ", followed by the hours it still holds.
    QString stored(qint64 day) const { return CalendarEditorTest::stored(base, day); }
};

// The order inside the expected text tells whether the week was written: unedited days read
// morning first, and a kept drawing reverses even a day it did not cross. Ends land on quarter
// hours. A press at 18:01 is stored as 18:00, and 12:01 to 12:59 becomes 12:00 to 13:00, which
// closes the gap and joins Monday into 08:00-17:00.
TEST_F(RegularGridTest, DrawingBlocksWithTheMouse)
{
    struct Case {
        const char* name;
        QPoint from;
        QPoint to;
        std::map<qint64, QString> stored;
    };
    // A drawing writes the whole week, each day's latest start first.
    const Case cases[] = {
        {"one day", {x(0), y(18, 0) + 1}, {x(0), y(20, 0)},
         {{Monday, "18:00-20:00 13:00-17:00 08:00-12:00"}, {Tuesday, "13:00-17:00 08:00-12:00"}}},
        {"upwards", {x(1), y(20, 0)}, {x(1), y(18, 0)},
         {{Monday, "13:00-17:00 08:00-12:00"}, {Tuesday, "18:00-20:00 13:00-17:00 08:00-12:00"}}},
        {"several days", {x(0), y(18, 0) + 1}, {x(2), y(20, 0)},
         {{Monday, "18:00-20:00 13:00-17:00 08:00-12:00"}, {Wednesday, "18:00-20:00 13:00-17:00 08:00-12:00"},
          {Friday, "13:00-17:00 08:00-12:00"}}},
        // Started on a working day, the band crosses the weekend, which then works.
        {"into the weekend", {x(4), y(18, 0) + 1}, {x(6), y(20, 0)},
         {{Friday, "18:00-20:00 13:00-17:00 08:00-12:00"}, {Saturday, "18:00-20:00"}, {Sunday, "18:00-20:00"}}},
        {"joining the morning", {x(0), y(12, 0) + 1}, {x(0), y(12, 59)},
         {{Monday, "08:00-17:00"}, {Tuesday, "13:00-17:00 08:00-12:00"}}},
        {"too short to keep", {x(0), y(18, 0) + 1}, {x(0), y(18, 10)},
         {{Monday, "08:00-12:00 13:00-17:00"}, {Saturday, "off "}}},
        // A rest day's block takes the press, as the block itself would.
        {"started on a rest day", {x(5), y(18, 0)}, {x(5), y(20, 0)}, {{Saturday, "off "}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once; running it again gives each row an unedited week.
        SetUp();
        GridEvents::drag(grid, c.from, c.to);
        for (const auto& [day, expected] : c.stored)
            EXPECT_EQ(stored(day), expected) << day;
        EXPECT_FALSE(grid.weekTimeLines().isNewDrawing());
    }
}

// Hours shared by neighbouring days form one block, so a grab at x 300, in Wednesday's column,
// changes Monday and Friday too. Grabs on an edge lie one point inside it, such as 552 for the
// right edge at 553. The left edge pulled to x 405 lands in column 3, so Friday keeps its morning
// and Wednesday loses it. The move goes 100 points right and 120 up: one column and two hours.
TEST_F(RegularGridTest, ResizingAndMovingBlocks)
{
    struct Case {
        const char* name;
        QPoint from;
        QPoint to;
        std::map<qint64, QString> stored;
    };
    const Case cases[] = {
        {"bottom edge", {300, y(12, 0) - 1}, {300, y(12, 30)},
         {{Monday, "13:00-17:00 08:00-12:30"}, {Friday, "13:00-17:00 08:00-12:30"}}},
        {"top edge", {300, y(8, 0) + 1}, {300, y(6, 0)}, {{Tuesday, "13:00-17:00 06:00-12:00"}}},
        {"right edge onto Saturday", {552, y(10, 0)}, {x(5), y(10, 0)},
         {{Saturday, "08:00-12:00"}, {Sunday, "off "}}},
        {"left edge onto Thursday", {58, y(10, 0)}, {x(3), y(10, 0)},
         {{Monday, "13:00-17:00"}, {Wednesday, "13:00-17:00"}, {Friday, "13:00-17:00 08:00-12:00"}}},
        // One column to the right and two hours earlier, in quarter-hour steps.
        {"moved", {300, y(10, 0)}, {400, y(8, 0)},
         {{Monday, "13:00-17:00"}, {Tuesday, "13:00-17:00 06:00-10:00"}, {Saturday, "06:00-10:00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        GridEvents::drag(grid, c.from, c.to);
        for (const auto& [day, expected] : c.stored)
            EXPECT_EQ(stored(day), expected) << day;
        EXPECT_FALSE(grid.weekTimeLines().isBlockGesture());
    }
}

TEST_F(RegularGridTest, DeletingTheClickedBlockByKey)
{
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        SCOPED_TRACE(key);
        SetUp();
        GridEvents::click(grid, {300, y(15, 0)});
        QTest::keyClick(&grid, key);
        EXPECT_EQ(stored(Monday), "08:00-12:00");
        EXPECT_EQ(stored(Friday), "08:00-12:00");
        EXPECT_TRUE(grid.weekTimeLines().selectedTimeIntervalIndex().isNone());
    }
    // Without a clicked block the key deletes nothing.
    SetUp();
    // This click lands an hour below the afternoon block; press and release at one point select no
    // block and draw none.
    GridEvents::click(grid, {300, y(18, 0)});
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(stored(Monday), "08:00-12:00 13:00-17:00");
    // Another key leaves the clicked block alone.
    GridEvents::click(grid, {300, y(15, 0)});
    QTest::keyClick(&grid, Qt::Key_A);
    EXPECT_EQ(stored(Monday), "08:00-12:00 13:00-17:00");
}

TEST_F(RegularGridTest, DayBoxesMakeRestDays)
{
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(grid.checkBoxAt(grid.checkBoxRect(column).center()), column);
    EXPECT_EQ(grid.checkBoxAt(QPointF(x(0), y(10, 0))), -1);
    // The boxes sit in the header, under the work-time labels.
    EXPECT_LT(grid.checkBoxRect(0).bottom(), 67);
    EXPECT_GE(grid.checkBoxRect(0).top(), grid.workTimeLabelRect(0).bottom());

    GridEvents::click(grid, grid.checkBoxRect(0).center().toPoint());
    // The hours stay stored behind the "off", which is how the second click can bring them back.
    EXPECT_EQ(stored(Monday), "off 08:00-12:00 13:00-17:00");
    EXPECT_TRUE(grid.weekTimeLines().isRestDayBoxOn(0));
    GridEvents::click(grid, grid.checkBoxRect(0).center().toPoint());
    EXPECT_EQ(stored(Monday), "08:00-12:00 13:00-17:00");
    // A rest day with nothing to go back to gets the standard day.
    GridEvents::click(grid, grid.checkBoxRect(5).center().toPoint());
    EXPECT_EQ(stored(Saturday), "10:00-16:00");
}

TEST_F(RegularGridTest, CursorsFollowThePointer)
{
    struct Case {
        const char* name;
        QPointF at;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {"bottom edge", QPointF(300, y(12, 0) - 1.0), Qt::SizeVerCursor},
        {"right edge", QPointF(552, y(10, 0)), Qt::SizeHorCursor},
        {"inside a block", QPointF(300, y(10, 0)), Qt::PointingHandCursor},
        {"free hours", QPointF(300, y(19, 0)), Qt::ArrowCursor},
        {"a rest day", QPointF(x(5), y(10, 0)), Qt::ArrowCursor},
    };
    // Hovering edits nothing, so the rows share one grid without a new SetUp.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridEvents::hover(grid, c.at);
        EXPECT_EQ(grid.cursor().shape(), c.shape);
    }
}

TEST_F(RegularGridTest, HeaderNamesTheDaysFromTheFirstWeekDay)
{
    const QStringList expected{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(grid.weekDayTitle(column), expected[column]) << column;
    EXPECT_EQ(grid.weekDayTitle(7), "");
}

TEST_F(RegularGridTest, PaintsBlocksInTheColoursOfTheirKindAndAppearance)
{
    struct Case {
        const char* name;
        NamedColors::Appearance appearance;
    };
    const Case cases[] = {{"light", NamedColors::Appearance::Light}, {"dark", NamedColors::Appearance::Dark}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the week is loaded and still current when the expected colours are looked up,
        // so both sides of each comparison use the same appearance.
        NamedColors::setCurrentAppearance(c.appearance);
        SetUp();
        const QPoint morning(70, y(8, 10));
        const QPoint saturday(x(5) - 40, y(2, 0));
        const QPoint freeHour(300, y(19, 30));
        EXPECT_EQ(GridEvents::pixel(grid, morning),
                  RVCTimeLineIntervalView::lookOf(CalendarIntervalType::Regular).background);
        EXPECT_EQ(GridEvents::pixel(grid, saturday),
                  RVCTimeLineIntervalView::lookOf(CalendarIntervalType::NonWorking).background);
        EXPECT_EQ(GridEvents::pixel(grid, freeHour),
                  ThemedPainting::color(QStringLiteral("RVCalendarsGridBackground")));
        // A clicked block shows its selected fill.
        GridEvents::click(grid, {300, y(10, 0)});
        EXPECT_EQ(GridEvents::pixel(grid, morning),
                  RVCTimeLineIntervalView::lookOf(CalendarIntervalType::Regular).selected);
    }
    // The appearance outlives the test; left dark, it would carry over to tests that run later in
    // the same process.
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
}

TEST_F(RegularGridTest, TheBandShowsWhileDrawing)
{
    const QPoint from(x(0), y(18, 0) + 1);
    // The gesture is made step by step, because GridEvents::drag() also releases the button, and
    // then the band is gone.
    QTest::mousePress(&grid, Qt::LeftButton, {}, from);
    QTest::mouseMove(&grid, {x(1), y(20, 0)});
    // Sideways the band fills whole columns less 2 points at either side, 57 to 253; downwards it
    // follows the pointer unrounded, from 1148 to 1267, so 119 high.
    EXPECT_EQ(grid.weekTimeLines().rubberBand(), QRectF(57, y(18, 0) + 1, 196, 119));
    EXPECT_EQ(GridEvents::pixel(grid, {x(1), y(18, 30)}),
              RVCTimeLineIntervalView::lookOf(CalendarIntervalType::Regular).selected);
    EXPECT_EQ(grid.cursor().shape(), Qt::SizeVerCursor);
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, {x(1), y(20, 0)});
    EXPECT_TRUE(grid.weekTimeLines().rubberBand().isEmpty());
}

} // namespace
