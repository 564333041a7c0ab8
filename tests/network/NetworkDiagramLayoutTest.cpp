/*
 * Checks where the organiser puts the boxes of a plan: first as cells in a grid of columns and
 * rows, then as frames, hit tests and print areas, and last as the pages a print area is cut into.
 * The fixture fills a plan, hands its document to the organiser and rebuilds; tests then look
 * boxes up by item id, and rebuild again after changing heights, items or collapsed groups.
 * Placement is checked twice, by a table of small plans with known cells and by random plans
 * compared with a recursive version of the same rule. The page test needs no plan, since it calls
 * a static function with plain numbers.
 */
#include "DiagramPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <unordered_map>

namespace {

// A grid position, column first. The defaulted comparison lets EXPECT_EQ compare cells, and the
// stream operator below makes a failure print (1, 0) rather than the bytes of the struct.
struct Cell {
    int column;
    int row;
    friend bool operator==(const Cell&, const Cell&) = default;
};
// The cell of an item that has a box which is not drawn. Both values lie outside the grid, whose
// indexes start at 0, so it cannot be mistaken for a real place.
constexpr Cell hidden{-1, -1};

std::ostream& operator<<(std::ostream& out, const Cell& cell)
{
    return out << "(" << cell.column << ", " << cell.row << ")";
}

// One plan of a table: items in outline order, links, groups collapsed in
// the diagram, and where each item's box ends up.
struct LayoutCase {
    const char* name;
    std::vector<std::tuple<QString, TaskType, QString>> items; // name, kind, parent
    std::vector<std::pair<QString, QString>> links;
    std::vector<QString> collapsed;
    // Hidden items are listed too, with the hidden cell, because the placement test compares the
    // number of boxes with the size of this map.
    std::map<QString, Cell> expected;
    // The extent of the grid, one more than the highest index in use: boxes in rows 0 to 3 give 4.
    // Tests that check something else pass 0, which build() does not read.
    int rows;
    int columns;
};

const TaskType T = TaskType::Task;
const TaskType G = TaskType::Group;
const TaskType M = TaskType::MileStone;

class NetworkDiagramLayoutTest : public ::testing::Test {
protected:
    DiagramPlan plan;
    FixedTextMeasurer measurer;
    // Declared after the plan and the measurer, so it is destroyed before them: it holds a
    // reference to the one and was given a pointer into the other.
    NetworkDiagramOrganizer organizer{measurer};

    // A new empty plan; the organiser lets go of the old one first.
    void freshPlan()
    {
        // The organiser was given a plain pointer to the document, and the assignment below
        // replaces that document, so the pointer has to be withdrawn first.
        organizer.setDocument(nullptr);
        plan = DiagramPlan();
    }
    // Items go in before links and collapsed groups because both refer to items by name. The
    // organiser sees the plan only when it is complete, so one rebuild lays out everything.
    void build(const LayoutCase& c)
    {
        for (const auto& [name, kind, parent] : c.items)
            plan.add(name, kind, parent);
        for (const auto& [from, to] : c.links)
            plan.link(from, to);
        for (const QString& group : c.collapsed)
            plan.collapse(group);
        organizer.setDocument(plan.document.get());
        organizer.rebuildTaskViews(false);
    }
    Cell cellOf(const QString& name) const
    {
        const NDTaskView* box = organizer.taskViewForID(plan.id(name));
        // A missing box gives a cell that differs from the hidden one, so an item without a box
        // fails even where a hidden box is expected.
        return box ? Cell{box->column, box->row} : Cell{-9, -9};
    }
    // Boxes of fixed heights by title.
    void giveHeights(std::map<QString, double> heights)
    {
        // The map is captured by value because the organiser keeps the function beyond this call
        // and uses it in later rebuilds. Titles not in the map get 60, so a test names only the
        // boxes that differ. Callers rebuild afterwards for the heights to take effect.
        organizer.setBoxHeights([heights](const NDTaskView& box) {
            const auto found = heights.find(box.task()->title());
            return found == heights.end() ? 60.0 : found->second;
        });
    }
};

} // namespace

// Each case isolates one rule of the walk. A box takes the first free row at or below the row it
// is reached from; a successor or child moves one column right. With A→B and A→C, C stands lower
// in the outline and is placed first at (1, 0), so B finds that cell taken and drops to (1, 1).
TEST_F(NetworkDiagramLayoutTest, PlacesItemsByLinkDepthAndFirstFreeRow)
{
    // The waiting groups show the rules together. Y is the only starting item and takes (0, 0). G1
    // follows at (0, 1), its children X1 and W1 at (1, 1) and (1, 2). W1 leads to X2, whose group
    // G2 has no cell yet, so G2 is placed in W1's own column, at the next free row, (1, 3), and X2
    // one to the right at (2, 3). The link from X2 back to X1 changes nothing, because X1 already
    // has its cell.
    const std::vector<LayoutCase> cases = {
        {"two independent chains",
         {{"A", T, ""}, {"B", T, ""}, {"C", T, ""}, {"D", T, ""}},
         {{"A", "B"}, {"C", "D"}},
         {},
         {{"A", {0, 0}}, {"B", {1, 0}}, {"C", {0, 1}}, {"D", {1, 1}}},
         2,
         2},
        {"the successor furthest down comes first",
         {{"A", T, ""}, {"B", T, ""}, {"C", T, ""}},
         {{"A", "B"}, {"A", "C"}},
         {},
         {{"A", {0, 0}}, {"C", {1, 0}}, {"B", {1, 1}}},
         2,
         2},
        {"an item with two predecessors stands after the first that reaches it",
         {{"A", T, ""}, {"D", T, ""}, {"x", T, ""}, {"y", T, ""}, {"z", T, ""}, {"E", T, ""}},
         {{"A", "D"}, {"E", "D"}},
         {},
         {{"A", {0, 0}}, {"D", {1, 0}}, {"x", {0, 1}}, {"y", {0, 2}}, {"z", {0, 3}}, {"E", {0, 4}}},
         5,
         2},
        {"a successor inside a group without a box brings the group into the predecessor's column",
         {{"A", T, ""}, {"G", G, ""}, {"X", T, "G"}, {"Y", T, "G"}},
         {{"A", "X"}},
         {},
         {{"A", {0, 0}}, {"G", {0, 1}}, {"X", {1, 1}}, {"Y", {1, 2}}},
         3,
         2},
        {"a group with a child linked from outside waits for the other starting items",
         {{"G", G, ""}, {"X", T, "G"}, {"Y", T, ""}, {"P", T, ""}, {"Q", M, ""}},
         {{"Q", "X"}},
         {},
         {{"Y", {0, 0}}, {"P", {0, 1}}, {"Q", {0, 2}}, {"G", {0, 3}}, {"X", {1, 3}}},
         4,
         2},
        {"two groups waiting on each other come after the starting items, in outline order",
         {{"G1", G, ""}, {"X1", T, "G1"}, {"W1", T, "G1"}, {"G2", G, ""}, {"X2", T, "G2"}, {"Y", T, ""}},
         {{"W1", "X2"}, {"X2", "X1"}},
         {},
         {{"Y", {0, 0}}, {"G1", {0, 1}}, {"X1", {1, 1}}, {"W1", {1, 2}}, {"G2", {1, 3}}, {"X2", {2, 3}}},
         4,
         3},
        {"a link between children of the same group keeps the group a starting item",
         {{"G", G, ""}, {"X", T, "G"}, {"Y", T, "G"}, {"Z", T, ""}},
         {{"X", "Y"}},
         {},
         {{"G", {0, 0}}, {"X", {1, 0}}, {"Y", {2, 0}}, {"Z", {0, 1}}},
         2,
         3},
        {"a group collapsed in the diagram hides its descendants, whose links still lead on",
         {{"G", G, ""}, {"X", T, "G"}, {"H", G, "G"}, {"Y", T, "H"}, {"Z", T, ""}},
         {{"Y", "Z"}},
         {"G"},
         {{"G", {0, 0}}, {"X", hidden}, {"H", hidden}, {"Y", hidden}, {"Z", {1, 0}}},
         1,
         2},
        {"children stand one column right of their group, at or below its row",
         {{"A", T, ""}, {"G", G, ""}, {"X", T, "G"}, {"Y", M, "G"}},
         {},
         {},
         {{"A", {0, 0}}, {"G", {0, 1}}, {"X", {1, 1}}, {"Y", {1, 2}}},
         3,
         2},
        {"items no walk reaches start chains of their own at the end",
         {{"A", T, ""}, {"L1", T, ""}, {"L2", T, ""}, {"B", T, ""}},
         {{"L1", "L2"}, {"L2", "L1"}, {"A", "B"}},
         {},
         {{"A", {0, 0}}, {"B", {1, 0}}, {"L1", {0, 1}}, {"L2", {1, 1}}},
         2,
         2},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse names such as A and G, so each one needs a plan of its own.
        freshPlan();
        build(c);
        // Hidden items count as well: the case with G collapsed expects five boxes although only G
        // and Z are drawn. A wrong count ends the test here, before boxes are looked up and
        // dereferenced.
        ASSERT_EQ(organizer.taskViews().size(), c.expected.size());
        for (const auto& [name, cell] : c.expected) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(cellOf(name), cell);
            const NDTaskView* box = organizer.taskViewForID(plan.id(name));
            EXPECT_EQ(box->drawing, cell != hidden);
            // Hidden boxes share one cell outside the grid, so the lookup from cell back to box is
            // checked only for drawn ones.
            if (cell != hidden) {
                EXPECT_EQ(organizer.taskViewInCell(cell.column, cell.row), box);
            }
        }
        EXPECT_EQ(organizer.rowsCount(), c.rows);
        EXPECT_EQ(organizer.columnsCount(), c.columns);
    }
}

TEST_F(NetworkDiagramLayoutTest, BoxKindsFollowItemKinds)
{
    build({"kinds", {{"G", G, ""}, {"T", T, "G"}, {"M", M, "G"}}, {}, {}, {}, 0, 0});
    EXPECT_EQ(organizer.taskViewForID(plan.id("G"))->kind(), NDTaskView::Kind::group);
    EXPECT_EQ(organizer.taskViewForID(plan.id("T"))->kind(), NDTaskView::Kind::task);
    EXPECT_EQ(organizer.taskViewForID(plan.id("M"))->kind(), NDTaskView::Kind::milestone);
}

TEST_F(NetworkDiagramLayoutTest, AnEmptyProjectHasNoBoxesAndKeepsTheContentSize)
{
    organizer.setDocument(plan.document.get());
    organizer.rebuildTaskViews(false);
    EXPECT_TRUE(organizer.taskViews().empty());
    EXPECT_EQ(organizer.rowsCount(), 0);
    EXPECT_EQ(organizer.columnsCount(), 0);
    // No layout with boxes has been made yet, and an empty optional tells that apart from a size
    // of zero.
    EXPECT_FALSE(organizer.contentSize().has_value());
    EXPECT_TRUE(organizer.visiblePrintRect().isNull());

    // A size once worked out outlives the rebuild of an emptied plan.
    plan.add("A");
    organizer.rebuildTaskViews(false);
    ASSERT_TRUE(organizer.contentSize().has_value());
    // Copied out of the optional, so that the comparison after the next rebuild is against the old
    // value.
    const QSizeF before = *organizer.contentSize();
    // Removing the last item leaves the plan empty again. The content size stays, while the print
    // rectangle goes back to null because it follows the boxes there are now.
    plan.project()->removeTasks({plan.id("A")});
    organizer.rebuildTaskViews(false);
    EXPECT_EQ(organizer.contentSize(), before);
    EXPECT_TRUE(organizer.visiblePrintRect().isNull());
}

TEST_F(NetworkDiagramLayoutTest, FramesCentreBoxesInRowsOfTheTallestBoxPlusIndents)
{
    // Three columns, two rows: A→B→C and D→E→F, one box 100 high.
    build({"grid",
           {{"A", T, ""}, {"B", T, ""}, {"C", T, ""}, {"D", T, ""}, {"E", T, ""}, {"F", T, ""}},
           {{"A", "B"}, {"B", "C"}, {"D", "E"}, {"E", "F"}},
           {},
           {},
           0,
           0});
    // build() has already laid the plan out once with other heights, hence the second rebuild. The
    // five boxes not named here are 60 high.
    giveHeights({{"E", 100}});
    organizer.rebuildTaskViews(false);
    struct Expected {
        const char* name;
        QRectF frame;
    };
    // Columns are 300 apart, a box of 260 with 20 on each side. The tallest box sets the height of
    // every row: 100 + 2 * 20 = 140. A box 60 high is centred with (140 - 60) / 2 = 40 above it,
    // so A starts at 40 and D at 140 + 40 = 180, while E starts at 140 + 20 = 160.
    const Expected expected[] = {
        {"A", {20, 40, 260, 60}},  {"B", {320, 40, 260, 60}},  {"C", {620, 40, 260, 60}},
        {"D", {20, 180, 260, 60}}, {"E", {320, 160, 260, 100}}, {"F", {620, 180, 260, 60}},
    };
    EXPECT_EQ(organizer.maxHeightView(), 140);
    for (const Expected& each : expected) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(organizer.taskViewForID(plan.id(each.name))->frame, each.frame);
    }
    // Three columns of 300 and two rows of 140.
    EXPECT_EQ(organizer.contentSize(), QSizeF(900, 280));
    // The canvas is at least as large as the content. In the larger viewport the width 1000 is
    // used whole and the height is 600 less 20; in the smaller one the content's 900 by 280 wins
    // on both sides.
    EXPECT_EQ(organizer.canvasSizeForViewport(QSizeF(1000, 600)), QSizeF(1000, 580));
    EXPECT_EQ(organizer.canvasSizeForViewport(QSizeF(500, 200)), QSizeF(900, 280));
    // The mended print area: every box inside (the third column ends at 880,
    // the second row at 260), 10 to spare on each side.
    EXPECT_EQ(organizer.visiblePrintRect(), QRectF(10, 30, 880, 240));
}

TEST_F(NetworkDiagramLayoutTest, ARowTwoDownOfShortBoxesSitsAtTheMiddleOfItsRow)
{
    // A, B and C fill rows 0 to 2 of the first column and D follows C. A's height of 100 makes all
    // rows 140 high, also row 2, which holds only boxes of 60, so an error in the row offset would
    // show up there doubled.
    build({"three rows", {{"A", T, ""}, {"B", T, ""}, {"C", T, ""}, {"D", T, ""}}, {{"C", "D"}}, {}, {}, 0, 0});
    giveHeights({{"A", 100}});
    organizer.rebuildTaskViews(false);
    EXPECT_EQ(organizer.taskViewForID(plan.id("C"))->frame.topLeft(), QPointF(20, 2 * 140 + 40));
    EXPECT_EQ(organizer.taskViewForID(plan.id("D"))->frame.topLeft(), QPointF(320, 320));
}

TEST_F(NetworkDiagramLayoutTest, HitTestsFindTheBoxFromTheCellEdgesIncluded)
{
    build({"hits", {{"A", T, ""}, {"B", T, ""}, {"C", T, ""}}, {{"A", "B"}}, {}, {}, 0, 0});
    giveHeights({});
    organizer.rebuildTaskViews(false);
    const NDTaskView* a = organizer.taskViewForID(plan.id("A"));
    const NDTaskView* b = organizer.taskViewForID(plan.id("B"));
    const NDTaskView* c = organizer.taskViewForID(plan.id("C"));
    // Boxes 60 high: rows 100 apart.
    ASSERT_EQ(a->frame, QRectF(20, 20, 260, 60));
    // Asserted because the points and rectangles below are worked out from these frames. With B at
    // x 320, the gap between the columns runs from 280 to 320 and the one between the rows from 80
    // to 120.
    ASSERT_EQ(c->frame, QRectF(20, 120, 260, 60));
    struct Hit {
        QPointF point;
        const NDTaskView* box;
    };
    // The points (20, 20) and (280, 80) are opposite corners of A and count as hits. Points such
    // as (19.5, 50) and (300, 50) lie within a cell but beside its box, so finding an occupied
    // cell is not enough. Negative and far-off points have no cell and must give null.
    const Hit hits[] = {
        {{150, 50}, a},       {{20, 20}, a},         {{280, 80}, a},       {{19.5, 50}, nullptr},
        {{281, 50}, nullptr}, {{150, 19}, nullptr},  {{150, 81}, nullptr}, {{300, 50}, nullptr},
        {{320, 20}, b},       {{150, 150}, c},       {{-1, 50}, nullptr},  {{150, -1}, nullptr},
        {{5000, 5000}, nullptr},
    };
    for (const Hit& hit : hits) {
        SCOPED_TRACE(testing::Message() << hit.point.x() << ", " << hit.point.y());
        EXPECT_EQ(organizer.taskViewAt(hit.point), hit.box);
    }
    // Collected into a set, so the order in which the organiser returns the boxes does not matter.
    const auto inRect = [&](QRectF rect) {
        std::vector<NDTaskView*> boxes = organizer.taskViewsInRect(rect);
        return std::set<const NDTaskView*>(boxes.begin(), boxes.end());
    };
    EXPECT_EQ(inRect({0, 0, 300, 100}), (std::set<const NDTaskView*>{a}));
    // This rectangle reaches from (270, 70) to (330, 130). It covers no box whole but overlaps A's
    // lower right corner, B's lower left and C's upper right, so touching a part is enough.
    EXPECT_EQ(inRect({270, 70, 60, 60}), (std::set<const NDTaskView*>{a, b, c}));
    EXPECT_EQ(inRect({0, 0, 100000, 100000}), (std::set<const NDTaskView*>{a, b, c}));
    // From x 285 to 315, entirely inside the gap between the columns.
    EXPECT_TRUE(inRect({285, 0, 30, 30}).empty());
}

TEST_F(NetworkDiagramLayoutTest, AHiddenBoxStandsForItsNearestVisibleAncestor)
{
    build({"nested",
           {{"G", G, ""}, {"H", G, "G"}, {"X", T, "H"}, {"Y", T, "G"}, {"Z", T, ""}},
           {},
           {"H"},
           {},
           0,
           0});
    const NDTaskView* h = organizer.taskViewForID(plan.id("H"));
    // X is hidden by the collapsed H, which is itself still drawn. For a visible box such as H the
    // answer is its own group, and for the top-level Z there is none.
    EXPECT_EQ(organizer.visibleFatherView(*organizer.taskViewForID(plan.id("X"))), h);
    EXPECT_EQ(organizer.visibleFatherView(*h), organizer.taskViewForID(plan.id("G")));
    EXPECT_EQ(organizer.visibleFatherView(*organizer.taskViewForID(plan.id("Z"))), nullptr);

    plan.collapse("G");
    organizer.rebuildTaskViews(false);
    // Now H is hidden as well, so the search from X has to pass over it to G. The boxes are looked
    // up again because the rebuild may have replaced them.
    EXPECT_EQ(organizer.visibleFatherView(*organizer.taskViewForID(plan.id("X"))),
              organizer.taskViewForID(plan.id("G")));
}

// The placement rule written as the plain recursion it describes: the work
// list must give exactly this order on any plan small enough to recurse.
namespace {

// Works out cells from the project alone, without the organiser, so that the two can be compared.
// The object keeps the cells and rows already used and is meant for a single call of arrange().
// Its depth of calls grows with the length of the chains, which limits it to small plans.
class RecursiveReference {
public:
    explicit RecursiveReference(Project& project)
        : m_project(project)
    {
    }
    // Places in three passes: starting items, deferred groups, then whatever is left, such as
    // items in a loop of links. An item reached earlier keeps its cell, so the passes may overlap.
    // Each call begins at m_rows, the first row below all those used so far.
    std::unordered_map<qint64, Cell> arrange()
    {
        std::vector<TaskProtocolMTG*> sorted = m_project.items();
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](auto* a, auto* b) { return a->curentPosition() < b->curentPosition(); });
        std::vector<TaskProtocolMTG*> starting, deferred;
        for (TaskProtocolMTG* item : sorted) {
            // Only top-level items without a predecessor can start a chain; the others are reached
            // from a group or a link, or else in the last pass.
            if (item->father() != -1 || hasIncoming(item))
                continue;
            const Group* group = item->asGroup();
            bool defer = false;
            // An expanded group waits if a child has a predecessor outside it, so that the
            // predecessor can bring the group in first. In the table case with Q→X, G stands at
            // row 3, after Y, P and Q. A collapsed group does not wait, as its children take no
            // cells.
            if (group && !group->collapsedInUIND())
                for (qint64 child : group->allChildrens())
                    defer = defer || outsidePredecessor(m_project.taskFromID(child));
            (defer ? deferred : starting).push_back(item);
        }
        for (TaskProtocolMTG* item : starting)
            place(item, m_rows, 0, false);
        for (TaskProtocolMTG* item : deferred)
            place(item, m_rows, 0, false);
        for (TaskProtocolMTG* item : sorted)
            place(item, m_rows, 0, false);
        return m_cells;
    }

private:
    bool hasIncoming(const TaskProtocolMTG* item) const
    {
        // An item's relations hold links in both directions, so the end of the link has to be
        // compared. Ids without a relation are skipped.
        for (qint64 id : item->relations())
            if (const Relation* link = m_project.relation(id); link && link->to() == item->uniqueID())
                return true;
        return false;
    }
    bool outsidePredecessor(const TaskProtocolMTG* child) const
    {
        if (!child)
            return false;
        for (qint64 id : child->relations()) {
            const Relation* link = m_project.relation(id);
            if (!link || link->to() != child->uniqueID())
                continue;
            const TaskProtocolMTG* from = m_project.taskFromID(link->from());
            // A sibling, or an item nested deeper in the same group, is not outside. X→Y within G
            // therefore leaves G a starting item.
            if (from && from->father() != child->father() && !from->fathers().count(child->father()))
                return true;
        }
        return false;
    }
    // Looks at the groups above the item and not at the item itself, so a collapsed group stays
    // visible and only its descendants are hidden.
    bool collapsedAbove(const TaskProtocolMTG* item) const
    {
        for (qint64 id : item->fathers())
            if (const Group* group = TaskProtocolMTG::asGroup(m_project.taskFromID(id)); group && group->collapsedInUIND())
                return true;
        return false;
    }
    // Gives the item a cell, then walks its successors and after them its children. The row is the
    // first one to try and the column that of the caller; shift asks for one column further right.
    // Both are the function's own copies, and once adjusted they become the starting point for the
    // items reached from here.
    void place(TaskProtocolMTG* item, int row, int column, bool shift)
    {
        // Ends loops: the cell is recorded before any further call, so L1→L2→L1 stops when L1
        // comes round again.
        if (m_cells.count(item->uniqueID()))
            return;
        // A child never stands above its group. A hidden group has row -1, which leaves the row as
        // it is.
        if (item->father() != -1 && m_cells.count(item->father()))
            row = std::max(row, m_cells[item->father()].row);
        const bool visible = !collapsedAbove(item);
        if (visible) {
            if (shift)
                ++column;
            while (m_taken.count({column, row}))
                ++row;
            // Only drawn boxes extend the grid, so hidden items use up no rows.
            m_rows = std::max(m_rows, row + 1);
            m_taken.insert({column, row});
            m_cells[item->uniqueID()] = {column, row};
        } else {
            // Row and column stay as passed in, without the shift. With G collapsed at (0, 0), the
            // hidden Y hands on column 0, and its successor Z lands at (1, 0).
            m_cells[item->uniqueID()] = hidden;
        }
        std::vector<TaskProtocolMTG*> successors;
        for (qint64 id : item->relations())
            if (const Relation* link = m_project.relation(id); link && link->from() == item->uniqueID())
                if (TaskProtocolMTG* to = m_project.taskFromID(link->to()))
                    successors.push_back(to);
        // Descending, the reverse of the other sorts here, so the successor furthest down the
        // outline gets the first choice of rows.
        std::stable_sort(successors.begin(), successors.end(),
                         [](auto* a, auto* b) { return a->curentPosition() > b->curentPosition(); });
        for (TaskProtocolMTG* to : successors) {
            // A successor in a group without a cell is not placed directly. Its group goes into
            // the current column instead, and the walk over the group's children then places the
            // successor one column to the right.
            if (to->father() == -1 || m_cells.count(to->father()))
                place(to, row, column, true);
            else if (TaskProtocolMTG* group = m_project.taskFromID(to->father()))
                place(group, row, column, false);
        }
        if (const Group* group = item->asGroup()) {
            const IDSet& ids = group->allChildrens();
            std::vector<TaskProtocolMTG*> children =
                m_project.taskObjectsWithTaskIDs(std::vector<qint64>(ids.begin(), ids.end()));
            // Hidden children keep the order in which the project returns them. That order still
            // counts, since their links may lead to visible items that take cells on the way.
            if (visible && children.size() > 1)
                std::stable_sort(children.begin(), children.end(),
                                 [](auto* a, auto* b) { return a->curentPosition() < b->curentPosition(); });
            for (TaskProtocolMTG* child : children)
                place(child, row, column, true);
        }
    }

    Project& m_project;
    std::unordered_map<qint64, Cell> m_cells;
    std::set<std::pair<int, int>> m_taken;
    int m_rows = 0;
};

} // namespace

TEST_F(NetworkDiagramLayoutTest, TheWorkListPlacesLikeTheRecursionOnRandomPlans)
{
    // The fixed seed makes every run build the same plans, so a failing round can be repeated.
    // Remainders are used instead of the library's distributions, whose results differ between
    // implementations.
    std::mt19937 random(20261217);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        freshPlan();
        const int count = 2 + int(random() % 24);
        std::vector<QString> groups;
        std::vector<QString> names;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("I%1").arg(i);
            const int roll = int(random() % 10);
            // Out of ten rolls, three give a group, one a milestone and six a task. The parent is
            // drawn from groups already added, so a group precedes its children and cannot contain
            // itself.
            const TaskType kind = roll < 3 ? G : roll < 4 ? M : T;
            const QString parent = !groups.empty() && random() % 2 ? groups[random() % groups.size()] : QString();
            plan.add(name, kind, parent);
            names.push_back(name);
            if (kind == G)
                groups.push_back(name);
        }
        // Forward links only, as a plan that refuses loops has; now and
        // then one back, as damaged data may hold.
        const int links = int(random() % (2 * count));
        for (int i = 0; i < links; ++i) {
            int a = int(random() % count);
            int b = int(random() % count);
            if (a == b)
                continue;
            // Seven out of eight backward pairs are turned round; the rest stay and may close a
            // loop, which both versions have to survive.
            if (a > b && random() % 8)
                std::swap(a, b);
            plan.link(names[a], names[b]);
        }
        for (const QString& group : groups)
            if (random() % 3 == 0)
                plan.collapse(group);

        organizer.setDocument(plan.document.get());
        organizer.rebuildTaskViews(false);
        const std::unordered_map<qint64, Cell> expected = RecursiveReference(*plan.project()).arrange();
        ASSERT_EQ(organizer.taskViews().size(), expected.size());
        for (const QString& name : names)
            EXPECT_EQ(cellOf(name), expected.at(plan.id(name))) << name.toStdString();
    }
}

TEST_F(NetworkDiagramLayoutTest, LongChainsAndWideFansNeedNoDeepStack)
{
    // One call nested per item would go 10000 deep here, so the recursive reference is not used;
    // the expected cells follow from the shape of the plan.
    constexpr int count = 10000;
    organizer.setDocument(plan.document.get());
    plan.add("root");
    for (int i = 1; i < count; ++i) {
        plan.add(QStringLiteral("C%1").arg(i));
        plan.link(i == 1 ? QStringLiteral("root") : QStringLiteral("C%1").arg(i - 1), QStringLiteral("C%1").arg(i));
    }
    organizer.rebuildTaskViews(false);
    EXPECT_EQ(organizer.columnsCount(), count);
    EXPECT_EQ(organizer.rowsCount(), 1);
    // The root has column 0, so the last of the 10000 items stands in column 9999.
    EXPECT_EQ(cellOf(QStringLiteral("C%1").arg(count - 1)), (Cell{count - 1, 0}));

    freshPlan();
    organizer.setDocument(plan.document.get());
    plan.add("hub");
    for (int i = 1; i <= count; ++i) {
        plan.add(QStringLiteral("S%1").arg(i));
        plan.link("hub", QStringLiteral("S%1").arg(i));
    }
    organizer.rebuildTaskViews(false);
    EXPECT_EQ(organizer.rowsCount(), count);
    EXPECT_EQ(organizer.columnsCount(), 2);
    // The successor furthest down the outline takes the first row.
    EXPECT_EQ(cellOf(QStringLiteral("S%1").arg(count)), (Cell{1, 0}));
    // The outline order is turned upside down: S10000 has row 0 and S1 the last row, 9999.
    EXPECT_EQ(cellOf("S1"), (Cell{1, count - 1}));
}

// Pages are numbered from 1, across first. A page covers the printable size divided by the scale,
// and pages at the right and bottom are cut off where the area ends.
TEST(NetworkDiagramPrintPagesTest, PagesRunAcrossThenDownAndEndWithTheArea)
{
    const QRectF area(10, 30, 880, 240);
    struct Case {
        const char* name;
        QSizeF printable;
        double scale;
        int columns;
        int rows;
        int page;
        QRectF rect;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Page 3 of two across is column 0, row 1: it starts at y 30 + 200 = 230 and has 240 - 200 =
    // 40 left. At scale 2 a page covers 250 by 100, so 880 by 240 needs 4 by 3 pages, and page 6
    // is column 1, row 1, at (260, 130). Scales that are zero, infinite or not a number, and a
    // page without width, give no pages and a null rectangle rather than a division gone wrong.
    const Case cases[] = {
        {"page 3 of two across is the first of the second row", {500, 200}, 1, 2, 2, 3, {10, 230, 500, 40}},
        {"the last page ends with the area", {500, 200}, 1, 2, 2, 4, {510, 230, 380, 40}},
        {"at half scale a page covers twice as much", {500, 200}, 0.5, 1, 1, 1, {10, 30, 880, 240}},
        {"at double scale half as much", {500, 200}, 2, 4, 3, 6, {260, 130, 250, 100}},
        {"a scale of 0", {500, 200}, 0, 0, 0, 1, {}},
        {"a scale that is no number", {500, 200}, std::nan(""), 0, 0, 1, {}},
        {"an infinite scale", {500, 200}, inf, 0, 0, 1, {}},
        {"a page no larger than its margins", {0, 200}, 1, 0, 0, 1, {}},
        {"a page number past the last", {500, 200}, 1, 2, 2, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pages = NetworkDiagramOrganizer::printPages(area, c.printable, c.scale);
        EXPECT_EQ(pages.columns, c.columns);
        EXPECT_EQ(pages.rows, c.rows);
        EXPECT_EQ(pages.rectForPage(c.page), c.rect);
    }
    EXPECT_EQ(NetworkDiagramOrganizer::printPages(QRectF(), {500, 200}, 1).count(), 0) << "an empty diagram";
}
