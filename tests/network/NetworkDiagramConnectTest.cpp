/*
 * Checks the lines between diagram boxes: the route they take, the area they cover, how they
 * follow their boxes, and the stroke they are drawn with. The route tests need no document; they
 * place boxes by hand on a fixed grid, join them with a line and compare its points with worked
 * coordinates. The stroke test needs a real relation, because the critical path is read from the
 * tasks and the project settings, so it builds on the document of a shared fixture.
 */
#include "NDBoxFixture.h"

#include "NetworkDiagramConnect.h"

using LineType = NetworkDiagramConnect::ConnectType;

namespace {

// A box in a cell of the grid: columns 300 apart from x 20, rows 140 apart,
// boxes 60 high centred in their row.
template <typename Box> std::unique_ptr<Box> boxAt(const NetworkDiagramSettings& settings, int column, int row)
{
    auto box = std::make_unique<Box>(settings);
    box->column = column;
    box->row = row;
    // Column 1, row 2 gives a box from x 320 to 580 and from y 320 to 380, so its centre line is
    // at y 350.
    box->frame = QRectF(column * 300 + 20, row * 140 + 40, 260, 60);
    return box;
}

// Either end may be null. The line stores plain pointers, so the boxes must outlive it, and it is
// not entered in the connection lists of the boxes.
NetworkDiagramConnect lineBetween(NDTaskView* from, NDTaskView* to, LineType type = LineType::relation)
{
    NetworkDiagramConnect line;
    line.fromView = from;
    line.toView = to;
    line.type = type;
    // Comes last, because the route depends on both ends and on the type.
    line.buildPath();
    return line;
}

} // namespace

TEST(NetworkDiagramConnectRouteTest, RoutesRunThroughTheGapColumnsAndAChannelByTheTarget)
{
    const NetworkDiagramSettings settings;
    struct Case {
        const char* name;
        std::unique_ptr<NDTaskView> from;
        std::unique_ptr<NDTaskView> to;
        std::vector<QPointF> route;
    };
    // Filled by push_back because an initializer list would have to copy its elements, and the box
    // pointers can only be moved.
    std::vector<Case> cases;
    // Row centres: 70, 210, 350.
    cases.push_back({"same row: one horizontal run", boxAt<NDTask>(settings, 0, 0), boxAt<NDTask>(settings, 1, 0),
                     {{280, 70}, {300, 70}, {300, 70}, {300, 70}, {300, 70}, {320, 70}}});
    // Six points: the right edge of the source, 20 further into the gap, down to the channel,
    // along it to 20 before the target, down to the target's centre, and its left edge. The target
    // starts at y 320, so the channel is at 310.
    cases.push_back({"to a lower row: channel 10 above the target", boxAt<NDTask>(settings, 0, 0),
                     boxAt<NDTask>(settings, 1, 2),
                     {{280, 70}, {300, 70}, {300, 310}, {300, 310}, {300, 350}, {320, 350}}});
    // Coming from below, the line uses the other side of the target: its box ends at y 240, so the
    // channel is at 250.
    cases.push_back({"to a higher row: channel 10 below the target", boxAt<NDTask>(settings, 1, 2),
                     boxAt<NDTask>(settings, 3, 1),
                     {{580, 350}, {600, 350}, {600, 250}, {900, 250}, {900, 210}, {920, 210}}});
    // Left of the first column there is only a margin of 20, so the line turns halfway, at x 10,
    // and not 20 before the box.
    cases.push_back({"target in the first column turns at x 10", boxAt<NDTask>(settings, 1, 0),
                     boxAt<NDTask>(settings, 0, 1),
                     {{580, 70}, {600, 70}, {600, 170}, {10, 170}, {10, 210}, {20, 210}}});
    // On one row the channel falls together with the centre line. Points coincide, but the route
    // keeps its six points.
    cases.push_back({"backwards along the row", boxAt<NDTask>(settings, 2, 0), boxAt<NDTask>(settings, 1, 0),
                     {{880, 70}, {900, 70}, {900, 70}, {300, 70}, {300, 70}, {320, 70}}});
    // Only the outer ends move, to 280 - 17 = 263 and 320 + 17 = 337. The turns stay in the middle
    // of the gap at x 300.
    cases.push_back({"group ends 17 inside the frames", boxAt<NDGroup>(settings, 0, 0), boxAt<NDGroup>(settings, 1, 1),
                     {{263, 70}, {300, 70}, {300, 170}, {300, 170}, {300, 210}, {337, 210}}});
    cases.push_back({"milestones end at the frames", boxAt<NDMilestone>(settings, 0, 0),
                     boxAt<NDMilestone>(settings, 1, 0),
                     {{280, 70}, {300, 70}, {300, 70}, {300, 70}, {300, 70}, {320, 70}}});
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(lineBetween(each.from.get(), each.to.get()).path(), each.route);
    }
}

TEST(NetworkDiagramConnectRouteTest, ABoxOfATallerRowKeepsTheChannelByItsOwnEdges)
{
    const NetworkDiagramSettings settings;
    auto from = boxAt<NDTask>(settings, 0, 0);
    auto to = boxAt<NDTask>(settings, 1, 1);
    // The centre stays at y 210 while the top rises to 160, so the channel moves to 150. Measured
    // from a box 60 high it would be 170 and run through this one.
    to->frame = QRectF(320, 160, 260, 100);
    EXPECT_EQ(lineBetween(from.get(), to.get()).path(),
              (std::vector<QPointF>{{280, 70}, {300, 70}, {300, 150}, {300, 150}, {300, 210}, {320, 210}}));
}

TEST(NetworkDiagramConnectRouteTest, LinesWithoutBothEndsOrOfNoKindHaveNoRoute)
{
    const NetworkDiagramSettings settings;
    auto a = boxAt<NDTask>(settings, 0, 0);
    auto b = boxAt<NDTask>(settings, 1, 0);
    EXPECT_TRUE(lineBetween(a.get(), nullptr).path().empty());
    EXPECT_TRUE(lineBetween(nullptr, b.get()).path().empty());
    EXPECT_TRUE(lineBetween(a.get(), b.get(), LineType::none).path().empty());
    EXPECT_FALSE(lineBetween(a.get(), nullptr).isShown());
    EXPECT_EQ(lineBetween(a.get(), nullptr).bounds(), QRectF());
    // With both ends present, a line from a group to its child is routed like a link.
    EXPECT_EQ(lineBetween(a.get(), b.get(), LineType::groupToChild).path().size(), 6u);
}

TEST(NetworkDiagramConnectRouteTest, BoundsHoldTheRouteAndTheWidestStroke)
{
    const NetworkDiagramSettings settings;
    auto from = boxAt<NDTask>(settings, 1, 0);
    auto to = boxAt<NDTask>(settings, 0, 1);
    // The route spans x 10 to 600 and y 70 to 210. The widest stroke, 3 for a selected critical
    // link, reaches 1.5 beyond it on each side.
    EXPECT_EQ(lineBetween(from.get(), to.get()).bounds(), QRectF(QPointF(8.5, 68.5), QPointF(601.5, 211.5)));
}

TEST(NetworkDiagramConnectRouteTest, ABoxThatMovedRoutesItsLinesAgainAndPassesItsSelectionOn)
{
    const NetworkDiagramSettings settings;
    auto a = boxAt<NDTask>(settings, 0, 0);
    auto b = boxAt<NDTask>(settings, 1, 0);
    auto c = boxAt<NDTask>(settings, 2, 0);
    NetworkDiagramConnect ab = lineBetween(a.get(), b.get());
    NetworkDiagramConnect bc = lineBetween(b.get(), c.get());
    NetworkDiagramConnect loose = lineBetween(b.get(), nullptr);
    // The lists are filled by hand and hold the addresses of the local lines, which therefore must
    // not be copied or moved from here on.
    a->fromConnections = {&ab};
    b->toConnections = {&ab};
    b->fromConnections = {&bc, &loose};
    c->toConnections = {&bc};

    b->frame.moveTop(80);
    // Outgoing lines come before incoming ones. The line without a target is left out, as it has
    // no route to renew.
    EXPECT_EQ(b->routeLines(), (std::vector<NetworkDiagramConnect*>{&bc, &ab}));
    // The box now runs from y 80 to 140, so both lines meet it at its new centre, y 110.
    EXPECT_EQ(ab.path().back(), QPointF(320, 110));
    EXPECT_EQ(bc.path().front(), QPointF(580, 110));

    b->selected = true;
    // Here the loose line is included, since being selected does not depend on having a route.
    EXPECT_EQ(b->selectionToLines(), (std::vector<NetworkDiagramConnect*>{&bc, &loose, &ab}));
    EXPECT_TRUE(ab.selected && bc.selected && loose.selected);
    // A line shared with another box shows the box updated last.
    a->selectionToLines();
    EXPECT_FALSE(ab.selected);
    EXPECT_TRUE(bc.selected);
}

// Two linked tasks whose link is on the critical path when the project shows it.
class NetworkDiagramConnectStrokeTest : public NDBoxTest {
protected:
    Relation* link = nullptr;
    Task* first = nullptr;
    Task* second = nullptr;
    void SetUp() override
    {
        // Must run first: the base class prepares the document the tasks are added to.
        NDBoxTest::SetUp();
        first = addTask(QStringLiteral("First"));
        second = addTask(QStringLiteral("Second"));
        link = ModelTest::link(first, second);
    }
    // The two switches are independent: a link can be critical while the project hides the path. A
    // reserve of 0 on both tasks makes the link critical, and 7200 takes it off the path.
    void showCriticalPath(bool shown, bool critical)
    {
        document.projectSettings()->criticalPath().setEnabled(shown);
        for (Task* task : {first, second})
            task->setStartDateTimeReserve(critical ? 0 : 7200);
    }
};

TEST_F(NetworkDiagramConnectStrokeTest, StrokesFollowTheKindTheCriticalPathTheSelectionAndTheOutput)
{
    using Stroke = NetworkDiagramConnect::Stroke;
    // An empty dash pattern means an unbroken line.
    const std::vector<double> solid;
    struct Case {
        const char* name;
        LineType type;
        bool hasRelation;
        bool shown;
        bool critical;
        bool selected;
        bool forPrint;
        bool dark;
        Stroke stroke;
    };
    // For links, a shown critical path decides the colour before print and dark do, and print
    // comes before dark. Being critical and being selected each add 1 to the width, so both
    // together give 3. The dashed kinds ignore selection, dark and the critical path; printing
    // only changes their dash phase to 0.1.
    const std::vector<Case> cases{
        {"link", LineType::relation, true, false, false, false, false, false, {"NDLineAqua", 1, solid, 0}},
        {"link, dark", LineType::relation, true, false, false, false, false, true, {"NDLineDark", 1, solid, 0}},
        {"selected link", LineType::relation, true, false, false, true, false, false, {"NDLineAqua", 2, solid, 0}},
        {"critical link, path hidden", LineType::relation, true, false, true, false, false, false,
         {"NDLineAqua", 1, solid, 0}},
        {"link off the shown path", LineType::relation, true, true, false, false, false, true,
         {"NDLineDark", 1, solid, 0}},
        {"critical link", LineType::relation, true, true, true, false, false, false, {"NDCriticalPath", 2, solid, 0}},
        {"selected critical link", LineType::relation, true, true, true, true, false, true,
         {"NDCriticalPath", 3, solid, 0}},
        {"printed link", LineType::relation, true, false, false, false, true, true, {"NDLine", 1, solid, 0}},
        {"printed selected link", LineType::relation, true, false, false, true, true, false, {"NDLine", 2, solid, 0}},
        {"printed critical link", LineType::relation, true, true, true, false, true, false,
         {"NDCriticalPath", 2, solid, 0}},
        {"group to child", LineType::groupToChild, false, true, true, false, false, true, {"NDLine", 1, {7, 7}, 0}},
        {"selected group to child", LineType::groupToChild, false, false, false, true, false, false,
         {"NDLine", 1, {7, 7}, 0}},
        {"printed group to child", LineType::groupToChild, false, false, false, false, true, false,
         {"NDLine", 1, {7, 7}, 0.1}},
        {"indirect", LineType::indirectRelation, false, false, false, false, false, false, {"NDLine", 1, {5, 3}, 0}},
        {"printed indirect", LineType::indirectRelation, false, false, false, false, true, false,
         {"NDLine", 1, {5, 3}, 0.1}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        showCriticalPath(each.shown, each.critical);
        // Confirms that the reserves had the intended effect before the stroke is judged.
        ASSERT_EQ(link->isCriticalPath(), each.critical);
        // No boxes and no route are needed: the stroke follows from the type, the relation, the
        // selection and the two arguments.
        NetworkDiagramConnect line;
        line.type = each.type;
        line.relation = each.hasRelation ? link : nullptr;
        line.selected = each.selected;
        const Stroke stroke = line.stroke(each.forPrint, each.dark);
        EXPECT_EQ(stroke.colorName, each.stroke.colorName);
        EXPECT_EQ(stroke.width, each.stroke.width);
        EXPECT_EQ(stroke.dash, each.stroke.dash);
        EXPECT_EQ(stroke.dashPhase, each.stroke.dashPhase);
    }
}
