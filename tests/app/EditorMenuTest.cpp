/*
 * Runs the real command actions of MainWindowController windows against live documents and checks
 * what goes over the notification bus. A test sets a selection by posting ChangedSelectedTask for
 * one document, triggers a QAction, and reads what BusSpy collected in `heard`, where each entry
 * carries name, object and document. Selection changes reach the actions through the event loop,
 * so select() turns it before an action's state is read. The last test leaves the bus alone and
 * compares the keys of a window's actions and shortcuts.
 */
#include "BusSpy.h"
#include "CVDocument.h"
#include "CommandActions.h"
#include "DocumentController.h"
#include "DocumentControllerFixture.h"
#include "MainWindowController.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "Staff.h"
#include "Task.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include <gtest/gtest.h>

namespace {

class EditorMenuTest : public DocumentControllerFixture<NoPrompts>, public BusSpy {
protected:
    static void select(CVDocument* document, const QVariantList& ids)
    {
        // The document goes along as the sender, which is what keeps a selection in one window
        // from touching the actions of another.
        NotificationCenter::defaultCenter().post(Notifications::ChangedSelectedTask, ids, document);
        QCoreApplication::processEvents();
    }
    static QMenu* editorMenu(MainWindowController* window)
    {
        // The lookup is by object name, so a renamed menu gives null here; a caller has to check
        // the result before using it.
        return window->menuBar()->findChild<QMenu*>(QStringLiteral("editorMenu"));
    }
};

// Each item posts its command for its own window's document only.
TEST_F(EditorMenuTest, ItemsPostTheirCommandsForTheirOwnDocument)
{
    // Two windows on two documents share the one notification center, so a command that forgot its
    // document would show up here.
    MainWindowController* window = controller->newDocument();
    MainWindowController* other = controller->newDocument();
    CVDocument* document = window->document();
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, document);
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, document);
    std::vector<qint64> ids;
    // The ids are read from the project, as posting WillAddTask returns none. The map may hold
    // more than the two tasks added, hence the check for at least two.
    for (const auto& [id, item] : document->project()->tasks())
        ids.push_back(id);
    ASSERT_GE(ids.size(), 2u);
    select(document, {ids[0], ids[1]});
    select(other->document(), {});

    struct Case {
        Command command;
        QString name;
        QVariant object;
    };
    // Several commands share a notification and differ only in the object: the three Add commands
    // all post WillAddTask with 2, 1 or 3, the four Connect commands all post WillConnectTasks
    // with 3, 2, 0 or 1. Checking the name alone would not tell them apart.
    const Case cases[] = {
        {Command::AddTask, Notifications::WillAddTask, 2},
        {Command::AddMilestone, Notifications::WillAddTask, 1},
        {Command::AddGroup, Notifications::WillAddTask, 3},
        {Command::ConnectSS, Notifications::WillConnectTasks, 3},
        {Command::ConnectSF, Notifications::WillConnectTasks, 2},
        {Command::ConnectFS, Notifications::WillConnectTasks, 0},
        {Command::ConnectFF, Notifications::WillConnectTasks, 1},
        {Command::Group, Notifications::GroupTasks, QVariant()},
        {Command::ClearAssignments, Notifications::WillClearAssignments, QVariant()},
    };
    // Listening starts after the two setup tasks were posted, so those posts are not among the
    // ones collected.
    listen({Notifications::WillAddTask, Notifications::WillConnectTasks, Notifications::GroupTasks,
            Notifications::WillClearAssignments});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The other window's action is off: nothing selected there to act on,
        // or it posts for its own document.
        heard.clear();
        QAction* action = window->commandActions()->action(c.command);
        // Selected anew for each case, because the command before it really ran on the document
        // and may have moved the selection, as adding a task or a group can.
        select(document, {ids[0], ids[1]});
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        // Guards the front() calls below, which must not be made on an empty list.
        ASSERT_FALSE(heard.empty());
        // Handling a command can post more notifications, so only the first one heard is compared
        // with the case; the loop below then checks the document of all of them.
        EXPECT_EQ(heard.front().name, c.name);
        EXPECT_EQ(heard.front().object, c.object);
        EXPECT_EQ(heard.front().document, static_cast<const void*>(document));
        // The actions are the window's own: they are not the other window's.
        EXPECT_NE(other->commandActions()->action(c.command), action);
        for (const Heard& each : heard)
            EXPECT_NE(each.document, static_cast<const void*>(other->document()));
    }
    // With nothing selected the other window offers no link or clearing.
    EXPECT_FALSE(other->commandActions()->action(Command::ConnectFS)->isEnabled());
    EXPECT_FALSE(other->commandActions()->action(Command::ClearAssignments)->isEnabled());
    // Adding needs no selection, so it stays on where linking and clearing are off.
    EXPECT_TRUE(other->commandActions()->action(Command::AddTask)->isEnabled());
    // The editor menu shows the shared actions.
    QMenu* editor = editorMenu(window);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->actions().contains(window->commandActions()->action(Command::Disconnect)));
}

// The selection's changes reach the actions once the event loop turns.
TEST_F(EditorMenuTest, TheActionsFollowTheSelection)
{
    MainWindowController* window = controller->newDocument();
    CVDocument* document = window->document();
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 3, document);
    // Posting 3 adds a group, as in the AddGroup case above, and the organizer's last selected id
    // is how the test learns which task that is.
    const qint64 group = document->projectOrganizer()->lastSelectTaskID();
    select(document, {group});
    CommandActions* actions = window->commandActions();
    EXPECT_TRUE(actions->action(Command::Ungroup)->isEnabled());
    EXPECT_FALSE(actions->action(Command::Group)->isEnabled());
    EXPECT_EQ(actions->action(Command::GroupOrUngroup)->text(), QStringLiteral("Ungroup"));
    // The group is still selected here, so Ungroup and MoveDown go off because of the view alone.
    window->showNetworkDiagram(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(actions->action(Command::Ungroup)->isEnabled());
    EXPECT_FALSE(actions->action(Command::MoveDown)->isEnabled());
    window->showNetworkDiagram(false);
    // Back on the chart with an empty selection: Ungroup stays off, now for want of a selection,
    // and the combined item falls back to its grouping text.
    select(document, {});
    EXPECT_FALSE(actions->action(Command::Ungroup)->isEnabled());
    EXPECT_EQ(actions->action(Command::GroupOrUngroup)->text(), QStringLiteral("Group create"));
}

// Adds three resources out of order and reads the submenu back, so sorting, escaping and ids are
// checked together. Numbers in titles compare by value, which puts "Res 2" before "Res 10", and
// "R&D" appears as "R&&D" because Qt takes a single ampersand in an action's text as a mnemonic
// mark.
TEST_F(EditorMenuTest, AssignedResourcesAreListedByTitleWithTheirIds)
{
    MainWindowController* window = controller->newDocument();
    CVDocument* document = window->document();
    Project* project = document->project();
    std::vector<qint64> added;
    for (const QString& title : {QStringLiteral("Res 10"), QStringLiteral("Res 2"), QStringLiteral("R&D")}) {
        // The counter is read and then raised by one, so that the next resource gets an id of its
        // own.
        const qint64 id = project->resourceCurID();
        project->setResourceCurID(id + 1);
        project->addResourcesObject(std::make_unique<Staff>(document, id, title));
        added.push_back(id);
    }
    std::vector<qint64> tasks;
    for (const auto& [id, item] : project->tasks())
        tasks.push_back(id);
    ASSERT_FALSE(tasks.empty());
    QMenu* editor = editorMenu(window);
    QMenu* assigned = nullptr;
    for (QAction* item : editor->actions())
        if (item->menu() && item->menu()->title() == CommandActions::title(Command::AssignedResource))
            assigned = item->menu();
    ASSERT_NE(assigned, nullptr);

    // Nothing selected: listed, but nothing to give them to.
    select(document, {});
    // The signal is emitted by hand, since no menu pops up in the test, and the entries are read
    // after it.
    emit assigned->aboutToShow();
    QStringList titles;
    QList<qint64> ids;
    for (QAction* item : assigned->actions()) {
        EXPECT_FALSE(item->isEnabled());
        // Entries other than the three added here are skipped, so the expected lists need not know
        // about them.
        if (std::find(added.begin(), added.end(), item->data().toLongLong()) == added.end())
            continue;
        titles << item->text();
        ids << item->data().toLongLong();
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("R&&D"), QStringLiteral("Res 2"), QStringLiteral("Res 10")}));
    EXPECT_EQ(ids, (QList<qint64>{added[2], added[1], added[0]}));

    // One task selected: choosing posts the resource's id for this document.
    select(document, {tasks.front()});
    emit assigned->aboutToShow();
    listen({Notifications::WillSelectAssignments, Notifications::WillDeleteAssignments, Notifications::TTAssigned});
    QAction* res2 = nullptr;
    // Searched after the second aboutToShow and by id, not kept from the first pass, so the test
    // does not depend on the earlier action objects still being there.
    for (QAction* item : assigned->actions())
        if (item->data().toLongLong() == added[1])
            res2 = item;
    ASSERT_NE(res2, nullptr);
    EXPECT_TRUE(res2->isEnabled());
    EXPECT_FALSE(res2->isChecked());
    res2->trigger();
    // One choice gives exactly two posts in this order: the assignment with the resource's id,
    // then TTAssigned. WillDeleteAssignments is listened for as well, so a removal would raise the
    // count.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].name, Notifications::WillSelectAssignments);
    EXPECT_EQ(heard[0].object.toLongLong(), added[1]);
    EXPECT_EQ(heard[0].document, static_cast<const void*>(document));
    EXPECT_EQ(heard[1].name, Notifications::TTAssigned);
}

// A key reaches one action of a window: no two of them share it.
TEST_F(EditorMenuTest, NoTwoActionsShareAKey)
{
    MainWindowController* window = controller->newDocument();
    std::map<QString, QString> owners;
    auto note = [&owners](const QKeySequence& keys, const QString& owner) {
        if (keys.isEmpty())
            return;
        const QString text = keys.toString(QKeySequence::PortableText);
        // emplace() keeps an entry that is already there, so on a clash `at` points at the first
        // owner and the message can name both sides.
        const auto [at, added] = owners.emplace(text, owner);
        EXPECT_TRUE(added) << text.toStdString() << " is both " << at->second.toStdString() << " and "
                           << owner.toStdString();
    };
    // An action can turn up both as a child of the window and in the command list; without this
    // set it would be reported as clashing with itself.
    QSet<QAction*> seen;
    QList<QAction*> all = window->findChildren<QAction*>();
    // Command values are taken to run from 0 to CommandCount - 1 without gaps.
    for (std::size_t i = 0; i < CommandCount; ++i)
        all.append(window->commandActions()->action(static_cast<Command>(i)));
    for (QAction* action : all) {
        // Only actions placed in the window take keys; a key shown but not
        // taken is no claim.
        if (seen.contains(action) || action->associatedObjects().isEmpty()
            || action->shortcutContext() == Qt::WidgetShortcut)
            continue;
        seen.insert(action);
        for (const QKeySequence& keys : action->shortcuts())
            note(keys, action->text());
    }
    // Shortcuts go into the same map as the actions, so a QShortcut that takes an action's key is
    // found too.
    for (QShortcut* shortcut : window->findChildren<QShortcut*>())
        note(shortcut->key(), shortcut->objectName());
}

} // namespace
