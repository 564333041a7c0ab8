/*
 * Works a real main window's toolbar with mouse clicks and popup menus, and checks the
 * notifications, enabled states, labels, pictures and plan changes that follow. The tests open
 * windows through the fixture's controller, prepare a plan mostly by posting notifications for its
 * document, then act on the toolbar and read back the result. The fixture records a fixed set of
 * notification names in `heard`, which the tests clear right before the act they judge. All
 * windows post to the one default center, so the document kept in a record tells whose command it
 * was. `settle()` comes between an act and the reading of its effects.
 */
#include "MainToolBar.h"
#include "ApplicationSetup.h"
#include "BaselineCommands.h"
#include "ButtonMenu.h"
#include "ButtonMenu2.h"
#include "DarkDesktopPalette.h"
#include "CVDocument.h"
#include "CVTabBarController.h"
#include "CommandActions.h"
#include "DocumentController.h"
#include "DocumentControllerFixture.h"
#include "MainWindowController.h"
#include "NamedColors.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "ResourcesProtocolGSME.h"
#include "TBSegmentedController.h"
#include "TaskProtocolMTG.h"
#include "UndoRedoManager.h"
#include "ViewInspectorController.h"
#include "WorkWithFileSystem.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Stands in for the dialogs: error messages are collected instead of shown, so a test can count
// them afterwards, and the unzip path is answered from a field.
class ToolbarPrompts : public NoPrompts {
public:
    QString unzipTo;
    QStringList errors;
    QString unzipPath(QWidget*, const QString&) override { return unzipTo; }
    void showError(QWidget*, const QString& message) override { errors << message; }
};

// What the bus carried: name, "Object" and "Document".
struct Heard {
    QString name;
    QVariant object;
    // Compared with a window's document by address only; the records do not own it.
    const DocumentIdentity* document;
};

class MainToolBarTest : public DocumentControllerFixture<ToolbarPrompts> {
protected:
    std::vector<Heard> heard;
    // Kept in a member so the tokens outlive the loop that makes them. Declared after `heard`,
    // they are destroyed before it, since members go in reverse order, and the observers write to
    // that vector.
    std::vector<ObserverToken> tokens;

    // The base fixture is set up first, then one recorder is attached to each listed name.
    // SelectTask is not in the list, so the post made by `select` is not itself recorded.
    void SetUp() override
    {
        DocumentControllerFixture::SetUp();
        for (const QString& name :
             {Notifications::WillAddTask, Notifications::WillConnectTasks, Notifications::WillDisconnectTasks,
              Notifications::GroupTasks, Notifications::UngroupTasks, Notifications::WillUndo, Notifications::WillRedo,
              Notifications::WillSelectAssignments, Notifications::WillDeleteAssignments,
              Notifications::WillClearAssignments, Notifications::TTAssigned, QStringLiteral("VTShowCriticalPath")}) {
            // No document is given as a filter, so commands of every open window arrive here.
            // Records are appended in order of delivery: front() is the first since the last
            // clear, back() the latest.
            tokens.push_back(NotificationCenter::defaultCenter().addObserver(name, this, [this](const Notification& n) {
                heard.push_back({n.name(), n.object(), n.document()});
            }));
        }
    }

    // The fixed size and the wait for exposure give the widgets their place before mouse events
    // are sent to positions in them. The wait uses EXPECT, since ASSERT cannot be used in a
    // function that returns a value.
    MainWindowController* openWindow()
    {
        MainWindowController* window = controller->newDocument();
        window->resize(1200, 560);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        settle();
        return window;
    }
    // Addresses the plan of one window without going through its toolbar, so that a test's
    // preparations do not depend on the buttons under test.
    static void post(MainWindowController* window, const QString& name, const QVariant& object = QVariant())
    {
        NotificationCenter::defaultCenter().post(name, object, window->document());
    }
    // Sends the ids as a list of qint64 values and lets the window react. An empty vector sends an
    // empty list, which is how the tests select nothing.
    static void select(MainWindowController* window, const std::vector<qint64>& ids)
    {
        QVariantList list;
        for (qint64 id : ids)
            list << id;
        post(window, Notifications::SelectTask, list);
        settle();
    }
    // Collects the ids of one kind and sorts them ascending, so that tests can index the result
    // without relying on the order in which the project keeps its items.
    static std::vector<qint64> itemsOf(MainWindowController* window, TaskType kind)
    {
        std::vector<qint64> ids;
        for (TaskProtocolMTG* item : window->document()->project()->items())
            if (item->kind() == kind)
                ids.push_back(item->uniqueID());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Adds `count` tasks at the end; their ids, oldest first.
    static std::vector<qint64> addTasks(MainWindowController* window, int count)
    {
        // The object 2 asks for a plain task, as in the add menu's table further down. With a
        // count of 0 nothing is posted and the call only reads the ids.
        for (int i = 0; i < count; ++i)
            post(window, Notifications::WillAddTask, 2u);
        settle();
        // Tasks the plan had before are returned too: after adding two to a new plan the tests
        // count on at least three ids.
        return itemsOf(window, TaskType::Task);
    }
    // Clicks the button's own part (left of a drop-down arrow).
    static void click(QToolButton* button)
    {
        // A failed ASSERT leaves only this helper. The test goes on after the call, with the
        // failure already recorded.
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        settle();
    }
    // Opens the menu as the user does and runs `look` on it while it shows.
    static void withMenu(QMenu* menu, const std::function<void(QMenu*)>& look)
    {
        // popup() emits aboutToShow as well, so whatever fills the menu on this signal runs twice
        // for one opening. It has to replace the items rather than append to them, or the counts
        // checked below would be off.
        emit menu->aboutToShow();
        menu->popup(QPoint(40, 40));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        // Runs before hide(), while the menu is laid out, so `look` may use the geometry of its
        // actions. A failed ASSERT inside `look` ends only that callback, and the menu is still
        // hidden.
        look(menu);
        menu->hide();
        settle();
    }
    // Opens the menu and clicks the middle of one item. Positions start at 0 and leave separators
    // out: with three items, a separator and a fourth item, position 3 is the item after the
    // separator.
    static void choose(QMenu* menu, int position)
    {
        withMenu(menu, [position](QMenu* shown) {
            QList<QAction*> items;
            for (QAction* action : shown->actions())
                if (!action->isSeparator())
                    items << action;
            ASSERT_LT(position, items.size());
            // Clicking a disabled item would post nothing; stopping here names the item instead of
            // leaving a later check to fail on an empty list.
            ASSERT_TRUE(items[position]->isEnabled()) << items[position]->text().toStdString();
            QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(items[position]).center());
        });
    }
    // Keeps the order of the records. An empty result for a second window shows that the command
    // did not reach its plan.
    std::vector<Heard> heardFor(const DocumentIdentity* document) const
    {
        std::vector<Heard> own;
        for (const Heard& one : heard)
            if (one.document == document)
                own.push_back(one);
        return own;
    }
};

// The rows run in order on one plan and build on its state. The setup links tasks[0] and tasks[1]
// and adds a group, so that the disconnect and ungroup rows find something to act on; undo comes
// last, when there are steps to take back.
TEST_F(MainToolBarTest, EachButtonPostsItsCommandForItsOwnWindowOnly)
{
    MainWindowController* first = openWindow();
    MainWindowController* second = openWindow();
    // A task linked to its neighbour, and a group.
    const std::vector<qint64> tasks = addTasks(first, 2);
    ASSERT_GE(tasks.size(), 3u);
    select(first, {tasks[0], tasks[1]});
    post(first, Notifications::WillConnectTasks, 0u);
    settle();
    // The object 3 adds a group, where 2 adds a task.
    post(first, Notifications::WillAddTask, 3u);
    settle();
    const std::vector<qint64> groups = itemsOf(first, TaskType::Group);
    ASSERT_EQ(groups.size(), 1u);

    MainToolBar* bar = first->toolBar();
    // An empty `object` means that the command must be posted without one. The group button stands
    // in two rows, because the selection decides which of two commands it posts.
    const struct {
        const char* what;
        std::vector<qint64> selection;
        QToolButton* button;
        QString name;
        QVariant object;
    } cases[] = {
        {"add", {tasks[0]}, bar->buttonAdd(), Notifications::WillAddTask, 2},
        {"connect", {tasks[1], tasks[2]}, bar->buttonConnect(), Notifications::WillConnectTasks, 0},
        {"disconnect", {tasks[1], tasks[0]}, bar->buttonSetDisconnect(), Notifications::WillDisconnectTasks, {}},
        {"group", {tasks[2]}, bar->buttonGroup(), Notifications::GroupTasks, {}},
        {"ungroup", {groups[0]}, bar->buttonGroup(), Notifications::UngroupTasks, {}},
        {"undo", {tasks[0]}, bar->buttonUndo(), Notifications::WillUndo, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        select(first, c.selection);
        // Cleared after selecting and before clicking, so that front() is the first thing the
        // click itself posted.
        heard.clear();
        click(c.button);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.front().name, c.name);
        // Validity is compared before the value: toInt() gives 0 for an invalid QVariant, the same
        // number that the connect row expects as a real object.
        EXPECT_EQ(heard.front().object.isValid(), c.object.isValid());
        if (c.object.isValid())
            EXPECT_EQ(heard.front().object.toInt(), c.object.toInt());
        EXPECT_EQ(heard.front().document, first->document());
        EXPECT_TRUE(heardFor(second->document()).empty());
    }
}

// Walks one plan through the selections that switch the buttons: nothing, two unlinked tasks, the
// same two linked, then a single task in each of the two views.
TEST_F(MainToolBarTest, TheButtonsAreOnlyOfferedWhereTheirCommandApplies)
{
    MainWindowController* window = openWindow();
    const std::vector<qint64> tasks = addTasks(window, 2);
    MainToolBar* bar = window->toolBar();
    select(window, {});
    EXPECT_TRUE(bar->buttonAdd()->isEnabled());
    EXPECT_FALSE(bar->buttonConnect()->isEnabled());
    EXPECT_FALSE(bar->buttonSetDisconnect()->isEnabled());
    EXPECT_FALSE(bar->buttonGroup()->isEnabled());
    // The calendars dialog is there for every plan, whatever is selected.
    EXPECT_TRUE(bar->buttonCalendar()->isEnabled());
    select(window, {tasks[0], tasks[1]});
    EXPECT_TRUE(bar->buttonConnect()->isEnabled());
    // Not linked yet: nothing to take apart.
    EXPECT_FALSE(bar->buttonSetDisconnect()->isEnabled());
    EXPECT_EQ(bar->disconnectImage(), QStringLiteral("Disconnect_inactive"));
    click(bar->buttonConnect());
    // The same pair is selected again after linking, so the only difference from the checks above
    // is the link between them.
    select(window, {tasks[0], tasks[1]});
    EXPECT_TRUE(bar->buttonSetDisconnect()->isEnabled());
    EXPECT_EQ(bar->disconnectImage(), QStringLiteral("Disconnect_active"));

    // Nothing groups in the network diagram.
    select(window, {tasks[0]});
    EXPECT_TRUE(bar->buttonGroup()->isEnabled());
    // Segment 1 brings up the network diagram. The selection is left as it was, so the group
    // button's change comes from the view alone.
    click(bar->segmentedControlView()->segment(1));
    EXPECT_FALSE(bar->buttonGroup()->isEnabled());
}

TEST_F(MainToolBarTest, TheGroupButtonSaysUngroupWhileOneGroupIsSelected)
{
    MainWindowController* window = openWindow();
    // Adds nothing; it only fetches the ids of the tasks a new plan starts with, of which tasks[0]
    // is used below.
    const std::vector<qint64> tasks = addTasks(window, 0);
    post(window, Notifications::WillAddTask, 3u);
    settle();
    const std::vector<qint64> groups = itemsOf(window, TaskType::Group);
    ASSERT_EQ(groups.size(), 1u);
    MainToolBar* bar = window->toolBar();
    // The first row comes back at the end, so the label must also return after it has changed. A
    // group together with a task counts as something to group, not as a group to take apart.
    const struct {
        std::vector<qint64> selection;
        QString label;
        QString image;
    } cases[] = {
        {{groups[0]}, QStringLiteral("Ungroup"), QStringLiteral("Ungroup")},
        {{tasks[0]}, QStringLiteral("Group create"), QStringLiteral("Group")},
        {{groups[0], tasks[0]}, QStringLiteral("Group create"), QStringLiteral("Group")},
        {{groups[0]}, QStringLiteral("Ungroup"), QStringLiteral("Ungroup")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        select(window, c.selection);
        EXPECT_EQ(bar->buttonGroup()->text(), c.label);
        EXPECT_EQ(bar->groupImage(), c.image);
    }
}

// Uses one pair of tasks for the four link types, linking it from the menu and undoing the link
// before the next round.
TEST_F(MainToolBarTest, TheLinkTypeMenuPostsTheTypeOfTheChosenPosition)
{
    MainWindowController* window = openWindow();
    const std::vector<qint64> tasks = addTasks(window, 1);
    MainToolBar* bar = window->toolBar();
    // Indexed by menu position: the first item posts 3, the second 2, the third 0 and the fourth
    // 1, so a position cannot be used as the type. The third item's 0 is also what a click on the
    // connect button posts.
    const int expected[] = {3, 2, 0, 1};
    for (int position = 0; position < 4; ++position) {
        SCOPED_TRACE(position);
        // Selected anew in each round, so that no round rests on what the undo before it leaves
        // selected.
        select(window, {tasks[0], tasks[1]});
        // The WillUndo of the round before is recorded too; left in the list, it would stand in
        // front of the link command.
        heard.clear();
        choose(bar->connectMenu(), position);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.front().name, Notifications::WillConnectTasks);
        EXPECT_EQ(heard.front().object.toInt(), expected[position]);
        EXPECT_EQ(heard.front().document, window->document());
        // Linked now; undone for the next type.
        post(window, Notifications::WillUndo);
        settle();
    }
    // Fewer than two items: no type is offered.
    select(window, {tasks[0]});
    withMenu(bar->connectMenu(), [](QMenu* menu) {
        // The loop takes every action, so a separator that counts as enabled would fail here as
        // well.
        for (QAction* item : menu->actions())
            EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    });
}

// Two windows are open, and the menu of the first must add to the first plan only.
TEST_F(MainToolBarTest, TheAddMenuOffersTheThreeKindsAndAddsInItsOwnWindow)
{
    MainWindowController* window = openWindow();
    MainWindowController* other = openWindow();
    MainToolBar* bar = window->toolBar();
    // The posted kind is not the position: position 0 posts 2, position 1 posts 3 and position 2
    // posts 1.
    const struct {
        int position;
        QString title;
        int kind;
    } cases[] = {{0, QStringLiteral("Task"), 2}, {1, QStringLiteral("Group"), 3}, {2, QStringLiteral("Milestone"), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        heard.clear();
        // The title is read in an opening of its own, since `choose` clicks the item. Here the
        // position counts all actions, there only those that are not separators; both agree as
        // long as no separator stands before the item.
        withMenu(bar->addMenu(), [&c](QMenu* menu) { EXPECT_EQ(menu->actions().at(c.position)->text(), c.title); });
        choose(bar->addMenu(), c.position);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.front().name, Notifications::WillAddTask);
        EXPECT_EQ(heard.front().object.toInt(), c.kind);
        EXPECT_EQ(heard.front().document, window->document());
        EXPECT_TRUE(heardFor(other->document()).empty());
    }
}

// The assignment menu's items as they show: title, resource id, mark, enabled.
struct ResourceItem {
    QString title;
    qint64 id;
    // A CommandState::Mark as a number, read from the action's "mark" property; an action without
    // that property reads as 0.
    int mark;
    bool enabled;
};

// Tells resources from other items by their data: an action without a valid one, such as "Clear
// Assignments", is left out of the result but can still be reported as `last`. Both out parameters
// are optional. `separator` is reset on every call, while `last` keeps its old value when the menu
// has no items.
std::vector<ResourceItem> resourceItems(QMenu* menu, bool* separator = nullptr, QString* last = nullptr)
{
    std::vector<ResourceItem> items;
    if (separator)
        *separator = false;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            if (separator)
                *separator = true;
            continue;
        }
        if (last)
            *last = action->text();
        if (action->data().isValid())
            items.push_back(
                {action->text(), action->data().toLongLong(), action->property("mark").toInt(), action->isEnabled()});
    }
    return items;
}

// Checks the assignment menu first without resources, then with four, and at last chooses from it.
// The window opened first only serves to show that its plan hears nothing.
TEST_F(MainToolBarTest, TheResourceMenuListsResourcesByTitleWithTheirIdsAndMarks)
{
    MainWindowController* other = openWindow();
    MainWindowController* window = openWindow();
    // The loop below walks a copy of the order, so that removing a resource cannot disturb the
    // iteration.
    Project* project = window->document()->project();
    // The new plan's one person first goes: a plan without resources.
    for (qint64 id : std::vector<qint64>(project->resourcesOrder()))
        project->removeResource(id);
    MainToolBar* bar = window->toolBar();
    // Starts as true, so the false expected below can only come from `resourceItems`.
    bool separator = true;
    QString last;
    withMenu(bar->assignmentMenu(), [&](QMenu* menu) {
        EXPECT_TRUE(resourceItems(menu, &separator, &last).empty());
        EXPECT_FALSE(separator);
        EXPECT_EQ(last, QStringLiteral("Clear Assignments"));
    });

    std::map<QString, qint64> ids;
    // Added in an order that is neither alphabetical nor numeric. Comparing the titles character
    // by character would put "Res 10" and "Res 100" before "Res 9"; the menu is expected to go 9,
    // 10, 100.
    for (const char* title : {"Res 10", "Res 9", "A & B", "Res 100"}) {
        const qint64 id = project->addResource();
        project->resourceFromID(id)->setTitle(QString::fromUtf8(title));
        ids[QString::fromUtf8(title)] = id;
    }
    const std::vector<qint64> tasks = addTasks(window, 1);
    post(window, Notifications::WillAddTask, 3u);
    settle();
    const qint64 group = itemsOf(window, TaskType::Group).at(0);
    // The first task holds Res 9, both hold Res 10.
    select(window, {tasks[0]});
    post(window, Notifications::WillSelectAssignments, ids["Res 9"]);
    select(window, {tasks[0], tasks[1]});
    post(window, Notifications::WillSelectAssignments, ids["Res 10"]);
    settle();

    const int off = static_cast<int>(CommandState::Mark::Off);
    const int mixed = static_cast<int>(CommandState::Mark::Mixed);
    const int on = static_cast<int>(CommandState::Mark::On);
    // Res 9 belongs to the first task only: On for that task, Mixed for both, Off for the second.
    // The group in the last row was given nothing, yet Res 10 stays On, so a group beside a task
    // does not turn the mark to Mixed.
    const struct {
        const char* what;
        std::vector<qint64> selection;
        int res9;
        int res10;
        bool enabled;
    } cases[] = {
        {"nothing selected", {}, off, off, false},
        {"the first task", {tasks[0]}, on, on, true},
        {"both tasks", {tasks[0], tasks[1]}, mixed, on, true},
        {"the second task and a group", {tasks[1], group}, off, on, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        select(window, c.selection);
        withMenu(bar->assignmentMenu(), [&](QMenu* menu) {
            const std::vector<ResourceItem> items = resourceItems(menu, &separator, &last);
            ASSERT_EQ(items.size(), 4u);
            // Digit runs by their value; "&" shown as it is stored.
            EXPECT_EQ(items[0].title, QStringLiteral("A && B"));
            EXPECT_EQ(items[1].title, QStringLiteral("Res 9"));
            EXPECT_EQ(items[2].title, QStringLiteral("Res 10"));
            EXPECT_EQ(items[3].title, QStringLiteral("Res 100"));
            EXPECT_EQ(items[1].id, ids["Res 9"]);
            EXPECT_EQ(items[2].id, ids["Res 10"]);
            EXPECT_EQ(items[1].mark, c.res9);
            EXPECT_EQ(items[2].mark, c.res10);
            // Res 100 is assigned to nobody, so its mark is Off in each row.
            EXPECT_EQ(items[3].mark, off);
            for (const ResourceItem& item : items)
                EXPECT_EQ(item.enabled, c.enabled);
            EXPECT_TRUE(separator);
            EXPECT_EQ(last, QStringLiteral("Clear Assignments"));
            // Nothing to clear without a selection.
            EXPECT_EQ(menu->actions().back()->isEnabled(), c.enabled);
        });
    }

    // A resource all hold is taken off; one some hold is given to all.
    const struct {
        std::vector<qint64> selection;
        int position;
        QString expected;
        qint64 id;
    } choices[] = {
        {{tasks[0], tasks[1]}, 2, Notifications::WillDeleteAssignments, ids["Res 10"]},
        {{tasks[0], tasks[1]}, 1, Notifications::WillSelectAssignments, ids["Res 9"]},
        {{tasks[1]}, 3, Notifications::WillSelectAssignments, ids["Res 100"]},
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(c.expected.toStdString());
        select(window, c.selection);
        heard.clear();
        choose(bar->assignmentMenu(), c.position);
        // Exactly two records are expected, in this order: the command, then TTAssigned with the
        // same resource id.
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_EQ(heard[0].name, c.expected);
        EXPECT_EQ(heard[0].object.toLongLong(), c.id);
        EXPECT_EQ(heard[1].name, Notifications::TTAssigned);
        EXPECT_EQ(heard[1].object.toLongLong(), c.id);
        EXPECT_EQ(heard[0].document, window->document());
        EXPECT_EQ(heard[1].document, window->document());
        EXPECT_TRUE(heardFor(other->document()).empty());
    }
    // Read after the menu has been filled; it holds one entry for each of the four resources.
    EXPECT_EQ(bar->assigmments().size(), 4u);
}

// Compares the menu with what BaselineCommands reports for the document, from the plan as opened,
// through two added baselines, to one that cannot be loaded.
TEST_F(MainToolBarTest, TheBaselineMenuListsNoneAndTheBaselinesOldestFirstAndShowsTheChosenOne)
{
    MainWindowController* window = openSoftwarePlan(QStringLiteral("plan.cvpx"));
    ASSERT_NE(window, nullptr);
    CVDocument& document = *window->document();
    MainToolBar* bar = window->toolBar();
    // Opens the menu afresh on each call and returns the titles together with the title marked On.
    // The title stays empty when no item is marked.
    const auto shown = [bar] {
        QStringList titles;
        QString on;
        withMenu(bar->baselineMenu(), [&](QMenu* menu) {
            for (QAction* item : menu->actions()) {
                titles << item->text();
                if (item->property("mark").toInt() == static_cast<int>(CommandState::Mark::On))
                    on = item->text();
            }
        });
        return std::make_pair(titles, on);
    };
    const auto before = shown();
    ASSERT_FALSE(before.first.isEmpty());
    EXPECT_EQ(before.first.front(), QStringLiteral("None"));
    const QStringList stored = BaselineCommands::baselines(document);
    const QString shownBefore = BaselineCommands::shownBaseline(document);
    // The plan may open with a baseline already shown, so the expected mark is worked out from the
    // document: an empty name stands for the item "None".
    EXPECT_EQ(before.second, shownBefore.isEmpty() ? QStringLiteral("None") : shownBefore);

    ASSERT_TRUE(BaselineCommands::projectSetBaseline(document, QStringLiteral("First")));
    ASSERT_TRUE(BaselineCommands::projectSetBaseline(document, QStringLiteral("Second")));
    settle();
    const auto listed = shown();
    // "None" comes first, then what the plan had stored, then the two new ones in the order they
    // were set.
    const QStringList expected = QStringList{QStringLiteral("None")} + stored + QStringList{"First", "Second"};
    EXPECT_EQ(listed.first, expected);

    // Chosen from the toolbar, the chart compares with it and the menu says so.
    choose(bar->baselineMenu(), static_cast<int>(listed.first.indexOf(QStringLiteral("First"))));
    EXPECT_EQ(BaselineCommands::shownBaseline(document), QStringLiteral("First"));
    EXPECT_EQ(shown().second, QStringLiteral("First"));
    choose(bar->baselineMenu(), 0);
    EXPECT_TRUE(BaselineCommands::shownBaseline(document).isEmpty());
    EXPECT_EQ(shown().second, QStringLiteral("None"));
    // The toolbar's own list names only stored baselines, without the "None" item.
    const QStringList names = stored + QStringList{"First", "Second"};
    EXPECT_EQ(bar->baselines(), names);
    EXPECT_TRUE(prompts->errors.isEmpty());

    // A stored baseline that cannot be read: the user is told, the chart
    // keeps comparing with the one it showed, and the menu says so.
    choose(bar->baselineMenu(), static_cast<int>(listed.first.indexOf(QStringLiteral("Second"))));
    // Storing these bytes succeeds, as saving does not look into them; the failure comes only when
    // the baseline is chosen. "Second" was chosen just before, so keeping it can be told from
    // falling back to "None".
    ASSERT_TRUE(WorkWithFileSystem::saveBaseline(QStringLiteral("Broken"), document, QByteArray("not an archive")));
    settle();
    // The menu is read again because the new entry has changed the list, and the position for
    // `choose` is taken from it.
    const auto withBroken = shown();
    choose(bar->baselineMenu(), static_cast<int>(withBroken.first.indexOf(QStringLiteral("Broken"))));
    // The list was checked to be empty earlier, so the one message belongs to this choice.
    EXPECT_EQ(prompts->errors.size(), 1);
    EXPECT_EQ(BaselineCommands::shownBaseline(document), QStringLiteral("Second"));
    EXPECT_EQ(shown().second, QStringLiteral("Second"));
}

// A view can be changed from the segments or from the commands; after each step the visible page,
// the selected segment, the checked commands and the pictures must agree.
TEST_F(MainToolBarTest, TheViewSwitchAndTheViewCommandsAreOneExclusivePairPerWindow)
{
    MainWindowController* first = openWindow();
    MainWindowController* second = openWindow();
    TBSegmentedController* views = first->toolBar()->segmentedControlView();
    CommandActions* commands = first->commandActions();
    // Each step starts from the view the one before left. The second clicks the segment that is
    // already selected, which must keep the view and not switch it off.
    const struct {
        const char* what;
        std::function<void()> act;
        // Whether the network diagram is expected after the step; false means the Gantt view.
        bool network;
    } steps[] = {
        {"network segment", [views] { click(views->segment(1)); }, true},
        {"the selected segment again", [views] { click(views->segment(1)); }, true},
        {"the Gantt command", [commands] { commands->action(Command::ViewGantt)->trigger(); }, false},
        {"the Network command", [commands] { commands->action(Command::ViewNetwork)->trigger(); }, true},
        {"Gantt segment", [views] { click(views->segment(0)); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        settle();
        EXPECT_EQ(first->viewsContainer()->currentWidget() == first->networkDiagramView(), step.network);
        EXPECT_EQ(views->selectedSegment(), step.network ? 1 : 0);
        EXPECT_EQ(commands->action(Command::ViewNetwork)->isChecked(), step.network);
        EXPECT_EQ(commands->action(Command::ViewGantt)->isChecked(), !step.network);
        EXPECT_EQ(views->segmentImage(0),
                  step.network ? QStringLiteral("tb_gantt") : QStringLiteral("tb_gantt_selected"));
        EXPECT_EQ(views->segmentImage(1),
                  step.network ? QStringLiteral("tb_network_selected") : QStringLiteral("tb_network"));
        // The other window keeps its own view.
        EXPECT_EQ(second->viewsContainer()->currentWidget(), second->ganttSplitView());
        // Checked after every step, so a change that leaks into the other window is reported with
        // the step that caused it.
        EXPECT_EQ(second->toolBar()->segmentedControlView()->selectedSegment(), 0);
    }
}

// Follows one setting through its three places, the project settings, the toolbar button and the
// inspector's box, and then the button that collapses the inspector.
TEST_F(MainToolBarTest, CriticalPathIsOneUndoableSwitchAndInspectorsShowsOrHidesThePane)
{
    MainWindowController* window = openWindow();
    MainToolBar* bar = window->toolBar();
    ProjectSettings* settings = window->document()->projectSettings();
    // The view inspector in front shows the same switch.
    window->inspectorSide()->selectItem(1);
    settle();
    QCheckBox* inspectorBox = window->inspectorSide()->viewInspectorController()->checkBoxShowCriticalPath();
    // Read instead of assumed, so that the checks hold whichever way a new plan starts.
    const bool start = settings->criticalPathEnabled();
    EXPECT_EQ(bar->buttonSetCriticalPath()->isChecked(), start);
    heard.clear();
    click(bar->buttonSetCriticalPath());
    EXPECT_EQ(settings->criticalPathEnabled(), !start);
    EXPECT_EQ(bar->buttonSetCriticalPath()->isChecked(), !start);
    EXPECT_EQ(inspectorBox->isChecked(), !start);
    ASSERT_FALSE(heard.empty());
    // The last record is taken, so other recorded commands may come before the switch's own
    // notification.
    EXPECT_EQ(heard.back().name, QStringLiteral("VTShowCriticalPath"));
    EXPECT_EQ(heard.back().document, window->document());
    // One step takes it back.
    click(bar->buttonUndo());
    // Fetched again after the undo, so that the test does not depend on the earlier settings
    // object still being the current one.
    settings = window->document()->projectSettings();
    EXPECT_EQ(settings->criticalPathEnabled(), start);
    EXPECT_EQ(bar->buttonSetCriticalPath()->isChecked(), start);
    EXPECT_EQ(inspectorBox->isChecked(), start);
    // Switched in the inspector, the button follows.
    inspectorBox->click();
    settle();
    EXPECT_EQ(window->document()->projectSettings()->criticalPathEnabled(), !start);
    EXPECT_EQ(bar->buttonSetCriticalPath()->isChecked(), !start);

    // The button is checked while the pane is shown, the opposite of inspectorCollapsed(); two
    // clicks bring both back to where they began.
    EXPECT_FALSE(window->inspectorCollapsed());
    EXPECT_TRUE(bar->buttonInspector()->isChecked());
    click(bar->buttonInspector());
    EXPECT_TRUE(window->inspectorCollapsed());
    EXPECT_FALSE(bar->buttonInspector()->isChecked());
    click(bar->buttonInspector());
    EXPECT_FALSE(window->inspectorCollapsed());
    EXPECT_TRUE(bar->buttonInspector()->isChecked());
}

// Hides and shows the toolbar by the command, by the window's method and from the context menu;
// the command's check mark must follow the first two.
TEST_F(MainToolBarTest, TheToolbarIsShownOrHiddenByTheWindowsCommand)
{
    MainWindowController* window = openWindow();
    QAction* show = window->commandActions()->action(Command::ShowToolbar);
    EXPECT_TRUE(show->isChecked());
    show->trigger();
    settle();
    EXPECT_TRUE(window->toolBar()->isHidden());
    EXPECT_FALSE(show->isChecked());
    window->setToolbarShown(true);
    settle();
    EXPECT_FALSE(window->toolBar()->isHidden());
    EXPECT_TRUE(show->isChecked());

    // The toolbar's own context menu offers the same command, and it hides it.
    QList<QAction*> offered;
    // Set before the signal is emitted, because the result is read straight after the emit: the
    // timer has to fire while the menu runs its own event loop, and closing the menu lets the emit
    // return.
    QTimer::singleShot(0, window, [&offered] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            offered = menu->actions();
            menu->close();
        }
    });
    emit window->toolBar()->customContextMenuRequested(QPoint(4, 4));
    ASSERT_EQ(offered.size(), 1);
    // The very same action is expected, not a copy, so its check mark and its effect cannot differ
    // from the window command's.
    EXPECT_EQ(offered.front(), show);
    offered.front()->trigger();
    settle();
    EXPECT_TRUE(window->toolBar()->isHidden());
}

// In a menu text "&" marks a shortcut key, so a literal one has to be doubled, and a tool tip that
// looks like markup would be shown as rich text unless it is escaped. The title holds both, plus a
// tab and a long tail.
TEST_F(MainToolBarTest, AResourcesNameShowsAsStoredAndInFullInItsToolTip)
{
    MainWindowController* window = openWindow();
    Project* project = window->document()->project();
    const QString stored = QStringLiteral("R&D\t<b>team</b> ") + QString(80, QLatin1Char('x'));
    const qint64 id = project->resourcesOrder().front();
    project->resourceFromID(id)->setTitle(stored);
    withMenu(window->toolBar()->assignmentMenu(), [&stored](QMenu* menu) {
        ASSERT_TRUE(menu->toolTipsVisible());
        QAction* item = menu->actions().front();
        const QString text = item->text();
        // The tab becomes a space and the tags stay visible as typed.
        EXPECT_TRUE(text.startsWith(QStringLiteral("R&&D <b>team</b> xx"))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QChar(0x2026)));
        // The stored title has 16 characters before the 80 x's, 96 in all; the shown text must be
        // shorter in spite of the doubled "&" and the closing ellipsis.
        EXPECT_LT(text.size(), stored.size());
        QTextDocument tip;
        // Reading the tip as HTML and taking its plain text back undoes the escaping, so equality
        // shows that nothing was lost or taken for a tag.
        tip.setHtml(item->toolTip());
        EXPECT_EQ(tip.toPlainText(), stored);
    });
}

// The lightness of the most opaque pixel of the button's picture as it shows.
int inkLightness(const QToolButton* button)
{
    // Asks for the Normal picture whatever state the button is in. At a ratio of 2.0 a 20 by 20
    // icon is up to 40 by 40 pixels.
    const QImage image = button->icon().pixmap(QSize(20, 20), 2.0, QIcon::Normal).toImage();
    int alpha = 0;
    // Stays -1 when the image is empty or fully transparent.
    int lightness = -1;
    // Only a strictly higher alpha replaces the pixel found so far, so among equally opaque ones
    // the first in row order counts. This passes over the half-transparent edges of the drawing.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.alpha() > alpha) {
                alpha = c.alpha();
                lightness = c.lightness();
            }
    return lightness;
}

// Changes the application's palette under an open window and measures the pictures it then shows.
TEST_F(MainToolBarTest, ThePicturesFollowTheDesktopsColourSchemeWhileTheWindowIsOpen)
{
    ApplicationSetup::configure(*qApp);
    const QPalette start = QApplication::palette();
    MainWindowController* window = openWindow();
    MainToolBar* bar = window->toolBar();
    // The test program starts with a light palette.
    const QPalette& light = start;
    // A light palette is one whose window colour is lighter than its text; the later comparison is
    // only meaningful from such a start.
    ASSERT_GT(light.color(QPalette::Window).lightness(), light.color(QPalette::WindowText).lightness());
    const QPalette dark = darkDesktopPalette();
    QApplication::setPalette(dark);
    settle();
    // Lightness runs from 0 to 255. Pictures for a dark desktop must be above 180 and those for a
    // light one below 100, so a picture that did not change cannot meet both.
    EXPECT_GT(inkLightness(bar->buttonAdd()), 180);
    EXPECT_GT(inkLightness(bar->segmentedControlView()->segment(1)), 180);
    QApplication::setPalette(light);
    settle();
    EXPECT_LT(inkLightness(bar->buttonAdd()), 100);
    EXPECT_LT(inkLightness(bar->segmentedControlView()->segment(1)), 100);
    // The palette and the appearance belong to the whole process, so they are put back for the
    // tests that run after this one.
    QApplication::setPalette(start);
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
}

} // namespace
