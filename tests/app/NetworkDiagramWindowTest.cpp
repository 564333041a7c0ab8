/*
 * Runs a real window on a small plan and checks that the window's commands reach the network
 * diagram while it is shown, and the chart once it is back. Commands are triggered through the
 * shared actions and edits are posted for the document; results are read from the project, the
 * diagram's organizer and the selection. The fixture builds the plan before the window takes it
 * over, and each test starts from an empty undo stack. Whether a command is on is read only after
 * a refresh.
 */
#include "CommandActions.h"
#include "DiagramPlan.h"
#include "DocumentControllerFixture.h"
#include "MainWindowController.h"
#include "NetworkDiagramView.h"
#include "NetworkDiagramViewController.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"

#include <QDir>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

// A window on a small plan: A -> B, and a group G holding X and Y.
class NetworkDiagramWindowTest : public DocumentControllerFixture<NoPrompts> {
protected:
    // Owned by the test and deleted in TearDown(). It stays null if SetUp() stops before the
    // window is made, and deleting null does nothing.
    MainWindowController* window = nullptr;
    // The ids by task name. They are kept as numbers because the plan object is gone once SetUp()
    // ends.
    std::map<QString, qint64> ids;

    void SetUp() override
    {
        // Comes first, because the window made below is given the fixture's controller.
        DocumentControllerFixture<NoPrompts>::SetUp();
        DiagramPlan plan;
        plan.add(QStringLiteral("A"));
        plan.add(QStringLiteral("B"));
        plan.add(QStringLiteral("G"), TaskType::Group);
        plan.add(QStringLiteral("X"), TaskType::Task, QStringLiteral("G"));
        plan.add(QStringLiteral("Y"), TaskType::Task, QStringLiteral("G"));
        plan.link(QStringLiteral("A"), QStringLiteral("B"));
        for (const auto& [name, item] : plan.byName)
            ids[name] = item->uniqueID();
        // Building the plan must not count as something to undo, or the tests that undo would take
        // the plan itself apart. It is done here because the document moves into the window on the
        // next line.
        plan.document->undoRedoManager()->reset();
        window = new MainWindowController(std::move(plan.document), controller.get());
        window->resize(1400, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        settle();
    }
    void TearDown() override
    {
        // The window goes before the fixture's own clean-up, since it was made with a pointer to
        // the controller.
        delete window;
        settle();
        DocumentControllerFixture<NoPrompts>::TearDown();
    }

    CVDocument* document() const { return window->document(); }
    NetworkDiagramView* diagram() const { return window->networkDiagramViewController()->networkDiagramView(); }
    QAction* action(Command which) const { return window->commandActions()->action(which); }
    // The refresh is part of the question: an action keeps its last state until the window works
    // the rules out again.
    bool enabled(Command which) const
    {
        window->refreshViewCommands();
        return action(which)->isEnabled();
    }
    // A set, so that the order in which tasks were selected does not matter.
    std::set<qint64> selected() const
    {
        const std::vector<qint64>& list = document()->projectOrganizer()->selectedTaskID;
        return {list.begin(), list.end()};
    }
    void post(const QString& name, const QVariant& object = QVariant())
    {
        NotificationCenter::defaultCenter().post(name, object, document());
        settle();
    }
};

TEST_F(NetworkDiagramWindowTest, EachCommandReachesOneViewAfterSwitchingBackAndForth)
{
    const int items = document()->project()->taskCount();
    // Going back and forth twice would show a view that starts listening again on each switch
    // without having stopped: one add would then be carried out several times.
    for (int round = 0; round < 2; ++round) {
        action(Command::ViewNetwork)->trigger();
        settle();
        action(Command::ViewGantt)->trigger();
        settle();
    }
    action(Command::ViewNetwork)->trigger();
    settle();
    EXPECT_EQ(window->viewsContainer()->currentWidget(), window->networkDiagramView());
    // While the diagram is shown the chart must not listen, or both views would answer the same
    // notification.
    EXPECT_FALSE(window->ganttSplitView()->receiver().isRegistered());

    // One add and one undo, each carried out once.
    post(Notifications::WillAddTask, 2);
    EXPECT_EQ(document()->project()->taskCount(), items + 1);
    post(Notifications::WillAddTask, 2);
    EXPECT_EQ(document()->project()->taskCount(), items + 2);
    // Two steps are on the stack here, so an undo carried out twice would end at `items` and not
    // at items + 1.
    post(Notifications::WillUndo);
    EXPECT_EQ(document()->project()->taskCount(), items + 1);
    // The diagram was rebuilt from the project as it now is.
    EXPECT_EQ(diagram()->organizer().visibleCount(), items + 1);

    // Back in the chart the diagram answers nothing.
    action(Command::ViewGantt)->trigger();
    settle();
    post(Notifications::WillUndo);
    EXPECT_EQ(document()->project()->taskCount(), items);
}

TEST_F(NetworkDiagramWindowTest, TheEditMenuActsOnTheDiagramWhileItIsShown)
{
    action(Command::ViewNetwork)->trigger();
    settle();
    const int shown = diagram()->organizer().visibleCount();
    ASSERT_GT(shown, 0);
    // Starts from a known state without a selection, in which only Select All makes sense.
    diagram()->organizer().deselectTaskViews();
    settle();
    EXPECT_TRUE(enabled(Command::SelectAll));
    EXPECT_FALSE(enabled(Command::DeselectAll));
    EXPECT_FALSE(enabled(Command::Delete));

    action(Command::SelectAll)->trigger();
    settle();
    EXPECT_EQ(int(selected().size()), shown);
    EXPECT_FALSE(enabled(Command::SelectAll));
    EXPECT_TRUE(enabled(Command::DeselectAll));
    EXPECT_TRUE(enabled(Command::Delete));

    action(Command::DeselectAll)->trigger();
    settle();
    EXPECT_TRUE(selected().empty());

    // Delete removes the diagram's selection as one step.
    diagram()->organizer().setTaskViewSelected(*diagram()->organizer().taskViewForID(ids.at(QStringLiteral("B"))), true);
    settle();
    const int items = document()->project()->taskCount();
    ASSERT_TRUE(enabled(Command::Delete));
    action(Command::Delete)->trigger();
    settle();
    EXPECT_EQ(document()->project()->taskCount(), items - 1);
    EXPECT_EQ(document()->project()->taskFromIDInt(ids.at(QStringLiteral("B"))), nullptr);
    action(Command::Undo)->trigger();
    settle();
    EXPECT_EQ(document()->project()->taskCount(), items);
}

TEST_F(NetworkDiagramWindowTest, ViewCollapseActsOnTheDiagramsFlagsAndRebuildsIt)
{
    action(Command::ViewNetwork)->trigger();
    settle();
    const qint64 group = ids.at(QStringLiteral("G"));
    const int shown = diagram()->organizer().visibleCount();
    // Collapse works on the selected group, so G has to be selected before the command can be on.
    diagram()->organizer().setTaskViewSelected(*diagram()->organizer().taskViewForID(group), true);
    settle();
    ASSERT_TRUE(enabled(Command::Collapse));
    action(Command::Collapse)->trigger();
    settle();
    const Group* g = document()->project()->taskFromIDInt(group)->asGroup();
    // The diagram and the chart keep separate flags for a collapsed group. Only the diagram's may
    // change here, so the chart still shows G open.
    EXPECT_TRUE(g->collapsedInUIND());
    EXPECT_FALSE(g->collapsedInUI());
    // X and Y leave the picture while G itself stays, hence two fewer. Their views still exist and
    // can be found by id, but are no longer drawn.
    EXPECT_EQ(diagram()->organizer().visibleCount(), shown - 2);
    EXPECT_FALSE(diagram()->organizer().taskViewForID(ids.at(QStringLiteral("X")))->drawing);
    // For the eye: the collapsed group, the critical path and a selection.
    window->switchCriticalPath();
    settle();
    // The picture is only written for a person to look at; the test does not check it.
    window->grab().save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("network-window.png")));

    action(Command::ExpandAll)->trigger();
    settle();
    EXPECT_EQ(diagram()->organizer().visibleCount(), shown);
}

TEST_F(NetworkDiagramWindowTest, TheZoomItemsStepTheDiagramAndStopAtItsLimits)
{
    action(Command::ViewNetwork)->trigger();
    settle();
    EXPECT_TRUE(enabled(Command::ZoomIn));
    action(Command::ZoomIn)->trigger();
    EXPECT_NEAR(diagram()->magnification(), 1.05, 1e-9);
    action(Command::ZoomOut)->trigger();
    action(Command::ZoomOut)->trigger();
    // The steps are added, not multiplied: 1.05, then 1.00, then 0.95. Multiplying by 0.95 twice
    // would give about 0.948 and fail.
    EXPECT_NEAR(diagram()->magnification(), 0.95, 1e-9);
    // Many more steps than it takes to reach the limit, so the result also shows that the surplus
    // ones are ignored.
    for (int i = 0; i < 100; ++i)
        diagram()->boundsZoomWithDelta(NetworkDiagramView::menuZoomStep);
    settle();
    EXPECT_DOUBLE_EQ(diagram()->magnification(), NetworkDiagramView::maximumMagnification);
    EXPECT_FALSE(enabled(Command::ZoomIn));
    EXPECT_TRUE(enabled(Command::ZoomOut));
    // The chart's scale is left alone while the diagram zooms.
    const float scale = document()->projectSettings()->horisontalScale();
    action(Command::ZoomOut)->trigger();
    EXPECT_EQ(document()->projectSettings()->horisontalScale(), scale);
}

} // namespace
