#include "ReceiverFixture.h"

#include "GantaTableModel.h"
#include "Group.h"
#include "OutlineViewHideableOutline.h"
#include "ProjectSettings.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <algorithm>

namespace {

// Every item of a menu and its submenus, one line each: its path, "on" or
// "off", and "checked" for a checked item; "-" for a separator.
QStringList menuState(const QMenu& menu, const QString& prefix = QString())
{
    QStringList lines;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            lines.append(prefix + QLatin1Char('-'));
            continue;
        }
        const QString path = prefix + action->text();
        lines.append(path + (action->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off"))
                     + (action->isChecked() ? QStringLiteral(" checked") : QString()));
        if (action->menu())
            lines.append(menuState(*action->menu(), path + QLatin1Char('/')));
    }
    return lines;
}

// The outline of a shown Gantt view beside its command receiver, as in the
// window: it reads the chart's rows, and its context menu reaches the plan
// through the bus.
class OutlineContextMenuTest : public GanttCommandReceiverTest {
protected:
    std::unique_ptr<GantaTableModel> model;
    std::unique_ptr<OutlineViewHideableOutline> outline;
    // What the menu runner does with the menu: the item of this path is
    // triggered (must be enabled); with no path the items are only recorded.
    QString choose;
    QStringList shown;
    int menusOpened = 0;

    void TearDown() override
    {
        closeOutline();
        GanttCommandReceiverTest::TearDown();
    }
    void closeOutline()
    {
        outline.reset();
        if (chartRows)
            chartRows->rows.setListener(nullptr);
        model.reset();
    }
    void restart()
    {
        closeOutline();
        GanttCommandReceiverTest::TearDown();
        GanttCommandReceiverTest::SetUp();
        menusOpened = 0;
    }
    void build()
    {
        chartRows->rows.reBuildAllRows();
        model = std::make_unique<GantaTableModel>(document.get(), &chartRows->rows);
        chartRows->rows.setListener(model.get());
        outline = std::make_unique<OutlineViewHideableOutline>(model.get());
        outline->resize(700, 400);
        outline->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(outline.get()));
        outline->setMenuRunner([this](QMenu& menu, const QPoint&) {
            ++menusOpened;
            shown = menuState(menu);
            if (!choose.isEmpty())
                pick(menu, choose.split(QLatin1Char('/')));
        });
    }
    static void pick(QMenu& menu, QStringList path)
    {
        const QString first = path.takeFirst();
        for (QAction* action : menu.actions()) {
            if (action->text() != first)
                continue;
            if (path.isEmpty()) {
                ASSERT_TRUE(action->isEnabled()) << first.toStdString();
                action->trigger();
            } else {
                ASSERT_NE(action->menu(), nullptr) << first.toStdString();
                pick(*action->menu(), path);
            }
            return;
        }
        FAIL() << "no item " << first.toStdString();
    }
    // A secondary click in the outline's rows: the press, then the menu
    // event the platform sends with it. `id` -1 clicks below the last row.
    void rightClick(qint64 id, const QString& path = QString(), Qt::KeyboardModifiers modifiers = {})
    {
        QPoint at(200, outline->viewport()->height() - 5);
        if (id >= 0) {
            const QModelIndex index = model->indexForTask(id, GantaTableModel::TitleColumn);
            ASSERT_TRUE(index.isValid());
            at = outline->visualRect(index).center();
        }
        choose = path;
        QTest::mousePress(outline->viewport(), Qt::RightButton, modifiers, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, outline->viewport()->mapToGlobal(at), modifiers);
        QApplication::sendEvent(outline->viewport(), &event);
        QTest::mouseRelease(outline->viewport(), Qt::RightButton, modifiers, at);
        QApplication::processEvents();
        // A new item's title opens for typing; the next command comes first.
        if (QWidget* editor = QApplication::focusWidget();
            editor && editor != outline.get() && outline->isAncestorOf(editor))
            QTest::keyClick(editor, Qt::Key_Escape);
    }
    void selectInOutline(const std::vector<qint64>& ids)
    {
        outline->selectionModel()->clearSelection();
        for (qint64 id : ids)
            outline->selectionModel()->setCurrentIndex(model->indexForTask(id, GantaTableModel::TitleColumn),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QApplication::processEvents();
    }
    std::vector<qint64> selection() const { return document->projectOrganizer()->selectedTaskID; }
    std::vector<qint64> selectedInOutline() const
    {
        std::vector<qint64> ids;
        for (const QModelIndex& index : outline->selectionModel()->selectedRows())
            ids.push_back(model->taskIdOf(index));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // a, G [b, c], d: a group of two tasks between two tasks, c linked to d.
    struct Plan {
        qint64 a, group, b, c, d;
    };
    Plan makePlan()
    {
        const std::vector<qint64> ids = addTasks(4);
        select({ids[1], ids[2]});
        post(document.get(), Notifications::GroupTasks);
        const qint64 group = receiver->organizer().selectedTaskID().back();
        for (std::size_t i = 0; i < ids.size(); ++i)
            plan()->taskFromID(ids[i])->setTitle(QString(QLatin1Char('a' + static_cast<char>(i))));
        plan()->taskFromID(group)->setTitle(QStringLiteral("G"));
        select({ids[2], ids[3]});
        EXPECT_TRUE(receiver->connectTasks(ConnectType::FS));
        select({});
        document->undoRedoManager()->reset();
        return Plan{ids[0], group, ids[1], ids[2], ids[3]};
    }
};

// The menu's items, in order, with their texts and their enabled states for
// the selection the secondary click leaves.
TEST_F(OutlineContextMenuTest, TheItemsAndTheirStatesFollowTheClickedRows)
{
    const Plan p = makePlan();
    build();
    const QStringList labels = [] {
        QStringList lines;
        lines << "Task Prefix on"
              << "Task Prefix/None on checked"
              << "Task Prefix/WBS Number on"
              << "Task Prefix/ID on";
        for (const QString& side : {QStringLiteral("Left Label"), QStringLiteral("Right Label")}) {
            lines << side + " on";
            for (const char* label : {"None", "Title", "Assigned", "Start Date", "End Date", "Effort", "Duration",
                                      "Completed", "Task Cost"})
                lines << side + "/" + label + " on" + (QString::fromLatin1(label) == "None" ? " checked" : "");
        }
        return lines;
    }();
    // Per case: Cut/Copy/Delete, Move's Down Right Up Left, Group create,
    // Ungroup, Expand, Collapse, and Type's Task Group Milestone (enabled,
    // checked).
    struct Case {
        const char* name;
        std::vector<qint64> selected; // several rows: selected in the outline, the menu built directly
        qint64 clicked; // one row: clicked with the secondary button (-1: below the rows)
        bool collapsed;
        bool edits;
        const char* move;
        bool group, ungroup, expand, collapse;
        const char* type;
    };
    const Case cases[] = {
        {"nothing selected, a click below the rows",
         {},
         -1,
         false,
         false,
         "----",
         false,
         false,
         false,
         false,
         "------"},
        {"the first task", {}, p.a, false, true, "d---", true, false, false, false, "xxx-x-"},
        {"the second task in the group", {}, p.c, false, true, "durl", true, false, false, false, "xxx-x-"},
        {"the first task in the group", {}, p.b, false, true, "d-ul", true, false, false, false, "xxx-x-"},
        {"the last task", {}, p.d, false, true, "-ru-", true, false, false, false, "xxx-x-"},
        {"an open group with items", {}, p.group, false, true, "dru-", false, true, false, true, "--xx--"},
        {"a collapsed group", {}, p.group, true, true, "dru-", false, true, true, false, "--xx--"},
        // The check marks follow the last selected item.
        {"two tasks", {p.a, p.d}, -2, false, true, "dru-", true, false, false, false, "-x----"},
        {"a task and a group", {p.d, p.group}, -2, false, true, "dru-", true, false, false, false, "---x--"},
        // Up by the runs of rows: the one run starts at the first row.
        {"a run from the first row", {p.a, p.group}, -2, false, true, "dr--", true, false, false, false, "---x--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (plan()->taskFromID(p.group)->asGroup()->collapsedInUI() != c.collapsed) {
            selectInOutline({p.group});
            chartRows->rows.groupCollapsingButtonClicked(chartRows->rows.rowForTask(p.group));
        }
        if (c.clicked == -2) {
            selectInOutline(c.selected);
            QMenu menu;
            outline->fillContextMenu(menu);
            shown = menuState(menu);
        } else {
            selectInOutline({});
            rightClick(c.clicked);
        }
        const auto on = [](bool enabled) { return QString::fromLatin1(enabled ? " on" : " off"); };
        QStringList expected{"Add on", "Add/Task on", "Add/Group on", "Add/Milestone on"};
        expected << "Cut" + on(c.edits) << "Copy" + on(c.edits) << "Paste off"
                 << "Delete" + on(c.edits) << "-";
        expected << "Move on";
        const char* moves[] = {"Down", "Right", "Up", "Left"};
        for (int i = 0; i < 4; ++i)
            expected << QStringLiteral("Move/") + moves[i] + on(c.move[i] != '-');
        expected << "Group create" + on(c.group) << "Ungroup" + on(c.ungroup) << "Expand Group" + on(c.expand)
                 << "Collapsed Group" + on(c.collapse) << "Type on";
        const char* kinds[] = {"Task", "Group", "Milestone"};
        for (int i = 0; i < 3; ++i)
            expected << QStringLiteral("Type/") + kinds[i] + on(c.type[2 * i] == 'x')
                    + (c.type[2 * i + 1] == 'x' ? " checked" : "");
        expected << "-" << labels;
        EXPECT_EQ(shown.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    }
}

TEST_F(OutlineContextMenuTest, ASecondaryClickSelectsTheClickedRowAloneAndBelowTheRowsKeepsTheSelection)
{
    const Plan p = makePlan();
    build();
    selectInOutline({p.a, p.b, p.d});
    ASSERT_EQ(selection().size(), 3u);
    // On a row of the selection: that row alone, in the document and the
    // outline, and the row pasted around.
    rightClick(p.b);
    EXPECT_EQ(menusOpened, 1);
    EXPECT_EQ(selection(), std::vector<qint64>{p.b});
    EXPECT_EQ(selectedInOutline(), std::vector<qint64>{p.b});
    EXPECT_EQ(chartRows->rows.lastTapedTaskID(), std::optional<qint64>(p.b));
    // On a row outside it.
    rightClick(p.d);
    EXPECT_EQ(selection(), std::vector<qint64>{p.d});
    EXPECT_EQ(selectedInOutline(), std::vector<qint64>{p.d});
    // Below the last row: the menu opens on the selection as it was.
    selectInOutline({p.a, p.c});
    rightClick(-1);
    EXPECT_EQ(menusOpened, 3);
    EXPECT_EQ(selection(), (std::vector<qint64>{p.a, p.c}));
    EXPECT_TRUE(shown.contains(QStringLiteral("Group create on")));
    EXPECT_EQ(undoSteps(), 0u);
}

// The menu key opens the menu on the selection as it stands, under the
// current row, whatever row lies at the event's point.
TEST_F(OutlineContextMenuTest, TheMenuKeyKeepsTheSelection)
{
    const Plan p = makePlan();
    build();
    selectInOutline({p.b, p.d});
    QPoint openedAt;
    outline->setMenuRunner([&](QMenu& menu, const QPoint& at) {
        ++menusOpened;
        shown = menuState(menu);
        openedAt = at;
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 40), outline->mapToGlobal(QPoint(5, 40)));
    QApplication::sendEvent(outline.get(), &event);
    EXPECT_EQ(menusOpened, 1);
    EXPECT_EQ(selection(), (std::vector<qint64>{p.b, p.d}));
    EXPECT_TRUE(shown.contains(QStringLiteral("Group create on")));
    const QRect current = outline->visualRect(model->indexForTask(p.d));
    EXPECT_EQ(openedAt, outline->viewport()->mapToGlobal(current.bottomLeft()));
}

// A title being typed is stored as its own step before the menu's command.
TEST_F(OutlineContextMenuTest, ATitleBeingTypedIsItsOwnStepBeforeTheMenusCommand)
{
    const Plan p = makePlan();
    build();
    outline->setCurrentIndex(model->indexForTask(p.a, GantaTableModel::TitleColumn));
    QTest::keyClick(outline.get(), Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != outline.get());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Survey"));
    rightClick(p.d, QStringLiteral("Delete"));
    EXPECT_EQ(plan()->taskFromID(p.a)->title(), QStringLiteral("Survey"));
    EXPECT_EQ(plan()->taskFromID(p.d), nullptr);
    EXPECT_EQ(undoSteps(), 2u);
    post(document.get(), Notifications::WillUndo);
    EXPECT_NE(plan()->taskFromID(p.d), nullptr);
    EXPECT_EQ(plan()->taskFromID(p.a)->title(), QStringLiteral("Survey"));
    post(document.get(), Notifications::WillUndo);
    EXPECT_EQ(plan()->taskFromID(p.a)->title(), QStringLiteral("a"));
}

// Each command chosen from the outline's menu is one undo step on the
// outline's document, and undoing it brings back exactly the plan before;
// a choice that changes nothing records no step.
TEST_F(OutlineContextMenuTest, EachCommandIsOneUndoStepUndoneExactly)
{
    struct Case {
        const char* name;
        const char* path;
        char row; // the clicked row: a, G, b, c, d
        int steps;
    };
    const Case cases[] = {
        {"add a task", "Add/Task", 'a', 1},
        {"add a group", "Add/Group", 'b', 1},
        {"add a milestone", "Add/Milestone", 'G', 1},
        {"cut a task", "Cut", 'c', 1},
        {"cut a group", "Cut", 'G', 1},
        {"copy", "Copy", 'a', 0},
        {"delete a task", "Delete", 'c', 1},
        {"delete a group", "Delete", 'G', 1},
        {"move down", "Move/Down", 'a', 1},
        {"move up", "Move/Up", 'd', 1},
        {"move the group's first item up", "Move/Up", 'b', 1},
        {"move the group's last item down", "Move/Down", 'c', 1},
        {"move the group down", "Move/Down", 'G', 1},
        {"move right", "Move/Right", 'd', 1},
        {"move left", "Move/Left", 'c', 1},
        {"group a task", "Group create", 'd', 1},
        {"ungroup", "Ungroup", 'G', 1},
        {"a task becomes a milestone", "Type/Milestone", 'c', 1},
        {"a task becomes a group", "Type/Group", 'a', 1},
        {"a task stays a task", "Type/Task", 'a', 0},
        {"a label", "Right Label/Title", 'b', 1},
        {"the label already shown", "Task Prefix/None", 'b', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        const Plan p = makePlan();
        build();
        const qint64 row = c.row == 'a' ? p.a : c.row == 'G' ? p.group : c.row == 'b' ? p.b : c.row == 'c' ? p.c : p.d;
        const QStringList before = planState();
        rightClick(row, QString::fromLatin1(c.path));
        EXPECT_EQ(menusOpened, 1);
        EXPECT_EQ(undoSteps(), static_cast<std::size_t>(c.steps));
        if (c.steps == 0) {
            EXPECT_EQ(planState(), before);
            continue;
        }
        EXPECT_NE(planState(), before);
        post(document.get(), Notifications::WillUndo);
        EXPECT_EQ(undoSteps(), 0u);
        EXPECT_EQ(planState(), before);
        // The outline shows the plan it went back to.
        EXPECT_EQ(model->rowCount(), 3);
        EXPECT_TRUE(model->indexForTask(row).isValid());
    }
}

// Copy and Paste from the outline's menu: the copy goes where the second
// menu says around the row it was opened on, in one undo step.
TEST_F(OutlineContextMenuTest, CopyAndPasteFromTheMenuPlaceTheCopyAroundTheClickedRow)
{
    struct Case {
        const char* path;
        char row;
        bool inGroup;
        char before, after; // the items next to the copy in outline order ('-' none)
    };
    const Case cases[] = {
        {"Paste/Before", 'G', false, 'a', 'G'},
        {"Paste/Inside", 'G', true, 'G', 'b'},
        {"Paste/After", 'd', false, 'd', '-'},
        {"Paste/Before", 'c', true, 'b', 'c'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.row);
        restart();
        const Plan p = makePlan();
        const auto idOf = [&p](char row) {
            return row == 'a' ? p.a
                : row == 'G'  ? p.group
                : row == 'b'  ? p.b
                : row == 'c'  ? p.c
                : row == 'd'  ? p.d
                              : -1;
        };
        build();
        rightClick(p.a, QStringLiteral("Copy"));
        EXPECT_EQ(undoSteps(), 0u);
        const QStringList before = planState();
        rightClick(idOf(c.row), QString::fromLatin1(c.path));
        EXPECT_EQ(undoSteps(), 1u);
        EXPECT_EQ(plan()->taskCount(), 6);
        const std::vector<qint64> pasted = selection();
        ASSERT_EQ(pasted.size(), 1u);
        const TaskProtocolMTG* copy = plan()->taskFromID(pasted[0]);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->title(), QStringLiteral("a"));
        EXPECT_EQ(copy->father(), c.inGroup ? p.group : -1);
        const auto at = [this](qint64 position) -> qint64 {
            for (const auto& [id, item] : plan()->tasks())
                if (item->curentPosition() == position)
                    return id;
            return -1;
        };
        EXPECT_EQ(at(copy->curentPosition() - 1), idOf(c.before));
        EXPECT_EQ(at(copy->curentPosition() + 1), idOf(c.after));
        EXPECT_TRUE(model->indexForTask(pasted[0]).isValid());
        post(document.get(), Notifications::WillUndo);
        EXPECT_EQ(planState(), before);
    }
}

// Collapsing and expanding from the menu folds the group in the chart and
// in the outline alike; the flag is kept with the plan, so each is an undo
// step of its own, as the chart's group button and View > Collapse are.
TEST_F(OutlineContextMenuTest, CollapseAndExpandFoldTheGroupInBothViewsEachAnUndoStep)
{
    const Plan p = makePlan();
    build();
    const QModelIndex group = model->indexForTask(p.group);
    ASSERT_TRUE(outline->isExpanded(group));
    rightClick(p.group, QStringLiteral("Collapsed Group"));
    EXPECT_TRUE(plan()->taskFromID(p.group)->asGroup()->collapsedInUI());
    EXPECT_FALSE(outline->isExpanded(model->indexForTask(p.group)));
    EXPECT_TRUE(chartRows->rows.row(chartRows->rows.rowForTask(p.b))->hidden);
    rightClick(p.group, QStringLiteral("Expand Group"));
    EXPECT_FALSE(plan()->taskFromID(p.group)->asGroup()->collapsedInUI());
    EXPECT_TRUE(outline->isExpanded(model->indexForTask(p.group)));
    EXPECT_FALSE(chartRows->rows.row(chartRows->rows.rowForTask(p.b))->hidden);
    EXPECT_EQ(undoSteps(), 2u);
    // Undoing the expand folds the group again in both views.
    document->undoRedoManager()->undo();
    QApplication::processEvents();
    EXPECT_TRUE(plan()->taskFromID(p.group)->asGroup()->collapsedInUI());
    EXPECT_FALSE(outline->isExpanded(model->indexForTask(p.group)));
    EXPECT_TRUE(chartRows->rows.row(chartRows->rows.rowForTask(p.b))->hidden);
}

// The menu of one window's outline edits that window's plan, whichever
// document is shown elsewhere or was used last.
TEST_F(OutlineContextMenuTest, TheMenuActsOnTheOutlinesOwnDocument)
{
    const Plan p = makePlan();
    build();
    std::unique_ptr<CVDocument> other = emptyDocument();
    GanttCommandReceiver otherReceiver(other.get());
    otherReceiver.viewWillAppear();
    ShownChartRows otherRows(other.get());
    const std::vector<qint64> otherIDs = addTasks(2, other.get());
    post(other.get(), Notifications::SelectTask, QVariantList{otherIDs[0]});
    const std::size_t otherSteps = other->undoRedoManager()->undoArr().size();

    rightClick(p.d, QStringLiteral("Delete"));
    EXPECT_EQ(plan()->taskFromID(p.d), nullptr);
    rightClick(p.a, QStringLiteral("Type/Milestone"));
    EXPECT_TRUE(plan()->taskFromID(p.a)->isMileStone());
    EXPECT_EQ(other->project()->taskCount(), 2);
    EXPECT_TRUE(other->project()->taskFromID(otherIDs[0])->isTask());
    EXPECT_EQ(other->undoRedoManager()->undoArr().size(), otherSteps);
    EXPECT_EQ(undoSteps(), 2u);
}

// The Edit menu's commands while the outline has the focus work on its
// selection: Delete, Deselect All and Undo, with their enabled states.
TEST_F(OutlineContextMenuTest, TheEditCommandsWorkOnTheOutlinesSelection)
{
    using Command = OutlineViewHideableOutline::EditCommand;
    const Plan p = makePlan();
    build();
    for (Command command : {Command::Cut, Command::Copy, Command::Delete, Command::DeselectAll, Command::Paste})
        EXPECT_FALSE(outline->isEditCommandEnabled(command));
    EXPECT_TRUE(outline->isEditCommandEnabled(Command::SelectAll));

    selectInOutline({p.a, p.d});
    for (Command command : {Command::Cut, Command::Copy, Command::Delete, Command::DeselectAll})
        EXPECT_TRUE(outline->isEditCommandEnabled(command));
    const QStringList before = planState();
    outline->runEditCommand(Command::Delete);
    EXPECT_EQ(plan()->taskFromID(p.a), nullptr);
    EXPECT_EQ(plan()->taskFromID(p.d), nullptr);
    EXPECT_FALSE(model->indexForTask(p.a).isValid());
    EXPECT_EQ(undoSteps(), 1u);
    outline->runEditCommand(Command::Undo);
    EXPECT_EQ(planState(), before);
    EXPECT_EQ(undoSteps(), 0u);
    outline->runEditCommand(Command::Redo);
    EXPECT_EQ(plan()->taskFromID(p.a), nullptr);
    outline->runEditCommand(Command::Undo);

    selectInOutline({p.b});
    outline->runEditCommand(Command::DeselectAll);
    EXPECT_TRUE(selection().empty());
    EXPECT_TRUE(selectedInOutline().empty());
    // Select All takes the rows open in the outline.
    outline->runEditCommand(Command::SelectAll);
    EXPECT_EQ(selection().size(), 5u);
    EXPECT_EQ(undoSteps(), 0u);
}

} // namespace
