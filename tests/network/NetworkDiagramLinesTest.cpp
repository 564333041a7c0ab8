/*
 * Checks the lines between the boxes of a laid-out diagram and the drag that makes a new link.
 * Tests fill the plan first and then call show(), which records names and ids and draws boxes and
 * lines; after that, items are addressed by name. Lines are owned by the connect organiser, while
 * each box lists the ones that start or end at it, and a shared helper checks that the two sides
 * agree. The drag tests go through begin, drag and finish or cancel, and look at focus, selection,
 * undo steps and links in the project.
 */
#include "DiagramPlan.h"

#include "NetworkDiagramConnect.h"
#include "NetworkDiagramConnectOrganizer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using LineType = NetworkDiagramConnect::ConnectType;

// A shown diagram of a plan; lines are told by the names of their ends.
class NetworkDiagramLinesTest : public ::testing::Test {
protected:
    DiagramPlan plan;
    FixedTextMeasurer measurer;
    CountingListener listener;
    NetworkDiagramOrganizer organizer{measurer};
    // Refers to a part of the organiser above, so it has to be declared after it.
    NetworkDiagramConnectOrganizer& lines = organizer.connectOrganizer();

    void SetUp() override { organizer.setListener(&listener); }
    // The names by id, read while the plan's items are the ones it made (an
    // undo replaces them).
    std::map<qint64, QString> names;
    // The reverse of names, filled by show(). Looking up a name that was not in the plan by then
    // throws.
    std::map<QString, qint64> ids;

    void show()
    {
        for (const auto& [name, item] : plan.byName) {
            names[item->uniqueID()] = name;
            ids[name] = item->uniqueID();
        }
        organizer.setDocument(plan.document.get());
        organizer.drawTasksAndConnectsWithSavedSelected(true);
    }
    // Looks the box up afresh on each call. Tests use it again after a rebuild, since a pointer
    // taken before may belong to a box that has been replaced.
    NDTaskView* box(const QString& name) { return organizer.taskViewForID(ids.at(name)); }
    QString nameOf(const NDTaskView* view) const
    {
        // A dash stands for an end without a box or without a known id, so such a line shows up in
        // a comparison as A>- instead of crashing the test.
        const auto found = view && view->viewID ? names.find(*view->viewID) : names.end();
        return found == names.end() ? QStringLiteral("-") : found->second;
    }
    // Gives pairs such as A>B. Being a set, it hides duplicates, so tests that care about the
    // number of lines also check the size of the list.
    std::set<QString> named(const std::vector<std::unique_ptr<NetworkDiagramConnect>>& made) const
    {
        std::set<QString> pairs;
        for (const auto& line : made)
            pairs.insert(nameOf(line->fromView) + ">" + nameOf(line->toView));
        return pairs;
    }
    // Reads the links from the project and not from the drawn lines, so it also tells whether a
    // drag changed the plan. A link is taken from its predecessor only, as it may be listed on
    // both items.
    std::set<QString> links() const
    {
        std::set<QString> pairs;
        for (const TaskProtocolMTG* item : plan.project()->items())
            for (qint64 id : item->relations())
                if (const Relation* link = plan.project()->relation(id); link && link->from() == item->uniqueID())
                    pairs.insert(names.at(link->from()) + ">" + names.at(link->to()));
        return pairs;
    }
    int undoSteps() { return int(plan.document->undoRedoManager()->undoArr().size()); }
    std::vector<qint64> selection() { return plan.document->projectOrganizer()->selectedTaskID; }
    // Every line is listed on both its boxes, once; every listed line is made.
    void expectListsMatchLines()
    {
        // Counts how often each line is found on a box. An ordinary line should reach 2, once at
        // each end, and one without a target box 1.
        std::map<const NetworkDiagramConnect*, int> listed;
        for (const auto& view : organizer.taskViews()) {
            for (const NetworkDiagramConnect* line : view->fromConnections) {
                EXPECT_EQ(line->fromView, view.get());
                ++listed[line];
            }
            for (const NetworkDiagramConnect* line : view->toConnections) {
                EXPECT_EQ(line->toView, view.get());
                ++listed[line];
            }
        }
        std::size_t made = 0;
        lines.forEachLine([&](const NetworkDiagramConnect& line) {
            ++made;
            // A line that no box lists gets a count of 0 from the map and fails here.
            EXPECT_EQ(listed[&line], line.toView ? 2 : 1);
        });
        // Catches the opposite error: a box that still lists a line which is no longer among those
        // made leaves the map larger than the count.
        EXPECT_EQ(listed.size(), made);
    }
};

} // namespace

TEST_F(NetworkDiagramLinesTest, LinksBetweenShownBoxesAreDrawnOnceFromThePredecessor)
{
    plan.add("A");
    plan.add("G", TaskType::Group);
    plan.add("B", TaskType::Task, "G");
    plan.add("H", TaskType::Group);
    plan.add("C", TaskType::Task, "H");
    plan.add("D");
    plan.link("A", "B");
    plan.link("A", "C");
    plan.link("C", "D");
    plan.link("B", "D");
    // H stays a box of its own, but C inside it is hidden, which takes both A→C and C→D out of the
    // drawing.
    plan.collapse("H");
    show();
    // C is hidden in the collapsed H: its links are not drawn, nothing stands in for them.
    EXPECT_EQ(named(lines.taskConnections()), (std::set<QString>{"A>B", "B>D"}));
    for (const auto& line : lines.taskConnections()) {
        EXPECT_EQ(line->type, LineType::relation);
        EXPECT_EQ(line->organizer, &organizer);
        ASSERT_TRUE(line->relation);
        // The line has to run the way the link does, from predecessor to successor, whichever of
        // the two items it was found on.
        EXPECT_EQ(line->relation->from(), *line->fromView->viewID);
        EXPECT_EQ(line->path().size(), 6u);
    }
    expectListsMatchLines();
}

TEST_F(NetworkDiagramLinesTest, AnExpandedGroupPointsToTheChildrenThatBeginItsChains)
{
    plan.add("X");
    plan.add("G", TaskType::Group);
    plan.add("a", TaskType::Task, "G");
    plan.add("b", TaskType::Task, "G");
    plan.add("c", TaskType::Task, "G");
    plan.add("H", TaskType::Group);
    plan.add("d", TaskType::Task, "H");
    plan.link("a", "b");
    plan.link("X", "c");
    plan.collapse("H");
    show();
    // b follows a sibling; c, linked only from outside, is still pointed to;
    // the collapsed H points to nothing.
    EXPECT_EQ(named(lines.taskGroupToChild()), (std::set<QString>{"G>a", "G>c"}));
    for (const auto& line : lines.taskGroupToChild()) {
        EXPECT_EQ(line->type, LineType::groupToChild);
        EXPECT_EQ(line->relation, nullptr);
        // From the middle of the group box's slanted side.
        EXPECT_EQ(line->path().front(), QPointF(line->fromView->frame.right() - 17, line->fromView->frame.center().y()));
    }
    expectListsMatchLines();

    // Drawn again, the lines are made anew and listed once.
    lines.drawGroupConnections();
    // Drawing twice in a row would leave old lines on the boxes, or list the new ones twice, if
    // the first set were not taken off before.
    lines.drawGroupConnections();
    expectListsMatchLines();
    lines.drawTaskConnections();
    lines.drawGroupConnections();
    expectListsMatchLines();
    // Checked by number because named() would merge two lines for the same pair.
    EXPECT_EQ(lines.taskGroupToChild().size(), 2u);
}

TEST_F(NetworkDiagramLinesTest, LinesFollowTheFramePass)
{
    plan.add("A");
    plan.add("B");
    plan.link("A", "B");
    show();
    ASSERT_EQ(lines.taskConnections().size(), 1u);
    // The reference is kept across the frame pass on purpose: the same line must get a new path,
    // not be replaced by another.
    const NetworkDiagramConnect& line = *lines.taskConnections().front();
    EXPECT_EQ(line.path().front(), QPointF(box("A")->frame.right(), box("A")->frame.center().y()));
    EXPECT_EQ(line.path().back(), QPointF(box("B")->frame.left(), box("B")->frame.center().y()));
    // A taller box moves its row's boxes; the frame pass routes again.
    const double top = box("A")->frame.top();
    // B shares a row with A, and the tallest box sets the row height, so A is centred anew and
    // moves down although its own size is unchanged.
    box("B")->frame.setHeight(200);
    organizer.layoutTaskFrames();
    EXPECT_NE(box("A")->frame.top(), top);
    EXPECT_EQ(line.path().front(), QPointF(box("A")->frame.right(), box("A")->frame.center().y()));
    EXPECT_EQ(line.path().back(), QPointF(box("B")->frame.left(), box("B")->frame.center().y()));
}

TEST_F(NetworkDiagramLinesTest, TheDragTracksItsTargetAndTheRubberBand)
{
    plan.add("A");
    plan.add("B");
    plan.add("C");
    show();
    NDTaskView* a = box("A");
    NDTaskView* b = box("B");
    NDTaskView* c = box("C");
    EXPECT_FALSE(lines.newConnectedPath());

    // The call returns the boxes whose look has changed, here just the source gaining focus.
    // Nothing counts as drawn until the pointer leaves it.
    EXPECT_EQ(lines.beginNewConnection(a), (std::vector<NDTaskView*>{a}));
    EXPECT_TRUE(a->focus);
    EXPECT_EQ(lines.fromViewConnected(), a);
    EXPECT_FALSE(lines.drawingNew());

    // Still over the source: no link is being drawn yet.
    EXPECT_TRUE(lines.dragNewConnection(a->frame.center() + QPointF(5, 5)).empty());
    EXPECT_FALSE(lines.drawingNew());
    EXPECT_FALSE(lines.newConnectedPath());

    struct Step {
        const char* name;
        QPointF pointer;
        std::vector<NDTaskView*> changed;
        NDTaskView* target;
        QPointF bandEnd;
    };
    // C is the lowest of three unlinked boxes in one column, so a point beyond its lower right
    // corner is over no box.
    const QPointF empty = c->frame.bottomRight() + QPointF(100, 100);
    // The steps build on each other. Moving from B to C reports both, as B loses focus and C gains
    // it; returning to the source changes nothing and C stays the target. The band ends at the
    // target's centre, or at the pointer when there is no target.
    const std::vector<Step> steps{
        {"over B", b->frame.center() + QPointF(30, 0), {b}, b, b->frame.center()},
        {"over C", c->frame.topLeft(), {b, c}, c, c->frame.center()},
        {"back over the source keeps C", a->frame.center(), {}, c, c->frame.center()},
        {"over empty canvas", empty, {c}, nullptr, empty},
        {"over B again", b->frame.bottomRight(), {b}, b, b->frame.center()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(lines.dragNewConnection(step.pointer), step.changed);
        EXPECT_TRUE(lines.drawingNew());
        EXPECT_EQ(lines.toViewConnected(), step.target);
        for (NDTaskView* view : {a, b, c})
            EXPECT_EQ(view->focus, view == a || view == step.target) << nameOf(view).toStdString();
        ASSERT_TRUE(lines.newConnectedPath());
        EXPECT_EQ(lines.newConnectedPath()->first, a->frame.center());
        EXPECT_EQ(lines.newConnectedPath()->second, step.bandEnd);
    }
    // The last step ended over B, so the source and B are the two boxes that lose focus.
    EXPECT_EQ(lines.cancelNewConnection(), (std::vector<NDTaskView*>{a, b}));
    EXPECT_FALSE(a->focus || b->focus);
    EXPECT_FALSE(lines.drawingNew());
    EXPECT_FALSE(lines.newConnectedPath());
    EXPECT_EQ(lines.fromViewConnected(), nullptr);
    EXPECT_EQ(links(), std::set<QString>());
}

TEST_F(NetworkDiagramLinesTest, ADragWithoutASourceDoesNothing)
{
    plan.add("A");
    show();
    // The pointer is over a box, but without beginNewConnection() there is nothing to draw from.
    EXPECT_TRUE(lines.dragNewConnection(box("A")->frame.center()).empty());
    EXPECT_FALSE(box("A")->focus);
    EXPECT_FALSE(lines.drawingNew());
}

TEST_F(NetworkDiagramLinesTest, ADragFromBoxToBoxIsOneUndoStepAndOneRebuildKeepingBothSelected)
{
    plan.add("A");
    plan.add("B");
    plan.add("C");
    show();
    // Both counts are taken after show(), so the differences below come from the drag alone.
    const int steps = undoSteps();
    const int rebuilds = organizer.rebuildCount();
    organizer.clickTaskView(*box("A"), false, false);
    lines.beginNewConnection(box("A"));
    lines.dragNewConnection(box("B")->frame.center());
    ASSERT_TRUE(lines.drawingNew());
    lines.finishNewConnection();

    EXPECT_EQ(links(), (std::set<QString>{"A>B"}));
    EXPECT_EQ(undoSteps(), steps + 1);
    // Adding the link and selecting both items must share a single rebuild.
    EXPECT_EQ(organizer.rebuildCount(), rebuilds + 1);
    EXPECT_EQ(selection(), (std::vector<qint64>{ids.at("A"), ids.at("B")}));
    EXPECT_TRUE(box("A")->selected && box("B")->selected);
    EXPECT_FALSE(box("C")->selected);
    for (const auto& view : organizer.taskViews())
        EXPECT_FALSE(view->focus);
    EXPECT_FALSE(lines.drawingNew());
    EXPECT_EQ(lines.fromViewConnected(), nullptr);
    EXPECT_EQ(lines.toViewConnected(), nullptr);
    // The new layout has B one column right of A, with the line between them.
    EXPECT_EQ(box("B")->column, box("A")->column + 1);
    EXPECT_EQ(named(lines.taskConnections()), (std::set<QString>{"A>B"}));
    EXPECT_TRUE(lines.taskConnections().front()->selected);
    expectListsMatchLines();

    // A single undo is enough to take the link away again.
    plan.document->undoRedoManager()->undo();
    EXPECT_EQ(links(), std::set<QString>());
}

TEST_F(NetworkDiagramLinesTest, AReleaseOverEmptyCanvasOnlySelectsTheSource)
{
    plan.add("A");
    plan.add("B");
    show();
    const int steps = undoSteps();
    lines.beginNewConnection(box("A"));
    lines.dragNewConnection(box("B")->frame.center());
    // B was the target a moment ago, so this also checks that leaving it clears the target and the
    // release does not link to it.
    lines.dragNewConnection(box("B")->frame.bottomRight() + QPointF(200, 200));
    ASSERT_TRUE(lines.drawingNew());
    lines.finishNewConnection();
    EXPECT_EQ(links(), std::set<QString>());
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(selection(), (std::vector<qint64>{ids.at("A")}));
    EXPECT_TRUE(box("A")->selected);
    EXPECT_FALSE(box("A")->focus || box("B")->focus || box("B")->selected);
}

TEST_F(NetworkDiagramLinesTest, ALinkThatWouldCloseALoopIsRefusedAndLeavesBothSelected)
{
    plan.add("A");
    plan.add("B");
    plan.link("A", "B");
    show();
    lines.beginNewConnection(box("B"));
    // With A→B in place, B→A would close the loop. The drag itself is allowed and the refusal
    // comes on release.
    lines.dragNewConnection(box("A")->frame.center());
    lines.finishNewConnection();
    EXPECT_EQ(links(), (std::set<QString>{"A>B"}));
    EXPECT_TRUE(box("A")->selected && box("B")->selected);
    EXPECT_EQ(named(lines.taskConnections()), (std::set<QString>{"A>B"}));
}

TEST_F(NetworkDiagramLinesTest, ARebuildDuringADragKeepsItOnTheItemsNewBoxes)
{
    plan.add("A");
    plan.add("B");
    show();
    lines.beginNewConnection(box("A"));
    lines.dragNewConnection(box("B")->frame.center());
    organizer.drawTasksAndConnectsWithSavedSelected(true);
    // Compared with boxes looked up after the rebuild: the drag has to move over to them by item,
    // since pointers from before the rebuild would no longer match.
    EXPECT_EQ(lines.fromViewConnected(), box("A"));
    EXPECT_EQ(lines.toViewConnected(), box("B"));
    EXPECT_TRUE(box("A")->focus && box("B")->focus);
    EXPECT_TRUE(lines.drawingNew());
}
