/*
 * Drives the week editor with mouse positions, block paths and check boxes, then compares the
 * blocks it shows and the intervals stored in the calendar. A test sets the week days of the base
 * or follower calendar, loads them with show(), acts, and reads the result through blocks() for
 * the screen or stored() for the calendar. Positions come from x() and y(), which rely on the grid
 * size that show() sets. Cases in a loop share the fixture's editor and calendars, so loops set
 * the week or call SetUp() again before each case.
 */
#include "CalendarEditorFixture.h"
#include "ProjectSettings.h"
#include "RVCDayTimeLines.h"
#include "RVCWeekTimeLines.h"

namespace {

// Sunday is 1 here, unlike QDate::dayOfWeek(), which counts Monday as 1 and Sunday as 7. Columns
// start at 0 and depend on the editor's first weekday, so the two numbers must not be mixed.
constexpr qint64 Sunday = 1, Monday = 2, Tuesday = 3, Wednesday = 4, Thursday = 5, Friday = 6, Saturday = 7;

class WeekEditorTest : public CalendarEditorTest {
protected:
    // Weeks start on Monday unless a test says otherwise. One point a minute:
    // the grid area is x 55, y 67, 700 wide and 1440 tall; columns are 100 wide.
    RVCWeekTimeLines editor{Monday};

    // Tests call this again after changing the week from outside the editor. A null calendar is
    // allowed and gives seven rest days.
    void show(CVCalendar* calendar)
    {
        editor.setGridSize(QSizeF(755, 67 + 1440 + 4));
        editor.setCalendar(calendar);
        editor.rebuildWeekColumns();
        editor.loadWeekIntervals();
    }
    // One point a minute below the header: y(9, 0) is 67 + 540 = 607.
    static double y(int hour, int minute) { return 67.0 + hour * 60 + minute; }
    static double x(int column) { return 55.0 + column * 100 + 50; }
    void draw(int fromColumn, double fromY, int toColumn, double toY)
    {
        editor.mouseDown(QPointF(x(fromColumn), fromY));
        editor.mouseDragged(QPointF(x(toColumn), toY));
        editor.mouseUp();
    }
    // The blocks in column order: "1+4 08:00-12:00" for columns 1 to 5.
    QStringList blocks() const
    {
        QStringList list;
        for (int column = 0; column < 7; ++column) {
            // A block over several days is listed once, under the column where it starts; the
            // number after the plus sign counts the further columns it covers.
            for (const RVTimeIntervalWeekItem& item : editor.blocksOfDay(editor.weekDayOfColumn(column))) {
                const QString at = QStringLiteral("%1+%2 ").arg(item.columnIndex->startColumn).arg(item.columnIndex->lenght);
                list << at + (item.isWorking() ? text({*item.interval}) : QStringLiteral("rest"));
            }
        }
        return list;
    }
    // The index counts the blocks that start in this column, in the order the editor holds them.
    // The path describes the blocks as they are now, so ask again after a change.
    RVWHIndexPath pathAt(int column, int index = 0) const
    {
        const auto& list = editor.blocksOfDay(editor.weekDayOfColumn(column));
        return {index, *list.at(index).columnIndex};
    }
};

TEST_F(WeekEditorTest, LoadsTheOfficeWeekAsBlocksOverSeveralDays)
{
    struct Case {
        int firstWeekday;
        QStringList blocks;
        std::vector<bool> boxes;
    };
    // The same week in two column orders: with Sunday first the working blocks start at column 1,
    // with Monday first at column 0. The intervals keep their stored order, the afternoon first.
    const Case cases[] = {
        {Sunday, {"0+0 rest", "1+4 13:00-17:00", "1+4 08:00-12:00", "6+0 rest"}, {1, 0, 0, 0, 0, 0, 1}},
        {Monday, {"0+4 13:00-17:00", "0+4 08:00-12:00", "5+0 rest", "6+0 rest"}, {0, 0, 0, 0, 0, 1, 1}},
    };
    // The list begins with Sunday and Saturday, so days must be found by their weekday and not by
    // their place in it.
    base->setWeekDays({rest(Sunday), rest(Saturday), working(Monday, {iv(13, 0, 17, 0), iv(8, 0, 12, 0)}),
                       working(Tuesday, {iv(13, 0, 17, 0), iv(8, 0, 12, 0)}),
                       working(Wednesday, {iv(13, 0, 17, 0), iv(8, 0, 12, 0)}),
                       working(Thursday, {iv(13, 0, 17, 0), iv(8, 0, 12, 0)}),
                       working(Friday, {iv(13, 0, 17, 0), iv(8, 0, 12, 0)})});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstWeekday);
        editor = RVCWeekTimeLines(c.firstWeekday);
        show(base);
        EXPECT_EQ(blocks(), c.blocks);
        // Each block counts once however many days it covers, so ten day intervals make 2.
        EXPECT_EQ(editor.countWorkingInterval(), 2);
        for (int column = 0; column < 7; ++column) {
            EXPECT_EQ(editor.isRestDayBoxOn(column), c.boxes[column]) << column;
            EXPECT_EQ(editor.workTimeSeconds(column), c.boxes[column] ? 0.0 : 28800.0) << column;
        }
    }
}

TEST_F(WeekEditorTest, JoinsOnlyAdjacentDaysWithTheVerySameInterval)
{
    struct Case {
        const char* name;
        std::vector<CVWeekDay> week;
        QStringList blocks;
    };
    // Joining follows the columns: Sunday in column 6 and Monday in column 0 are neighbours in
    // time yet stay two blocks. Both ends must agree to the second. Each interval joins on its
    // own, so Tuesday's 13:00-17:00 does not keep its 08:00-12:00 from joining Monday's. Rest days
    // stay one block each.
    const Case cases[] = {
        {"last and first column stay apart",
         {working(Sunday, {iv(8, 0, 12, 0)}), working(Monday, {iv(8, 0, 12, 0)}), rest(Tuesday), rest(Wednesday),
          rest(Thursday), rest(Friday), rest(Saturday)},
         {"0+0 08:00-12:00", "1+0 rest", "2+0 rest", "3+0 rest", "4+0 rest", "5+0 rest", "6+0 08:00-12:00"}},
        {"one second apart",
         {working(Monday, {iv(8, 0, 12, 0)}),
          working(Tuesday, {TimeIntervale::initWithBeggingDataComponents(DateComponents::timeOfDay(8, 0, 0),
                                                                        DateComponents::timeOfDay(12, 0, 1))}),
          rest(Wednesday), rest(Thursday), rest(Friday), rest(Saturday), rest(Sunday)},
         {"0+0 08:00-12:00", "1+0 08:00-12:00:01", "2+0 rest", "3+0 rest", "4+0 rest", "5+0 rest", "6+0 rest"}},
        {"a further interval on the second day",
         {working(Monday, {iv(8, 0, 12, 0)}), working(Tuesday, {iv(8, 0, 12, 0), iv(13, 0, 17, 0)}),
          rest(Wednesday), rest(Thursday), rest(Friday), rest(Saturday), rest(Sunday)},
         {"0+1 08:00-12:00", "1+0 13:00-17:00", "2+0 rest", "3+0 rest", "4+0 rest", "5+0 rest", "6+0 rest"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base->setWeekDays(c.week);
        show(base);
        EXPECT_EQ(blocks(), c.blocks);
    }
}

TEST_F(WeekEditorTest, AFollowerShowsItsBaseWeekWithoutOwnDays)
{
    // A working day stored without intervals does not count as the follower's own, so Wednesday
    // too shows the base's hours.
    follower->setWeekDays({working(Wednesday, {})});
    show(follower);
    EXPECT_EQ(blocks(), (QStringList{"0+4 08:00-12:00", "0+4 13:00-17:00", "5+0 rest", "6+0 rest"}));
    for (qint64 day = 1; day <= 7; ++day)
        EXPECT_FALSE(editor.isOwnDay(day)) << day;
}

TEST_F(WeekEditorTest, WithoutACalendarEveryDayRests)
{
    show(nullptr);
    EXPECT_EQ(blocks().size(), 7);
    for (int column = 0; column < 7; ++column) {
        EXPECT_TRUE(editor.isRestDayBoxOn(column));
        EXPECT_EQ(editor.workTimeSeconds(column), 0.0);
    }
    // There is no calendar to write to, so the call must simply return; reaching the end of the
    // test is the check.
    editor.commitWeekDays();
}

TEST_F(WeekEditorTest, BlockFramesAndHitTests)
{
    // An end of 00:00 stands for the end of the day, so this block is 4 hours long and not
    // negative.
    base->setWeekDays({working(Monday, {iv(20, 0, 0, 0)}), rest(Tuesday)});
    show(base);
    const std::vector<RVCWeekTimeLines::BlockFrame> frames = editor.blockFrames();
    // Guards the index used next. The frame expected there leaves 2 points free on each side of a
    // column 100 wide: x is 55 + 2 = 57 and the width 100 - 4 = 96. Its bottom is 1267 + 240 =
    // 1507, which is 67 + 1440.
    ASSERT_FALSE(frames.empty());
    // A block that ends at midnight reaches the bottom of the grid area.
    EXPECT_EQ(frames[0].frame, QRectF(57, y(20, 0), 96, 4 * 60));
    EXPECT_EQ(editor.blockAt(QPointF(x(0), y(21, 0))), pathAt(0));
    EXPECT_TRUE(editor.blockAt(QPointF(x(0), y(10, 0))).isNone());
    // Despite its name the call sets the selection, which the frame then reports.
    editor.selectedTimeInterval(pathAt(0));
    EXPECT_TRUE(editor.blockFrames()[0].selected);
}

class WeekDrawingTest : public WeekEditorTest {
protected:
    // Also called between cases to put the week back. Sunday, column 6, is the only working day,
    // so drawn blocks stand out against rest days.
    void SetUp() override
    {
        WeekEditorTest::SetUp();
        std::vector<CVWeekDay> week{working(Sunday, {iv(8, 0, 9, 0)})};
        for (qint64 day = Monday; day <= Saturday; ++day)
            week.push_back(rest(day));
        base->setWeekDays(week);
        show(base);
    }
    // Every column rests, Sunday works 08:00-09:00, but for the changes.
    static QStringList restWeekWith(const std::map<int, QStringList>& changes)
    {
        QStringList list;
        for (int column = 0; column < 7; ++column) {
            // An entry replaces a column's lines and an empty one removes them: a column covered
            // by a block that starts further left lists nothing itself.
            const auto found = changes.find(column);
            if (found != changes.end())
                list << found->second;
            else
                list << (column == 6 ? QStringLiteral("6+0 08:00-09:00") : QStringLiteral("%1+0 rest").arg(column));
        }
        return list;
    }
};

TEST_F(WeekDrawingTest, DrawnBlocksAreSnappedAndKept)
{
    struct Case {
        const char* name;
        int fromColumn;
        double fromY;
        int toColumn;
        double toY;
        std::map<int, QStringList> changes;
    };
    const double bottom = editor.geometry().gridArea().bottom();
    // A drag of 8 points leaves the week alone, one of 16 draws. Both ends go to the nearest
    // quarter: 09:05 to 09:25 gives 09:00-09:30, and the bottom of the grid gives 23:59:59, not
    // midnight. The direction does not matter. On Sunday 09:00-10:00 touches 08:00-09:00 and they
    // merge, while 10:00-12:00 in the last case stays a block beside it.
    const Case cases[] = {
        {"hidden rubber band", 2, y(9, 2), 2, y(9, 10), {}},
        {"press without a drag", 2, y(9, 0), 2, y(9, 0), {}},
        {"nearest quarter", 2, y(9, 5), 2, y(9, 25), {{2, {"2+0 09:00-09:30"}}}},
        {"rounded up", 2, y(9, 8), 2, y(9, 24), {{2, {"2+0 09:15-09:30"}}}},
        {"last quarter", 2, y(23, 40), 2, bottom, {{2, {"2+0 23:45-23:59:59"}}}},
        {"whole day", 2, y(0, 0) + 0.5, 2, bottom, {{2, {"2+0 00:00-23:59:59"}}}},
        {"upwards", 2, y(12, 0), 2, y(10, 0), {{2, {"2+0 10:00-12:00"}}}},
        {"leftwards", 3, y(10, 0), 1, y(12, 0), {{1, {"1+2 10:00-12:00"}}, {2, {}}, {3, {}}}},
        {"touching a block", 6, y(9, 0), 6, y(10, 0), {{6, {"6+0 08:00-10:00"}}}},
        {"past the right edge", 4, y(10, 0), 9, y(12, 0),
         {{4, {"4+2 10:00-12:00"}}, {5, {}}, {6, {"6+0 08:00-09:00"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        editor.mouseDown(QPointF(x(c.fromColumn), c.fromY));
        // A target column above 6 means a pointer at x 2000, far right of the grid's edge at 755;
        // the block then ends at the last column.
        editor.mouseDragged(QPointF(c.toColumn > 6 ? 2000.0 : x(c.toColumn), c.toY));
        editor.mouseUp();
        EXPECT_EQ(blocks(), restWeekWith(c.changes));
        EXPECT_FALSE(editor.isNewDrawing());
        EXPECT_TRUE(editor.rubberBand().isEmpty());
        // A day drawn on works and is the calendar's own.
        EXPECT_EQ(editor.isRestDayBoxOn(2), !c.changes.count(2) && !c.changes.count(1));
    }
}

TEST_F(WeekDrawingTest, ThePressMustBeInsideTheGridArea)
{
    editor.mouseDown(QPointF(30, y(9, 0)));
    EXPECT_FALSE(editor.isNewDrawing());
    editor.mouseDown(QPointF(x(2), 40));
    EXPECT_FALSE(editor.isNewDrawing());
    editor.mouseDown(QPointF(x(2), y(9, 0)));
    EXPECT_TRUE(editor.isNewDrawing());
    // 10 points are too few for a band to show, 16 are enough. The band is not snapped, so its
    // height is 16 and not 15; its x is 55 + 200 + 2 = 257.
    editor.mouseDragged(QPointF(x(2), y(9, 10)));
    EXPECT_TRUE(editor.rubberBand().isEmpty());
    editor.mouseDragged(QPointF(x(2), y(9, 16)));
    EXPECT_EQ(editor.rubberBand(), QRectF(257, y(9, 0), 96, 16));
}

TEST_F(WeekEditorTest, DrawingOnAFollowedDayMakesItOwnWithEverythingItShows)
{
    show(follower);
    // 11:00-14:00 bridges the base's 08:00-12:00 and 13:00-17:00, so the follower's Monday is
    // stored as one 08:00-17:00, the base's hours included. Tuesday was not drawn on and gets no
    // entry.
    draw(0, y(11, 0), 0, y(14, 0));
    EXPECT_EQ(stored(follower, Monday), "08:00-17:00");
    EXPECT_EQ(stored(follower, Tuesday), "none");
    EXPECT_EQ(blocks().first(), "0+0 08:00-17:00");
}

TEST_F(WeekEditorTest, MergingEachDaysIntervals)
{
    struct Case {
        const char* name;
        std::vector<TimeIntervale> monday;
        QString stored;
    };
    // Stored intervals come latest start first, so the two that stay apart read 10:15-12:00
    // 08:00-10:00. In the unsorted chain 08:30-10:30 links two intervals that do not meet, and all
    // three end as 08:00-11:00.
    const Case cases[] = {
        {"touching", {iv(8, 0, 10, 0), iv(10, 0, 12, 0)}, "08:00-12:00"},
        {"apart", {iv(8, 0, 10, 0), iv(10, 15, 12, 0)}, "10:15-12:00 08:00-10:00"},
        {"later listed first", {iv(10, 0, 12, 0), iv(8, 0, 10, 0)}, "08:00-12:00"},
        {"contained", {iv(8, 0, 12, 0), iv(9, 0, 10, 0)}, "08:00-12:00"},
        {"container listed second", {iv(9, 0, 10, 0), iv(8, 0, 12, 0)}, "08:00-12:00"},
        {"chain", {iv(8, 0, 10, 0), iv(9, 0, 12, 0), iv(11, 0, 13, 0)}, "08:00-13:00"},
        {"equal", {iv(8, 0, 10, 0), iv(8, 0, 10, 0)}, "08:00-10:00"},
        {"unsorted chain", {iv(10, 0, 11, 0), iv(8, 0, 9, 0), iv(8, 30, 10, 30)}, "08:00-11:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base->setWeekDays({working(Monday, c.monday)});
        show(base);
        editor.mergeWeekIntervals();
        EXPECT_EQ(stored(base, Monday), c.stored);
    }
}

TEST_F(WeekEditorTest, AMergeCutsABlockOverSeveralDays)
{
    // Wednesday's intervals become 08:00-14:00, which no longer matches its neighbours, so the
    // block over columns 0 to 4 falls into columns 0-1, 2 and 3-4.
    base->setWeekDays({working(Monday, {iv(8, 0, 12, 0)}), working(Tuesday, {iv(8, 0, 12, 0)}),
                       working(Wednesday, {iv(8, 0, 12, 0), iv(11, 0, 14, 0)}), working(Thursday, {iv(8, 0, 12, 0)}),
                       working(Friday, {iv(8, 0, 12, 0)}), rest(Saturday), rest(Sunday)});
    show(base);
    editor.mergeWeekIntervals();
    EXPECT_EQ(blocks(), (QStringList{"0+1 08:00-12:00", "2+0 08:00-14:00", "3+1 08:00-12:00", "5+0 rest", "6+0 rest"}));
}

TEST_F(WeekEditorTest, WritingTheWeekBack)
{
    show(follower);
    // The follower has no own days. Writing the shown hours into it would turn the base's days
    // into its own.
    editor.commitWeekDays();
    EXPECT_TRUE(follower->weekDays().empty());

    show(base);
    editor.commitWeekDays();
    // Writing puts the latest start first. A second write must then change nothing, or repeated
    // writes would keep altering the calendar.
    EXPECT_EQ(stored(base, Monday), "13:00-17:00 08:00-12:00");
    const CalendarArchiveData once = base->archiveData();
    editor.commitWeekDays();
    EXPECT_EQ(base->archiveData().workWeekDays, once.workWeekDays);
}

TEST_F(WeekEditorTest, DeletingBlocks)
{
    struct Case {
        const char* name;
        std::vector<CVWeekDay> week;
        int column;
        int index;
        bool deleted;
        std::map<qint64, QString> stored;
        std::vector<int> restBoxes;
    };
    // Deleting takes the interval from each day the block covers; a day left with none turns to
    // rest but keeps its old hours, stored as "off 08:00-12:00". The week's last working block is
    // refused: the call returns false and the day stays as it was. In the fourth case 08:00-12:00
    // runs from Tuesday to Friday, so Tuesday and Wednesday keep 13:00-17:00 while Thursday and
    // Friday rest.
    const Case cases[] = {
        {"the week's last working block", {working(Monday, {iv(8, 0, 12, 0)})}, 0, 0, false,
         {{Monday, "08:00-12:00"}}, {1, 2, 3, 4}},
        {"one of two on a day", {working(Monday, {iv(8, 0, 12, 0), iv(13, 0, 17, 0)})}, 0, 0, true,
         {{Monday, "13:00-17:00"}}, {1, 2, 3, 4}},
        {"the only block of a day", {working(Monday, {iv(8, 0, 12, 0)}), working(Tuesday, {iv(13, 0, 17, 0)})}, 0,
         0, true, {{Monday, "off 08:00-12:00"}, {Tuesday, "13:00-17:00"}}, {0, 2, 3, 4}},
        // Days that another block still covers keep that block and no more.
        {"over days another block covers",
         {working(Monday, {iv(13, 0, 17, 0)}), working(Tuesday, {iv(8, 0, 12, 0), iv(13, 0, 17, 0)}),
          working(Wednesday, {iv(8, 0, 12, 0), iv(13, 0, 17, 0)}), working(Thursday, {iv(8, 0, 12, 0)}),
          working(Friday, {iv(8, 0, 12, 0)})},
         1, 0, true,
         {{Monday, "13:00-17:00"}, {Tuesday, "13:00-17:00"}, {Wednesday, "13:00-17:00"},
          {Thursday, "off 08:00-12:00"}, {Friday, "off 08:00-12:00"}},
         {3, 4}},
        // The covered days lose the deleted interval though other blocks start on the first.
        {"beside another block of the first day",
         {working(Monday, {iv(8, 0, 12, 0), iv(13, 0, 17, 0)}), working(Tuesday, {iv(8, 0, 12, 0)}),
          working(Wednesday, {iv(8, 0, 12, 0)})},
         0, 0, true, {{Monday, "13:00-17:00"}, {Tuesday, "off 08:00-12:00"}, {Wednesday, "off 08:00-12:00"}},
         {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CVWeekDay> week = c.week;
        // Days a case leaves out are added as rest days, so the week has an entry for each
        // weekday.
        for (qint64 day = 1; day <= 7; ++day) {
            if (std::none_of(week.begin(), week.end(), [day](const CVWeekDay& each) { return each.dayType() == day; }))
                week.push_back(rest(day));
        }
        base->setWeekDays(week);
        show(base);
        // Selected first, so that the last check can tell whether a deletion also clears the
        // selection.
        editor.selectedTimeInterval(pathAt(c.column, c.index));
        EXPECT_EQ(editor.deletedTimeInterval(pathAt(c.column, c.index)), c.deleted);
        for (const auto& [day, expected] : c.stored)
            EXPECT_EQ(stored(base, day), expected) << day;
        for (int column = 0; column < 5; ++column) {
            const bool on = std::find(c.restBoxes.begin(), c.restBoxes.end(), column) != c.restBoxes.end();
            EXPECT_EQ(editor.isRestDayBoxOn(column), on) << column;
        }
        if (c.deleted) {
            EXPECT_TRUE(editor.selectedTimeIntervalIndex().isNone());
        }
    }
}

TEST_F(WeekEditorTest, MovingAndResizingBlocks)
{
    base->setWeekDays({working(Monday, {iv(8, 0, 12, 0)}), working(Tuesday, {iv(14, 0, 17, 0)}), rest(Wednesday),
                       rest(Thursday), rest(Friday), rest(Saturday), rest(Sunday)});
    show(base);
    // Monday's block to Tuesday 09:00-13:00.
    editor.changedTimeInterval(pathAt(0), QRectF(157, y(9, 0), 96, 4 * 60));
    // The x of 157 (55 + 100 + 2) chose column 1, and 240 points made four hours. Monday, left
    // without a block, rests and keeps its old hours.
    EXPECT_EQ(stored(base, Monday), "off 08:00-12:00");
    EXPECT_TRUE(editor.isRestDayBoxOn(0));
    EXPECT_EQ(stored(base, Tuesday), "14:00-17:00 09:00-13:00");

    // Stretched to 15:00 it overlaps the other and they merge.
    const auto& tuesday = editor.blocksOfDay(Tuesday);
    // The block is found by its start, since its place among Tuesday's blocks depends on the
    // editor's order.
    const int early = tuesday[0].interval->beginningInterval() == secondsAt(9, 0) ? 0 : 1;
    editor.changedTimeInterval(pathAt(1, early), QRectF(157, y(9, 0), 96, 6 * 60));
    EXPECT_EQ(stored(base, Tuesday), "09:00-17:00");
    EXPECT_EQ(editor.countWorkingInterval(), 1);
}

TEST_F(WeekEditorTest, DayBoxes)
{
    struct Case {
        const char* name;
        qint64 day;
        bool on;
        QString stored;
    };
    // Turning the box on keeps the hours behind "off". Turning it off on a day with no hours of
    // its own or in a base gives 10:00-16:00.
    const Case cases[] = {
        {"a working day rests", Monday, true, "off 08:00-12:00 13:00-17:00"},
        {"a rest day with nothing anywhere", Saturday, false, "10:00-16:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        CVCalendar* calendar = base;
        show(calendar);
        editor.checkBoxActionWithButton(editor.columnOfWeekDay(c.day), c.on);
        EXPECT_EQ(stored(calendar, c.day), c.stored);
        EXPECT_EQ(editor.isRestDayBoxOn(editor.columnOfWeekDay(c.day)), c.on);
    }
    // Off again brings back the day's former intervals.
    editor = RVCWeekTimeLines(Monday);
    SetUp();
    show(base);
    editor.checkBoxActionWithButton(0, true);
    editor.checkBoxActionWithButton(0, false);
    EXPECT_EQ(stored(base, Monday), "08:00-12:00 13:00-17:00");
    EXPECT_EQ(editor.workTimeSeconds(0), 28800.0);
}

TEST_F(WeekEditorTest, UnrestingTakesTheBaseDaysIntervals)
{
    // The base's Saturday has hours, so these are taken and not the 10:00-16:00 of a day without
    // any.
    base->setWeekDays({working(Saturday, {iv(8, 0, 17, 0)}), working(Monday, {iv(8, 0, 12, 0)})});
    follower->setWeekDays({rest(Saturday)});
    show(follower);
    EXPECT_TRUE(editor.isRestDayBoxOn(5));
    editor.checkBoxActionWithButton(5, false);
    EXPECT_EQ(stored(follower, Saturday), "08:00-17:00");
    EXPECT_FALSE(editor.isRestDayBoxOn(5));
}

TEST_F(WeekEditorTest, TheSeventhRestDayIsRefused)
{
    base->setWeekDays({working(Monday, {iv(8, 0, 12, 0)}), rest(Tuesday), rest(Wednesday), rest(Thursday),
                       rest(Friday), rest(Saturday), rest(Sunday)});
    show(base);
    // Six days rest already, so the change is refused and the week keeps a working day.
    editor.checkBoxActionWithButton(0, true);
    EXPECT_EQ(stored(base, Monday), "08:00-12:00");
    EXPECT_FALSE(editor.isRestDayBoxOn(0));
}

TEST_F(WeekEditorTest, PressingABlockMovesTheSelection)
{
    show(base);
    editor.selectedTimeInterval(pathAt(0, 0));
    editor.selectedTimeInterval(pathAt(0, 1));
    int selected = 0;
    for (const auto& frame : editor.blockFrames())
        selected += frame.selected;
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(editor.selectedTimeIntervalIndex().indexElement, 1);
    // Column 0 has no block with index 5; a path that matches nothing clears the selection.
    editor.selectedTimeInterval({5, {0, 0}});
    EXPECT_TRUE(editor.selectedTimeIntervalIndex().isNone());
}

// A document whose settings are a project's, over the fixture's project.
class SettingsDocument : public WorkTimeDocument {
public:
    // Only a reference is kept, so the inner document must outlive this one.
    explicit SettingsDocument(WorkTimeDocument& inner)
        : m_inner(inner)
    {
    }
    WorkTimeProject* project() const override { return m_inner.project(); }
    WorkTimeSettings* projectSettings() const override { return &m_settings; }

private:
    WorkTimeDocument& m_inner;
    // Mutable because projectSettings() is const but hands out a pointer that allows changes.
    mutable ProjectSettings m_settings{nullptr};
};

TEST_F(WeekEditorTest, WorkTimeLabelsUseTheProjectsDurationUnits)
{
    // The fixture's own settings are not a project's: the labels stay empty.
    show(base);
    EXPECT_EQ(editor.workTimeText(0), "");

    SettingsDocument withSettings(document);
    // The base now points to a local object, so the end of the test must put the fixture's
    // document back before that object is destroyed.
    base->setDocument(&withSettings);
    show(base);
    EXPECT_EQ(editor.workTimeText(0), "8h");
    EXPECT_EQ(editor.workTimeText(5), "0h");
    RVCDayTimeLines day;
    day.setCalendar(base);
    day.setCurrentDate(at(2024, 3, 5));
    EXPECT_EQ(day.workTimeText(), "8h");
    day.setCurrentDate(at(2024, 3, 3));
    EXPECT_EQ(day.workTimeText(), "0h");
    base->setDocument(&document);
}

// Gestures on a held block: the Monday to Friday block of 08:00-12:00 (x
// 57 to 553, y 547 to 787) is pressed, dragged and released.
TEST_F(WeekEditorTest, HeldBlockGestures)
{
    struct Case {
        const char* name;
        QPointF press;
        QPointF drag;
        std::map<qint64, QString> stored;
    };
    const double middle = 300;
    // An edge drag moves one side only, a press inside moves the whole block. Reaching Saturday
    // makes it a working day; "off " is a rest day without hours. The click writes nothing: the
    // stored order still has the morning first, which a write would have turned round.
    const Case cases[] = {
        {"bottom edge down", {middle, y(12, 0) - 1}, {middle, y(12, 30)},
         {{Monday, "13:00-17:00 08:00-12:30"}, {Friday, "13:00-17:00 08:00-12:30"}, {Saturday, "off "}}},
        {"top edge up", {middle, y(8, 0) + 1}, {middle, y(7, 0)},
         {{Monday, "13:00-17:00 07:00-12:00"}, {Friday, "13:00-17:00 07:00-12:00"}}},
        // Moved an hour later it touches the afternoon and merges with it.
        {"moved an hour later", {middle, y(10, 0)}, {middle, y(11, 0)},
         {{Monday, "09:00-17:00"}, {Friday, "09:00-17:00"}}},
        {"right edge onto Saturday", {552, y(10, 0)}, {x(5), y(10, 0)},
         {{Friday, "13:00-17:00 08:00-12:00"}, {Saturday, "08:00-12:00"}, {Sunday, "off "}}},
        {"left edge onto Wednesday", {58, y(10, 0)}, {x(2), y(10, 0)},
         {{Monday, "13:00-17:00"}, {Tuesday, "13:00-17:00"}, {Wednesday, "13:00-17:00 08:00-12:00"}}},
        {"a click without a drag", {middle, y(10, 0)}, {middle, y(10, 0)},
         {{Monday, "08:00-12:00 13:00-17:00"}, {Friday, "08:00-12:00 13:00-17:00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        show(base);
        const RVWHIndexPath morning = pathAt(0, 0);
        // A press point that misses the block would make the later checks meaningless, so the test
        // ends here at once.
        ASSERT_EQ(editor.blockAt(c.press), morning);
        ASSERT_TRUE(editor.pressBlock(morning, c.press));
        EXPECT_EQ(editor.selectedTimeIntervalIndex(), morning);
        editor.dragBlock(c.drag);
        // While held the block stands last, where the gesture put it.
        EXPECT_EQ(editor.blockFrames().back().path, morning);
        editor.releaseBlock();
        EXPECT_FALSE(editor.isBlockGesture());
        for (const auto& [day, expected] : c.stored)
            EXPECT_EQ(stored(base, day), expected) << day;
    }
}

TEST_F(WeekEditorTest, HeldBlockFollowsThePointer)
{
    show(base);
    const RVWHIndexPath morning = pathAt(0, 0);
    // Pressed 1 point above the bottom edge, the edge still goes to the pointer itself: 12:40
    // gives a height of 280, not 281. It is not snapped while held.
    ASSERT_TRUE(editor.pressBlock(morning, QPointF(300, y(12, 0) - 1)));
    editor.dragBlock(QPointF(300, y(12, 40)));
    const RVCWeekTimeLines::BlockFrame held = editor.blockFrames().back();
    EXPECT_EQ(held.frame, QRectF(57, y(8, 0), 496, 4 * 60 + 40));
    EXPECT_TRUE(held.selected);
    // Nothing is written before the release.
    EXPECT_EQ(stored(base, Monday), "08:00-12:00 13:00-17:00");
}

TEST_F(WeekEditorTest, ARestDaysBlockCannotBeHeld)
{
    show(base);
    const QPointF saturday(x(5), y(10, 0));
    // The hit test does find the rest day's block; it is pressBlock() that refuses it, and without
    // selecting it.
    const RVWHIndexPath path = editor.blockAt(saturday);
    ASSERT_FALSE(path.isNone());
    EXPECT_FALSE(editor.pressBlock(path, saturday));
    EXPECT_FALSE(editor.isBlockGesture());
    EXPECT_TRUE(editor.selectedTimeIntervalIndex().isNone());
    EXPECT_FALSE(editor.pressBlock(RVWHIndexPath::none(), saturday));
}

TEST_F(WeekEditorTest, CursorsOverTheGrid)
{
    using Cursor = BlockGesture::Cursor;
    struct Case {
        const char* name;
        QPointF point;
        std::optional<Cursor> cursor;
    };
    // An empty value means no special cursor, also over a rest day's block, which cannot be held.
    // The edge points lie 1 point inside the block, whose sides are at x 57 and 553.
    const Case cases[] = {
        {"bottom edge", {300, y(12, 0) - 1}, Cursor::UpDown},
        {"top edge", {300, y(8, 0) + 1}, Cursor::UpDown},
        {"left edge", {58, y(10, 0)}, Cursor::LeftRight},
        {"right edge", {552, y(10, 0)}, Cursor::LeftRight},
        {"inside", {300, y(10, 0)}, Cursor::PointingHand},
        {"a rest day's block", {x(5), y(10, 0)}, std::nullopt},
        {"free hours", {300, y(12, 30)}, std::nullopt},
        {"the header", {300, 20}, std::nullopt},
    };
    show(base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor.cursorAt(c.point), c.cursor);
    }
    // A band that shows resizes up and down wherever the pointer is.
    editor.mouseDown(QPointF(300, y(18, 0)));
    EXPECT_EQ(editor.cursorAt(QPointF(300, y(18, 30))), std::nullopt);
    editor.mouseDragged(QPointF(300, y(19, 0)));
    EXPECT_EQ(editor.cursorAt(QPointF(300, y(18, 30))), Cursor::UpDown);
}

TEST_F(WeekEditorTest, AReloadDropsAHeldBlock)
{
    show(base);
    ASSERT_TRUE(editor.pressBlock(pathAt(0, 0), QPointF(300, y(10, 0))));
    editor.dragBlock(QPointF(300, y(14, 0)));
    // Loading drops the gesture, so the release that follows has nothing to write.
    editor.loadWeekIntervals();
    EXPECT_FALSE(editor.isBlockGesture());
    editor.releaseBlock();
    EXPECT_EQ(stored(base, Monday), "08:00-12:00 13:00-17:00");
}

} // namespace

namespace {

// Calendars read from damaged files are shown and edited without harm.
TEST_F(WeekEditorTest, DamagedWeeks)
{
    // The day twice, reversed and overlapping intervals.
    base->setWeekDays({working(Monday, {iv(17, 0, 13, 0), iv(8, 0, 12, 0), iv(10, 0, 14, 0)}), rest(Monday),
                       rest(Tuesday)});
    // The reversed 17:00-13:00 counts -4 hours and the two others 4 each, which makes 4 although
    // these overlap.
    show(base);
    // The total is the plain sum: the reversed interval counts negative.
    EXPECT_EQ(editor.workTimeSeconds(0), 4 * 3600.0);
    // Merging reads 17:00-13:00 the other way round: 08:00-12:00, 10:00-14:00 and 13:00-17:00
    // chain to 08:00-17:00. The two Monday entries become one.
    editor.mergeWeekIntervals();
    EXPECT_EQ(stored(base, Monday), "08:00-17:00");
    EXPECT_EQ(std::count_if(base->weekDays().begin(), base->weekDays().end(),
                            [](const CVWeekDay& day) { return day.dayType() == Monday; }),
              1);

    // A base that is missing, and bases that follow each other round.
    follower->setBaseCalendarID(9999);
    show(follower);
    for (int column = 0; column < 7; ++column)
        EXPECT_TRUE(editor.isRestDayBoxOn(column)) << column;
    // Follower and base now point at each other, so a lookup along the bases must still come to an
    // end. Monday's hours are found in the base, and drawing still writes the follower's
    // Wednesday.
    follower->setBaseCalendarID(base->uniqueID());
    base->setBaseCalendarID(follower->uniqueID());
    show(follower);
    EXPECT_FALSE(editor.isRestDayBoxOn(0));
    draw(2, y(9, 0), 2, y(11, 0));
    EXPECT_EQ(stored(follower, Wednesday), "09:00-11:00");
}

} // namespace
