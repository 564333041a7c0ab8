#include "ChartFixture.h"

#include "BarDrag.h"
#include "BarGeometry.h"

namespace {

using Gesture = BarDrag::Gesture;
using What = BarDrag::Edit::What;

// A chart whose axis gives one minute per point from Monday 2024-03-04
// 08:00, items whose working time is every second, and two rows below the
// dragged one: a task and a group, 30 high.
class BarDragTest : public ChartTest {
protected:
    double t0 = 0.0;
    BarDrag::Chart chart;
    const QRectF targetBar{300, 8, 100, 14};

    void SetUp() override
    {
        ChartTest::SetUp();
        t0 = at(2024, 3, 4, 8);
        chart.timeMode = TimeMode::Day;
        chart.milestoneSide = 24.0;
        chart.dateAt = [this](double x) { return std::optional<double>(t0 + x * 60.0); };
        chart.workSeconds = [](double from, double to) { return to - from; };
        chart.rowAt = [this](double y) -> std::optional<BarDrag::Target> {
            if (y > 64 && y <= 94)
                return BarDrag::Target{1, TaskType::Task, targetBar, QRectF(0, 64, 2000, 30)};
            if (y > 94 && y <= 124)
                return BarDrag::Target{2, TaskType::Group, targetBar, QRectF(0, 94, 2000, 30)};
            return std::nullopt;
        };
    }
    // A task from x 100 to 200 (08:00 + 100 to 200 minutes) on the row at y 34.
    BarDrag::Item task(Direction direction = Direction::Forward) const
    {
        BarDrag::Item item;
        item.kind = TaskType::Task;
        item.direction = direction;
        item.bar = QRectF(100, 8, 100, 14);
        item.rowFrame = QRectF(0, 34, 2000, 30);
        item.startX = 100;
        item.endX = 200;
        item.start = t0 + 100 * 60.0;
        item.end = t0 + 200 * 60.0;
        item.duration = 100 * 60.0;
        return item;
    }
};

TEST_F(BarDragTest, MovedDatesSnapToQuarterHoursInTheDayModeAndToTheNextHourOtherwise)
{
    struct Case {
        quint64 mode;
        int hour, minute;
        int wantDay, wantHour, wantMinute;
    };
    const Case cases[] = {
        {0, 10, 7, 6, 10, 0},   {0, 10, 8, 6, 10, 15},  {0, 10, 53, 6, 11, 0},
        {0, 23, 46, 6, 23, 59}, {0, 23, 59, 6, 23, 59}, {0, 0, 0, 6, 0, 0},
        {1, 10, 0, 6, 11, 0},   {2, 10, 59, 6, 11, 0},  {3, 23, 30, 7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1 %2:%3").arg(c.mode).arg(c.hour).arg(c.minute).toStdString());
        EXPECT_EQ(BarDrag::snapMoveDate(at(2024, 3, 6, c.hour, c.minute, 29), timeModeFromStored(c.mode)),
                  at(2024, 3, c.wantDay, c.wantHour, c.wantMinute));
    }
}

TEST_F(BarDragTest, CompletionFollowsThePointerOverTheBar)
{
    const QRectF bar(100, 8, 100, 14);
    for (auto [x, want] :
         {std::pair{50.0, 0.0f}, {100.0, 0.0f}, {150.0, 50.0f}, {175.0, 75.0f}, {200.0, 100.0f}, {260.0, 100.0f}}) {
        SCOPED_TRACE(x);
        EXPECT_FLOAT_EQ(BarDrag::completionAt(bar, x), want);
    }
    // The press sets it, each step and the release follow the pointer.
    BarDrag drag(Gesture::Completion, task(), chart, QPointF(120, 49));
    EXPECT_EQ(drag.step(QPointF(120, 49)), (BarDrag::Edit{What::Completion, 20.0}));
    EXPECT_EQ(drag.step(QPointF(130, 70)), (BarDrag::Edit{What::Completion, 30.0}));
    EXPECT_EQ(drag.release(QPointF(400, 49)), (BarDrag::Edit{What::Completion, 100.0}));
}

TEST_F(BarDragTest, AMilestoneCompletionTogglesAtTheRelease)
{
    BarDrag::Item milestone = task();
    milestone.kind = TaskType::MileStone;
    for (auto [before, after] : {std::pair{0.0f, 100.0}, {100.0f, 0.0}, {40.0f, 100.0}}) {
        milestone.complited = before;
        BarDrag drag(Gesture::MilestoneCompletion, milestone, chart, QPointF(100, 49));
        EXPECT_EQ(drag.step(QPointF(140, 49)).what, What::None);
        EXPECT_EQ(drag.release(QPointF(140, 49)), (BarDrag::Edit{What::Completion, after}));
    }
}

// The bar keeps the offset at which it was grabbed: a forward move places
// the start where the bar's left end goes, a backward one the end where its
// right end goes; a milestone is placed by its date.
TEST_F(BarDragTest, AMoveProposesTheSnappedDateWhereTheGrabbedBarGoes)
{
    struct Case {
        const char* name;
        TaskType kind;
        Direction direction;
        quint64 mode;
        double toX;
        What what;
        double date;
    };
    const Case cases[] = {
        // Grabbed 50 points in at x 150: to x 287 puts the start at x 237,
        // 08:00 + 237 minutes = 11:57, which the day mode makes 12:00.
        {"forward task", TaskType::Task, Direction::Forward, 0, 287, What::StartDate, at(2024, 3, 4, 12)},
        {"forward task, week mode", TaskType::Task, Direction::Forward, 1, 287, What::StartDate, at(2024, 3, 4, 12)},
        {"forward task to the left", TaskType::Task, Direction::Forward, 0, 60, What::StartDate, at(2024, 3, 4, 8, 15)},
        {"forward group", TaskType::Group, Direction::Forward, 0, 287, What::StartDate, at(2024, 3, 4, 12)},
        {"forward milestone", TaskType::MileStone, Direction::Forward, 0, 287, What::StartDate, at(2024, 3, 4, 12)},
        // Backward: the end goes to 200 + 137 = x 337, 13:37, the next hour.
        {"backward task", TaskType::Task, Direction::Backward, 0, 287, What::EndDate, at(2024, 3, 4, 14)},
        {"backward group", TaskType::Group, Direction::Backward, 0, 287, What::EndDate, at(2024, 3, 4, 14)},
        {"backward milestone", TaskType::MileStone, Direction::Backward, 0, 287, What::StartDate, at(2024, 3, 4, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart.timeMode = timeModeFromStored(c.mode);
        BarDrag::Item item = task(c.direction);
        item.kind = c.kind;
        BarDrag drag(Gesture::Move, item, chart, QPointF(150, 49));
        // A step that only went down changes nothing.
        EXPECT_EQ(drag.step(QPointF(150.5, 80)).what, What::None);
        EXPECT_FALSE(drag.movedSideways());
        EXPECT_EQ(drag.step(QPointF(c.toX, 49)), (BarDrag::Edit{c.what, c.date}));
        EXPECT_TRUE(drag.movedSideways());
        EXPECT_EQ(drag.release(QPointF(c.toX, 49)), (BarDrag::Edit{c.what, c.date}));
    }
}

TEST_F(BarDragTest, AFixedDateKeepsTheBarWhereItIs)
{
    BarDrag::Item forward = task();
    forward.startFixed = true;
    BarDrag::Item backward = task(Direction::Backward);
    backward.endFixed = true;
    for (const BarDrag::Item& item : {forward, backward}) {
        BarDrag drag(Gesture::Move, item, chart, QPointF(150, 49));
        EXPECT_EQ(drag.step(QPointF(300, 49)).what, What::None);
        EXPECT_EQ(drag.release(QPointF(300, 49)).what, What::None);
    }
}

TEST_F(BarDragTest, AResizeProposesTheWorkingTimeToTheDraggedEnd)
{
    struct Case {
        const char* name;
        Gesture gesture;
        Direction direction;
        double pressX;
        double toX;
        double seconds;
    };
    const Case cases[] = {
        // Grabbed 2 points inside the end: x 258 puts the end at x 260,
        // 12:20, which the day mode makes 12:15, 155 minutes from the start
        // at 09:40.
        {"end later", Gesture::ResizeEnd, Direction::Forward, 198, 258, 155 * 60.0},
        {"end earlier", Gesture::ResizeEnd, Direction::Forward, 198, 140, 35 * 60.0},
        {"end past the start", Gesture::ResizeEnd, Direction::Forward, 198, 40, 0.0},
        // From the start, to the minute: x 53.6 puts the start at x 51.6,
        // 08:51:36, so 08:51 and 149 minutes to the end.
        {"start earlier", Gesture::ResizeStart, Direction::Backward, 102, 53.6, 149 * 60.0},
        {"start past the end", Gesture::ResizeStart, Direction::Backward, 102, 260, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarDrag drag(c.gesture, task(c.direction), chart, QPointF(c.pressX, 49));
        EXPECT_EQ(drag.step(QPointF(c.pressX, 49)).what, What::None);
        EXPECT_EQ(drag.step(QPointF(c.toX, 49)), (BarDrag::Edit{What::Duration, c.seconds}));
    }
}

// The link type follows from the handle and the half of the bar the
// pointer lands on; a group offers only its start side.
TEST_F(BarDragTest, ALinkTakesItsTypeFromTheHandleAndTheHalfItLandsOn)
{
    struct Case {
        const char* name;
        Gesture gesture;
        QPointF drop;
        ConnectType type;
        int row;
    };
    const Case cases[] = {
        {"right handle, start half", Gesture::LinkFromEnd, QPointF(320, 80), Relation::FS, 1},
        {"right handle, finish half", Gesture::LinkFromEnd, QPointF(390, 80), Relation::FF, 1},
        {"left handle, start half", Gesture::LinkFromStart, QPointF(350, 80), Relation::SS, 1},
        {"left handle, finish half", Gesture::LinkFromStart, QPointF(351, 80), Relation::SF, 1},
        {"right handle, group", Gesture::LinkFromEnd, QPointF(390, 110), Relation::FS, 2},
        {"left handle, group", Gesture::LinkFromStart, QPointF(390, 110), Relation::SS, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarDrag drag(c.gesture, task(), chart, QPointF(c.gesture == Gesture::LinkFromEnd ? 204 : 96, 49));
        drag.step(QPointF(250, 60));
        EXPECT_EQ(drag.linkEnd(), QPointF(250, 60));
        const BarDrag::Edit edit = drag.release(c.drop);
        EXPECT_EQ(edit.what, What::Link);
        EXPECT_EQ(edit.linkType, c.type);
        EXPECT_EQ(edit.targetRow, c.row);
    }
    // Released over no row (or the item's own, which rowAt does not give):
    // no link.
    BarDrag drag(Gesture::LinkFromEnd, task(), chart, QPointF(204, 49));
    drag.step(QPointF(300, 49));
    EXPECT_EQ(drag.release(QPointF(320, 49)).what, What::None);
}

// The provisional arrow starts at the handle's end of the bar and snaps to
// the entry point of the bar under the pointer: from above when the
// pointer is below the handle, from below when above it.
TEST_F(BarDragTest, TheProvisionalArrowSnapsToTheEntryPointOfTheBarUnderThePointer)
{
    BarDrag drag(Gesture::LinkFromEnd, task(), chart, QPointF(204, 49));
    EXPECT_EQ(drag.linkStart(), QPointF(200, 49));
    drag.step(QPointF(320, 80));
    // Start side from above: inset of half the row height, bar top.
    EXPECT_EQ(drag.linkEnd(), QPointF(315, 72));
    drag.step(QPointF(390, 80));
    EXPECT_EQ(drag.linkEnd(), QPointF(385, 72));

    BarDrag::Item below = task();
    below.rowFrame = QRectF(0, 150, 2000, 30);
    BarDrag up(Gesture::LinkFromStart, below, chart, QPointF(96, 165));
    EXPECT_EQ(up.linkStart(), QPointF(100, 165));
    up.step(QPointF(390, 80));
    // Finish side from below: 0.8 of the row height.
    EXPECT_EQ(up.linkEnd(), QPointF(385, 64 + 24));
    up.step(QPointF(600, 140));
    EXPECT_EQ(up.linkEnd(), QPointF(600, 140));
}

TEST_F(BarDragTest, EventTypesStartTheirGestures)
{
    const std::pair<int, Gesture> cases[] = {
        {0, Gesture::None},      {1, Gesture::None},          {2, Gesture::ResizeStart},
        {3, Gesture::ResizeEnd}, {4, Gesture::Completion},    {5, Gesture::MilestoneCompletion},
        {6, Gesture::Move},      {7, Gesture::LinkFromStart}, {8, Gesture::LinkFromEnd},
    };
    for (const auto& [type, gesture] : cases) {
        SCOPED_TRACE(type);
        EXPECT_EQ(BarDrag::gestureForEventType(type), gesture);
    }
}

} // namespace
