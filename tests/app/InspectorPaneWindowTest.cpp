/*
 * Opens real document windows through the shared fixture and checks that the inspector side keeps
 * in step with its window through collapsing, selection, renaming, a change of view and closing.
 * The tests act from outside, by posting notifications with a document as sender, calling the
 * window or typing into a field, and then read the inspector or the document. Where a change may
 * arrive through the event loop, events are run before the check. The closing test uses prompts of
 * its own that count the save question and answer it with Cancel.
 */
#include "CVDocument.h"
#include "CVTabBarController.h"
#include "DocumentControllerFixture.h"
#include "MainWindowController.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectInspectorController.h"
#include "TaskInspectorController.h"
#include "ViewInspectorController.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using InspectorPaneWindowTest = DocumentControllerFixture<NoPrompts>;

// The document goes along as the sender, which is how one window's selection is told from
// another's. An empty list clears the selection, and pending events are run so that queued
// reactions are done before the caller checks.
void select(CVDocument* document, const QVariantList& ids)
{
    NotificationCenter::defaultCenter().post(Notifications::ChangedSelectedTask, ids, document);
    QCoreApplication::processEvents();
}

TEST_F(InspectorPaneWindowTest, EnableInspectorCollapsesAndShowsTheSide)
{
    MainWindowController* window = controller->newDocument();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    settle();
    CVTabBarController* pane = window->inspectorSide();
    ASSERT_EQ(window->mainSplit()->widget(1), pane);
    // Measured while the pane is still open, as the width the views must return to after it has
    // been collapsed and shown again.
    const int viewsWidth = window->viewsContainer()->width();
    // enableInspector takes no argument and flips the state, so each value is what the call should
    // lead to, not an input. Two full rounds show that the widths do not drift.
    for (bool collapsed : {true, false, true, false}) {
        SCOPED_TRACE(collapsed);
        window->enableInspector();
        settle();
        EXPECT_EQ(window->inspectorCollapsed(), collapsed);
        EXPECT_EQ(pane->isVisible(), !collapsed);
        if (collapsed) {
            EXPECT_EQ(window->viewsContainer()->width(), window->mainSplit()->width());
        } else {
            EXPECT_EQ(pane->width(), MainWindowController::InspectorWidth);
            EXPECT_EQ(window->viewsContainer()->width(), viewsWidth);
        }
    }
}

TEST_F(InspectorPaneWindowTest, TheWindowsSelectionReachesTheTaskTab)
{
    MainWindowController* window = controller->newDocument();
    MainWindowController* other = controller->newDocument();
    CVDocument* document = window->document();
    for (int i = 0; i < 2; ++i)
        NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, document);
    std::vector<qint64> ids;
    // The ids are taken from the project because posting the notification returns none; two are
    // needed for the multiple selection below.
    for (const auto& [id, item] : document->project()->tasks())
        ids.push_back(id);
    ASSERT_GE(ids.size(), 2u);
    CVTabBarController* pane = window->inspectorSide();
    const TaskInspectorController* task = pane->taskInspectorController();

    select(document, {});
    // Leaves the task tab on purpose, so that the switch back to it can only come from the
    // selection that follows.
    pane->selectItem(CVTabBarController::ViewTab);
    select(document, {ids[0]});
    EXPECT_EQ(pane->selectedTabNumber(), CVTabBarController::TaskTab);
    EXPECT_EQ(task->taskID(), ids[0]);

    // The same item again leaves the tab the user chose.
    pane->selectItem(CVTabBarController::ProjectTab);
    select(document, {ids[0]});
    EXPECT_EQ(pane->selectedTabNumber(), CVTabBarController::ProjectTab);

    // More than one item has no single task to show: the inspector falls back to -1 and the tab
    // stays where it was.
    select(document, {ids[0], ids[1]});
    EXPECT_EQ(task->taskID(), -1);
    EXPECT_EQ(pane->selectedTabNumber(), CVTabBarController::ProjectTab);

    // The other window's inspector saw none of it.
    EXPECT_EQ(other->inspectorSide()->taskInspectorController()->taskID(), -1);
    EXPECT_EQ(other->inspectorSide()->selectedTabNumber(), CVTabBarController::ProjectTab);
}

TEST_F(InspectorPaneWindowTest, AnUnsavedWindowTakesTheProjectTitleAsItsName)
{
    MainWindowController* window = controller->newDocument();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ProjectInspectorController* inspector = window->inspectorSide()->projectInspectorController();
    QLineEdit* title = inspector->textFieldTitleProject();
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Launch"));
    // Return ends the editing of the field; the name is checked only after that.
    QTest::keyClick(title, Qt::Key_Return);
    settle();
    EXPECT_EQ(window->document()->displayName(), QStringLiteral("Launch"));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Launch")));
    EXPECT_TRUE(window->document()->fileURL().isEmpty());
}

} // namespace

namespace {

// The view inspector follows the window's view: the network diagram leaves
// it only the controls that apply there.
TEST_F(InspectorPaneWindowTest, TheViewInspectorFollowsTheWindowsView)
{
    MainWindowController* window = controller->newDocument();
    settle();
    ViewInspectorController* view = window->inspectorSide()->viewInspectorController();
    ASSERT_NE(view, nullptr);
    for (bool network : {true, false, true}) {
        SCOPED_TRACE(network);
        window->showNetworkDiagram(network);
        // Checked without running events first, so the inspector has to follow within the call
        // itself. Mode 1 is the network diagram, 0 the other view.
        EXPECT_EQ(view->viewMode(), network ? 1 : 0);
        EXPECT_EQ(view->popUpButtonFilterBy()->isEnabled(), !network);
    }
}

} // namespace

namespace {

// A note still being typed when the window closes counts as an edit: the
// window asks about saving it instead of closing as if nothing changed.
class AskingPrompts : public NoPrompts {
public:
    int asked = 0;
    SaveChoice askToSave(QWidget*, const QString&) override
    {
        ++asked;
        // Cancel keeps the window open, so the test can still read its document after close() has
        // returned false.
        return SaveChoice::Cancel;
    }
};

using PendingEditWindowTest = DocumentControllerFixture<AskingPrompts>;

TEST_F(PendingEditWindowTest, ANoteBeingTypedIsStoredBeforeTheWindowDecidesToClose)
{
    MainWindowController* window = controller->newDocument();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Keyboard focus goes to a widget of the active window, and the note field needs it to count
    // as being edited.
    QApplication::setActiveWindow(window);
    ASSERT_FALSE(window->document()->project()->filteredTaskIDs().empty());
    const qint64 id = window->document()->project()->filteredTaskIDs().front();
    select(window->document(), QVariantList{id});
    // Clears whatever marked the new document as edited, so that only the typed note can cause the
    // question.
    window->document()->updateChangeCount(CVDocument::NSChangeCleared);
    TaskInspectorController* task = window->inspectorSide()->taskInspectorController();
    ASSERT_EQ(task->taskID(), id);
    task->textViewTaskNote()->setFocus();
    QTest::keyClicks(task->textViewTaskNote(), QStringLiteral("call the supplier"));
    // The premise of the test: the text is still only in the field and the document knows of no
    // change. Closing has to store it first, or there would be nothing to ask about.
    ASSERT_FALSE(window->document()->isDocumentEdited());

    EXPECT_FALSE(window->close());
    EXPECT_EQ(prompts->asked, 1);
    EXPECT_EQ(window->document()->project()->taskFromID(id)->notes(), QStringLiteral("call the supplier"));
}

} // namespace
