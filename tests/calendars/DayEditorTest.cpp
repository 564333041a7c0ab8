/*
 * Drives a one-day time grid editor with mouse points and block frames, then checks the working
 * times it shows and the date exceptions it writes to the calendar. Tests prepare the follower
 * calendar, and in places the base calendar it inherits from, then call show() to load the editor.
 * Edits come in by drawing, by holding a block or by direct calls with a frame. Results are
 * compared as text twice: shown() reads the editor's intervals, exceptions() what the calendar
 * stores, so an edit that is displayed but not kept, or the reverse, fails.
 */
#include "BlockGesture.h"
#include "CalendarEditorFixture.h"
#include "DateHelper.h"
#include "RVCDayTimeLines.h"

namespace {

// The editor is a member, so a test that loops over cases reuses one editor while calling SetUp()
// again for fresh calendars. show() has to follow SetUp() in such a loop, because it is what hands
// the new calendar to the editor.
class DayEditorTest : public CalendarEditorTest {
public:
    // One point a minute: the grid area is x 34, y 72, 300 wide and 1440 tall.
    RVCDayTimeLines editor;
    // Counts runs of the refresh callback. Neither SetUp() nor show() clears it, so an exact count
    // is only meaningful in a test that loads once.
    int refreshed = 0;

    // Loads the date after the calendar is in place. Tests add their exceptions and week days
    // before calling this, so that they are part of what the editor loads.
    void show(CVCalendar* calendar, double date)
    {
        // The width is 34 for the hour column plus 300 of grid; the height is 72 of header, 1440
        // minutes and 4 points below the grid. Changing any of these breaks y() and frame(), which
        // use the same numbers.
        editor.setGridSize(QSizeF(334, 72 + 1440 + 4));
        editor.setRefreshBlock([this] { ++refreshed; });
        editor.setCalendar(calendar);
        editor.setCurrentDate(date);
    }
    // Converts a clock time to a grid point: 08:00 gives 72 + 480 = 552.
    static double y(int hour, int minute) { return 72.0 + hour * 60 + minute; }
    double bottom() const { return editor.geometry().gridArea().bottom(); }
    // Performs a whole rubber band gesture with a single drag step. The default x of 100 lies
    // right of the hour column, which ends at 34.
    void draw(double fromY, double toY, double x = 100)
    {
        editor.mouseDown(QPointF(x, fromY));
        editor.mouseDragged(QPointF(x, toY));
        editor.mouseUp();
    }
    QRectF frame(int hour, int minute, int endHour, int endMinute) const
    {
        return QRectF(34, y(hour, minute), 300, y(endHour, endMinute) - y(hour, minute));
    }
    // An interval without working time appears as "rest", so a non-working day is distinguishable
    // from an empty list, which would give an empty string.
    QString shown() const
    {
        QStringList list;
        for (const RVTimeIntervalItem& item : *editor.intervals())
            list << (item.hasWorkingInterval() ? text({*item.interval}) : QStringLiteral("rest"));
        return list.join(QLatin1Char(' '));
    }
    // Times may be given together with working = false, which makes a rest day that still carries
    // hours. Tests use this to check that such hours stay hidden.
    CVException& addException(CVCalendar* calendar, double from, double to, bool working,
                              std::vector<TimeIntervale> times = {})
    {
        CVException& made = calendar->addException(from, to);
        made.setIsDayWorking(working);
        made.setWorkingTimes(std::move(times));
        return made;
    }
};

TEST_F(DayEditorTest, LoadingADate)
{
    const double tuesday = at(2024, 3, 5);
    // own is the expected dayNotUsedBaseCalendar(). It is true for the working exception of the
    // calendar itself and false for inherited days, but also for an own rest day.
    struct Case {
        const char* name;
        std::function<void(DayEditorTest&)> prepare;
        QString shown;
        bool own;
        double seconds = 0;
    };
    const Case cases[] = {
        {"a week day", [](DayEditorTest&) {}, "08:00-12:00 13:00-17:00", false, 8 * 3600},
        {"a rest week day", [](DayEditorTest& t) { t.follower->setWeekDays({CalendarEditorTest::rest(3)}); },
         "rest", false},
        {"an own rest day",
         [tuesday](DayEditorTest& t) { t.addException(t.follower, tuesday, tuesday, false, {iv(9, 0, 10, 0)}); },
         "rest", false},
        {"an own working exception",
         [tuesday](DayEditorTest& t) { t.addException(t.follower, tuesday, tuesday, true, {iv(9, 0, 10, 0)}); },
         "09:00-10:00", true, 3600},
        {"a base exception",
         [tuesday](DayEditorTest& t) {
             // The base exception covers 4 to 6 March, so the date shown lies inside it rather
             // than on its edge.
             t.addException(t.base, tuesday - 86400, tuesday + 86400, true, {iv(6, 0, 7, 0)});
         },
         "06:00-07:00", false, 3600},
        {"a base rest day",
         [tuesday](DayEditorTest& t) { t.addException(t.base, tuesday, tuesday, false); }, "rest", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the case with calendars that hold none of the previous case's exceptions or week
        // days.
        SetUp();
        c.prepare(*this);
        show(follower, tuesday);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(editor.dayNotUsedBaseCalendar(), c.own);
        EXPECT_EQ(editor.isNonWorkingBoxOn(), c.shown == "rest");
        EXPECT_EQ(editor.workTimeSeconds(), c.seconds);
    }
}

TEST_F(DayEditorTest, ARestDayFillsTheGridArea)
{
    const double tuesday = at(2024, 3, 5);
    addException(follower, tuesday, tuesday, false);
    show(follower, tuesday);
    // A rest day is a single block over all 24 hours, yet it counts as zero working seconds.
    ASSERT_EQ(editor.blockFrames().size(), 1u);
    EXPECT_EQ(editor.blockFrames()[0].frame, QRectF(34, 72, 300, 1440));
    EXPECT_EQ(editor.workTimeSeconds(), 0.0);
}

TEST_F(DayEditorTest, LookingWritesNothingAndTheFirstEditWritesTheDate)
{
    // The time of day, 10:00, must not reach the stored exception, which is expected to cover the
    // plain date.
    const double tuesday = at(2024, 3, 5, 10);
    show(follower, tuesday);
    // Committing without an edit must leave the calendar alone; otherwise just viewing a date
    // would detach it from the inherited times.
    editor.commitDayException();
    EXPECT_TRUE(follower->exceptions().empty());

    editor.changedTimeInterval(0, frame(7, 0, 11, 0));
    // The first edit stores the complete day: the unchanged afternoon block is written along with
    // the moved morning block.
    EXPECT_EQ(exceptions(follower), QStringList{"2024-03-05..2024-03-05 07:00-11:00 13:00-17:00"});
    EXPECT_EQ(follower->exceptions().front().calendarID(), follower->uniqueID());
    EXPECT_EQ(refreshed, 1);
}

TEST_F(DayEditorTest, AnEditedBaseExceptionIsCopiedOverTheDaysTheCalendarDoesNotHold)
{
    struct Case {
        const char* name;
        // Pairs of first and last day in March 2024, both included.
        std::vector<std::pair<int, int>> ownRestDays;
        QStringList exceptions;
    };
    // The base exception runs 1 to 10 March 2024; the date shown is 5 March.
    const Case cases[] = {
        {"nothing own", {}, {"2024-03-01..2024-03-10 07:00-11:00"}},
        {"own days on both sides",
         {{3, 3}, {8, 9}},
         {"2024-03-03..2024-03-03 off", "2024-03-04..2024-03-07 07:00-11:00", "2024-03-08..2024-03-09 off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        addException(base, at(2024, 3, 1), at(2024, 3, 10), true, {iv(6, 0, 7, 0)});
        for (const auto& [from, to] : c.ownRestDays)
            addException(follower, at(2024, 3, from), at(2024, 3, to), false);
        show(follower, at(2024, 3, 5));
        EXPECT_EQ(shown(), "06:00-07:00");
        // With own rest days on 3 and on 8 to 9 March, the free run around the 5th is 4 to 7
        // March, and only that run gets the copy. Days 1, 2 and 10 stay with the base exception.
        editor.changedTimeInterval(0, frame(7, 0, 11, 0));
        EXPECT_EQ(exceptions(follower), c.exceptions);
        // The edit belongs to the follower; the base calendar may be shared and has to keep its
        // hours.
        EXPECT_EQ(exceptions(base), QStringList{"2024-03-01..2024-03-10 06:00-07:00"});
    }
}

TEST_F(DayEditorTest, TheBoxMakesTheDateRestOrWorkAtOnce)
{
    const double tuesday = at(2024, 3, 5);
    show(follower, tuesday);
    editor.checkBoxActionWithButton(true);
    EXPECT_EQ(exceptions(follower), QStringList{"2024-03-05..2024-03-05 off"});
    EXPECT_EQ(shown(), "rest");
    // Clearing the box brings back the hours the date had before, not an empty working day. The
    // existing exception is changed in place, so there is still one entry.
    editor.checkBoxActionWithButton(false);
    EXPECT_EQ(exceptions(follower), QStringList{"2024-03-05..2024-03-05 08:00-12:00 13:00-17:00"});
    EXPECT_EQ(shown(), "08:00-12:00 13:00-17:00");
    EXPECT_EQ(refreshed, 2);
}

TEST_F(DayEditorTest, DrawnBlocksKeepTheirTimes)
{
    struct Case {
        const char* name;
        // Start and end snap to quarter hours: 18:05 to 18:21 becomes 18:00-18:15, and 23:58
        // becomes the end of the day, kept as 23:59:59. A band of exactly 15 points is still too
        // short to count.
        double from;
        double to;
        QString shown;
        bool written;
    };
    // The rubber band shows, and counts, once it is taller than a quarter hour.
    const Case cases[] = {
        {"snapped", y(18, 5), y(18, 21), "08:00-12:00 13:00-17:00 18:00-18:15", true},
        {"hidden", y(18, 0), y(18, 15), "08:00-12:00 13:00-17:00", false},
        {"last quarter", y(23, 40), y(23, 58), "08:00-12:00 13:00-17:00 23:45-23:59:59", true},
        {"to the bottom", y(19, 0), -1, "08:00-12:00 13:00-17:00 19:00-23:59:59", true},
        {"upwards", y(20, 0), y(19, 0), "08:00-12:00 13:00-17:00 19:00-20:00", true},
        {"touching", y(12, 0), y(13, 0), "08:00-17:00", true},
        {"inside another", y(9, 0), y(10, 0), "08:00-12:00 13:00-17:00", true},
        {"a click", y(9, 0), y(9, 0), "08:00-12:00 13:00-17:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        show(follower, at(2024, 3, 5));
        // A negative end stands for the grid's lower edge, which is read from the editor once
        // show() has set its size.
        draw(c.from, c.to < 0 ? bottom() : c.to);
        EXPECT_EQ(shown(), c.shown);
        // Drawing inside an existing block changes no hours but still writes the exception; a
        // click writes nothing.
        ASSERT_EQ(follower->exceptions().size(), c.written ? 1u : 0u);
        if (c.written) {
            EXPECT_EQ(exceptions(follower).front(), "2024-03-05..2024-03-05 " + c.shown);
        }
    }
}

TEST_F(DayEditorTest, NoDrawingFromTheHourColumnOrTheHeader)
{
    show(follower, at(2024, 3, 5));
    editor.mouseDown(QPointF(20, y(9, 0)));
    EXPECT_FALSE(editor.isNewDrawing());
    editor.mouseDown(QPointF(100, 50));
    EXPECT_FALSE(editor.isNewDrawing());
}

// On the days the clocks change the times drawn are the times kept.
TEST_F(DayEditorTest, ClockChangeDaysKeepTheTimesDrawn)
{
    for (const QDate date : {QDate(2024, 3, 31), QDate(2024, 10, 27)}) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        SetUp();
        // Both dates are Sundays, day 1 of the week here, so the date needs working hours of its
        // own for the drawn block to join.
        base->setWeekDays({working(1, {iv(8, 0, 12, 0)}), working(2, {iv(8, 0, 12, 0)})});
        show(follower, DateHelper::dateFrom(date));
        draw(y(2, 0), y(2, 16));
        EXPECT_EQ(exceptions(follower),
                  QStringList{date.toString(Qt::ISODate) + ".." + date.toString(Qt::ISODate) + " 02:00-02:15 08:00-12:00"});
        SetUp();
        base->setWeekDays({working(1, {iv(8, 0, 12, 0)}), working(2, {iv(8, 0, 12, 0)})});
        show(follower, DateHelper::dateFrom(date));
        // Half a point below midnight still snaps to 00:00, and the full-day block absorbs
        // 08:00-12:00.
        draw(y(0, 0) + 0.5, bottom());
        EXPECT_EQ(exceptions(follower),
                  QStringList{date.toString(Qt::ISODate) + ".." + date.toString(Qt::ISODate) + " 00:00-23:59:59"});
        // 24 hours less one second, counted by the clock even on a day that is an hour shorter or
        // longer.
        EXPECT_EQ(editor.workTimeSeconds(), 86399.0);
    }
}

TEST_F(DayEditorTest, MovingBlocks)
{
    struct Case {
        const char* name;
        int index;
        QRectF to;
        QString shown;
    };
    const Case cases[] = {
        {"into another", 1, QRectF(), "08:00-12:00"},
        {"lower edge into the next", 0, QRectF(), "09:00-17:00"},
        {"free", 0, QRectF(), "06:00-07:00 13:00-17:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        show(follower, at(2024, 3, 5));
        // The frame is picked by case name; a case with any other name gets 09:00-14:00, which
        // overlaps 13:00-17:00 and merges to 09:00-17:00.
        const QRectF to = QString(c.name) == "into another" ? frame(9, 0, 10, 0)
            : QString(c.name) == "free"                     ? frame(6, 0, 7, 0)
                                                            : frame(9, 0, 14, 0);
        editor.changedTimeInterval(c.index, to);
        EXPECT_EQ(shown(), c.shown);
        // A block merged away is written too.
        EXPECT_EQ(exceptions(follower), QStringList{"2024-03-05..2024-03-05 " + c.shown});
    }
}

TEST_F(DayEditorTest, DeletingRemovesTheBlockThatGotTheKey)
{
    show(follower, at(2024, 3, 5));
    editor.selectedTimeInterval(0);
    // Block 0 is selected but index 1 is passed: the argument decides, and the selection is
    // cleared afterwards.
    EXPECT_TRUE(editor.deletedTimeInterval(1));
    EXPECT_EQ(shown(), "08:00-12:00");
    EXPECT_EQ(exceptions(follower), QStringList{"2024-03-05..2024-03-05 08:00-12:00"});
    EXPECT_EQ(editor.selectedTimeIntervalIndex(), -1);

    // The last block leaves a non-working date without the deleted times.
    EXPECT_TRUE(editor.deletedTimeInterval(0));
    EXPECT_EQ(shown(), "rest");
    EXPECT_TRUE(editor.isNonWorkingBoxOn());
    EXPECT_EQ(exceptions(follower), QStringList{"2024-03-05..2024-03-05 off"});
    editor.reload();
    EXPECT_EQ(shown(), "rest");
    EXPECT_FALSE(editor.deletedTimeInterval(0));
}

} // namespace

namespace {

// What a painted day grid does with a drag on a block: the gesture gives
// the frame, the editor the times.
TEST_F(DayEditorTest, AGestureFrameIsTheEdit)
{
    show(follower, at(2024, 3, 5));
    BlockGesture gesture;
    const QRectF morning = editor.blockFrames().at(0).frame;
    gesture.press(editor.geometry(), morning, morning.center(), false);
    // Sixty points down is one hour, so 08:00-12:00 becomes 09:00-13:00 and touches the afternoon
    // block.
    gesture.drag(morning.center() + QPointF(0, 60));
    ASSERT_TRUE(gesture.changed());
    editor.changedTimeInterval(0, gesture.frame());
    EXPECT_EQ(shown(), "09:00-17:00");
    EXPECT_EQ(exceptions(follower), QStringList{"2024-03-05..2024-03-05 09:00-17:00"});
}

} // namespace

namespace {

TEST_F(DayEditorTest, DrawingOnARestDateMakesItWork)
{
    const double tuesday = at(2024, 3, 5);
    // The hours stored with the rest day must not come back when drawing makes the date work.
    addException(follower, tuesday, tuesday, false, {iv(6, 0, 7, 0)});
    show(follower, tuesday);
    ASSERT_TRUE(editor.isNonWorkingBoxOn());
    draw(y(9, 0), y(10, 0));
    EXPECT_EQ(shown(), "09:00-10:00");
    EXPECT_FALSE(editor.isNonWorkingBoxOn());
    EXPECT_EQ(exceptions(follower), QStringList{"2024-03-05..2024-03-05 09:00-10:00"});
}

} // namespace

namespace {

// An own exception read from a damaged file, stored from midday on the
// shown date: the inherited exception copied for the first edit still
// covers the shown date, which gets the new times.
TEST_F(DayEditorTest, AnOwnExceptionStoredOffMidnightDoesNotClipTheShownDateAway)
{
    addException(base, at(2024, 3, 1), at(2024, 3, 10), true, {iv(6, 0, 7, 0)});
    CVException own;
    own.setCalendarID(follower->uniqueID());
    own.setStoredDates(at(2024, 3, 5, 12), at(2024, 3, 6, 23, 59, 59));
    own.setIsDayWorking(false);
    follower->setExceptions({own});
    // At 10:00 the own exception, starting at 12:00, does not yet apply, so the base hours show.
    show(follower, at(2024, 3, 5, 10));
    EXPECT_EQ(shown(), "06:00-07:00");
    editor.changedTimeInterval(0, frame(7, 0, 11, 0));
    EXPECT_EQ(shown(), "07:00-11:00");
}

} // namespace

namespace {

// Gestures on a held block of Tuesday 5 March 2024, whose blocks are
// 08:00-12:00 (y 552 to 792) and 13:00-17:00, 300 wide from x 34.
TEST_F(DayEditorTest, HeldBlockGestures)
{
    struct Case {
        const char* name;
        QPointF press;
        QPointF drag;
        QStringList exceptions;
    };
    const Case cases[] = {
        {"bottom edge down", {100, y(12, 0) - 1}, {100, y(12, 30)},
         {"2024-03-05..2024-03-05 08:00-12:30 13:00-17:00"}},
        {"top edge up", {100, y(8, 0) + 1}, {100, y(7, 0)}, {"2024-03-05..2024-03-05 07:00-12:00 13:00-17:00"}},
        // Moved an hour later it touches the afternoon and merges with it.
        {"moved an hour later", {100, y(10, 0)}, {100, y(11, 0)}, {"2024-03-05..2024-03-05 09:00-17:00"}},
        // The day grid has no side edges: a press there moves the block.
        {"at the side", {35, y(10, 0)}, {35, y(9, 0)}, {"2024-03-05..2024-03-05 07:00-11:00 13:00-17:00"}},
        {"a click without a drag", {100, y(10, 0)}, {100, y(10, 0)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        show(follower, at(2024, 3, 5));
        ASSERT_EQ(editor.blockAt(c.press), 0);
        ASSERT_TRUE(editor.pressBlock(0, c.press));
        EXPECT_EQ(editor.selectedTimeIntervalIndex(), 0);
        editor.dragBlock(c.drag);
        // While held, the block is listed last though its index is still 0, so position in the
        // list is not the index.
        EXPECT_EQ(editor.blockFrames().back().index, 0);
        editor.releaseBlock();
        EXPECT_FALSE(editor.isBlockGesture());
        EXPECT_EQ(exceptions(follower), c.exceptions);
    }
}

TEST_F(DayEditorTest, TheNonWorkingBlockCannotBeHeld)
{
    // 3 March 2024 is a Sunday without working hours; its rest block can be hit but not pressed.
    show(follower, at(2024, 3, 3));
    ASSERT_EQ(editor.blockAt(QPointF(100, y(10, 0))), 0);
    EXPECT_FALSE(editor.pressBlock(0, QPointF(100, y(10, 0))));
    EXPECT_FALSE(editor.isBlockGesture());
    EXPECT_EQ(editor.selectedTimeIntervalIndex(), -1);
    EXPECT_EQ(editor.cursorAt(QPointF(100, y(10, 0))), std::nullopt);
}

TEST_F(DayEditorTest, CursorsOverTheGrid)
{
    using Cursor = BlockGesture::Cursor;
    show(follower, at(2024, 3, 5));
    EXPECT_EQ(editor.cursorAt(QPointF(100, y(12, 0) - 1)), Cursor::UpDown);
    EXPECT_EQ(editor.cursorAt(QPointF(100, y(8, 0) + 1)), Cursor::UpDown);
    EXPECT_EQ(editor.cursorAt(QPointF(35, y(10, 0))), Cursor::PointingHand);
    EXPECT_EQ(editor.cursorAt(QPointF(100, y(12, 30))), std::nullopt);
}

TEST_F(DayEditorTest, TheDayLabelNamesTheExceptionOrTheDate)
{
    show(follower, at(2024, 3, 5));
    EXPECT_EQ(editor.dayLabelText(), "Tue, Mar 5, 2024");
    // A set period takes precedence over the current date, and the year is written once, after the
    // last day.
    editor.setExceptionPeriod(std::pair{at(2024, 3, 2), at(2024, 3, 5, 23, 59, 59)});
    EXPECT_EQ(editor.dayLabelText(), "Mar 2 - Mar 5, 2024");
    editor.setExceptionPeriod(std::nullopt);
    editor.setCurrentDate(std::nullopt);
    EXPECT_EQ(editor.dayLabelText(), "");
}

} // namespace
