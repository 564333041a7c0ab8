/*
 * Drives the window's menu bar as a user would: an item is found by its visible titles, triggered,
 * and judged by the notifications posted, the document's state or the widgets. The posts for the
 * names given to listen() are read from `heard`, which a test clears after its preparation so that
 * only the menu's own posts count. After an action most checks wait for settle(). Item states are
 * refreshed as a menu opens, so the tests look an item up again, or emit aboutToShow() themselves,
 * before they read whether it is enabled or checked. Several tests keep a second window open to
 * show that a command stays within its own window and document.
 */
#include "ApplicationInfo.h"
#include "BusSpy.h"
#include "CVDocument.h"
#include "CVTabBarController.h"
#include "CommandActions.h"
#include "DocumentController.h"
#include "DocumentControllerFixture.h"
#include "GantView.h"
#include "KeyboardShortcutsWindow.h"
#include "MainToolBar.h"
#include "MainWindowController.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "PositionObject.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "ReportsViewController.h"
#include "ReportsWebView.h"
#include "ReportsWindowController.h"
#include "Staff.h"
#include "Task.h"
#include "TimeAxis.h"
#include "TouchBarItemAssigments.h"
#include "TouchBarManager.h"
#include "UndoRedoManager.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QMap>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The fixture supplies `controller` and settle(). The helpers are static and get the window or the
// document as an argument, so one test can use them on two windows in turn.
class MenuBarTest : public DocumentControllerFixture<NoPrompts>, public BusSpy {
protected:
    // Finds a menu by its object name, such as "viewMenu", not by its title, and gives null when
    // there is none. It does not emit aboutToShow(), so a caller that needs fresh states or lists
    // has to do that itself.
    static QMenu* topMenu(MainWindowController* window, const char* name)
    {
        return window->menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
    }
    // The item at "View/Time Scale/Week", titles without their "&" marks.
    static QAction* item(MainWindowController* window, const QString& path)
    {
        // "View/Time Scale/Week" becomes three titles, each looked up one menu deeper than the one
        // before. The titles have to match exactly, including the "…" in "Export…".
        const QStringList parts = path.split(QLatin1Char('/'));
        QList<QAction*> level = window->menuBar()->actions();
        QAction* found = nullptr;
        for (const QString& part : parts) {
            // Cleared for each part, so that a title not found gives null and not the parent
            // menu's action.
            found = nullptr;
            for (QAction* candidate : level)
                if (QString(candidate->text()).remove(QLatin1Char('&')) == part)
                    found = candidate;
            if (!found)
                break;
            if (QMenu* menu = found->menu()) {
                // Emitted by hand because nothing pops up here. It has to come before actions() is
                // read, since lists are built and states refreshed in answer to it. A path that
                // ends at a submenu refreshes that submenu too.
                emit menu->aboutToShow();
                level = menu->actions();
            }
        }
        // An EXPECT, because gtest's ASSERT macros need a function that returns void. Tests that
        // cannot go on with null assert the result themselves.
        EXPECT_NE(found, nullptr) << path.toStdString();
        return found;
    }
    static void select(CVDocument* document, const QVariantList& ids)
    {
        // Selects as the views do, through the notification center: the ids travel as the object
        // and the document limits who is meant.
        NotificationCenter::defaultCenter().post(Notifications::SelectTask, ids, document);
        settle();
    }
    // Adds `count` tasks by notification and returns the ids of all the project's tasks in the
    // container's order, not only of those just added. On a project without tasks the two are the
    // same, which is what callers that index the result count on.
    static std::vector<qint64> addTasks(CVDocument* document, int count)
    {
        for (int i = 0; i < count; ++i)
            NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, document);
        std::vector<qint64> ids;
        for (const auto& [id, task] : document->project()->tasks())
            ids.push_back(id);
        return ids;
    }
};

// The menu bar's order, and every item of the document menus is the
// window's shared action for its command: no menu keeps an action (or a
// rule) of its own. Lists built as a menu opens carry their id or name.
TEST_F(MenuBarTest, TheMenusShowTheWindowsSharedActions)
{
    MainWindowController* window = controller->newDocument();
    QStringList titles;
    for (QAction* top : window->menuBar()->actions())
        titles.append(QString(top->text()).remove(QLatin1Char('&')));
    // Comparing the whole list checks the order and also that no further menu has slipped in.
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Project", "Editor", "Inspectors", "Window", "Help"}));

    // Pointers are collected, not titles, so an item that merely reads the same as the shared
    // action still fails below.
    QSet<QAction*> shared;
    for (std::size_t i = 0; i < CommandCount; ++i)
        shared.insert(window->commandActions()->action(static_cast<Command>(i)));
    // A std::function because the lambda calls itself for submenus, which an `auto` lambda cannot
    // do by its own name. `path` grows on the way down and is used only in the failure message.
    const std::function<void(QMenu*, const QString&)> check = [&](QMenu* menu, const QString& path) {
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QString at = path + QLatin1Char('/') + action->text();
            // The action that opens a submenu is not compared with the shared set itself; only the
            // items inside it are.
            if (QMenu* sub = action->menu()) {
                // The recent files and the templates are files, not commands.
                if (action->text() != CommandActions::title(Command::OpenRecent)
                    && action->text() != CommandActions::title(Command::NewFromTemplate))
                    check(sub, at);
                continue;
            }
            // Valid data marks an entry built as the menu opens, such as a window in the Window
            // menu or a resource in a list. Such entries are no commands, so they are left out of
            // the comparison.
            if (action->data().isValid())
                continue;
            EXPECT_TRUE(shared.contains(action)) << at.toStdString();
        }
    };
    for (const char* name : {"fileMenu", "editMenu", "viewMenu", "projectMenu", "editorMenu", "inspectorsMenu",
                             "windowMenu", "helpMenu"}) {
        SCOPED_TRACE(name);
        QMenu* menu = topMenu(window, name);
        // Asserted before check(), which uses the pointer at once.
        ASSERT_NE(menu, nullptr);
        check(menu, QString::fromLatin1(name));
    }
}

// Each menu command acts on its own window's document and posts what the
// views and inspectors hear for that document only.
TEST_F(MenuBarTest, TheItemsPostForTheirOwnDocument)
{
    // The second window gets a task of its own, so a command that went to the wrong document would
    // have something to act on there.
    MainWindowController* window = controller->newDocument();
    MainWindowController* other = controller->newDocument();
    CVDocument* document = window->document();
    const std::vector<qint64> ids = addTasks(document, 2);
    addTasks(other->document(), 1);
    select(document, {ids[0]});
    window->ganttSplitView()->chart()->setFocus();

    // `object` is what the post must carry. An invalid QVariant equals only another invalid one,
    // so "Edit/Deselect All" is met by a SelectTask without ids and not by one that selects
    // something.
    struct Case {
        const char* path;
        QString name;
        QVariant object;
    };
    // The order matters for the checks after the loop: Backward comes before Forward and Hourly
    // before Daily, so the document must end with Forward and Daily.
    const Case cases[] = {
        {"Edit/Undo", Notifications::WillUndo, QVariant()},
        {"Edit/Redo", Notifications::WillRedo, QVariant()},
        {"Edit/Delete", Notifications::GDeleteTask, QVariant()},
        {"Edit/Deselect All", Notifications::SelectTask, QVariant()},
        {"Edit/Paste", Notifications::MoveCopyInPosition, QVariant()},
        {"Project/Direction/Backward", QStringLiteral("PDirection"), QVariant()},
        {"Project/Direction/Forward", QStringLiteral("PDirection"), QVariant()},
        {"Project/Granularity/Hourly", QStringLiteral("PDetailing"), QVariant()},
        {"Project/Granularity/Daily", QStringLiteral("PDetailing"), QVariant()},
    };
    listen({Notifications::WillUndo, Notifications::WillRedo, Notifications::GDeleteTask, Notifications::SelectTask,
            Notifications::MoveCopyInPosition, QStringLiteral("PDirection"), QStringLiteral("PDetailing")});
    // Text to paste, from outside the views: it goes after the last selected row.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    window->ganttSplitView()->chart()->clearFocus();
    // The document is not made anew for each case: tasks, the undo stack and the settings carry
    // over from one row to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Something to undo, redo, delete or deselect each time.
        NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, document);
        // Redo needs a step that was undone, so the task just added is taken back first. The other
        // cases leave it in place.
        if (QString::fromLatin1(c.path) == QStringLiteral("Edit/Redo"))
            NotificationCenter::defaultCenter().post(Notifications::WillUndo, QVariant(), document);
        settle();
        // Cleared only after settle(), so that the posts of the preparation above are not taken
        // for the menu's own.
        heard.clear();
        QAction* action = item(window, QString::fromLatin1(c.path));
        ASSERT_NE(action, nullptr);
        // Checked before the trigger, since a disabled action does not act on it and the failure
        // would then show up only as a missing post.
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        settle();
        ASSERT_FALSE(heard.empty());
        bool found = false;
        for (const Heard& each : heard) {
            // Applies to each post heard, not only to the expected one: a side effect that reached
            // the other window's document fails the case as well.
            EXPECT_NE(each.document, static_cast<const void*>(other->document())) << each.name.toStdString();
            // Paste carries a position that depends on the selection, so only its kind, After, is
            // compared. The other cases compare the whole object.
            const bool object = c.name == Notifications::MoveCopyInPosition
                ? PositionObject::fromVariant(each.object).position == PastePosition::After
                : each.object == c.object;
            if (each.name == c.name && each.document == document && object)
                found = true;
        }
        EXPECT_TRUE(found);
    }
    // The choices took effect in this document alone and show checked.
    EXPECT_EQ(document->project()->direction(), Direction::Forward);
    EXPECT_EQ(document->projectSettings()->granuality(), DetailingModeDaily);
    EXPECT_TRUE(item(window, QStringLiteral("Project/Granularity/Daily"))->isChecked());
    EXPECT_FALSE(item(window, QStringLiteral("Project/Granularity/Hourly"))->isChecked());
    // The other document still has the Exact it started with, and its own menu shows that. A check
    // mark shared between the windows would fail here.
    EXPECT_EQ(other->document()->projectSettings()->granuality(), DetailingModeExact);
    EXPECT_TRUE(item(other, QStringLiteral("Project/Granularity/Exact"))->isChecked());
}

TEST_F(MenuBarTest, ChoosingTheGranularityAlreadySetChangesNothing)
{
    MainWindowController* window = controller->newDocument();
    CVDocument* document = window->document();
    addTasks(document, 1);
    // Adding the task left a step to undo. Without this reset canUndo() would be true below
    // whatever the menu item did.
    document->undoRedoManager()->reset();
    listen({QStringLiteral("PDetailing")});
    // Exact is what a new document starts with, so this chooses the value already set.
    item(window, QStringLiteral("Project/Granularity/Exact"))->trigger();
    settle();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(document->undoRedoManager()->canUndo());
    // The counterpart to the check above: a real change is heard exactly once and can be undone.
    // It also proves that the silence before was not due to a listener that hears nothing.
    item(window, QStringLiteral("Project/Granularity/Hourly"))->trigger();
    settle();
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_TRUE(document->undoRedoManager()->canUndo());
}

// The window's own switches: the view, the toolbar, the quick actions, full
// screen and the inspector pane, each checked as it stands.
TEST_F(MenuBarTest, TheViewAndInspectorsItemsSwitchTheWindow)
{
    MainWindowController* window = controller->newDocument();
    addTasks(window->document(), 2);
    settle();
    // Left untouched from here on, so that each switch made in `window` can be checked not to show
    // in this one.
    MainWindowController* other = controller->newDocument();

    item(window, QStringLiteral("View/Network"))->trigger();
    settle();
    EXPECT_EQ(window->viewsContainer()->currentWidget(), window->networkDiagramView());
    // Looked up again and not kept from the trigger, because the lookup opens the menu and so
    // brings the check marks up to date.
    EXPECT_TRUE(item(window, QStringLiteral("View/Network"))->isChecked());
    EXPECT_FALSE(item(window, QStringLiteral("View/Gantt"))->isChecked());
    EXPECT_NE(other->viewsContainer()->currentWidget(), other->networkDiagramView());
    // The chart's scales are not the network diagram's; the zoom items
    // zoom the diagram.
    EXPECT_FALSE(item(window, QStringLiteral("View/Time Scale/Week"))->isEnabled());
    EXPECT_TRUE(item(window, QStringLiteral("View/Time Scale/Zoom In"))->isEnabled());
    // Back to the chart first, because the scale items are off while the diagram is shown, as
    // checked just above.
    item(window, QStringLiteral("View/Gantt"))->trigger();
    settle();
    EXPECT_EQ(window->viewsContainer()->currentWidget(), window->ganttSplitView());

    QAction* week = item(window, QStringLiteral("View/Time Scale/Week"));
    ASSERT_TRUE(week->isEnabled());
    week->trigger();
    settle();
    EXPECT_EQ(window->ganttSplitView()->chart()->axis().timeMode(), TimeMode::Week);
    EXPECT_TRUE(item(window, QStringLiteral("View/Time Scale/Week"))->isChecked());
    EXPECT_FALSE(item(window, QStringLiteral("View/Time Scale/Day"))->isChecked());

    QAction* toolbar = item(window, QStringLiteral("View/Show Toolbar"));
    EXPECT_TRUE(toolbar->isChecked());
    toolbar->trigger();
    settle();
    // isHidden() tells whether the toolbar itself was hidden, so the answer does not depend on the
    // window being on screen.
    EXPECT_TRUE(window->toolBar()->isHidden());
    EXPECT_FALSE(item(window, QStringLiteral("View/Show Toolbar"))->isChecked());
    EXPECT_FALSE(other->toolBar()->isHidden());

    item(window, QStringLiteral("View/Enter Full Screen"))->trigger();
    settle();
    EXPECT_TRUE(window->isFullScreen());
    // The title changes with the state, so the path used to enter full screen no longer leads to
    // the item. It has to be found under its new name.
    QAction* exit = item(window, QStringLiteral("View/Exit Full Screen"));
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->isChecked());
    exit->trigger();
    settle();
    EXPECT_FALSE(window->isFullScreen());

    // A collapsed pane opens on the chosen tab.
    window->enableInspector();
    // Makes sure the pane really starts closed. If it were open, the check after the trigger would
    // pass without anything having been opened.
    ASSERT_TRUE(window->inspectorCollapsed());
    EXPECT_FALSE(item(window, QStringLiteral("Inspectors/Inspectors"))->isChecked());
    item(window, QStringLiteral("Inspectors/Task"))->trigger();
    settle();
    EXPECT_FALSE(window->inspectorCollapsed());
    EXPECT_EQ(window->inspectorSide()->selectedTabNumber(), CVTabBarController::TaskTab);
    // Now the pane is already open: choosing another tab only switches to it and must not close
    // the pane, which the check mark on the Inspectors item confirms.
    item(window, QStringLiteral("Inspectors/Resource"))->trigger();
    EXPECT_EQ(window->inspectorSide()->selectedTabNumber(), CVTabBarController::ResourceTab);
    EXPECT_TRUE(item(window, QStringLiteral("Inspectors/Inspectors"))->isChecked());
    EXPECT_FALSE(other->inspectorCollapsed());
}

// Zoom stops at the chart's ends: at the closest scale Zoom In is off, at
// the widest Zoom Out.
TEST_F(MenuBarTest, ZoomIsOffAtTheEndsOfTheScale)
{
    MainWindowController* window = controller->newDocument();
    ProjectSettings* settings = window->document()->projectSettings();
    struct Case {
        float scale;
        bool in, out;
    };
    // A smaller number is a closer view. 60 lies between the ends, so both items are on; at 15.5
    // only Zoom Out is left and at 3700 only Zoom In.
    for (const Case& c : {Case{60.0f, true, true}, Case{15.5f, false, true}, Case{3700.0f, true, false}}) {
        SCOPED_TRACE(c.scale);
        settings->setHorisontalScale(c.scale);
        // The scale was set directly on the settings and not through the menu, so the zoom items
        // are refreshed by opening the menu before their states are read.
        emit topMenu(window, "viewMenu")->aboutToShow();
        EXPECT_EQ(item(window, QStringLiteral("View/Time Scale/Zoom In"))->isEnabled(), c.in);
        EXPECT_EQ(item(window, QStringLiteral("View/Time Scale/Zoom Out"))->isEnabled(), c.out);
    }
    // From 60, zooming in stops at the closest scale and then goes no further.
    settings->setHorisontalScale(60.0f);
    QAction* zoomIn = item(window, QStringLiteral("View/Time Scale/Zoom In"));
    zoomIn->trigger();
    settle();
    // One step from 60 lands on exactly 15.5, the same end as in the table above, and not beyond
    // it.
    EXPECT_FLOAT_EQ(settings->horisontalScale(), 15.5f);
    // `zoomIn` is kept from before the step, so the menu has to be opened again for this pointer
    // to show the new state.
    emit topMenu(window, "viewMenu")->aboutToShow();
    EXPECT_FALSE(zoomIn->isEnabled());
    EXPECT_TRUE(item(window, QStringLiteral("View/Time Scale/Zoom Out"))->isEnabled());
}

// The Window menu lists the application's windows, this one checked.
TEST_F(MenuBarTest, TheWindowMenuListsTheOpenWindows)
{
    MainWindowController* window = controller->newDocument();
    MainWindowController* other = controller->newDocument();
    QMenu* menu = topMenu(window, "windowMenu");
    ASSERT_NE(menu, nullptr);
    // Gives the window entries as text, with " *" after a checked one, so that names, order and
    // check marks are compared in one go. Entries are told from commands by their valid data. Each
    // call opens the menu again and so rebuilds the list.
    const auto listed = [menu] {
        emit menu->aboutToShow();
        QStringList names;
        for (QAction* action : menu->actions())
            if (action->data().isValid())
                names.append(action->text() + (action->isChecked() ? QStringLiteral(" *") : QString()));
        return names;
    };
    const QString mine = window->document()->displayName();
    const QString theirs = other->document()->displayName();
    EXPECT_EQ(listed(), (QStringList{mine + QStringLiteral(" *"), theirs}));
    // Opened again, the list is made anew, not added to.
    EXPECT_EQ(listed(), (QStringList{mine + QStringLiteral(" *"), theirs}));
    other->close();
    settle();
    // The closed window leaves the list, and the remaining one keeps its check mark.
    EXPECT_EQ(listed(), (QStringList{mine + QStringLiteral(" *")}));
}

// Duplicate opens an untitled copy in a window of its own; the source
// stays as it was.
TEST_F(MenuBarTest, DuplicateOpensACopyInANewWindow)
{
    MainWindowController* window = controller->newDocument();
    addTasks(window->document(), 3);
    // Gives the source a member besides the plan itself, so that the test can tell a copy of the
    // whole package from a copy of the tasks alone.
    ASSERT_TRUE(window->document()->addBaseline(QByteArray("baseline bytes"), QStringLiteral("First.cbin")));
    settle();
    const std::size_t before = controller->windows().size();
    const qint64 items = window->document()->project()->taskCount();
    item(window, QStringLiteral("File/Duplicate"))->trigger();
    settle();
    ASSERT_EQ(controller->windows().size(), before + 1);
    // The list of windows grows at its end, so the newest window is the last. The size check above
    // ensures that there is a new one.
    MainWindowController* copy = controller->windows().back();
    EXPECT_NE(copy->document(), window->document());
    EXPECT_EQ(copy->document()->project()->taskCount(), window->document()->project()->taskCount());
    // With no file of its own, the copy cannot be saved over the source by accident.
    EXPECT_TRUE(copy->document()->fileURL().isEmpty());
    // The package's other members come along, and the copy is unsaved work.
    EXPECT_EQ(copy->document()->baselines(false), QStringList{QStringLiteral("First")});
    EXPECT_EQ(copy->document()->baselineData(QStringLiteral("First.cbin")), QByteArray("baseline bytes"));
    EXPECT_TRUE(copy->document()->isDocumentEdited());
    // An edit of the copy leaves the source alone.
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, copy->document());
    // Compared with the count taken before duplicating. If both windows shared one project, the
    // source would show items + 1 as well.
    EXPECT_EQ(window->document()->project()->taskCount(), items);
    EXPECT_EQ(copy->document()->project()->taskCount(), items + 1);
}

// Export and Print are on; looking for updates is offered as the build
// allows.
TEST_F(MenuBarTest, TheFileItemsAreOnAndUpdatesAsTheBuildAllows)
{
    MainWindowController* window = controller->newDocument();
    // Looking for updates is offered only by a build that names its release page.
    bool updates = false;
    // Looks for the shared action by pointer, so the item's title plays no part.
    for (QAction* entry : topMenu(window, "helpMenu")->actions())
        updates = updates || entry == window->commandActions()->action(Command::CheckForUpdates);
    // Holds for both kinds of build: the item must be there when a release page is set and must be
    // missing when none is.
    EXPECT_EQ(updates, !ApplicationInfo::releasePagePath().isEmpty());
    EXPECT_TRUE(item(window, QStringLiteral("File/Export…"))->isEnabled());
    EXPECT_TRUE(item(window, QStringLiteral("File/Print…"))->isEnabled());
    EXPECT_EQ(item(window, QStringLiteral("File/Export…"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+E")));
}

// File > Reports opens the window's reports above it, one at a time; once
// closed, the next opening is a new window showing the short report.
TEST_F(MenuBarTest, FileReportsOpensOneReportsWindowOfItsOwnDocument)
{
    MainWindowController* first = controller->newDocument();
    MainWindowController* second = controller->newDocument();
    // Set before the report is opened, because the title is looked for in the report's text below.
    // It also tells this document from the first window's.
    second->document()->project()->setTitle(QStringLiteral("Second plan"));
    second->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second));
    QAction* reports = item(second, QStringLiteral("File/Reports"));
    ASSERT_NE(reports, nullptr);
    // Brings the shared actions up to date without opening a menu.
    second->refreshViewCommands();
    EXPECT_TRUE(reports->isEnabled());
    reports->trigger();
    ReportsWindowController* shown = second->reportsWindowController();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(first->reportsWindowController(), nullptr);
    EXPECT_TRUE(shown->isVisible());
    // As a child of its document's window the report stays above that window and is deleted with
    // it.
    EXPECT_EQ(shown->parentWidget(), second);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Report"));
    EXPECT_TRUE(shown->reportsViewController()->reportsWebView()->toPlainText().contains(
        QStringLiteral("Task Report (Short): Second plan")));
    reports->trigger();
    // The second trigger brings back the same window and does not open another beside it.
    EXPECT_EQ(second->reportsWindowController(), shown);
    shown->close();
    // After the close `shown` may point to a deleted window, so it is not used again. The new
    // window is checked through the controller, and the count of one shows that no closed window
    // is left behind.
    reports->trigger();
    EXPECT_NE(second->reportsWindowController(), nullptr);
    EXPECT_TRUE(second->reportsWindowController()->isVisible());
    EXPECT_EQ(second->findChildren<ReportsWindowController*>().size(), 1);
}

// Help > Keyboard Shortcuts lists the live items with keys, each key once,
// by their menu paths.
TEST_F(MenuBarTest, TheKeyboardShortcutsListComesFromTheLiveItems)
{
    MainWindowController* window = controller->newDocument();
    const std::vector<KeyboardShortcutsWindow::Entry> entries = KeyboardShortcutsWindow::entries(*window->menuBar());
    QSet<QString> keys;
    QStringList paths;
    // An entry stands for a key, so two items with the same key text would leave one of them out
    // of reach. The paths are collected only for the failure message.
    for (const KeyboardShortcutsWindow::Entry& entry : entries) {
        EXPECT_FALSE(keys.contains(entry.keys)) << entry.keys.toStdString();
        keys.insert(entry.keys);
        paths.append(entry.path);
    }
    // The list shows keys the way the platform writes them, so the expected texts are made with
    // NativeText too. A fixed "Ctrl+C" would not match on macOS.
    const QString copyKeys = QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
    const QString exportKeys = QKeySequence(QStringLiteral("Ctrl+Shift+E")).toString(QKeySequence::NativeText);
    bool copy = false, exported = false, zoom = false;
    for (const KeyboardShortcutsWindow::Entry& entry : entries) {
        copy = copy || (entry.path == QStringLiteral("Edit \u203a Copy") && entry.keys == copyKeys);
        exported = exported || (entry.path == QStringLiteral("File \u203a Export…") && entry.keys == exportKeys);
        zoom = zoom || entry.path == QStringLiteral("View \u203a Time Scale \u203a Zoom In");
    }
    bool fullScreen = false;
    // Only asks that there is some key, since the standard one for full screen differs between
    // platforms.
    for (const KeyboardShortcutsWindow::Entry& entry : entries)
        fullScreen = fullScreen || (entry.path == QStringLiteral("View \u203a Enter Full Screen") && !entry.keys.isEmpty());
    EXPECT_TRUE(copy) << paths.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(exported);
    EXPECT_TRUE(zoom);
    // Full screen has a key on every desktop.
    EXPECT_TRUE(fullScreen);

    // A key given later is in the list the next time it is shown.
    window->commandActions()->action(Command::Duplicate)->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+D")));
    // Opened only after the new shortcut is set: Duplicate can be in the rows only if the list is
    // read from the actions at this moment.
    item(window, QStringLiteral("Help/Keyboard Shortcuts"))->trigger();
    // Searches the window's direct children only, without a name, as the shortcuts window is found
    // by its type.
    auto* shown = window->findChild<KeyboardShortcutsWindow*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(shown, nullptr);
    QStringList rows;
    for (int row = 0; row < shown->table()->rowCount(); ++row)
        rows.append(shown->table()->item(row, 0)->text());
    EXPECT_TRUE(rows.contains(QStringLiteral("File \u203a Duplicate")));
    shown->close();
}

// The toolbar's Resources, the Editor's Assigned Resource and the quick
// actions' Assignments list the same items: names as a menu shows them,
// ids in the items, marks from the one state; a choice of a resource gone
// since the list was made does nothing.
TEST_F(MenuBarTest, TheThreeResourceListsAgreeAndCheckTheResourceBeforeActing)
{
    MainWindowController* window = controller->newDocument();
    CVDocument* document = window->document();
    Project* project = document->project();
    // 95 characters, "Long " and ninety times "n", which is more than a menu entry shows in full.
    const QString longName = QStringLiteral("Long ") + QString(90, QLatin1Char('n'));
    std::vector<qint64> people;
    // Each title tries one rule for showing names: an ampersand, a tab and a length that has to be
    // cut.
    for (const QString& title : {QStringLiteral("R&D"), QStringLiteral("Tab\there"), longName}) {
        // resourceCurID() is the next free id. Since the Staff is made directly, the counter has
        // to be moved on by hand, or the next resource would get the same id.
        const qint64 id = project->resourceCurID();
        project->setResourceCurID(id + 1);
        project->addResourcesObject(std::make_unique<Staff>(document, id, title));
        people.push_back(id);
    }
    // One to remove while each list is open.
    std::vector<qint64> gone;
    // Three, because each of the three surfaces below uses one up.
    for (int i = 0; i < 3; ++i) {
        const qint64 id = project->resourceCurID();
        project->setResourceCurID(id + 1);
        project->addResourcesObject(std::make_unique<Staff>(document, id, QStringLiteral("Gone %1").arg(i)));
        gone.push_back(id);
    }
    std::size_t surfaceIndex = 0;
    const std::vector<qint64> tasks = addTasks(document, 2);
    settle();
    // The marks in the lists are worked out from the selected tasks, so both have to be selected
    // before a list is opened.
    select(document, {tasks[0], tasks[1]});
    // people[0] goes to both tasks, people[1] to the first only and people[2] to neither, which
    // gives the three marks On, Mixed and Off.
    static_cast<Task*>(project->taskFromID(tasks[0]))->addResourceWithID(people[0]);
    static_cast<Task*>(project->taskFromID(tasks[1]))->addResourceWithID(people[0]);
    static_cast<Task*>(project->taskFromID(tasks[0]))->addResourceWithID(people[1]);
    settle();
    ASSERT_EQ(document->projectOrganizer()->selectedTaskID, (std::vector<qint64>{tasks[0], tasks[1]}));
    ASSERT_EQ(static_cast<Task*>(project->taskFromID(tasks[0]))->assignments().size(), 2u);

    // The submenu is found through its title, since the Editor menu's own action list is the only
    // way in used here.
    QMenu* assigned = nullptr;
    for (QAction* entry : topMenu(window, "editorMenu")->actions())
        if (entry->menu() && entry->menu()->title() == CommandActions::title(Command::AssignedResource))
            assigned = entry->menu();
    ASSERT_NE(assigned, nullptr);
    TouchBarItemAssigments* quick = window->touchBarManager()->touchBarItemAssigments();
    // The surfaces differ only in how they are filled: `open` does whatever makes `menu` hold a
    // fresh list, so one loop body can check all three.
    struct Surface {
        const char* name;
        QMenu* menu;
        std::function<void()> open;
    };
    const Surface surfaces[] = {
        {"toolbar", window->toolBar()->assignmentMenu(), [window] { emit window->toolBar()->assignmentMenu()->aboutToShow(); }},
        {"editor", assigned, [assigned] { emit assigned->aboutToShow(); }},
        {"quick actions", quick->popup(), [quick] { quick->loadData(); }},
    };
    for (const Surface& surface : surfaces) {
        SCOPED_TRACE(surface.name);
        surface.open();
        // Entries are matched by the id in their data, not by text, because the texts are changed
        // for display. Separators and plain commands carry no data and drop out.
        QMap<qint64, QAction*> byID;
        for (QAction* entry : surface.menu->actions())
            if (entry->data().isValid())
                byID.insert(entry->data().toLongLong(), entry);
        // Asserted first because QMap's operator[] would quietly insert a null action for an id
        // that is missing, and the next line would then use it.
        ASSERT_TRUE(byID.contains(people[0]) && byID.contains(people[1]) && byID.contains(people[2]));
        // In a menu a single "&" marks the access key and is not drawn, so it is doubled to appear
        // once.
        EXPECT_EQ(byID[people[0]]->text(), QStringLiteral("R&&D"));
        // Qt's menus draw what follows a tab in the shortcut column, so the tab in a name has to
        // become a space.
        EXPECT_EQ(byID[people[1]]->text(), QStringLiteral("Tab here"));
        EXPECT_TRUE(byID[people[2]]->text().endsWith(QChar(0x2026)));
        EXPECT_LT(byID[people[2]]->text().size(), longName.size());
        // The tool tip may be rich text. Reading it through a QTextDocument compares what the user
        // sees, the full name, and not the markup around it.
        QTextDocument tip;
        tip.setHtml(byID[people[2]]->toolTip());
        EXPECT_EQ(tip.toPlainText(), longName);
        // Held by both selected tasks, by one of them, by none.
        EXPECT_EQ(byID[people[0]]->property("mark").toInt(), static_cast<int>(CommandState::Mark::On));
        EXPECT_EQ(byID[people[1]]->property("mark").toInt(), static_cast<int>(CommandState::Mark::Mixed));
        EXPECT_EQ(byID[people[2]]->property("mark").toInt(), static_cast<int>(CommandState::Mark::Off));
        EXPECT_TRUE(byID[people[0]]->isChecked());
        EXPECT_FALSE(byID[people[2]]->isChecked());

        // The resource goes while the list is open: choosing it changes nothing.
        const qint64 leaving = gone[surfaceIndex++];
        ASSERT_TRUE(byID.contains(leaving));
        // The action comes from the list made before the removal, so it still carries the id of a
        // resource that no longer exists.
        QAction* stale = byID[leaving];
        project->removeResource(leaving);
        heard.clear();
        // Listening starts after the removal, so whatever is heard was caused by choosing the
        // stale entry.
        listen({Notifications::WillSelectAssignments, Notifications::WillDeleteAssignments, Notifications::TTAssigned});
        // The second task holds only people[0], so a wrongly added resource would turn this count
        // from 1 into 2.
        const int holdersBefore = static_cast<int>(static_cast<Task*>(project->taskFromID(tasks[1]))->assignments().size());
        stale->trigger();
        settle();
        EXPECT_TRUE(heard.empty());
        EXPECT_EQ(static_cast<int>(static_cast<Task*>(project->taskFromID(tasks[1]))->assignments().size()), holdersBefore);
        // Each surface calls listen() afresh, so the tokens of this round are dropped before the
        // next one starts.
        tokens.clear();
    }
}

} // namespace
