/*
 * Drives a chart's context menu, Delete key and mouse against a live document, then checks the
 * plan, the shown rows and the number of undo steps. A test fills the document first, calls
 * build() to put a chart on it, and then uses rightClickOn(), which stores a menu path and sends
 * the events; the menu runner installed by build() reads that path and pick() triggers the
 * matching item. Commands take effect through the document, so results are read from the plan and
 * its undo manager rather than from the menu. The table-driven tests call restart(), makePlan()
 * and build() in that order for each case, because ids and row pointers from one document mean
 * nothing in the next.
 */
#include "ReceiverFixture.h"

#include "BarGeometry.h"
#include "GantView.h"
#include "Color.h"
#include "Group.h"
#include "ProjectSettings.h"
#include "Task.h"
#include "RowOrganaizer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

// The chart's context menu driving the document's command receiver, as in
// the window: the chosen item reaches the plan through the bus.
class ChartContextMenuCommandsTest : public GanttCommandReceiverTest {
protected:
    // Null until build() runs. It is constructed on the raw document pointer, so it has to be
    // destroyed before the document is.
    std::unique_ptr<GantView> canvas;
    // Item texts joined by slashes, such as "Paste/After". Empty means the menu opens and closes
    // with nothing chosen.
    QString choose;

    void TearDown() override
    {
        // The chart goes first, while the document it points at still exists.
        canvas.reset();
        GanttCommandReceiverTest::TearDown();
    }
    // Call it after the plan has been filled. A failed assertion here leaves only this method, not
    // the calling test, so later lines would still run on a half-prepared chart.
    void build()
    {
        canvas = std::make_unique<GantView>(document.get());
        // The line of the present time stands still: the pictures compared
        // are taken seconds apart.
        canvas->setNow(plan()->startDate());
        canvas->resize(QSize(800, 400));
        canvas->reload();
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
        // The runner receives the finished menu in place of a user, so no popup waits for input.
        // It reads the path when the menu opens, which lets one runner serve every later click.
        canvas->setContextMenuRunner([this](QMenu& menu, const QPoint&) {
            if (!choose.isEmpty())
                pick(menu, choose.split(QLatin1Char('/')));
        });
    }
    // Walks the menu one level per call. For "Paste/After" it finds "Paste", enters its submenu
    // and triggers "After" there. The path is passed by value, so each level can strip its own
    // first part; it must not be empty.
    static void pick(QMenu& menu, QStringList path)
    {
        const QString first = path.takeFirst();
        for (QAction* action : menu.actions()) {
            if (action->text() != first)
                continue;
            if (path.isEmpty()) {
                // Triggering a disabled action does nothing, which would look like a command
                // without effect; the assertion reports it as what it is.
                ASSERT_TRUE(action->isEnabled()) << first.toStdString();
                action->trigger();
            } else {
                // More path is left, so this item has to open a submenu.
                ASSERT_NE(action->menu(), nullptr);
                pick(*action->menu(), path);
            }
            // The first item with the text wins, and leaving here keeps the failure below for a
            // text that no item has.
            return;
        }
        FAIL() << "no item " << first.toStdString();
    }
    // Gives the next case of a table a fresh document inside the same test. The chart is null
    // afterwards, and ids taken earlier no longer apply.
    void restart()
    {
        canvas.reset();
        GanttCommandReceiverTest::TearDown();
        GanttCommandReceiverTest::SetUp();
    }
    // What the chart shows: the visible rows' items, top to bottom.
    std::vector<qint64> shownRows() const
    {
        std::vector<qint64> ids;
        for (int index : canvas->rows().visibleRows())
            ids.push_back(canvas->rows().row(index)->taskId);
        return ids;
    }
    // a, G [b, c], d: a group of two tasks between two tasks, c linked to d.
    struct Plan {
        qint64 a, group, b, c, d;
    };
    // Works on the fixture's document unless another is given. The steps go through the same
    // notifications as the commands, so that document needs a receiver listening before the call.
    Plan makePlan(CVDocument* to = nullptr)
    {
        to = to ? to : document.get();
        const std::vector<qint64> ids = addTasks(4, to);
        post(to, Notifications::SelectTask, QVariantList{ids[1], ids[2]});
        post(to, Notifications::GroupTasks);
        // The notification returns no id. Grouping leaves the new group as the last selected item,
        // so its id is read there, before the next selection replaces it.
        const qint64 group = to->projectOrganizer()->lastSelectTaskID();
        // Titles follow the order of creation: index 0 becomes "a" and index 3 becomes "d". They
        // make the items tell apart in a compared plan state.
        for (std::size_t i = 0; i < ids.size(); ++i)
            to->project()->taskFromID(ids[i])->setTitle(QString(QLatin1Char('a' + static_cast<char>(i))));
        to->project()->taskFromID(group)->setTitle(QStringLiteral("G"));
        post(to, Notifications::SelectTask, QVariantList{ids[2], ids[3]});
        post(to, Notifications::WillConnectTasks, 0u);
        post(to, Notifications::SelectTask);
        // Building the plan recorded steps of its own. Clearing them lets the tests expect
        // absolute counts, starting at 0.
        to->undoRedoManager()->reset();
        return Plan{ids[0], group, ids[1], ids[2], ids[3]};
    }
    // Aims at the middle of the item's row, at a fixed x of 300 whether or not a bar is there. Row
    // positions are canvas coordinates, so the scroll offset is taken off: a row at y 60 with
    // height 20, scrolled by 30, is clicked at 40. The row must lie inside the viewport.
    void rightClickOn(qint64 id, const QString& path)
    {
        const PGRow* row = canvas->rows().row(canvas->rows().rowForTask(id));
        ASSERT_NE(row, nullptr);
        const QPoint at(300, static_cast<int>(row->y + row->height / 2.0 - canvas->scrollOffset().y()));
        // Set before the events, since the runner reads it while the context menu event is being
        // handled.
        choose = path;
        QTest::mousePress(canvas->viewport(), Qt::RightButton, {}, at);
        // The menu event is sent by hand between press and release, and sendEvent delivers it at
        // once instead of queueing it.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas->viewport()->mapToGlobal(at));
        QApplication::sendEvent(canvas->viewport(), &event);
        QTest::mouseRelease(canvas->viewport(), Qt::RightButton, {}, at);
    }
};

// Cut, paste, paste of a copy and delete are four undo steps; Copy itself adds none. The steps are
// then taken back one at a time to show that none of them were merged.
TEST_F(ChartContextMenuCommandsTest, CutAndPasteFromTheChartMenuMoveTheItemAndUndoStepByStep)
{
    const std::vector<qint64> ids = addTasks(4);
    build();
    const std::size_t steps = undoSteps();
    rightClickOn(ids[1], QStringLiteral("Cut"));
    EXPECT_EQ(plan()->taskFromID(ids[1]), nullptr);
    EXPECT_EQ(canvas->rows().rowForTask(ids[1]), -1);
    EXPECT_EQ(undoSteps(), steps + 1);

    rightClickOn(ids[3], QStringLiteral("Paste/After"));
    ASSERT_NE(plan()->taskFromID(ids[1]), nullptr);
    // With the item cut, the other three stand at positions 0, 1 and 2, so pasting after the last
    // one gives 3. The item also keeps its id through cut and paste.
    EXPECT_EQ(plan()->taskFromID(ids[1])->curentPosition(), 3);
    EXPECT_EQ(undoSteps(), steps + 2);
    EXPECT_GE(canvas->rows().rowForTask(ids[1]), 0);

    rightClickOn(ids[0], QStringLiteral("Copy"));
    rightClickOn(ids[2], QStringLiteral("Paste/Before"));
    EXPECT_EQ(plan()->taskCount(), 5);
    rightClickOn(ids[0], QStringLiteral("Delete"));
    EXPECT_EQ(plan()->taskFromID(ids[0]), nullptr);

    // Three undos take back the delete, the pasted copy and the first paste, which leaves the plan
    // as it was just after the cut.
    for (int undone = 0; undone < 3; ++undone)
        post(document.get(), Notifications::WillUndo);
    EXPECT_EQ(plan()->taskFromID(ids[1]), nullptr);
    // The fourth undo takes back the cut, and the item returns to its first position, 1.
    post(document.get(), Notifications::WillUndo);
    EXPECT_EQ(plan()->taskCount(), 4);
    EXPECT_EQ(plan()->taskFromID(ids[1])->curentPosition(), 1);
}

// The labels' menus show the stored codes with their check marks.
TEST_F(ChartContextMenuCommandsTest, TheLabelMenusCheckTheStoredCodes)
{
    const std::vector<qint64> ids = addTasks(1);
    build();
    QStringList checked;
    QStringList items;
    // Replaces the runner from build(), so the stored path plays no part here. Nothing is
    // triggered; the runner only writes down the items and check marks, clearing both lists at
    // each opening so that cases don't add up.
    canvas->setContextMenuRunner([&](QMenu& menu, const QPoint&) {
        checked.clear();
        items.clear();
        for (QAction* top : menu.actions()) {
            // Keeps only submenus, and of those only the label menus and the prefix menu.
            if (!top->menu()
                || (!top->text().contains(QStringLiteral("Label")) && top->text() != QStringLiteral("Task Prefix")))
                continue;
            EXPECT_TRUE(top->isEnabled());
            for (QAction* action : top->menu()->actions()) {
                items.append(top->text() + QLatin1Char('/') + action->text());
                if (action->isChecked())
                    checked.append(top->text() + QLatin1Char('/') + action->text());
            }
        }
    });
    // Opens the menu without any mouse press, which is enough when no command is to be chosen. The
    // row is looked up on each call.
    const auto open = [&] {
        const PGRow* row = canvas->rows().row(canvas->rows().rowForTask(ids[0]));
        const QPoint at(300, static_cast<int>(row->y + row->height / 2.0 - canvas->scrollOffset().y()));
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas->viewport()->mapToGlobal(at));
        QApplication::sendEvent(canvas->viewport(), &event);
    };
    open();
    const QStringList labels{"None", "Title", "Assigned", "Start Date", "End Date", "Effort", "Duration", "Completed",
                             "Task Cost"};
    // Three prefixes, then nine labels for the left side and the same nine for the right: 21 items
    // whose order matters.
    QStringList expected{"Task Prefix/None", "Task Prefix/WBS Number", "Task Prefix/ID"};
    for (const QString& side : {QStringLiteral("Left Label"), QStringLiteral("Right Label")})
        for (const QString& label : labels)
            expected.append(side + QLatin1Char('/') + label);
    EXPECT_EQ(items, expected);

    struct Case {
        const char* name;
        quint64 prefix, left, right;
        QStringList checked;
    };
    // A label code is the index in the list above, so 8 checks "Task Cost" and 6 "Duration".
    // Prefix codes are not indices: "WBS Number" is 1 but "ID" is 3. Codes outside the menus
    // differ too: prefix 2 or 7 falls back to "None", while label codes 9 and 42 leave their menu
    // with no check mark at all.
    const Case cases[] = {
        {"a new document", 0, 0, 0, {"Task Prefix/None", "Left Label/None", "Right Label/None"}},
        {"outline numbers, titles and costs", 1, 1, 8,
         {"Task Prefix/WBS Number", "Left Label/Title", "Right Label/Task Cost"}},
        {"ids, the same field on both sides", 3, 6, 6, {"Task Prefix/ID", "Left Label/Duration", "Right Label/Duration"}},
        {"codes no menu offers", 2, 9, 42, {"Task Prefix/None"}},
        {"a prefix code beyond the list", 7, 2, 0, {"Task Prefix/None", "Left Label/Assigned", "Right Label/None"}},
    };
    ProjectSettings* settings = document->projectSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The one-argument form stores the prefix; the same name without an argument reads it.
        settings->leftLabelPrefix(c.prefix);
        settings->setLeftLabelInfo(c.left);
        settings->setRightLabelInfo(c.right);
        open();
        EXPECT_EQ(checked, c.checked);
    }
}

// Each new choice is one undo step that marks the document edited and
// redraws the labels; choosing the stored code again changes nothing.
TEST_F(ChartContextMenuCommandsTest, ChoosingALabelIsOneUndoStepAndRedrawsTheLabels)
{
    const std::vector<qint64> ids = addTasks(2);
    plan()->taskFromID(ids[0])->setTitle(QStringLiteral("Survey the site"));
    build();
    canvas->resize(QSize(1200, 300));
    QApplication::processEvents();
    ProjectSettings* settings = document->projectSettings();
    // The first bar in the middle, with room for labels on both sides, and
    // selected as the menus leave it.
    const PGRow* first = canvas->rows().row(canvas->rows().rowForTask(ids[0]));
    // Scrolls the bar's left edge to about x 500 in the viewport: an edge at 2000 needs a scroll
    // value of 1500. The scroll bar clamps values outside its range.
    canvas->horizontalScrollBar()->setValue(static_cast<int>(first->bar.left()) - 500);
    // Selects and reloads before each picture, so that two pictures differ by the labels alone and
    // not by selection or a pending redraw.
    const auto shot = [&] {
        post(document.get(), Notifications::SelectTask, QVariantList{ids[0]});
        canvas->reload();
        return canvas->viewport()->grab().toImage();
    };
    const QImage plain = shot();
    // Adding the tasks may already have marked the document, so the mark is cleared to let the
    // check after the loop speak for the label choices.
    document->updateChangeCount(CVDocument::NSChangeCleared);
    const std::size_t steps = undoSteps();

    // The three stored codes expected after the choice, and the steps added since the baseline,
    // counted cumulatively rather than per choice.
    struct Step {
        const char* path;
        quint64 prefix, left, right;
        std::size_t steps;
    };
    const Step choices[] = {
        {"Right Label/Title", 0, 0, 1, 1},
        {"Right Label/Title", 0, 0, 1, 1},  // already chosen: nothing
        {"Task Prefix/ID", 3, 0, 1, 2},
        {"Left Label/Start Date", 3, 3, 1, 3},
        {"Task Prefix/None", 0, 3, 1, 4},
    };
    for (const Step& c : choices) {
        SCOPED_TRACE(c.path);
        rightClickOn(ids[0], QString::fromLatin1(c.path));
        EXPECT_EQ(settings->leftLabelPrefix(), c.prefix);
        EXPECT_EQ(settings->leftLabelInfo(), c.left);
        EXPECT_EQ(settings->rightLabelInfo(), c.right);
        EXPECT_EQ(undoSteps(), steps + c.steps);
    }
    EXPECT_TRUE(document->isDocumentEdited());

    // The title stands right of the first bar, where nothing was before.
    const PGRow* row = canvas->rows().row(canvas->rows().rowForTask(ids[0]));
    const QRectF bar = row->barOnCanvas().translated(-canvas->scrollOffset());
    // Two strips of 150 pixels beside the bar, in viewport coordinates. For a bar from 500 to 560
    // the right one covers 564 to 714 and the left one 340 to 490, so neither includes the bar
    // itself.
    const QRect right = QRectF(bar.right() + 4, bar.top(), 150, bar.height()).toAlignedRect();
    const QRect left = QRectF(bar.left() - 160, bar.top(), 150, bar.height()).toAlignedRect();
    const QImage labelled = shot();
    EXPECT_NE(labelled.copy(right), plain.copy(right));
    EXPECT_NE(labelled.copy(left), plain.copy(left));

    // The next edit, which asks for its step before it changes anything, is
    // a step of its own: undoing it keeps the labels.
    TaskProtocolMTG::asTask(plan()->taskFromID(ids[1]))->color(Color::fromBytes(200, 40, 40));
    // Four label choices that changed something, plus the colour.
    EXPECT_EQ(undoSteps(), steps + 5);
    post(document.get(), Notifications::WillUndo);
    // The settings are asked from the document again after an undo, not read through the pointer
    // taken earlier, so the check holds even if the undo put another object in place.
    EXPECT_EQ(document->projectSettings()->leftLabelPrefix(), 0u);
    EXPECT_EQ(document->projectSettings()->leftLabelInfo(), 3u);
    EXPECT_EQ(document->projectSettings()->rightLabelInfo(), 1u);
    // Then the label choices come off one by one.
    for (auto [prefix, left, right] : {std::tuple{3u, 3u, 1u}, std::tuple{3u, 0u, 1u}, std::tuple{0u, 0u, 1u},
                                       std::tuple{0u, 0u, 0u}}) {
        post(document.get(), Notifications::WillUndo);
        EXPECT_EQ(document->projectSettings()->leftLabelPrefix(), prefix);
        EXPECT_EQ(document->projectSettings()->leftLabelInfo(), left);
        EXPECT_EQ(document->projectSettings()->rightLabelInfo(), right);
    }
    EXPECT_EQ(undoSteps(), steps);
    // With every label gone the picture must equal the first one pixel for pixel.
    EXPECT_EQ(shot(), plain);
}

// Each command chosen from the chart's menu is one undo step on the chart's
// document, and undoing it brings back exactly the plan and the rows before;
// a choice that changes nothing records no step.
TEST_F(ChartContextMenuCommandsTest, EachCommandIsOneUndoStepUndoneExactly)
{
    // The expected steps are absolute, as each case starts from an empty undo history.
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
        {"move the group down", "Move/Down", 'G', 1},
        {"move right", "Move/Right", 'd', 1},
        {"move left", "Move/Left", 'c', 1},
        {"group a task", "Group create", 'd', 1},
        {"ungroup", "Ungroup", 'G', 1},
        {"collapse the group", "Collapsed Group", 'G', 1},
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
        // Any letter other than a, G, b and c means d.
        const qint64 row = c.row == 'a' ? p.a : c.row == 'G' ? p.group : c.row == 'b' ? p.b : c.row == 'c' ? p.c : p.d;
        const QStringList before = planState();
        const std::vector<qint64> rowsBefore = shownRows();
        rightClickOn(row, QString::fromLatin1(c.path));
        QApplication::processEvents();
        EXPECT_EQ(undoSteps(), static_cast<std::size_t>(c.steps));
        // A command that opened a step must have moved it to the list or dropped it; one left in
        // the buffer would mix with the next edit. This is checked for the choices without a step
        // as well.
        EXPECT_FALSE(document->undoRedoManager()->hasBuffer());
        // Nothing was recorded, so there is nothing to undo and the rest of the case does not
        // apply.
        if (c.steps == 0) {
            EXPECT_EQ(planState(), before);
            continue;
        }
        EXPECT_NE(planState(), before);
        // The next edit is a step of its own, not taken for this one.
        const QStringList after = planState();
        // Row a serves for the second edit because no case deletes it or hides it in a folded
        // group.
        rightClickOn(p.a, QStringLiteral("Add/Milestone"));
        EXPECT_EQ(undoSteps(), static_cast<std::size_t>(c.steps) + 1);
        post(document.get(), Notifications::WillUndo);
        EXPECT_EQ(planState(), after);
        post(document.get(), Notifications::WillUndo);
        // Lets the chart handle pending events before its rows are compared.
        QApplication::processEvents();
        EXPECT_EQ(undoSteps(), 0u);
        EXPECT_EQ(planState(), before);
        // The chart shows the plan it went back to.
        EXPECT_EQ(shownRows(), rowsBefore);
    }
}

// The menu and the Edit keys of one window's chart, and a drag on its bars,
// edit that window's plan, whichever document was used last.
TEST_F(ChartContextMenuCommandsTest, TheChartActsOnItsOwnDocument)
{
    const Plan p = makePlan();
    build();
    // The second document, its receiver and its rows are all set up after the chart, which makes
    // it the one used last. It is declared before the objects that hold its raw pointer and so
    // outlives them.
    std::unique_ptr<CVDocument> other = emptyDocument();
    GanttCommandReceiver otherReceiver(other.get());
    otherReceiver.viewWillAppear();
    ShownChartRows otherRows(other.get());
    const Plan q = makePlan(other.get());
    otherRows.rows.reBuildAllRows();
    post(other.get(), Notifications::SelectTask, QVariantList{q.a});
    // planState() reads the fixture's document member, so the other document is swapped in for the
    // call and swapped out again before the state is returned.
    const QStringList otherBefore = [&] {
        std::swap(document, other);
        const QStringList state = planState();
        std::swap(document, other);
        return state;
    }();

    rightClickOn(p.d, QStringLiteral("Delete"));
    EXPECT_EQ(plan()->taskFromID(p.d), nullptr);
    EXPECT_EQ(undoSteps(), 1u);
    rightClickOn(p.a, QStringLiteral("Type/Milestone"));
    EXPECT_TRUE(plan()->taskFromID(p.a)->isMileStone());
    EXPECT_EQ(undoSteps(), 2u);
    // The Edit keys while the chart has the focus.
    rightClickOn(p.b, QString());
    canvas->setFocus();
    QTest::keyClick(canvas.get(), Qt::Key_Delete);
    EXPECT_EQ(plan()->taskFromID(p.b), nullptr);
    EXPECT_EQ(undoSteps(), 3u);
    rightClickOn(p.group, QStringLiteral("Collapsed Group"));
    EXPECT_TRUE(plan()->taskFromID(p.group)->asGroup()->collapsedInUI());
    EXPECT_EQ(undoSteps(), 4u);
    // A bar dragged in the chart.
    const PGRow* row = canvas->rows().row(canvas->rows().rowForTask(p.a));
    ASSERT_NE(row, nullptr);
    const double start = plan()->taskFromID(p.a)->startDate().value_or(0);
    const QPoint from = (row->barOnCanvas().center() - canvas->scrollOffset()).toPoint();
    // A move without a button, so that the chart sees the pointer arrive on the bar before the
    // press.
    QMouseEvent move(QEvent::MouseMove, from, canvas->viewport()->mapToGlobal(from), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(canvas->viewport(), &move);
    QTest::mousePress(canvas->viewport(), Qt::LeftButton, {}, from);
    // Moves of 50, 100 and 150 pixels with the left button held. By now a is a milestone, so a
    // milestone is what gets dragged.
    for (int step = 1; step <= 3; ++step) {
        const QPoint at = from + QPoint(50 * step, 0);
        QMouseEvent drag(QEvent::MouseMove, at, canvas->viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(canvas->viewport(), &drag);
    }
    QTest::mouseRelease(canvas->viewport(), Qt::LeftButton, {}, from + QPoint(150, 0));
    // Only the direction is checked, not how much time 150 pixels stand for. The three moves
    // together make a single step.
    EXPECT_GT(plan()->taskFromID(p.a)->startDate().value_or(0), start);
    EXPECT_EQ(undoSteps(), 5u);

    // Swapped in for the comparison and back again, so that the fixture tears down its own
    // document.
    std::swap(document, other);
    EXPECT_EQ(planState(), otherBefore);
    std::swap(document, other);
    EXPECT_TRUE(other->undoRedoManager()->undoArr().empty());
    EXPECT_EQ(other->projectOrganizer()->selectedTaskID, std::vector<qint64>{q.a});
}

// Folding a group, or giving an item another kind, is an undo step of its
// own, and so is the edit after it: undoing that edit leaves the first
// change in place, and undoing that brings the plan back as it was.
TEST_F(ChartContextMenuCommandsTest, TheEditAfterAFoldOrANewKindIsAStepOfItsOwn)
{
    // Each case brings its own first edit as a function, since a fold can come from the menu, from
    // the button in the chart or from the rows directly.
    struct Case {
        const char* name;
        std::function<void(const Plan&)> first;
    };
    const Case cases[] = {
        {"fold from the chart's menu",
         [this](const Plan& p) { rightClickOn(p.group, QStringLiteral("Collapsed Group")); }},
        {"fold with the group's button in the chart",
         [this](const Plan& p) {
             const PGRow* row = canvas->rows().row(canvas->rows().rowForTask(p.group));
             // The button's frame is relative to its row, so the row's y is added to reach canvas
             // coordinates.
             const QRectF button =
                 BarGeometry::collapseButtonFrame(row->bar, row->height, QSizeF(10, 10)).translated(0, row->y);
             // Scrolls sideways until the button is 100 pixels from the left edge, but never below
             // 0: a button at 340 gives 240, one at 40 gives 0. The offset is read again
             // afterwards, in case the chart settled on another value.
             canvas->setScrollOffset(QPointF(std::max(0.0, button.left() - 100.0), 0.0));
             QApplication::processEvents();
             const QPoint at = (button.center() - canvas->scrollOffset()).toPoint();
             QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at);
         }},
        {"fold the selection with the rows",
         [this](const Plan& p) {
             post(document.get(), Notifications::SelectTask, QVariantList{p.group});
             // Folding through the rows is wrapped in an undo step here: the plan goes to the
             // buffer before the change and from there to the list after it. The group must be
             // selected first, because the call works on the selection.
             post(document.get(), Notifications::UndoManagerAddProjectToBuffer);
             EXPECT_TRUE(canvas->rows().collapseSelections(true));
             post(document.get(), Notifications::UndoManagerMoveBufferProjectToList);
         }},
        {"a task becomes a milestone", [this](const Plan& p) { rightClickOn(p.a, QStringLiteral("Type/Milestone")); }},
        {"a task in the group becomes a milestone",
         [this](const Plan& p) { rightClickOn(p.b, QStringLiteral("Type/Milestone")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        const Plan p = makePlan();
        build();
        const QString before = planState().join(QLatin1Char('\n'));
        c.first(p);
        EXPECT_EQ(undoSteps(), 1u);
        const QString changed = planState().join(QLatin1Char('\n'));
        EXPECT_NE(changed, before);
        // d lies outside the group, so its row can still be clicked after a fold.
        rightClickOn(p.d, QStringLiteral("Delete"));
        EXPECT_EQ(plan()->taskFromID(p.d), nullptr);
        EXPECT_EQ(undoSteps(), 2u);
        post(document.get(), Notifications::WillUndo);
        // Compared as standard strings so that a failure prints readable text.
        EXPECT_EQ(planState().join(QLatin1Char('\n')).toStdString(), changed.toStdString());
        post(document.get(), Notifications::WillUndo);
        EXPECT_EQ(planState().join(QLatin1Char('\n')).toStdString(), before.toStdString());
    }
}

} // namespace
