/*
 * Presses and drags a BlockGesture on one fixed week grid and checks the kind of gesture, the
 * frame that comes back and the cursor. A press fixes the kind from where the pointer meets the
 * block; each drag then returns the new frame for that kind, and frame() holds the latest one. The
 * expected numbers follow from the grid: at 20 points an hour a quarter hour is 5 points, and a
 * block leaves 2 points free at each side of its columns.
 */
#include "BlockGesture.h"

#include <gtest/gtest.h>

namespace {

// 755 x 551: grid area x 55, y 67, 700 wide, 480 tall; rows 20, columns 100.
const HourGridGeometry week = HourGridGeometry::regularGrid(QSizeF(755, 551));

using Kind = BlockGesture::Kind;

// A block on columns first .. last from y top to bottom.
QRectF block(int first, int last, double top, double bottom)
{
    // Columns 1 to 3 give x 55 + 100 + 2 = 157 and a width of 3 * 100 - 4 = 296, so the right edge
    // is at 453.
    return QRectF(week.blockX(first), top, week.blockWidth(last - first + 1), bottom - top);
}

TEST(BlockGestureTest, ThePressPicksTheGesture)
{
    const QRectF frame = block(1, 3, 200, 300);
    struct Case {
        const char* name;
        QPointF pointer;
        bool withColumns;
        Kind kind;
    };
    // In the corner the top edge wins over the left one. Without columns the side edges do not
    // resize, and the same pointer moves the block.
    const Case cases[] = {
        {"bottom edge", {250, 299}, true, Kind::BottomResize},
        {"top edge", {250, 201}, true, Kind::TopResize},
        {"top-left corner", {frame.left() + 1, 201}, true, Kind::TopResize},
        {"left edge", {frame.left() + 1, 250}, true, Kind::LeftResize},
        {"right edge", {frame.right() - 1, 250}, true, Kind::RightResize},
        {"left edge of a day block", {frame.left() + 1, 250}, false, Kind::Move},
        {"inside", {250, 250}, true, Kind::Move},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockGesture gesture;
        gesture.press(week, frame, c.pointer, c.withColumns);
        EXPECT_EQ(gesture.kind(), c.kind);
        EXPECT_FALSE(gesture.changed());
    }
    // A block under 4 points tall resizes at the bottom where the zones overlap.
    BlockGesture thin;
    // The pointer is 1.5 points from both edges, so either zone could claim it.
    thin.press(week, block(1, 1, 200, 203), {150, 201.5}, true);
    EXPECT_EQ(thin.kind(), Kind::BottomResize);
}

TEST(BlockGestureTest, EdgeResizes)
{
    struct Case {
        const char* name;
        double pressY;
        double dragY;
        double top;
        double height;
    };
    // A dragged edge takes the pointer's y unsnapped: 350 is no quarter-hour line. Past the top
    // the block turns over and the old top, 200, becomes its bottom, so 150 gives a height of 50.
    // A pointer at 201 would leave 1 point, which is raised to 5. The grid ends at 67 + 480 = 547,
    // hence the height 547 - 200 = 347.
    const Case cases[] = {
        {"bottom down", 299, 350, 200, 150},
        {"bottom up past the top", 299, 150, 150, 50},
        {"never under a quarter hour", 299, 201, 200, 5},
        {"top up to the grid area", 201, 10, 67, 233},
        {"bottom down to the grid area", 299, 900, 200, 347},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockGesture gesture;
        gesture.press(week, block(1, 1, 200, 300), {150, c.pressY}, false);
        const QRectF frame = gesture.drag({150, c.dragY});
        EXPECT_DOUBLE_EQ(frame.top(), c.top);
        EXPECT_DOUBLE_EQ(frame.height(), c.height);
        EXPECT_TRUE(gesture.changed());
    }
}

TEST(BlockGestureTest, MovesSnapToQuarterHoursInsideTheGridArea)
{
    struct Case {
        const char* name;
        bool withColumns;
        QPointF to;
        QRectF frame;
    };
    // Grabbed at (250, 252) in a block on columns 1 to 3 from 06:45 (y 202) to 11:45.
    const Case cases[] = {
        {"down a little", false, {250, 263}, QRectF(week.blockX(1), 212, 296, 100)},
        {"up against the top", false, {250, 0}, QRectF(week.blockX(1), 67, 296, 100)},
        {"down against the bottom", false, {250, 900}, QRectF(week.blockX(1), 447, 296, 100)},
        {"far right", true, {900, 252}, QRectF(755 - 2 - 296, 202, 296, 100)},
        {"far left", true, {-300, 252}, QRectF(57, 202, 296, 100)},
        {"one column on", true, {350, 252}, QRectF(week.blockX(2), 202, 296, 100)},
    };
    // Down a little, the drag of 11 points puts the top at 213, which snaps to 212, or 07:15. At
    // the bottom the block keeps its height and stops at 547 - 100 = 447; at the far right it
    // stops on columns 4 to 6, x 457.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockGesture gesture;
        gesture.press(week, block(1, 3, 202, 302), {250, 252}, c.withColumns);
        EXPECT_EQ(gesture.drag(c.to), c.frame);
        // Every top lands on a quarter hour.
        const int time = *week.timeAtY(gesture.frame().top());
        // timeAtY() counts seconds, and a quarter hour has 900 of them: y 212 gives 26100, which
        // is 29 * 900.
        EXPECT_EQ(time % 900, 0) << time;
    }
}

TEST(BlockGestureTest, SideResizesInWholeColumns)
{
    BlockGesture right;
    right.press(week, block(1, 3, 200, 300), {block(1, 3, 200, 300).right() - 1, 250}, true);
    // x 560 lies in column 5, since (560 - 55) / 100 = 5.05, and the block takes that column
    // whole.
    EXPECT_EQ(right.drag({560, 250}), block(1, 5, 200, 300));
    EXPECT_EQ(right.frame().left(), 55 + 100 + 2);
    EXPECT_EQ(right.frame().width(), 5 * 100 - 4);

    // The left edge of a block on columns 2 and 3 dragged into column 5
    // turns it over its anchor, column 3.
    BlockGesture left;
    left.press(week, block(2, 3, 200, 300), {block(2, 3, 200, 300).left() + 1, 250}, true);
    EXPECT_EQ(left.drag({560, 250}), block(3, 5, 200, 300));
    // Beyond the grid the column stops at the last one, 6. The anchor is still column 3 although
    // the previous drag has turned the block over.
    EXPECT_EQ(left.drag({2000, 250}), block(3, 6, 200, 300));
}

TEST(BlockGestureTest, Cursors)
{
    const QRectF frame = block(1, 1, 200, 300);
    EXPECT_EQ(BlockGesture::cursorAt(frame, {150, 299}, true), BlockGesture::Cursor::UpDown);
    EXPECT_EQ(BlockGesture::cursorAt(frame, {frame.left() + 1, 250}, true), BlockGesture::Cursor::LeftRight);
    // Without columns a press on the side edge moves the block, so the cursor there must not
    // promise a resize.
    EXPECT_EQ(BlockGesture::cursorAt(frame, {frame.left() + 1, 250}, false), BlockGesture::Cursor::PointingHand);
}

} // namespace
