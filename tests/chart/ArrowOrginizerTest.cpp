/*
 * Checks the geometry of the arrows that link two bars: the four points of the route, the head at
 * its tip, the point where it leaves a bar and the code for how it enters the next. place() is
 * tested with the end point on either side of the start, above and below it, and near or far. The
 * expected points are written out as plain numbers, all measured against one row from y 100 to
 * 130.
 */
#include "ArrowOrginizer.h"
#include "Relation.h"

#include <gtest/gtest.h>

namespace {

// The predecessor's row at y 100, 30 high (T 100, B 130); the arrow starts
// on its middle line (d = 15).
const QRectF row(0, 100, 1000, 30);

// With room ahead, the arrow goes 15 out to the side (215 or 185) and 3 inside the row's edge (127
// or 103), then across to the end's x. Behind, it leaves straight up or down from the start. Just
// ahead, it slants: 5 across means 5 down, to (205, 120). At 14 across that would give 129, and
// the bend is drawn back by 3 to 126.
TEST(ArrowOrginizerTest, BendsByStartTypeDirectionAndRange)
{
    struct Case {
        const char* name;
        int startType;
        QPointF start;
        QPointF end;
        // Counts from left to right for both start types: 0 is the left range, 1 the narrow one
        // just ahead of the start, 2 the right. So "well ahead" is 2 for a right start and 0 for a
        // left one.
        int range;
        QPointF b1;
        QPointF b2;
    };
    // The verticalScale of 30 keeps the tip 0.3 short of the end point.
    const Case cases[] = {
        {"right, below, straight below: behind", 1, {200, 115}, {200, 160}, 0, {200, 127}, {200, 127}},
        {"right, below, behind", 1, {200, 115}, {150, 160}, 0, {200, 127}, {150, 127}},
        {"right, below, 5 ahead", 1, {200, 115}, {205, 160}, 1, {205, 120}, {205, 130}},
        {"right, below, 14 ahead: bend kept 3 inside", 1, {200, 115}, {214, 160}, 1, {214, 126}, {214, 130}},
        {"right, below, well ahead", 1, {200, 115}, {300, 160}, 2, {215, 127}, {300, 127}},
        {"right, above, behind", 1, {200, 115}, {150, 60}, 0, {200, 103}, {150, 103}},
        {"right, above, 5 ahead", 1, {200, 115}, {205, 60}, 1, {205, 110}, {205, 97}},
        {"right, above, well ahead", 1, {200, 115}, {300, 60}, 2, {215, 103}, {300, 103}},
        {"left, below, well ahead to the left", 0, {200, 115}, {100, 160}, 0, {185, 127}, {100, 127}},
        {"left, below, just ahead", 0, {200, 115}, {190, 160}, 1, {190, 125}, {190, 133}},
        {"left, below, behind", 0, {200, 115}, {250, 160}, 2, {200, 127}, {250, 127}},
        {"left, above, well ahead", 0, {200, 115}, {100, 60}, 0, {185, 103}, {100, 103}},
        {"left, above, just ahead", 0, {200, 115}, {190, 60}, 1, {190, 105}, {190, 97}},
        {"left, above, behind", 0, {200, 115}, {250, 60}, 2, {200, 103}, {250, 103}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ArrowOrginizer route = ArrowOrginizer::place(c.start, c.end, c.startType, row, 30);
        EXPECT_EQ(route.arrowRangePosition, c.range);
        EXPECT_EQ(route.arrowPointsArr[0], c.start);
        EXPECT_EQ(route.arrowPointsArr[1], c.b1);
        EXPECT_EQ(route.arrowPointsArr[2], c.b2);
        // The last segment is vertical, and the tip stops short of the end
        // on the start's side.
        EXPECT_EQ(route.arrowPointsArr[3].x(), c.end.x());
        // 0.3 has no exact binary form, hence the tolerance.
        EXPECT_NEAR(route.arrowPointsArr[3].y(), c.end.y() + (c.end.y() > c.start.y() ? -0.3 : 0.3), 1e-9);
        EXPECT_EQ(route.arrowPointsArr[2].x(), route.arrowPointsArr[3].x());
        // The bounds, worked out from the points, hold the drawn path.
        EXPECT_EQ(route.bounds(), route.path().boundingRect());
    }
}

TEST(ArrowOrginizerTest, HeadOpensAgainstTheDirectionOfTravel)
{
    const ArrowOrginizer down = ArrowOrginizer::place({200, 115}, {300, 160}, 1, row, 30);
    EXPECT_EQ(down.arrowVerticalDirection, 1);
    QPainterPath head;
    ArrowOrginizer::addHeadOfArrow(head, {300, 160}, 1, 30);
    // Stops the test here if points are missing, since elementAt() must not be called past the
    // end.
    ASSERT_EQ(head.elementCount(), 3);
    EXPECT_EQ(QPointF(head.elementAt(0)), QPointF(297.5, 157.5));
    EXPECT_EQ(QPointF(head.elementAt(1)), QPointF(300, 160));
    EXPECT_EQ(QPointF(head.elementAt(2)), QPointF(302.5, 157.5));
    QPainterPath up;
    ArrowOrginizer::addHeadOfArrow(up, {300, 60}, 0, 30);
    EXPECT_EQ(QPointF(up.elementAt(0)), QPointF(297.5, 62.5));
    // Polyline of four points, then the head's three.
    EXPECT_EQ(down.path().elementCount(), 7);
    EXPECT_EQ(ArrowOrginizer::tranformPoint({3, 4}, 2), QPointF(6, 8));
}

// The first letter of the type picks the side the arrow leaves from: F the right end, 200 - 2 =
// 198, S the left, 100 + 2 = 102. A milestone of side 24 moves that 12 inwards, to 186 or 114. The
// second letter picks the entry code, 0 for S and 1 for F, with 2 added when the flag passed to
// incomingCode() is false.
TEST(ArrowOrginizerTest, StartPointsAndEntryCodesByLinkType)
{
    const QRectF bar(100, 6, 100, 18);
    struct Case {
        ConnectType type;
        bool milestone;
        QPointF start;
        int below;
        int above;
    };
    const Case cases[] = {
        {Relation::FS, false, {198, 115}, 0, 2},
        {Relation::FF, false, {198, 115}, 1, 3},
        {Relation::SF, false, {102, 115}, 1, 3},
        {Relation::SS, false, {102, 115}, 0, 2},
        // A milestone starts half its side further inside.
        {Relation::FS, true, {186, 115}, 0, 2},
        {Relation::SS, true, {114, 115}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(storedConnectType(c.type));
        EXPECT_EQ(ArrowOrginizer::startPoint(c.type, bar, row, c.milestone, 24), c.start);
        EXPECT_EQ(ArrowOrginizer::incomingCode(c.type, true), c.below);
        EXPECT_EQ(ArrowOrginizer::incomingCode(c.type, false), c.above);
    }
}

} // namespace
