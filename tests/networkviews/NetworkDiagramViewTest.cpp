/*
 * Sends Qt mouse, key, wheel and input method events to a shown network diagram and checks the
 * plan, the selection, the undo steps and the boxes afterwards. The fixture builds a fresh plan
 * with an empty undo history for each test and finds tasks and boxes by name through stored ids,
 * because undo replaces the objects. Events go in synchronously, so a result can be read on the
 * next line, while layout and timers need the event loop to run first. Some tests call the canvas
 * or post to the notification centre directly, where the route of the command matters and not the
 * gesture.
 */
#include "DiagramPlan.h"
#include "GestureModifier.h"
#include "NDTitleEditor.h"
#include "NetworkDiagramView.h"
#include "NetworkDiagramViewController.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

// Counts the posts of some names.
struct BusSpyLite {
    int count = 0;
    std::vector<ObserverToken> tokens;
    // The callbacks hold the address of this object, so a spy has to stay where it was built: a
    // copy would keep a count that no longer moves.
    explicit BusSpyLite(const QStringList& names)
    {
        for (const QString& name : names)
            tokens.push_back(NotificationCenter::defaultCenter().addObserver(name, this, [this](const Notification&) {
                ++count;
            }));
    }
};

// A plan shown in the diagram: A -> B -> C, a milestone M after A, and a
// group G holding X and Y (X -> Y).
class NetworkDiagramViewTest : public ::testing::Test {
protected:
    // Declared before the controller, which gets a raw pointer to the plan's document; the plan
    // has to outlive it.
    DiagramPlan plan;
    std::unique_ptr<NetworkDiagramViewController> controller;
    // Borrowed from the controller, so it dangles once the controller is reset.
    NetworkDiagramView* view = nullptr;

    void SetUp() override
    {
        plan.add(QStringLiteral("A"));
        plan.add(QStringLiteral("B"));
        plan.add(QStringLiteral("C"));
        plan.add(QStringLiteral("M"), TaskType::MileStone);
        plan.add(QStringLiteral("G"), TaskType::Group);
        plan.add(QStringLiteral("X"), TaskType::Task, QStringLiteral("G"));
        plan.add(QStringLiteral("Y"), TaskType::Task, QStringLiteral("G"));
        plan.link(QStringLiteral("A"), QStringLiteral("B"));
        plan.link(QStringLiteral("B"), QStringLiteral("C"));
        plan.link(QStringLiteral("A"), QStringLiteral("M"));
        plan.link(QStringLiteral("X"), QStringLiteral("Y"));
        // Building the plan must not count as undoable work: the tests compare undoSteps() with 0
        // or 1 from here on.
        plan.document->undoRedoManager()->reset();
        // Ids, not the items: undo replaces the plan's objects.
        for (const auto& [name, item] : plan.byName)
            m_ids[name] = item->uniqueID();
        controller = std::make_unique<NetworkDiagramViewController>();
        controller->resize(1400, 900);
        controller->setDocument(plan.document.get());
        controller->show();
        // A fatal failure here leaves view null, and gtest then skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.get()));
        view = controller->networkDiagramView();
    }
    void TearDown() override
    {
        // The controller goes while the document it shows still exists.
        controller.reset();
    }

    std::map<QString, qint64> m_ids;
    // A name that SetUp did not add throws from at() instead of giving a wrong id.
    qint64 idOf(const char* name) const { return m_ids.at(QString::fromLatin1(name)); }
    // Looked up again on each call, so the pointer is the current one after an undo, and null once
    // the task is deleted.
    TaskProtocolMTG* item(const char* name) const { return plan.project()->taskFromIDInt(idOf(name)); }
    // Keeps the order of the selection; tests read a task that was just added from back().
    std::vector<qint64> selection() const { return plan.document->projectOrganizer()->selectedTaskID; }
    std::set<qint64> selectedSet() const
    {
        // selection() returns by value, so both iterators must come from this one copy.
        const std::vector<qint64> ids = selection();
        return {ids.begin(), ids.end()};
    }
    std::set<qint64> ids(std::initializer_list<const char*> names) const
    {
        std::set<qint64> result;
        for (const char* name : names)
            result.insert(idOf(name));
        return result;
    }
    // Ask again after anything that rebuilds the diagram; a box pointer kept from before may be
    // stale.
    NDTaskView* box(const char* name) const { return view->organizer().taskViewForID(idOf(name)); }
    QPointF centre(const char* name) const
    {
        NDTaskView* b = box(name);
        // The frame is in canvas coordinates and mouse events need viewport ones. Without a box
        // the result is the point (0, 0), so a test that depends on the box should check it first.
        return b ? view->viewportRect(b->frame).center() : QPointF();
    }
    // A point of the viewport that no box covers.
    QPointF emptyPoint() const
    {
        // Searches from the bottom right corner in steps of 30, starting 5 inside: a viewport 900
        // high is tried at y = 895, 865, 835 and so on. Each point is mapped to the canvas before
        // the hit test, so scrolling and zoom are taken into account.
        const QRectF port(view->viewport()->rect());
        for (double y = port.bottom() - 5; y > 0; y -= 30)
            for (double x = port.right() - 5; x > 0; x -= 30)
                if (!view->organizer().taskViewAt(view->canvasPoint(QPointF(x, y))))
                    return QPointF(x, y);
        // Marks the test as failed but lets it run on with the point (0, 0).
        ADD_FAILURE() << "no empty place on the canvas";
        return {};
    }
    std::size_t undoSteps() const { return plan.document->undoRedoManager()->undoArr().size(); }
    // Every link as (from, to, type).
    std::set<std::tuple<qint64, qint64, int>> links() const
    {
        std::set<std::tuple<qint64, qint64, int>> result;
        // Leaves out the relation's own id, so links put back by an undo compare equal to the
        // earlier ones. Two links with the same ends and type would count as one here.
        for (const auto& [id, relation] : plan.project()->relations())
            result.insert({relation->from(), relation->to(), int(relation->typeOfRelation())});
        return result;
    }

    // The buttons are those still held after the event: the left one for a press or a move, none
    // for a release. The event goes to the viewport, whose coordinates the point uses.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* port = view->viewport();
        QMouseEvent event(type, at, port->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(port, &event);
    }
    void click(QPointF at, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton, modifiers);
    }
    // Needs at least one point. The first is the press, each later one a move, and the release
    // comes at the last point without another move.
    void drag(const std::vector<QPointF>& path)
    {
        mouse(QEvent::MouseButtonPress, path.front(), Qt::LeftButton);
        for (std::size_t i = 1; i < path.size(); ++i)
            mouse(QEvent::MouseMove, path[i], Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, path.back(), Qt::NoButton);
    }
    bool key(int which, Qt::KeyboardModifiers modifiers = {}, const QString& text = QString())
    {
        QKeyEvent event(QEvent::KeyPress, which, modifiers, text);
        // Qt events start out accepted. Clearing the flag first makes the result tell whether a
        // handler really took the key.
        event.ignore();
        QApplication::sendEvent(view, &event);
        return event.isAccepted();
    }
    void wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        QWidget* port = view->viewport();
        const QPointF at = QRectF(port->rect()).center();
        // Only the angle delta is filled in, on the vertical axis; the pixel delta stays empty, as
        // with a plain mouse wheel, where one notch is 120.
        QWheelEvent event(at, port->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(port, &event);
    }
};

TEST_F(NetworkDiagramViewTest, ReturnAddsATaskAfterTheSelectionAndDeleteRemovesTheSelection)
{
    const int count = plan.project()->taskCount();
    // Return with B selected: a task linked from B, selected, one step.
    view->organizer().clickTaskView(*box("B"), false, false);
    ASSERT_TRUE(key(Qt::Key_Return));
    ASSERT_EQ(plan.project()->taskCount(), count + 1);
    ASSERT_EQ(selection().size(), 1u);
    // The selection holds exactly one id, as just asserted, so this is the new task.
    const qint64 added = selection().back();
    EXPECT_NE(view->organizer().taskViewForID(added), nullptr);
    EXPECT_TRUE(links().count({idOf("B"), added, int(Relation::FS)}));
    // Adding the task and linking it must be taken back together, hence one step and not two.
    EXPECT_EQ(undoSteps(), 1u);

    // Delete and Backspace both delete the selection; with nothing selected
    // they do nothing.
    for (int which : {Qt::Key_Delete, Qt::Key_Backspace}) {
        // Each pass undoes its own deletion, so C is there again for the second key.
        const int before = plan.project()->taskCount();
        view->organizer().deselectTaskViews();
        // The key counts as handled even though there is nothing to delete.
        EXPECT_TRUE(key(which));
        EXPECT_EQ(plan.project()->taskCount(), before);
        view->organizer().clickTaskView(*box("C"), false, false);
        EXPECT_TRUE(key(which));
        EXPECT_EQ(plan.project()->taskCount(), before - 1);
        EXPECT_EQ(item("C"), nullptr);
        plan.document->undoRedoManager()->undo();
        // The undo went straight to the manager and not through the canvas, so the document is
        // handed over again to get current boxes before the next lookup of C.
        view->setDocument(plan.document.get());
    }

    // Return with nothing selected: a task at the end of the outline, no link.
    view->organizer().deselectTaskViews();
    // The task added after B and its link are still in the plan, since the undos above took back
    // only the deletions. That is why the baseline is read anew.
    const auto linksBefore = links();
    const int before = plan.project()->taskCount();
    EXPECT_TRUE(key(Qt::Key_Enter));
    EXPECT_EQ(plan.project()->taskCount(), before + 1);
    EXPECT_EQ(links(), linksBefore);

    // Any other key is swallowed and changes nothing.
    const auto linksNow = links();
    const int now = plan.project()->taskCount();
    for (int which : {int(Qt::Key_A), int(Qt::Key_Left), int(Qt::Key_Space)}) {
        EXPECT_TRUE(key(which, {}, which == Qt::Key_A ? QStringLiteral("a") : QString())) << which;
    }
    EXPECT_EQ(plan.project()->taskCount(), now);
    EXPECT_EQ(links(), linksNow);
}

TEST_F(NetworkDiagramViewTest, ClicksSelectAddToggleAndClear)
{
    struct Step {
        const char* box; // none: the empty canvas
        Qt::KeyboardModifiers modifiers;
        // The whole selection expected after the step, not the change. The names live as long as
        // the table because each list is initialized in place; Steps copied into a vector from a
        // braced list would be left with dangling lists.
        std::initializer_list<const char*> selected;
    };
    // The steps build on each other, so their order matters. From {A, B, M}, Control on A leaves
    // {B, M} and Control on A again brings it back; the plain click on C then replaces all three.
    const Step steps[] = {
        {"A", {}, {"A"}},
        {"B", Qt::ShiftModifier, {"A", "B"}},
        {"M", Qt::ShiftModifier, {"A", "B", "M"}},
        {"A", Qt::ControlModifier, {"B", "M"}},
        {"A", Qt::ControlModifier, {"A", "B", "M"}},
        {"C", {}, {"C"}},
        // A plain click on the only selected box leaves none.
        {"C", {}, {}},
        {"X", {}, {"X"}},
        {nullptr, {}, {}},
    };
    for (const Step& step : steps) {
        click(step.box ? centre(step.box) : emptyPoint(), step.modifiers);
        // Compared as sets, so the order in which boxes were selected plays no part.
        EXPECT_EQ(selectedSet(), ids(step.selected)) << (step.box ? step.box : "canvas");
    }
    // Clicks select and make no undo step.
    EXPECT_EQ(undoSteps(), 0u);
}

TEST_F(NetworkDiagramViewTest, ADragFromBoxToBoxLinksThemAsOneUndoStep)
{
    const auto before = links();
    const qint64 c = idOf("C");
    const qint64 m = idOf("M");
    // Over M, then back over the source C: M stays the target.
    const QPointF from = centre("C");
    const QPointF over = centre("M");
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(QEvent::MouseMove, (from + over) / 2, Qt::LeftButton);
    mouse(QEvent::MouseMove, over, Qt::LeftButton);
    EXPECT_TRUE(box("M")->focus);
    // Three pixels off the centre is back over the source, which cannot become its own target, so
    // the last real target has to hold.
    mouse(QEvent::MouseMove, from + QPointF(3, 3), Qt::LeftButton);
    EXPECT_TRUE(box("M")->focus);
    EXPECT_EQ(view->connectOrganizer().toViewConnected(), box("M"));
    // What the canvas shows mid-drag, with a collapsed-group look kept for the eye.
    const QImage shot = view->viewport()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The picture is for looking at only: the result of the save is not checked, and a folder that
    // cannot be written does not fail the test.
    shot.save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("network-diagram-drag.png")));
    mouse(QEvent::MouseButtonRelease, from + QPointF(3, 3), Qt::NoButton);

    // The whole set is compared, so a link lost or added elsewhere would show up too, not just a
    // missing C to M.
    auto expected = before;
    expected.insert({c, m, int(Relation::FS)});
    EXPECT_EQ(links(), expected);
    EXPECT_EQ(undoSteps(), 1u);
    // The drop selects both ends of the new link.
    EXPECT_EQ(selectedSet(), (std::set<qint64>{c, m}));
    EXPECT_FALSE(box("C")->focus);
    EXPECT_FALSE(box("M")->focus);
    // The line drawn during the drag must be gone along with both highlights.
    EXPECT_FALSE(view->connectOrganizer().newConnectedPath());

    // Undone exactly: the links as they were, through the canvas's undo.
    view->undo();
    EXPECT_EQ(links(), before);
    EXPECT_EQ(undoSteps(), 0u);
    // Boxes are fetched again after the undo instead of reusing earlier pointers.
    ASSERT_NE(box("C"), nullptr);
    // C is left with the single link from B; both directions are summed, so a leftover link to M
    // would make it 2.
    EXPECT_TRUE(box("C")->fromConnections.size() + box("C")->toConnections.size() == 1);
}

TEST_F(NetworkDiagramViewTest, ADragReleasedOverTheEmptyCanvasOnlySelectsTheSource)
{
    const auto before = links();
    // With A selected beforehand, ending at {B} shows that the drag replaced the selection; adding
    // to it would give {A, B}.
    view->organizer().clickTaskView(*box("A"), false, false);
    drag({centre("B"), centre("B") + QPointF(40, 0), emptyPoint()});
    EXPECT_EQ(links(), before);
    EXPECT_EQ(undoSteps(), 0u);
    EXPECT_EQ(selectedSet(), ids({"B"}));
    EXPECT_FALSE(box("B")->focus);
    EXPECT_FALSE(view->connectOrganizer().newConnectedPath());
}

TEST_F(NetworkDiagramViewTest, TheCollapseButtonHidesAndShowsTheGroupsBoxesWithoutAnUndoStep)
{
    // May be held over the loop because no undo runs in between to replace the plan's objects.
    Group* group = item("G")->asGroup();
    // Collapsing takes away X and Y, so seven shown boxes become five and then seven again.
    const int shown = view->organizer().visibleCount();
    for (bool collapsed : {true, false}) {
        // Fetched in each pass, as the box may be a new one after the toggle. The cast is
        // unchecked and relies on G being drawn by a group box.
        auto* g = static_cast<NDGroup*>(box("G"));
        // The button's frame is relative to the box, so it is moved to canvas coordinates here and
        // to viewport coordinates for the click.
        const QRectF button = g->collapseButtonFrame().translated(g->frame.topLeft());
        click(view->viewportRect(button).center());
        EXPECT_EQ(group->collapsedInUIND(), collapsed);
        EXPECT_EQ(view->organizer().visibleCount(), collapsed ? shown - 2 : shown);
        // A hidden child keeps its box; only its drawing flag goes off.
        ASSERT_NE(box("X"), nullptr);
        EXPECT_EQ(box("X")->drawing, !collapsed);
        // Holds in both states: with the children shown, the centre of G still hits G itself and
        // not X or Y.
        EXPECT_EQ(view->organizer().taskViewAt(box("G")->frame.center()), box("G"));
    }
    EXPECT_EQ(undoSteps(), 0u);
}

TEST_F(NetworkDiagramViewTest, TheModifierWheelZoomsByOneStepWithinTheLimits)
{
    const Qt::KeyboardModifiers option = GestureModifier::option();
    struct Case {
        int delta;
        double expected;
    };
    // One event of any size is one step; no vertical delta is no step.
    const Case cases[] = {{120, 1.02}, {1, 1.04}, {-2400, 1.02}, {0, 1.02}, {-15, 1.0}};
    // The cases run on from a zoom of 1.0 in steps of 0.02: up to 1.02 and 1.04, down to 1.02 for
    // -2400, unchanged for 0, and back to 1.0 for -15. Reordering them changes the expected
    // values.
    for (const Case& c : cases) {
        wheel(c.delta, option);
        EXPECT_NEAR(view->magnification(), c.expected, 1e-9) << c.delta;
    }
    // Without the modifier the wheel scrolls and never zooms (in a
    // viewport smaller than the diagram).
    controller->resize(500, 250);
    // The resize has to be laid out before the scroll bar has its new range.
    QCoreApplication::processEvents();
    ASSERT_GT(view->verticalScrollBar()->maximum(), 0);
    const int scrolled = view->verticalScrollBar()->value();
    wheel(-240, {});
    EXPECT_DOUBLE_EQ(view->magnification(), 1.0);
    // A negative delta scrolls down, so the bar's value grows.
    EXPECT_GT(view->verticalScrollBar()->value(), scrolled);
    controller->resize(1400, 900);
    QCoreApplication::processEvents();

    // At the limits a further step changes nothing and the step is refused.
    for (int i = 0; i < 200; ++i)
        wheel(120, option);
    // Compared with the constant itself: the zoom must stop on the limit, not a fraction of a step
    // before or after it.
    EXPECT_DOUBLE_EQ(view->magnification(), NetworkDiagramView::maximumMagnification);
    EXPECT_FALSE(view->canZoomIn());
    EXPECT_TRUE(view->canZoomOut());
    // At 0.02 a step, 200 steps up add 4.0 at most, so 300 steps down, 6.0 in all, reach the lower
    // limit wherever the upper one lies.
    for (int i = 0; i < 300; ++i)
        wheel(-120, option);
    EXPECT_DOUBLE_EQ(view->magnification(), NetworkDiagramView::minimumMagnification);
    EXPECT_FALSE(view->canZoomOut());
    // The menu's step, from the lower limit.
    view->boundsZoomWithDelta(NetworkDiagramView::menuZoomStep);
    // The lower limit plus one menu step, written out as a number, so a change to either constant
    // shows up here.
    EXPECT_NEAR(view->magnification(), 0.30, 1e-9);

    // The canvas follows the zoom: its box under the same place of the
    // viewport maps back to the same canvas point.
    const QPointF inView = centre("A");
    // Run at a zoom of 0.30, where an error in the scale would miss the box; at 1.0 canvas and
    // viewport lengths are equal and could hide it.
    EXPECT_EQ(view->organizer().taskViewAt(view->canvasPoint(inView)), box("A"));
    click(inView);
    EXPECT_EQ(selectedSet(), ids({"A"}));
}

TEST_F(NetworkDiagramViewTest, EditMenuValidationFollowsTheShownBoxes)
{
    // Starts from an empty selection, so both commands that need one must be off.
    click(emptyPoint());
    EXPECT_FALSE(controller->canDeselectAll());
    EXPECT_FALSE(controller->canDelete());
    EXPECT_TRUE(controller->canSelectAll());

    controller->selectAll();
    // Every shown box is selected and nothing beyond them.
    EXPECT_EQ(selection().size(), std::size_t(view->organizer().visibleCount()));
    EXPECT_FALSE(controller->canSelectAll());
    EXPECT_TRUE(controller->canDeselectAll());
    EXPECT_TRUE(controller->canDelete());

    // Hidden boxes do not count: collapsed, the group's children go, and
    // selecting the rest selects every shown box.
    controller->deselectAll();
    EXPECT_TRUE(selection().empty());
    plan.collapse(QStringLiteral("G"));
    // The collapse was made on the plan behind the canvas's back, so the document is handed over
    // again to show it.
    controller->setDocument(plan.document.get());
    EXPECT_TRUE(controller->canSelectAll());
    controller->selectAll();
    EXPECT_EQ(selectedSet(), ids({"A", "B", "C", "M", "G"}));
    EXPECT_FALSE(controller->canSelectAll());
}

// A command run while the title editor is open (the toolbar's Add takes no
// focus) changes the plan after the edit kept its state: undoing the title
// must not take that change back with it.
TEST_F(NetworkDiagramViewTest, UndoingATitleKeepsATaskAddedWhileItWasEdited)
{
    view->organizer().deselectTaskViews();
    ASSERT_TRUE(view->editTitle(idOf("C")));
    // Counted with the editor already open, that is, after the edit kept its state and before the
    // command runs.
    const std::size_t itemsBefore = plan.project()->items().size();
    // Posts what a command would post. The kind travels as an integer, since a payload that is not
    // a number is ignored.
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask,
                                             QVariant(int(TaskProtocolMTG::storedKind(TaskType::Task))),
                                             plan.document.get());
    ASSERT_EQ(plan.project()->items().size(), itemsBefore + 1);
    // The editor must still be open after the add, or the rest would not test an overlap.
    NDTitleEditor* editor = view->titleEditor();
    ASSERT_NE(editor, nullptr);
    editor->setPlainText(QStringLiteral("Renamed"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(item("C")->title(), QStringLiteral("Renamed"));
    // Two steps are on the stack, the title on top of the add, although the edit began first. The
    // first undo gives back only the name C and the second removes the task.
    view->undo();
    EXPECT_EQ(item("C")->title(), QStringLiteral("C"));
    EXPECT_EQ(plan.project()->items().size(), itemsBefore + 1) << "undoing the title removed the added task";
    view->undo();
    EXPECT_EQ(plan.project()->items().size(), itemsBefore) << "the added task has no step of its own";
}

// The same with the edit cancelled: the added task keeps its undo step.
TEST_F(NetworkDiagramViewTest, ATaskAddedDuringACancelledTitleEditIsUndoable)
{
    view->organizer().deselectTaskViews();
    ASSERT_TRUE(view->editTitle(idOf("C")));
    const std::size_t itemsBefore = plan.project()->items().size();
    // Read while the editor is open, so the only step expected on top of it is the one of the add.
    const std::size_t stepsBefore = undoSteps();
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask,
                                             QVariant(int(TaskProtocolMTG::storedKind(TaskType::Task))),
                                             plan.document.get());
    ASSERT_NE(view->titleEditor(), nullptr);
    QTest::keyClick(view->titleEditor(), Qt::Key_Escape);
    // Exactly one more: the add keeps its step and the cancelled edit leaves none.
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    view->undo();
    EXPECT_EQ(plan.project()->items().size(), itemsBefore);
    EXPECT_EQ(item("C")->title(), QStringLiteral("C"));
}

TEST_F(NetworkDiagramViewTest, TheTitleEditorCommitsOnReturnAsOneStepAndCancelsOnEscape)
{
    // Counts how often a state is kept for undo, which the size of the undo stack alone would not
    // tell.
    BusSpyLite spy({Notifications::UndoManagerAddProjectToBuffer});
    // Good only until the undo further down, which replaces the object; after that the item is
    // looked up again.
    TaskProtocolMTG* a = item("A");
    const NDField* title = box("A")->valueField(LabelNetworkInfoViewLabelType::title);
    ASSERT_NE(title, nullptr);
    // The field's frame is relative to its box, so it is shifted by the box's corner before it is
    // mapped to the viewport.
    const QPointF onTitle = view->viewportRect(title->frame.translated(box("A")->frame.topLeft())).center();

    // A double click on the title opens the editor, and the state before
    // the edit is kept.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, onTitle.toPoint());
    NDTitleEditor* editor = view->titleEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(spy.count, 1);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("A"));
    // No clearing first: the old title is selected when the editor opens, so typing replaces it
    // and the result is not "ADesign".
    QTest::keyClicks(editor, QStringLiteral("Design"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The commit ends the editor, so the local pointer must not be used again until it is set
    // anew.
    EXPECT_EQ(view->titleEditor(), nullptr);
    EXPECT_EQ(a->title(), QStringLiteral("Design"));
    EXPECT_EQ(undoSteps(), 1u);
    // The step is the state kept when the edit began, not a second one
    // taken at the commit, and it names the edited item.
    EXPECT_EQ(spy.count, 1);
    EXPECT_EQ(plan.document->undoRedoManager()->undoArr().back().changedTaskID, idOf("A"));
    EXPECT_EQ(box("A")->valueField(LabelNetworkInfoViewLabelType::title)->text, QStringLiteral("Design"));
    view->undo();
    EXPECT_EQ(item("A")->title(), QStringLiteral("A"));
    EXPECT_EQ(box("A")->valueField(LabelNetworkInfoViewLabelType::title)->text, QStringLiteral("A"));

    // Escape: nothing changes, no step.
    view->organizer().clickTaskView(*box("B"), false, false);
    ASSERT_TRUE(key(Qt::Key_F2));
    editor = view->titleEditor();
    ASSERT_NE(editor, nullptr);
    // Has a value while an editor is open, which the assertion above has made sure of.
    EXPECT_EQ(*view->editedItemID(), idOf("B"));
    QTest::keyClicks(editor, QStringLiteral("Other"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(view->titleEditor(), nullptr);
    EXPECT_EQ(item("B")->title(), QStringLiteral("B"));
    // The earlier undo took back the only step, so zero means that the cancelled edit recorded
    // nothing. What that undo left to redo must survive the cancel as well.
    EXPECT_EQ(undoSteps(), 0u);
    // The kept state went: later edits take their own steps.
    EXPECT_TRUE(plan.document->undoRedoManager()->canRedo());
}

TEST_F(NetworkDiagramViewTest, TheTitleEditorRefusesThe201stCharacterAndGrowsWithItsText)
{
    ASSERT_TRUE(view->editTitle(idOf("C")));
    NDTitleEditor* editor = view->titleEditor();
    ASSERT_NE(editor, nullptr);
    const int oneLine = editor->height();
    // Removes the one letter of the title, so the next 199 characters are the whole text.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, QString(199, QLatin1Char('w')));
    EXPECT_EQ(editor->toPlainText().length(), 199);
    // The text no longer fits on one line, and the editor grows as it wraps.
    EXPECT_GT(editor->height(), oneLine);
    // The x is the 200th character and goes in; the y would be the 201st and is dropped.
    QTest::keyClicks(editor, QStringLiteral("xy"));
    EXPECT_EQ(editor->toPlainText(), QString(199, QLatin1Char('w')) + QLatin1Char('x'));
    // A paste that would pass the limit is refused whole; over a selection
    // it may replace as much as it removes.
    QApplication::clipboard()->setText(QStringLiteral("zz"));
    // 200 characters and two more would make 202, so not even a part of the paste goes in.
    editor->paste();
    EXPECT_EQ(editor->toPlainText().length(), 200);
    editor->selectAll();
    // With all 200 selected, the paste leaves 200 - 200 + 2 = 2 characters and is accepted.
    editor->paste();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("zz"));
    EXPECT_EQ(editor->height(), oneLine);

    struct Case {
        int current, removed, inserted;
        bool accepted;
    };
    // The length afterwards decides, current - removed + inserted, with 200 still allowed: 150 -
    // 10 + 60 = 200 passes and 150 - 10 + 61 = 201 does not.
    for (const Case& c : {Case{199, 0, 1, true}, Case{200, 0, 1, false}, Case{200, 1, 1, true}, Case{200, 0, 0, true},
                          Case{150, 10, 61, false}, Case{150, 10, 60, true}})
        EXPECT_EQ(NDTitleEditor::acceptsEdit(c.current, c.removed, c.inserted), c.accepted)
            << c.current << " " << c.removed << " " << c.inserted;
}

TEST_F(NetworkDiagramViewTest, EachSwitchRegistersTheDiagramOnceAndHidingLeaves)
{
    // The notification centre is shared, so other observers may be counted too. The test therefore
    // compares with a baseline and expects no fixed total.
    const auto count = [](const QString& name) { return NotificationCenter::defaultCenter().observerCount(name); };
    const int addTask = count(Notifications::WillAddTask);
    const int undo = count(Notifications::WillUndo);
    EXPECT_GE(addTask, 1);
    EXPECT_GE(undo, 1);
    // Handed the document again while shown: still once.
    controller->setDocument(plan.document.get());
    controller->setDocument(plan.document.get());
    EXPECT_EQ(count(Notifications::WillAddTask), addTask);
    EXPECT_EQ(count(Notifications::WillUndo), undo);
    // Hidden, nothing of the diagram answers the bus.
    controller->hide();
    // Exactly one registration goes for each name, which also rules out a second one left by the
    // repeated calls above.
    EXPECT_EQ(count(Notifications::WillAddTask), addTask - 1);
    EXPECT_EQ(count(Notifications::WillUndo), undo - 1);
    const int items = plan.project()->taskCount();
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, plan.document.get());
    EXPECT_EQ(plan.project()->taskCount(), items);
    // Shown again with the document: once more, and "WillAddTask" adds
    // after the selection; a kind that is no number is ignored.
    controller->setDocument(plan.document.get());
    controller->show();
    EXPECT_EQ(count(Notifications::WillAddTask), addTask);
    EXPECT_EQ(count(Notifications::WillUndo), undo);
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask, QStringLiteral("2"), plan.document.get());
    EXPECT_EQ(plan.project()->taskCount(), items);
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 1, plan.document.get());
    EXPECT_EQ(plan.project()->taskCount(), items + 1);
    // Kind 1 yields a milestone, and the new item is the last one selected.
    EXPECT_TRUE(plan.project()->taskFromIDInt(selection().back())->isMileStone());
}

} // namespace

// Stands after the unnamed namespace has closed; the fixture's name is still found, as this is the
// same translation unit.
TEST_F(NetworkDiagramViewTest, AnInputMethodsCommitIsCutToTheTitleLimit)
{
    struct Case {
        const char* name;
        QString before;
        QString commit;
        QString after;
    };
    // Leaves room for two more UTF-16 units below the limit of 200.
    const QString almost(198, QLatin1Char('w'));
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    // With 198 units in place, "xyz" is cut to "xy". With 199, the smile needs two units and only
    // one is free, so it is left out, and the x behind it is not pulled forward to fill the gap.
    const Case cases[] = {
        {"fits", QStringLiteral("ab"), QStringLiteral("cd"), QStringLiteral("abcd")},
        {"cut to the room left", almost, QStringLiteral("xyz"), almost + QStringLiteral("xy")},
        {"no room", almost + QStringLiteral("ww"), QStringLiteral("x"), almost + QStringLiteral("ww")},
        {"never half a pair", almost + QStringLiteral("w"), smile + QStringLiteral("x"), almost + QStringLiteral("w")},
        {"a line break is a blank", QStringLiteral("a"), QStringLiteral("b\nc"), QStringLiteral("ab c")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(view->editTitle(idOf("C")));
        NDTitleEditor* editor = view->titleEditor();
        ASSERT_NE(editor, nullptr);
        editor->setPlainText(c.before);
        // Setting the text puts the cursor at the start, and the commit inserts at the cursor.
        editor->moveCursor(QTextCursor::End);
        // Composing shows nothing in the text; the commit inserts.
        QInputMethodEvent composing(QStringLiteral("x"), {});
        QApplication::sendEvent(editor, &composing);
        QInputMethodEvent commit;
        commit.setCommitString(c.commit);
        QApplication::sendEvent(editor, &commit);
        EXPECT_EQ(editor->toPlainText(), c.after);
        // Cancels, so the title stays C and the next case opens a new editor.
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}

TEST_F(NetworkDiagramViewTest, ALinkDragNearAnEdgeScrollsTheCanvas)
{
    // A small window at a large zoom: the canvas reaches past every edge.
    controller->resize(360, 260);
    // The count is only a stop for the loop in case the upper limit is never reached.
    for (int i = 0; i < 200 && view->canZoomIn(); ++i)
        view->boundsZoomWithDelta(NetworkDiagramView::menuZoomStep);
    QApplication::processEvents();
    QScrollBar* across = view->horizontalScrollBar();
    QScrollBar* down = view->verticalScrollBar();
    ASSERT_GT(across->maximum(), 0);
    ASSERT_GT(down->maximum(), 0);
    // From the middle of the range the canvas can move both ways, so no edge case fails just
    // because a bar is at its end.
    across->setValue(across->maximum() / 2);
    down->setValue(down->maximum() / 2);
    QApplication::processEvents();
    // Press on whatever box the middle of the viewport shows.
    const QPointF middle = QRectF(view->viewport()->rect()).center();
    // A null point means that no box was found. The centre of a visible part cannot be mistaken
    // for it, as both its coordinates are above zero.
    QPointF press;
    for (const char* name : {"A", "B", "C", "M", "X", "Y"}) {
        const QRectF shown = view->viewportRect(box(name)->frame).intersected(QRectF(view->viewport()->rect()));
        if (!shown.isEmpty()) {
            press = shown.center();
            break;
        }
    }
    if (press.isNull()) {
        // Scrolls A to the middle: a centre at canvas x = 400 and a zoom of 2.0 lies at 800, and
        // with the viewport's middle at 170 the bar goes to 630. The bar clamps to its range, so
        // the press point is worked out afterwards from where A really is.
        across->setValue(int(box("A")->frame.center().x() * view->magnification()) - int(middle.x()));
        down->setValue(int(box("A")->frame.center().y() * view->magnification()) - int(middle.y()));
        press = view->viewportRect(box("A")->frame).center();
    }
    mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);

    // Away from the edges nothing scrolls.
    const int x = across->value(), y = down->value();
    mouse(QEvent::MouseMove, middle + QPointF(3, 3), Qt::LeftButton);
    EXPECT_EQ(across->value(), x);
    EXPECT_EQ(down->value(), y);

    struct Case {
        const char* edge;
        QPointF at;
        int dx, dy; // the signs the scroll takes
    };
    const QSizeF port = view->viewport()->size();
    // Each point lies near or beyond one edge and halfway along the other axis, so just one bar
    // may move. The last is 30 above the viewport, where a held drag can still take the pointer.
    const Case cases[] = {
        {"right", QPointF(port.width() - 3, port.height() / 2), 1, 0},
        {"left", QPointF(2, port.height() / 2), -1, 0},
        {"bottom", QPointF(port.width() / 2, port.height() - 2), 0, 1},
        {"past the top", QPointF(port.width() / 2, -30), 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        const int beforeX = across->value(), beforeY = down->value();
        mouse(QEvent::MouseMove, c.at, Qt::LeftButton);
        // Read before the event loop runs, so the move itself must already have scrolled once.
        const int movedX = across->value(), movedY = down->value();
        // With a sign of 0 both comparisons must be false, which means that the bar has not moved
        // at all.
        EXPECT_EQ(movedX > beforeX, c.dx > 0);
        EXPECT_EQ(movedX < beforeX, c.dx < 0);
        EXPECT_EQ(movedY > beforeY, c.dy > 0);
        EXPECT_EQ(movedY < beforeY, c.dy < 0);
        // The pointer stays: the canvas goes on scrolling.
        QTest::qWait(6 * NetworkDiagramView::autoScrollInterval);
        if (c.dx)
            EXPECT_EQ(across->value() > movedX, c.dx > 0) << across->value() << " " << movedX;
        if (c.dy)
            EXPECT_EQ(down->value() > movedY, c.dy > 0) << down->value() << " " << movedY;
    }
    // The release stops it.
    mouse(QEvent::MouseButtonRelease, QPointF(port.width() / 2, -30), Qt::NoButton);
    // The last case was scrolling up and the release came at that same point above the top, so it
    // is the release that ends the scrolling and not a change of place.
    const int stoppedY = down->value();
    QTest::qWait(4 * NetworkDiagramView::autoScrollInterval);
    EXPECT_EQ(down->value(), stoppedY);
}
