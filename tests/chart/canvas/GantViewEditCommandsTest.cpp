/*
 * Drives a GantView with mouse, key and context-menu events and checks what a user would cause:
 * the notifications posted, the resulting selection and the state of the menu. A test adds its
 * tasks first and then calls build(), because the plan is calculated and the canvas created there.
 * Events are delivered synchronously, so the canvas has answered by the time the sending call
 * returns. An observer records the posted notifications, and a menu runner records the menu and
 * may trigger one item of it. The paste tests also depend on the general pasteboard, which is
 * shared and therefore emptied before and after a test.
 */
#include "ChartFixture.h"

#include "GantView.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Pasteboard.h"
#include "RowOrganaizer.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

namespace {

// What the canvas posted for its document.
struct Posted {
    QString name;
    // The payload differs by command: a list of task IDs for SelectTask, a map with "position" and
    // "ID" for MoveCopyInPosition, a plain number for WillAddTask.
    QVariant object;
};

// Fixture state is filled from two sides: the observers append to posted, and the menu runner sets
// shown and menusOpened. Tests read these after an event and clear posted before the next one, or
// let rightClick() do it.
class ChartEditCommandsTest : public ChartTest {
protected:
    std::unique_ptr<GantView> canvas;
    std::vector<Posted> posted;
    // Keeps what addObserver returns for as long as the test listens; TearDown drops the tokens
    // before the canvas is destroyed.
    std::vector<ObserverToken> tokens;
    // The menu the last secondary click opened, as titles with their state.
    QStringList shown;
    // The path of titles the next menu chooses ("Paste/Inside"); empty: none.
    QString choose;
    int menusOpened = 0;

    // Registers one observer per name. A notification outside this list is not recorded, so an
    // empty posted says nothing about other names; a test for a further command must add its name
    // here.
    void SetUp() override
    {
        ChartTest::SetUp();
        // A leftover from an earlier test would turn Paste on and break the checks that expect it
        // off.
        Pasteboard::general().clear();
        for (const QString& name :
             {Notifications::SelectTask, Notifications::WillCutTasks, Notifications::WillCopyTasks,
              Notifications::MoveCopyInPosition, Notifications::GDeleteTask, Notifications::GroupTasks,
              Notifications::UngroupTasks, Notifications::WillAddTask, Notifications::MoveRowToVisibleRect})
            tokens.push_back(NotificationCenter::defaultCenter().addObserver(name, this, [this](const Notification& n) {
                // The notification center is shared, so what concerns other documents is left out.
                if (n.concerns(&document))
                    posted.push_back({n.name(), n.object()});
            }));
    }
    // The canvas was built on the address of document, so it goes before the base class tears
    // down.
    void TearDown() override
    {
        tokens.clear();
        canvas.reset();
        Pasteboard::general().clear();
        ChartTest::TearDown();
    }
    // Call this after adding tasks and setting collapsed groups. The project is brought up to date
    // first, so that the canvas's first reload works on finished dates and outline strings.
    void build()
    {
        project->formWBSStrings();
        project->reloadTasks();
        project->findEndDateFromTasks();
        canvas = std::make_unique<GantView>(&document);
        canvas->resize(QSize(800, 400));
        canvas->reload();
        canvas->show();
        // Key events and focus need a window that is really on the screen, so the wait comes
        // before any input.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
        // This runner does not execute the menu, so no popup waits for a person. A test can
        // replace it, and then choose has no effect unless the new runner reads it.
        canvas->setContextMenuRunner([this](QMenu& menu, const QPoint&) {
            ++menusOpened;
            // Described before anything is triggered, so shown holds the state the menu opened
            // with, not the one its command leaves behind.
            shown = describe(menu, QString());
            if (!choose.isEmpty())
                trigger(menu, choose.split(QLatin1Char('/')));
        });
    }
    // Flattens the menu depth first into one list, with submenu items behind their parent's title.
    // A checked, enabled Task under Type becomes "Type/Task (on)"; if it were also disabled it
    // would read "Type/Task (off) (on)".
    static QStringList describe(const QMenu& menu, const QString& prefix)
    {
        QStringList out;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            const QString title = prefix + action->text();
            out.append(title + (action->isEnabled() ? QString() : QStringLiteral(" (off)")) +
                       (action->isChecked() ? QStringLiteral(" (on)") : QString()));
            // Passes on the title without its state marks, so children of a disabled Paste would
            // still be listed as "Paste/Before".
            if (action->menu())
                out += describe(*action->menu(), title + QLatin1Char('/'));
        }
        return out;
    }
    // Follows the path one title per level: "Paste/Inside" takes "Paste", then calls itself on
    // that submenu with "Inside". The path must not be empty, and it is taken by value because
    // takeFirst() shortens it. The return type has to stay void for the ASSERT macros and FAIL.
    static void trigger(QMenu& menu, QStringList path)
    {
        const QString first = path.takeFirst();
        for (QAction* action : menu.actions()) {
            if (action->text() != first)
                continue;
            if (path.isEmpty()) {
                // QAction::trigger() does nothing on a disabled action, so this reports the real
                // reason instead of a missing notification later.
                ASSERT_TRUE(action->isEnabled()) << first.toStdString();
                action->trigger();
            } else {
                ASSERT_NE(action->menu(), nullptr) << first.toStdString();
                trigger(*action->menu(), path);
            }
            return;
        }
        FAIL() << "no item " << first.toStdString();
    }
    // A secondary click on the viewport at y (chart coordinates), as the
    // desktop delivers it: the press, then the context-menu request.
    void rightClick(double y)
    {
        // Whatever last() finds afterwards was posted by this click. Pointers obtained from last()
        // before it are no longer valid.
        posted.clear();
        // Mouse events use viewport coordinates: a chart y of 150 with the view scrolled down by
        // 40 is pressed at 110.
        const QPoint at(300, static_cast<int>(y - canvas->scrollOffset().y()));
        QTest::mousePress(canvas->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas->viewport()->mapToGlobal(at));
        QApplication::sendEvent(canvas->viewport(), &event);
        QTest::mouseRelease(canvas->viewport(), Qt::RightButton, {}, at);
    }
    // Gives the y that rightClick() expects: a row at y 40 with height 20 yields 50. Without a row
    // the result is -1.0.
    double middleOf(const TaskProtocolMTG* item) const
    {
        const PGRow* row = canvas->rows().row(canvas->rows().rowForTask(item->uniqueID()));
        return row ? row->y + row->height / 2.0 : -1.0;
    }
    // Reads the document's selection rather than the canvas's rows, and returns a copy that later
    // events do not change.
    std::vector<qint64> selection() { return document.projectOrganizer()->selectedTaskID; }
    // Searches from the newest entry backwards and returns null if the name was not posted. The
    // pointer leads into posted, so it holds only until that vector grows or is cleared.
    const Posted* last(const QString& name) const
    {
        for (auto it = posted.rbegin(); it != posted.rend(); ++it)
            if (it->name == name)
                return &*it;
        return nullptr;
    }
};

TEST_F(ChartEditCommandsTest, ASecondaryClickSelectsTheRowAndOffersTheCommandsForIt)
{
    Group* phase = addGroup(QStringLiteral("Phase"));
    Task* a = addTask(QStringLiteral("A"), phase->uniqueID());
    addTask(QStringLiteral("B"), phase->uniqueID());
    Task* c = addTask(QStringLiteral("C"));
    build();

    choose = QStringLiteral("Cut");
    rightClick(middleOf(c));
    EXPECT_EQ(menusOpened, 1);
    ASSERT_FALSE(posted.empty());
    // Selection has to come before the command, since the command acts on what is selected.
    EXPECT_EQ(posted.front().name, Notifications::SelectTask);
    EXPECT_EQ(selection(), std::vector<qint64>{c->uniqueID()});
    // contains() compares whole strings, so "Cut" without a mark also proves that the item is
    // enabled and unchecked.
    EXPECT_TRUE(shown.contains(QStringLiteral("Cut")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Copy")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Delete")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Group create")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Ungroup (off)")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Expand Group (off)")));
    // Nothing to paste yet.
    EXPECT_TRUE(shown.contains(QStringLiteral("Paste (off)")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Type/Task (on)")));
    // C stands at the top level and is the last row, so it can go neither left nor down, but it
    // can go up.
    EXPECT_TRUE(shown.contains(QStringLiteral("Move/Left (off)")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Move/Up")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Move/Down (off)")));
    ASSERT_NE(last(Notifications::WillCutTasks), nullptr);

    struct Case {
        const char* path;
        QString name;
    };
    for (const Case& chosen : {Case{"Copy", Notifications::WillCopyTasks}, Case{"Delete", Notifications::GDeleteTask},
                               Case{"Add/Milestone", Notifications::WillAddTask}}) {
        SCOPED_TRACE(chosen.path);
        choose = QString::fromLatin1(chosen.path);
        rightClick(middleOf(a));
        EXPECT_EQ(selection(), std::vector<qint64>{a->uniqueID()});
        EXPECT_NE(last(chosen.name), nullptr);
    }
    // Still holds the last case's click, Add/Milestone, for which the number sent is 1.
    EXPECT_EQ(last(Notifications::WillAddTask)->object.toUInt(), 1u);
    // A lies inside Phase, so unlike C it can move out to the left.
    EXPECT_TRUE(shown.contains(QStringLiteral("Move/Left")));

    // On the group: Ungroup and Collapsed Group, and the toggle collapses it in the chart.
    choose = QStringLiteral("Collapsed Group");
    rightClick(middleOf(phase));
    EXPECT_TRUE(shown.contains(QStringLiteral("Ungroup")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Type/Task (off)")));
    EXPECT_TRUE(phase->collapsedInUI());
    // Collapsing keeps the child's row and only marks it hidden, so the row can still be looked
    // up.
    EXPECT_TRUE(canvas->rows().row(canvas->rows().rowForTask(a->uniqueID()))->hidden);
    // With no choice the next click just records the menu, leaving the group collapsed.
    choose.clear();
    rightClick(middleOf(phase));
    EXPECT_TRUE(shown.contains(QStringLiteral("Expand Group")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Collapsed Group (off)")));
}

TEST_F(ChartEditCommandsTest, PasteOffersThePlacesAroundTheClickedRowAndOtherwisePastesAtTheEnd)
{
    addTask(QStringLiteral("A"));
    Task* b = addTask(QStringLiteral("B"));
    build();
    auto text = std::make_unique<QMimeData>();
    text->setText(QStringLiteral("From elsewhere"));
    Pasteboard::general().setMimeData(std::move(text));

    choose = QStringLiteral("Paste/Inside");
    rightClick(middleOf(b));
    EXPECT_TRUE(shown.contains(QStringLiteral("Paste/Before")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Paste/After")));
    const Posted* paste = last(Notifications::MoveCopyInPosition);
    ASSERT_NE(paste, nullptr);
    // Across these tests the position is 0 for before, 1 for after, 2 for inside and 3 for the
    // end.
    EXPECT_EQ(paste->object.toMap().value(QStringLiteral("position")).toUInt(), 2u);
    EXPECT_EQ(paste->object.toMap().value(QStringLiteral("ID")).toLongLong(), b->uniqueID());

    // Below the last row: nothing is selected, the menu still opens, and
    // with no clicked row Paste goes to the end.
    canvas->rows().selectRowsWithTasks({}, false);
    choose = QStringLiteral("Paste");
    const int opened = menusOpened;
    // With two rows, 200 points below the middle of the last one is empty chart, yet still within
    // the 400-point view.
    rightClick(middleOf(b) + 200.0);
    EXPECT_EQ(menusOpened, opened + 1);
    EXPECT_EQ(last(Notifications::SelectTask), nullptr);
    EXPECT_TRUE(shown.contains(QStringLiteral("Cut (off)")));
    // Must be looked up again, because rightClick() cleared the entry the old pointer led to.
    paste = last(Notifications::MoveCopyInPosition);
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(paste->object.toMap().value(QStringLiteral("position")).toUInt(), 3u);
    // No row was clicked, so the ID is -1 and position 3 alone says where to paste.
    EXPECT_EQ(paste->object.toMap().value(QStringLiteral("ID")).toLongLong(), -1);

    // The header opens no item menu.
    choose.clear();
    const int before = menusOpened;
    posted.clear();
    QContextMenuEvent header(QContextMenuEvent::Mouse, QPoint(300, 10), canvas->viewport()->mapToGlobal(QPoint(300, 10)));
    QApplication::sendEvent(canvas->viewport(), &header);
    EXPECT_EQ(menusOpened, before);
    EXPECT_TRUE(posted.empty());
}

// The menu key opens the menu on the selection as it stands, under the
// clicked row's bar, not on the row that happens to lie in the middle of
// the view where the desktop puts the request.
TEST_F(ChartEditCommandsTest, TheMenuKeyKeepsTheSelection)
{
    std::vector<Task*> tasks;
    for (int i = 0; i < 12; ++i)
        tasks.push_back(addTask(QStringLiteral("T") + QString::number(i)));
    build();
    canvas->rows().selectRowsWithTasks({tasks[1]->uniqueID(), tasks[2]->uniqueID()}, false);
    QPoint openedAt;
    canvas->setContextMenuRunner([&](QMenu& menu, const QPoint& at) {
        ++menusOpened;
        shown = describe(menu, QString());
        openedAt = at;
    });
    posted.clear();
    const QPoint middle = canvas->rect().center();
    // Makes sure the row under the request is neither of the selected ones (indexes 1 and 2);
    // otherwise a wrongly changed selection could go unnoticed.
    ASSERT_GE(canvas->rows().findRowAtY(middle.y() + canvas->scrollOffset().y()), 3);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, middle, canvas->mapToGlobal(middle));
    QApplication::sendEvent(canvas.get(), &event);
    EXPECT_EQ(menusOpened, 1);
    EXPECT_EQ(last(Notifications::SelectTask), nullptr);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(selection(), (std::vector<qint64>{tasks[1]->uniqueID(), tasks[2]->uniqueID()}));
    EXPECT_TRUE(shown.contains(QStringLiteral("Group create")));
    const PGRow* tapped = canvas->rows().row(canvas->rows().rowForTask(tasks[2]->uniqueID()));
    // The expected point is the bar's left edge at the bottom of the row of the last selected
    // task, moved from chart to viewport coordinates. If it is scrolled out of view, the menu is
    // expected at the viewport's centre instead.
    const QPointF under = QPointF(tapped->bar.left(), tapped->y + tapped->height) - canvas->scrollOffset();
    if (canvas->viewport()->rect().contains(under.toPoint()))
        EXPECT_EQ(openedAt, canvas->viewport()->mapToGlobal(under.toPoint()));
    else
        EXPECT_EQ(openedAt, canvas->viewport()->mapToGlobal(canvas->viewport()->rect().center()));
}

// The outline is A, Phase, Inner 1, Inner 2, B, Tail, Tail child. With both groups collapsed the
// visible rows are A, Phase, B and Tail, so one key press may have to step over several rows.
TEST_F(ChartEditCommandsTest, ArrowKeysMoveTheSelectionOverVisibleRowsOnly)
{
    Task* a = addTask(QStringLiteral("A"));
    Group* phase = addGroup(QStringLiteral("Phase"));
    addTask(QStringLiteral("Inner 1"), phase->uniqueID());
    Task* inner = addTask(QStringLiteral("Inner 2"), phase->uniqueID());
    Task* b = addTask(QStringLiteral("B"));
    Group* tail = addGroup(QStringLiteral("Tail"));
    addTask(QStringLiteral("Tail child"), tail->uniqueID());
    phase->setCollapsedInUI(true);
    tail->setCollapsedInUI(true);
    build();
    canvas->setFocus();

    struct Case {
        const char* what;
        TaskProtocolMTG* from;
        Qt::Key key;
        TaskProtocolMTG* to; // nothing: the selection stays
    };
    const std::vector<Case> cases{
        {"up past a collapsed group lands on the group", b, Qt::Key_Up, phase},
        {"down from the group skips its hidden children", phase, Qt::Key_Down, b},
        {"up on the first row stays", a, Qt::Key_Up, nullptr},
        {"down on a collapsed group that ends the outline stays", tail, Qt::Key_Down, nullptr},
        {"up from a hidden row goes to the visible row above it", inner, Qt::Key_Up, phase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas->rows().selectRowsWithTasks({c.from->uniqueID()}, false);
        // Drops anything recorded while the starting row was being selected, so a SelectTask found
        // below comes from the key.
        posted.clear();
        QTest::keyClick(canvas.get(), c.key);
        if (c.to) {
            ASSERT_NE(last(Notifications::SelectTask), nullptr);
            EXPECT_EQ(last(Notifications::SelectTask)->object.toList(), QVariantList{c.to->uniqueID()});
            EXPECT_NE(last(Notifications::MoveRowToVisibleRect), nullptr);
            EXPECT_EQ(selection(), std::vector<qint64>{c.to->uniqueID()});
        } else {
            EXPECT_EQ(last(Notifications::SelectTask), nullptr);
        }
    }
}

TEST_F(ChartEditCommandsTest, EditKeysPostTheCommandsForTheSelectionAndPasteAsksWhereItems)
{
    Task* a = addTask(QStringLiteral("A"));
    Task* b = addTask(QStringLiteral("B"));
    build();
    canvas->setFocus();

    // Nothing selected: Copy, Cut and Delete are off and post nothing.
    canvas->rows().selectRowsWithTasks({}, false);
    posted.clear();
    for (QKeySequence::StandardKey key : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Delete}) {
        QTest::keySequence(canvas.get(), QKeySequence(key));
        // Checked after each key, so none of the three may have brought about a selection.
        EXPECT_FALSE(canvas->isEditCommandEnabled(GantView::EditCommand::Copy));
    }
    EXPECT_TRUE(posted.empty());
    EXPECT_FALSE(canvas->isEditCommandEnabled(GantView::EditCommand::Paste));

    QTest::keySequence(canvas.get(), QKeySequence(QKeySequence::SelectAll));
    ASSERT_NE(last(Notifications::SelectTask), nullptr);
    EXPECT_EQ(selection().size(), 2u);
    canvas->rows().selectRowsWithTasks({b->uniqueID()}, false);
    // Select All has posted too; from here on only the editing keys count. The checks look up by
    // name and do not test the order.
    posted.clear();
    QTest::keySequence(canvas.get(), QKeySequence(QKeySequence::Copy));
    QTest::keySequence(canvas.get(), QKeySequence(QKeySequence::Cut));
    QTest::keyClick(canvas.get(), Qt::Key_Delete);
    EXPECT_NE(last(Notifications::WillCopyTasks), nullptr);
    EXPECT_NE(last(Notifications::WillCutTasks), nullptr);
    EXPECT_NE(last(Notifications::GDeleteTask), nullptr);

    // Text pastes after the clicked row at once.
    auto text = std::make_unique<QMimeData>();
    text->setText(QStringLiteral("Line"));
    Pasteboard::general().setMimeData(std::move(text));
    posted.clear();
    QTest::keySequence(canvas.get(), QKeySequence(QKeySequence::Paste));
    ASSERT_NE(last(Notifications::MoveCopyInPosition), nullptr);
    // Position 1 is after the clicked row, here B, and it is sent without a menu.
    EXPECT_EQ(last(Notifications::MoveCopyInPosition)->object.toMap().value(QStringLiteral("position")).toUInt(), 1u);
    EXPECT_EQ(last(Notifications::MoveCopyInPosition)->object.toMap().value(QStringLiteral("ID")).toLongLong(),
              b->uniqueID());

    // Items ask where: before, inside or after the clicked row.
    auto items = std::make_unique<QMimeData>();
    // The type alone makes Paste ask for a place; the bytes are arbitrary and need not form a
    // valid task.
    items->setData(PasteboardTypes::CVTaskCopyType, QByteArrayLiteral("whatever the receiver will check"));
    Pasteboard::general().setMimeData(std::move(items));
    canvas->rows().selectRowsWithTasks({a->uniqueID()}, false);
    posted.clear();
    choose = QStringLiteral("Before");
    QTest::keySequence(canvas.get(), QKeySequence(QKeySequence::Paste));
    // Comparing the whole list proves the order too, and that the three items are enabled. This
    // menu is flat, so the choice is "Before" and not "Paste/Before".
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Before"), QStringLiteral("Inside"), QStringLiteral("After")}));
    ASSERT_NE(last(Notifications::MoveCopyInPosition), nullptr);
    EXPECT_EQ(last(Notifications::MoveCopyInPosition)->object.toMap().value(QStringLiteral("position")).toUInt(), 0u);
    EXPECT_EQ(last(Notifications::MoveCopyInPosition)->object.toMap().value(QStringLiteral("ID")).toLongLong(),
              a->uniqueID());
    // No clicked row: at the end, without asking.
    canvas->rows().selectRowsWithTasks({}, false);
    posted.clear();
    QTest::keySequence(canvas.get(), QKeySequence(QKeySequence::Paste));
    ASSERT_NE(last(Notifications::MoveCopyInPosition), nullptr);
    // choose is still "Before", so a menu opened by mistake would have sent position 0 instead of
    // 3.
    EXPECT_EQ(last(Notifications::MoveCopyInPosition)->object.toMap().value(QStringLiteral("position")).toUInt(), 3u);
}

} // namespace
