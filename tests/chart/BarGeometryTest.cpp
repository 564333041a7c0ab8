/*
 * Checks bar layout, link ends, hover zones and outline paths by feeding literal coordinates to
 * BarGeometry, BarHitZone and BarShapes and comparing what comes back. No project or document is
 * built, so the tests share no state and can run in any order. Most of them walk a table of cases
 * in a loop, with SCOPED_TRACE putting the row's name or numbers into a failure message. The
 * expected values are written out as literals, except for overlaps, where Qt's own rectangle test
 * supplies the answer. A changed proportion or bound in those functions therefore means reworking
 * the numbers here.
 */
#include "BarGeometry.h"
#include "BarHitZone.h"
#include "BarShapes.h"
#include "Relation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {


// Vertical proportions follow the row height of 30: a bar starts at 0.2 * 30 = 6 and is 0.6 * 30 =
// 18 high, or 0.5 * 30 = 15 for an expanded group. A baseline halves the height, 18 to 9 and 24 to
// 12, which leaves the lower part of the row to the baseline bar. A milestone ignores its width of
// 2 and centres its square on x 100, giving 100 - 12 = 88 and (30 - 24) / 2 = 3.
TEST(BarGeometryTest, BarFramesByKind)
{
    // The three flags that end each input are, in order, a baseline under the bar, a collapsed
    // group and a group of zero length. The last one centres the bar on its x instead of starting
    // there: 100 - 40 / 2 = 80.
    struct Case {
        const char* name;
        BarGeometry::BarInput input;
        QRectF frame;
    };
    // Row height 30, milestone side 24.
    const Case cases[] = {
        {"task", {TaskType::Task, 100, 50, 30, 24, false, false, false}, {100, 6, 50, 18}},
        {"task over a baseline", {TaskType::Task, 100, 50, 30, 24, true, false, false}, {100, 6, 50, 9}},
        {"milestone", {TaskType::MileStone, 100, 2, 30, 24, false, false, false}, {88, 3, 24, 24}},
        {"milestone over a baseline", {TaskType::MileStone, 100, 2, 30, 24, true, false, false}, {88, 3, 24, 12}},
        {"expanded group", {TaskType::Group, 100, 50, 30, 24, false, false, false}, {100, 6, 50, 15}},
        {"collapsed group", {TaskType::Group, 100, 50, 30, 24, false, true, false}, {100, 6, 50, 18}},
        {"group of zero length", {TaskType::Group, 100, 40, 30, 24, false, false, true}, {80, 6, 40, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF frame = BarGeometry::barFrame(c.input);
        // The tolerance keeps rounding in the fractions of the row height from failing a case.
        EXPECT_NEAR(frame.x(), c.frame.x(), 1e-4);
        EXPECT_NEAR(frame.y(), c.frame.y(), 1e-4);
        EXPECT_NEAR(frame.width(), c.frame.width(), 1e-4);
        EXPECT_NEAR(frame.height(), c.frame.height(), 1e-4);
    }
}

TEST(BarGeometryTest, WidthsBaselinesAndButtons)
{
    // The two numbers are the start and end x. An empty span still gets a minimum width, 40 for a
    // group and 2 for the other kinds.
    EXPECT_EQ(BarGeometry::taskWidth(TaskType::Group, 100, 100), 40.0);
    EXPECT_EQ(BarGeometry::taskWidth(TaskType::Task, 100, 100), 2.0);
    EXPECT_EQ(BarGeometry::taskWidth(TaskType::MileStone, 100, 100), 2.0);
    // Above the minimum the width is the plain difference, 160 - 100 = 60.
    EXPECT_EQ(BarGeometry::taskWidth(TaskType::Task, 100, 160), 60.0);
    // The baseline bar of a task starts 1 point below the row's middle and is
    // 0.3 H + 1 high; a milestone's is the lower half of its square.
    EXPECT_EQ(BarGeometry::baselineFrame(TaskType::Task, 90, 70, 30, 24), QRectF(90, 16, 70, 10));
    // The square is centred on x 90, so it starts at 90 - 12 = 78 whatever width is passed. Its
    // top is 30 / 2 + 1 = 16, level with a task's baseline bar, and its height is half the side of
    // 24.
    EXPECT_EQ(BarGeometry::baselineFrame(TaskType::MileStone, 90, 0, 30, 24), QRectF(78, 16, 24, 12));
    // Groups have no baseline bar; a null rectangle, zero in both width and height, says so.
    EXPECT_TRUE(BarGeometry::baselineFrame(TaskType::Group, 90, 70, 30, 24).isNull());
    // The button is centred in the row and not on the bar: (30 - 8) / 2 = 11. Its right edge, 73 +
    // 10 = 83, stays 17 points clear of the bar's start.
    EXPECT_EQ(BarGeometry::collapseButtonFrame(QRectF(100, 6, 50, 15), 30, QSizeF(10, 8)), QRectF(73, 11, 10, 8));
    // Handles sit outside the bar and touch its ends: the left one starts at 100 - 8 = 92, the
    // right one at 100 + 50 = 150. Both are centred on the bar's height, 6 + (18 - 10) / 2 = 10.
    EXPECT_EQ(BarGeometry::leftHandleFrame(QRectF(100, 6, 50, 18), QSizeF(8, 10)), QRectF(92, 10, 8, 10));
    EXPECT_EQ(BarGeometry::rightHandleFrame(QRectF(100, 6, 50, 18), QSizeF(8, 10)), QRectF(150, 10, 8, 10));
    // The second argument is a percentage, so 50 of a bar 50 wide gives 25. Only the width
    // shrinks; the origin and height stay those of the bar.
    EXPECT_EQ(BarGeometry::completionRect(QRectF(100, 6, 50, 18), 50), QRectF(100, 6, 25, 18));
    EXPECT_EQ(BarGeometry::completionRect(QRectF(100, 6, 50, 18), 0).width(), 0.0);
}

// An entry point is the bar's x combined with the row's y, since the bar is placed relative to its
// row. From above, a task's arrow meets the bar's top at 100 + 8 = 108; from below it ends at 124,
// 2 points inside the bottom edge at 126.
TEST(BarGeometryTest, LinkEntryPoints)
{
    // The code packs two choices: 0 and 1 come from above, 2 and 3 from below, and the odd ones
    // ask for the finish side.
    struct Case {
        const char* name;
        TaskType kind;
        QRectF bar;
        int code;
        QPointF point;
    };
    // A row 30 high at y 100; bars with their top 8 inside the row.
    const QRectF row(0, 100, 1000, 30);
    // A wide bar is entered 15 points in from its end, at 115 or 185; a bar 20 wide uses 20 / 8 =
    // 2.5 instead. A group given code 3 still lands at 115, as code 2 would. For a milestone the
    // side makes no difference: x is the middle of its square, 88 + 12 = 100, and y is its top or
    // bottom corner.
    const Case cases[] = {
        {"wide task, start side from above", TaskType::Task, {100, 8, 100, 18}, 0, {115, 108}},
        {"wide task, finish side from above", TaskType::Task, {100, 8, 100, 18}, 1, {185, 108}},
        {"wide task, start side from below", TaskType::Task, {100, 8, 100, 18}, 2, {115, 124}},
        {"wide task, finish side from below", TaskType::Task, {100, 8, 100, 18}, 3, {185, 124}},
        {"narrow task inset by an eighth", TaskType::Task, {100, 8, 20, 18}, 0, {102.5, 108}},
        {"group always at its start side", TaskType::Group, {100, 8, 100, 18}, 3, {115, 124}},
        {"milestone from above: top corner", TaskType::MileStone, {88, 3, 24, 24}, 1, {100, 103}},
        {"milestone from below: bottom corner", TaskType::MileStone, {88, 3, 24, 24}, 2, {100, 127}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Qt compares QPointF values approximately, so this equality tolerates tiny rounding
        // differences.
        EXPECT_EQ(BarGeometry::entryPoint(c.kind, row, c.bar, c.code, 24), c.point);
    }
}

// The link type is built in two steps: sideTypeToPoint turns the drop's x into a side of the
// target bar, and linkTypeForDrop joins that side with the handle the drag began from. The handle
// gives the first letter, F for right and S for left, and the landing side gives the second.
TEST(BarGeometryTest, LinkTypeByTheHalfADragLandsOn)
{
    // The bar runs from 100 to 200, so its halves meet at 150.
    const QRectF bar(100, 8, 100, 18);
    struct Case {
        const char* name;
        TaskType target;
        bool fromRight;
        double x;
        ConnectType type;
    };
    // The middle itself counts as the left half: 150 gives FS and 151 gives FF. A group is always
    // entered at its start, so a drop at 190 gives FS or SS there, while a milestone keeps both
    // halves like a task.
    const Case cases[] = {
        {"right handle onto the left half", TaskType::Task, true, 120, Relation::FS},
        {"right handle onto the middle", TaskType::Task, true, 150, Relation::FS},
        {"right handle onto the right half", TaskType::Task, true, 151, Relation::FF},
        {"left handle onto the left half", TaskType::Task, false, 120, Relation::SS},
        {"left handle onto the right half", TaskType::Task, false, 190, Relation::SF},
        {"right handle onto a group's right half", TaskType::Group, true, 190, Relation::FS},
        {"left handle onto a group's right half", TaskType::Group, false, 190, Relation::SS},
        {"right handle onto a milestone's right half", TaskType::MileStone, true, 190, Relation::FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BarGeometry::linkTypeForDrop(c.fromRight, BarGeometry::sideTypeToPoint(c.target, bar, c.x)), c.type);
    }
}

// The scroll-to-bar button shows at the edge the bar lies beyond, and only
// while no part of the label area shows.
TEST(BarGeometryTest, ScrollToBarButtonAtTheEdgeTheBarLiesBeyond)
{
    // The view spans x 1000 to 1800. The button keeps 7.5 points from the edge it stands at, so it
    // starts at 1000 + 7.5 = 1007.5 or at 1800 - 14 - 7.5 = 1778.5. Vertically it is centred in
    // the row: 94 + (30 - 14) / 2 = 102.
    const QRectF visible(1000, 0, 800, 600);
    const QRectF row(0, 94, 5000, 30);
    const QSizeF size(14, 14);
    // An empty frame means that no button is expected, and then the direction flag is not looked
    // at.
    struct Case {
        const char* name;
        QRectF body;
        std::optional<QRectF> frame;
        bool left;
    };
    // Touching an edge already counts as showing: a body ending at 1000 or starting at 1800 gets
    // no button, one ending at 999 or starting at 1801 does.
    const Case cases[] = {
        {"wholly left", QRectF(700, 0, 299, 30), QRectF(1007.5, 102, 14, 14), true},
        {"touching the left edge", QRectF(700, 0, 300, 30), std::nullopt, false},
        {"inside", QRectF(1200, 0, 100, 30), std::nullopt, false},
        {"touching the right edge", QRectF(1800, 0, 100, 30), std::nullopt, false},
        {"wholly right", QRectF(1801, 0, 100, 30), QRectF(1778.5, 102, 14, 14), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto button = BarGeometry::scrollToBarButton(c.body, row, visible, size);
        // This has to be an ASSERT: it leaves the test on a mismatch, before an empty expected
        // frame could be dereferenced below.
        ASSERT_EQ(button.has_value(), c.frame.has_value());
        if (button) {
            EXPECT_EQ(button->frame, *c.frame);
            EXPECT_EQ(button->pointsLeft, c.left);
        }
    }
    // Scrolling to a bar 100 wide at x 3000 in a view 800 wide centres it.
    EXPECT_EQ(BarGeometry::scrollToBarX(QRectF(3000, 8, 100, 14), 800), 2650.0);
}

// Each case pins both the event type and the cursor for a point. Without the completion modifier
// the handles win over the bar, and the bar wins over the label area. With the modifier the
// handles don't count, so x 95 gives 0 instead of 7. The 5 points at one end of a task resize it,
// the finish end going forward and the start end going backward; other kinds are moved there.
TEST(BarHitZoneTest, HoverZones)
{
    using Cursor = BarHitZone::Cursor;
    // An absent type differs from type 0: it means that no event type is set. The cursor is
    // separate from it, as a group under the completion modifier gets no type but an Arrow, while
    // a point above the bar leaves the cursor Unchanged.
    struct Case {
        const char* name;
        TaskType kind;
        bool option;
        Direction direction;
        QPointF point;
        std::optional<int> type;
        Cursor cursor;
    };
    // The bar spans x 100 to 200 and y 6 to 24; labels reach from 60 to 260;
    // the handles are 8 wide.
    const Case cases[] = {
        {"left handle", TaskType::Task, false, Direction::Forward, {95, 15}, 7, Cursor::PointingHand},
        {"the bar's very start is the left handle", TaskType::Task, false, Direction::Forward, {100, 15}, 7, Cursor::PointingHand},
        {"the bar's very end is the right handle", TaskType::Task, false, Direction::Forward, {200, 15}, 8, Cursor::PointingHand},
        {"right handle", TaskType::Task, false, Direction::Forward, {208, 15}, 8, Cursor::PointingHand},
        {"beside the labels", TaskType::Task, false, Direction::Forward, {40, 15}, 0, Cursor::Arrow},
        {"in the label area", TaskType::Task, false, Direction::Forward, {230, 15}, 1, Cursor::Arrow},
        {"body", TaskType::Task, false, Direction::Forward, {150, 15}, 6, Cursor::OpenHand},
        {"finish end, forward", TaskType::Task, false, Direction::Forward, {196, 15}, 3, Cursor::ResizeLeftRight},
        {"finish end of a milestone moves it", TaskType::MileStone, false, Direction::Forward, {196, 15}, 6, Cursor::OpenHand},
        {"finish end, backward, moves", TaskType::Task, false, Direction::Backward, {196, 15}, 6, Cursor::OpenHand},
        {"start end, backward", TaskType::Task, false, Direction::Backward, {104, 15}, 2, Cursor::ResizeLeftRight},
        {"start end of a group, backward", TaskType::Group, false, Direction::Backward, {104, 15}, 6, Cursor::OpenHand},
        {"completion of a task", TaskType::Task, true, Direction::Forward, {150, 15}, 4, Cursor::Percent},
        {"completion of a milestone", TaskType::MileStone, true, Direction::Forward, {150, 15}, 5, Cursor::Percent},
        {"a group takes no completion", TaskType::Group, true, Direction::Forward, {150, 15}, std::nullopt, Cursor::Arrow},
        {"completion modifier outside the bar", TaskType::Task, true, Direction::Forward, {95, 15}, 0, Cursor::Arrow},
        {"completion modifier above the bar", TaskType::Task, true, Direction::Forward, {150, 2}, std::nullopt, Cursor::Unchanged},
        // The bounds, all inclusive, the handle zones tested first.
        {"the left handle's outer edge", TaskType::Task, false, Direction::Forward, {92, 15}, 7, Cursor::PointingHand},
        {"just outside the left handle", TaskType::Task, false, Direction::Forward, {91.9, 15}, 1, Cursor::Arrow},
        {"just inside the bar's start", TaskType::Task, false, Direction::Forward, {100.1, 15}, 6, Cursor::OpenHand},
        {"just before the finish end", TaskType::Task, false, Direction::Forward, {194.9, 15}, 6, Cursor::OpenHand},
        {"the finish end's first point", TaskType::Task, false, Direction::Forward, {195, 15}, 3, Cursor::ResizeLeftRight},
        {"the finish end's last point", TaskType::Task, false, Direction::Forward, {199.9, 15}, 3, Cursor::ResizeLeftRight},
        {"just outside the right handle", TaskType::Task, false, Direction::Forward, {208.1, 15}, 1, Cursor::Arrow},
        {"the label area's very end", TaskType::Task, false, Direction::Forward, {260, 15}, 1, Cursor::Arrow},
        {"past the label area", TaskType::Task, false, Direction::Forward, {260.1, 15}, 0, Cursor::Arrow},
        {"the start end's last point, backward", TaskType::Task, false, Direction::Backward, {105, 15}, 2, Cursor::ResizeLeftRight},
        {"just after the start end, backward", TaskType::Task, false, Direction::Backward, {105.1, 15}, 6, Cursor::OpenHand},
        {"just before the bar's end, backward", TaskType::Task, false, Direction::Backward, {199.9, 15}, 6, Cursor::OpenHand},
        {"finish end of a group moves it", TaskType::Group, false, Direction::Forward, {196, 15}, 6, Cursor::OpenHand},
        {"start end of a milestone, backward", TaskType::MileStone, false, Direction::Backward, {104, 15}, 6, Cursor::OpenHand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rectangles are the bar and then the label area around it, followed by the widths of
        // the left and right handles.
        const BarHitZone::Input input{c.kind, QRectF(100, 6, 100, 18), QRectF(60, 6, 200, 18), 8, 8, c.option,
                                      c.direction};
        const BarHitZone::Result result = BarHitZone::hover(input, c.point);
        EXPECT_EQ(result.eventType, c.type);
        EXPECT_EQ(result.cursor, c.cursor);
    }
    // The margin is measured inward from both sides of the rectangle, here 100 to 600: one point
    // inside counts on the left and on the right, two points inside does not on the left.
    EXPECT_TRUE(BarHitZone::inEdgeMargin(101, QRectF(100, 0, 500, 100)));
    EXPECT_FALSE(BarHitZone::inEdgeMargin(102, QRectF(100, 0, 500, 100)));
    EXPECT_TRUE(BarHitZone::inEdgeMargin(599, QRectF(100, 0, 500, 100)));
}

// A task bar 100 points wide at x 100 with 8-point handle images, its
// labels reaching to x 260: the zones at their very bounds, forward and
// backward.
TEST(BarHitZoneTest, ZoneBoundsOfAHundredPointBar)
{
    struct Case {
        Direction direction;
        double x;
        int type;
    };
    // At 100 and 200 the bar and a handle meet, and the handle wins in both directions. Turning
    // the direction swaps the resizing end: 100.1 is 6 forward but 2 backward, and 199.9 is 3
    // forward but 6 backward.
    const Case cases[] = {
        {Direction::Forward, 91.9, 1},   {Direction::Forward, 92, 7},     {Direction::Forward, 100, 7},
        {Direction::Forward, 100.1, 6},  {Direction::Forward, 194.9, 6},  {Direction::Forward, 195, 3},
        {Direction::Forward, 199.9, 3},  {Direction::Forward, 200, 8},    {Direction::Forward, 208, 8},
        {Direction::Forward, 208.1, 1},  {Direction::Forward, 260, 1},    {Direction::Forward, 260.1, 0},
        {Direction::Forward, 59.9, 0},   {Direction::Backward, 100.1, 2}, {Direction::Backward, 105, 2},
        {Direction::Backward, 105.1, 6}, {Direction::Backward, 199.9, 6}, {Direction::Backward, 100, 7},
        {Direction::Backward, 200, 8},
    };
    for (const Case& c : cases) {
        // The rows have no names, so the direction and x identify a failing one.
        SCOPED_TRACE(::testing::Message() << (c.direction == Direction::Forward ? "forward " : "backward ") << c.x);
        const BarHitZone::Input input{TaskType::Task, QRectF(100, 6, 100, 18), QRectF(60, 6, 200, 18), 8, 8, false,
                                      c.direction};
        // The result is optional, and comparing it with a plain int fails when it is empty, so
        // each row also demands that a type is set.
        EXPECT_EQ(BarHitZone::hover(input, QPointF(c.x, 15)).eventType, c.type);
    }
}

// Lists a path's raw elements in drawing order. Curves contribute their control points as well as
// their end points, so not every point returned lies on the outline.
std::vector<QPointF> elementsOf(const QPainterPath& path)
{
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
    return points;
}

TEST(BarShapesTest, RoundedCorners)
{
    // All four corners: starts one radius in from the top left.
    const QPainterPath all = BarShapes::roundedRect(QRectF(0, 0, 40, 20), BarShapes::AllCorners, QSizeF(4, 4));
    // With a radius of 4 the outline begins where the top left curve meets the top edge.
    EXPECT_EQ(elementsOf(all).front(), QPointF(4, 0));
    EXPECT_EQ(all.boundingRect(), QRectF(0, 0, 40, 20));
    EXPECT_TRUE(all.contains(QPointF(20, 10)));
    // The probe lies about 5.2 from the corner circle's centre at (4, 4), beyond the radius of 4,
    // so it is inside the rectangle but outside the shape.
    EXPECT_FALSE(all.contains(QPointF(0.3, 0.3)));
    // Top corners only (a bar over a baseline): the bottom corners are square.
    const QPainterPath top = BarShapes::taskOutline(QRectF(0, 0, 40, 20), true, false);
    // The two probes mirror each other, 0.3 in from the top left and bottom left corners, so they
    // differ only in whether their corner is rounded.
    EXPECT_FALSE(top.contains(QPointF(0.3, 0.3)));
    EXPECT_TRUE(top.contains(QPointF(0.3, 19.7)));
    // The baseline bar rounds its bottom corners instead.
    const QPainterPath base = BarShapes::baselineOutline(QRectF(0, 0, 40, 20), 0);
    EXPECT_TRUE(base.contains(QPointF(0.8, 0.8)));
    EXPECT_FALSE(base.contains(QPointF(0.8, 19.2)));
    // A second argument of 1 yields no outline at all, where 0 yields the bar.
    EXPECT_TRUE(BarShapes::baselineOutline(QRectF(0, 0, 40, 20), 1).isEmpty());
    // Narrower than 8 points: both radii are half the width, so no
    // straight top edge is left.
    const QPainterPath narrow = BarShapes::roundedRect(QRectF(0, 0, 6, 20), BarShapes::AllCorners, QSizeF(4, 4));
    const std::vector<QPointF> points = elementsOf(narrow);
    // The width of 6 cuts the radius from 4 to 3, which puts the start at the middle of the top
    // edge.
    EXPECT_EQ(points[0], QPointF(3, 0));
    // The vertical radius follows: the top right curve ends 3 below the top.
    EXPECT_NE(std::find(points.begin(), points.end(), QPointF(6, 3)), points.end());
    // A vertical radius left at 4 would end the curve here, so the point's absence shows that both
    // radii shrank.
    EXPECT_EQ(std::find(points.begin(), points.end(), QPointF(6, 4)), points.end());
    // On the critical path the bar is drawn half a point inside.
    EXPECT_EQ(BarShapes::taskOutline(QRectF(0, 0, 40, 20), false, true).boundingRect(), QRectF(0.5, 0.5, 39, 19));
}

TEST(BarShapesTest, MilestonesAndGroups)
{
    const QRectF square(0, 0, 24, 24);
    // Mode 0 is a diamond: the middle of the square is filled, while a point near its corner is
    // not.
    EXPECT_TRUE(BarShapes::milestone(0, square).contains(QPointF(12, 12)));
    EXPECT_FALSE(BarShapes::milestone(0, square).contains(QPointF(2, 2)));
    EXPECT_EQ(BarShapes::milestone(0, square).boundingRect().center(), QPointF(12, 12));
    // Mode 1 points up: wide at the bottom; mode 2 points down.
    EXPECT_TRUE(BarShapes::milestone(1, QRectF(0, 0, 24, 12)).contains(QPointF(3, 11)));
    // In a triangle filling the 24 by 12 box, the span one point below the tip is only about x 11
    // to 13, which leaves x 3 outside; one point above the base it is about 1 to 23.
    EXPECT_FALSE(BarShapes::milestone(1, QRectF(0, 0, 24, 12)).contains(QPointF(3, 1)));
    EXPECT_TRUE(BarShapes::milestone(2, QRectF(0, 0, 24, 12)).contains(QPointF(4, 1)));
    EXPECT_FALSE(BarShapes::milestone(2, QRectF(0, 0, 24, 12)).contains(QPointF(3, 11)));

    struct Leg {
        double width;
        double leg;
    };
    // The leg is (width - 1) / 2 held between 1 and 7. A width of 10 gives 4.5, 15 just reaches 7
    // and 200 stays there; 2 would give 0.5 and 1 would give 0, and both are raised to 1.
    for (const Leg& c : {Leg{10, 4.5}, Leg{14.9, 6.95}, Leg{15, 7}, Leg{200, 7}, Leg{2, 1}, Leg{1, 1}}) {
        SCOPED_TRACE(c.width);
        EXPECT_DOUBLE_EQ(BarShapes::groupLegWidth(c.width), c.leg);
    }
    // An expanded group is a bracket: its band on top, legs at both ends and
    // nothing in the lower middle; a collapsed group is a plain bar.
    const QRectF bar(0, 0, 100, 16);
    // With legs 7 wide, the probes at x 3 and 97 fall in the left and right leg, and x 50 falls in
    // the gap between them.
    const QPainterPath bracket = BarShapes::group(bar, false);
    EXPECT_TRUE(bracket.contains(QPointF(50, 3)));
    EXPECT_FALSE(bracket.contains(QPointF(50, 12)));
    EXPECT_TRUE(bracket.contains(QPointF(3, 12)));
    EXPECT_TRUE(bracket.contains(QPointF(97, 12)));
    EXPECT_TRUE(BarShapes::group(bar, true).contains(QPointF(50, 12)));
}

TEST(BarShapesTest, CompletedParts)
{
    const QRectF bounds(0, 0, 100, 20);
    const QPainterPath bar = BarShapes::taskOutline(bounds, false, false);
    EXPECT_TRUE(BarShapes::completion(bar, bounds, 0, false).isEmpty());
    // Half of the 100 wide bounds ends the completed part at x 50, so the probe at 25 is filled
    // and the one at 75 is not.
    const QPainterPath half = BarShapes::completion(bar, bounds, 50, false);
    EXPECT_NEAR(half.boundingRect().right(), 50, 1e-9);
    EXPECT_TRUE(half.contains(QPointF(25, 10)));
    EXPECT_FALSE(half.contains(QPointF(75, 10)));
    // Clipped to the rounded outline: the rounded corner stays empty.
    EXPECT_FALSE(half.contains(QPointF(0.3, 0.3)));
    const QPainterPath diamond = BarShapes::milestone(0, QRectF(0, 0, 24, 24));
    // With the last argument true the completion is all or nothing: 1 returns the diamond uncut
    // and 0 returns an empty path.
    EXPECT_EQ(BarShapes::completion(diamond, QRectF(0, 0, 24, 24), 1, true), diamond);
    EXPECT_TRUE(BarShapes::completion(diamond, QRectF(0, 0, 24, 24), 0, true).isEmpty());
}

// Holds overlaps to the answers of QRectF::intersects, so the rows list only rectangles and no
// expected results.
TEST(BarGeometryTest, OverlapsAgreesWithQtOnEdgesEmptyAndNegativeRects)
{
    const QRectF view(0, 0, 100, 50);
    // Rectangles that merely touch the view don't intersect it, nor do those with no width or
    // height. Negative sizes extend backward from the origin: x 120 with width -30 covers 90 to
    // 120 and overlaps the view, while -20 covers 100 to 120 and only touches it.
    const QRectF cases[] = {
        {10, 10, 20, 20},  {100, 10, 5, 5},   {99.5, 49.5, 1, 1}, {-5, -5, 5, 5},   {-5, -5, 5.5, 5.5},
        {10, 10, 0, 20},   {10, 10, 20, 0},   {0, 0, 0, 0},       {30, 60, 5, 5},   {120, 10, -30, 10},
        {120, 10, -20, 10}, {50, 70, 10, -25}, {50, 70, 10, -20}, {-10, -10, 200, 200}, {0, 50, 100, 1},
    };
    for (const QRectF& rect : cases) {
        SCOPED_TRACE(QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString());
        // Both argument orders are checked, as the odd rectangle may come first or second.
        EXPECT_EQ(BarGeometry::overlaps(rect, view), rect.intersects(view));
        EXPECT_EQ(BarGeometry::overlaps(view, rect), view.intersects(rect));
    }
}

} // namespace
