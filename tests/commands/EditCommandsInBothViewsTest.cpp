/*
 * Drives Copy, Cut, Paste and the edit keys in a chart and an outline over one document, and
 * checks the plan, the selection, the pasteboard and the number of undo steps afterwards. A test
 * adds its tasks through the inherited fixture, calls build() to put both views over them, selects
 * rows in the outline, then sends a key or runs a chart command. The views share the document's
 * selection and the general pasteboard, so one can paste what the other wrote. Case tables either
 * call restart() before a case or undo the paste after it, so that no case sees the last one's
 * plan.
 */
#include "ReceiverFixture.h"

#include "GantView.h"
#include "DocumentState.h"
#include "GantaTableModel.h"
#include "OutlineViewHideableOutline.h"
#include "RowOrganaizer.h"
#include "TaskPasteboard.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>

namespace {

// The chart and the outline side by side over one document and its command
// receiver, as in the window: Copy, Cut and Paste in either view go through
// the same receiver and the same pasteboard.
class EditCommandsInBothViewsTest : public GanttCommandReceiverTest {
protected:
    // Holds the fixture's document by raw pointer, as the rows and the model do, so all of them
    // have to go before the fixture's own TearDown() runs.
    std::unique_ptr<GantView> canvas;
    // The outline follows rows of its own over the same document.
    std::unique_ptr<RowOrganaizer> rows;
    // Made over the rows and also registered as their listener, so the two point at each other and
    // have to be parted before either is destroyed.
    std::unique_ptr<GantaTableModel> model;
    std::unique_ptr<OutlineViewHideableOutline> outline;
    // The place the paste menu's runner chooses ("Before", "Inside", "After").
    QString place = QStringLiteral("After");
    // Counts the menus of places opened by either view; a paste that must not ask where to put
    // things leaves it at 0.
    int menusOpened = 0;

    void TearDown() override
    {
        closeViews();
        GanttCommandReceiverTest::TearDown();
    }
    // Takes the views down in the reverse of build(): the outline before its model, the model
    // before its rows. It also works when nothing has been built, which restart() relies on before
    // the first case of a table.
    void closeViews()
    {
        outline.reset();
        // The rows live a little longer than the model, so they are told to forget it first and
        // are not left with a dangling listener.
        if (rows)
            rows->setListener(nullptr);
        model.reset();
        rows.reset();
        canvas.reset();
    }
    // A fresh document and receiver for the next case of a table.
    void restart()
    {
        closeViews();
        GanttCommandReceiverTest::TearDown();
        GanttCommandReceiverTest::SetUp();
        // The place chosen in the menu is not reset here, so a case that opens the menu sets it
        // itself.
        menusOpened = 0;
    }
    // Called after the tasks are added and titled, since the chart and the rows are filled once
    // here from the plan as it stands. The chart is not shown; the drag test does that itself.
    void build()
    {
        canvas = std::make_unique<GantView>(document.get());
        canvas->resize(QSize(800, 400));
        canvas->reload();
        rows = std::make_unique<RowOrganaizer>(document.get(), nullptr);
        rows->reBuildAllRows();
        rows->addNotifications();
        model = std::make_unique<GantaTableModel>(document.get(), rows.get());
        rows->setListener(model.get());
        outline = std::make_unique<OutlineViewHideableOutline>(model.get());
        outline->resize(800, 400);
        outline->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(outline.get()));
        // Stands in for the user picking from the menu. It reads the place when the menu opens,
        // not when the runner is installed, so a test may change the place between two pastes. The
        // menu is counted even if no action has that text.
        const auto choose = [this](QMenu& menu, const QPoint&) {
            ++menusOpened;
            for (QAction* action : menu.actions())
                if (action->text() == place)
                    action->trigger();
        };
        outline->setMenuRunner(choose);
        canvas->setContextMenuRunner(choose);
    }
    // Selects the rows in the outline as the user does; the document's
    // selection follows.
    void selectInOutline(const std::vector<qint64>& ids)
    {
        // The loop below only adds rows, so the old selection is cleared first. An empty list
        // therefore means nothing selected. The ids are selected in the order given, and the last
        // one ends up as the current row.
        outline->selectionModel()->clearSelection();
        for (qint64 id : ids) {
            const QModelIndex index = model->indexForTask(id, GantaTableModel::TitleColumn);
            outline->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        QApplication::processEvents();
    }
    // Sends the platform's own binding for a standard key, its first if there are several. Copy on
    // Linux is Ctrl+C, which is split into Key_C and the Control modifier. A platform without a
    // binding gives an empty sequence, which has no first combination to read, hence the
    // assertion.
    void key(QWidget* widget, QKeySequence::StandardKey which)
    {
        const QKeySequence sequence(which);
        ASSERT_FALSE(sequence.isEmpty());
        const QKeyCombination combination = sequence[0];
        QTest::keyClick(widget, combination.key(), combination.keyboardModifiers());
    }
    // The chart is asked by command because build() never shows it; the outline gets a real key
    // press.
    void paste(bool inChart)
    {
        if (inChart)
            canvas->runEditCommand(GantView::EditCommand::Paste);
        else
            key(outline.get(), QKeySequence::Paste);
    }
    // Leaves plain text and no task entry, as another program would. Ownership of the data moves
    // to the pasteboard.
    void putText(const QString& text)
    {
        auto data = std::make_unique<QMimeData>();
        data->setText(text);
        Pasteboard::general().setMimeData(std::move(data));
    }
    QStringList titles(const std::vector<qint64>& ids) const
    {
        QStringList out;
        for (qint64 id : ids)
            out.append(plan()->taskFromID(id) ? plan()->taskFromID(id)->title() : QStringLiteral("<none>"));
        return out;
    }
    // Returns a copy, so ids kept from one paste stay as they were when a later command changes
    // the selection.
    std::vector<qint64> selection() const { return document->projectOrganizer()->selectedTaskID; }
    void retitle(const std::vector<qint64>& ids)
    {
        for (std::size_t i = 0; i < ids.size(); ++i)
            plan()->taskFromID(ids[i])->setTitle(QStringLiteral("t") + QString::number(i));
    }
};

TEST_F(EditCommandsInBothViewsTest, TheOutlinesCopyWritesWhatTheChartsCopyWritesAndPasteAsksWhereToPut)
{
    const std::vector<qint64> ids = addTasks(4);
    retitle(ids);
    build();
    // The lower row is picked first so that the two orders differ: the ids for copying keep the
    // order of picking, 2 then 0, while the text reads t0 then t2.
    selectInOutline({ids[2], ids[0]});
    ASSERT_EQ(selection(), (std::vector<qint64>{ids[2], ids[0]}));
    key(outline.get(), QKeySequence::Copy);
    const QMimeData* data = Pasteboard::general().mimeData();
    ASSERT_NE(data, nullptr);
    const QByteArray fromOutline = data->data(PasteboardTypes::CVTaskCopyType);
    EXPECT_FALSE(fromOutline.isEmpty());
    // Titles for other programs, in outline order.
    EXPECT_EQ(data->text(), QStringLiteral("t0\nt2"));
    EXPECT_EQ(document->dataContainer()->tasksIDsForCopy, (std::vector<qint64>{ids[2], ids[0]}));

    // The chart's Copy of the same selection writes the same entry.
    Pasteboard::general().clear();
    // The pasteboard has just been cleared, so an entry found now comes from the chart. The
    // outline's bytes were copied out before that and are still good to compare with.
    canvas->runEditCommand(GantView::EditCommand::Copy);
    ASSERT_NE(Pasteboard::general().mimeData(), nullptr);
    EXPECT_EQ(Pasteboard::general().mimeData()->data(PasteboardTypes::CVTaskCopyType), fromOutline);
    EXPECT_EQ(Pasteboard::general().mimeData()->text(), QStringLiteral("t0\nt2"));

    // Paste in the outline with a row selected: the menu of places, here
    // "Before" the last row; one undo step.
    selectInOutline({ids[3]});
    const std::size_t steps = undoSteps();
    place = QStringLiteral("Before");
    key(outline.get(), QKeySequence::Paste);
    EXPECT_EQ(menusOpened, 1);
    EXPECT_EQ(plan()->taskCount(), 6);
    EXPECT_EQ(undoSteps(), steps + 1);
    const std::vector<qint64> pasted = selection();
    // Two copies bring the plan from 4 tasks to 6, yet only one id is selected. It stands directly
    // above the last row, so it is the lower of the two copies.
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(plan()->taskFromID(pasted[0])->curentPosition() + 1, plan()->taskFromID(ids[3])->curentPosition());
    // The outline shows the copies in their rows.
    EXPECT_TRUE(model->indexForTask(pasted[0]).isValid());
    // A single undo takes away both copies, 6 back to 4.
    post(document.get(), Notifications::WillUndo);
    EXPECT_EQ(plan()->taskCount(), 4);
}

TEST_F(EditCommandsInBothViewsTest, CutInEitherViewIsOneUndoStepAndPasteInTheOtherBringsTheItemsBack)
{
    struct Case {
        const char* name;
        bool cutInOutline;
    };
    for (const Case& c : {Case{"cut in the outline, pasted in the chart", true},
                          Case{"cut in the chart, pasted in the outline", false}}) {
        SCOPED_TRACE(c.name);
        restart();
        const std::vector<qint64> ids = addTasks(4);
        // The task to be cut is linked to one that stays behind, so the paste has to bring back
        // the link as well as the item. The link is made before the steps are counted and does not
        // enter the sums below.
        select({ids[0], ids[1]});
        ASSERT_TRUE(receiver->connectTasks(ConnectType::FS));
        build();
        const std::size_t steps = undoSteps();
        selectInOutline({ids[1]});
        if (c.cutInOutline)
            key(outline.get(), QKeySequence::Cut);
        else
            canvas->runEditCommand(GantView::EditCommand::Cut);
        EXPECT_EQ(plan()->taskFromID(ids[1]), nullptr);
        EXPECT_FALSE(model->indexForTask(ids[1]).isValid());
        EXPECT_EQ(undoSteps(), steps + 1);
        EXPECT_TRUE(Pasteboard::general().hasType(PasteboardTypes::CVTaskCopyType));

        selectInOutline({ids[3]});
        place = QStringLiteral("After");
        if (c.cutInOutline)
            canvas->runEditCommand(GantView::EditCommand::Paste);
        else
            key(outline.get(), QKeySequence::Paste);
        // The item comes back under its old id, not as a copy with a new one. The lines below read
        // through this pointer, so the test stops here if it is null.
        ASSERT_NE(plan()->taskFromID(ids[1]), nullptr);
        // The cut leaves three tasks at positions 0 to 2, with the selected one last; pasting
        // after it gives position 3.
        EXPECT_EQ(plan()->taskFromID(ids[1])->curentPosition(), 3);
        EXPECT_TRUE(links().count({ids[0], ids[1]}));
        EXPECT_EQ(undoSteps(), steps + 2);
    }
}

// After a Cut or a Copy, text another program put on the clipboard is what
// Paste takes: one task per line, never the items cut or copied before.
TEST_F(EditCommandsInBothViewsTest, PasteTakesWhatThePasteboardHoldsNowInBothViews)
{
    struct Case {
        const char* name;
        bool cut;
        bool inChart;
    };
    const bool inOutline = false, inChart = true;
    const Case cases[] = {
        {"cut, then text from elsewhere, pasted in the outline", true, inOutline},
        {"cut, then text from elsewhere, pasted in the chart", true, inChart},
        {"copy, then the copied titles from elsewhere, pasted in the outline", false, inOutline},
        {"copy, then the copied titles from elsewhere, pasted in the chart", false, inChart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        const std::vector<qint64> ids = addTasks(3);
        retitle(ids);
        build();
        selectInOutline({ids[1]});
        key(outline.get(), c.cut ? QKeySequence::Cut : QKeySequence::Copy);
        // Counted after the Cut or Copy, so a cut's own step is already included. The plan then
        // holds 2 tasks after a cut and 3 after a copy.
        const std::size_t steps = undoSteps();
        const int count = plan()->taskCount();
        // Another program's text replaces the entry; for a copy it is the
        // very titles the copy left.
        putText(c.cut ? QStringLiteral("Survey\n\n  Dig\t") : QStringLiteral("t1"));
        selectInOutline({ids[0]});
        paste(c.inChart);
        // Lines of text go in after the selected row without asking, unlike copied items, which
        // open the menu of places.
        EXPECT_EQ(menusOpened, 0);
        EXPECT_EQ(undoSteps(), steps + 1);
        const std::vector<qint64> added = selection();
        // The blank line in the cut case makes no task and the spaces and tab around "Dig" are
        // trimmed, so four pieces of white space and two words give exactly two titles.
        EXPECT_EQ(titles(added), c.cut ? (QStringList{"Survey", "Dig"}) : (QStringList{"t1"}));
        EXPECT_EQ(plan()->taskCount(), count + static_cast<int>(added.size()));
        for (qint64 id : added) {
            EXPECT_TRUE(plan()->taskFromID(id)->relations().empty());
            EXPECT_NE(id, ids[1]);
        }
        if (c.cut) {
            EXPECT_EQ(plan()->taskFromID(ids[1]), nullptr);
        }
        // A second paste makes the same lines again, still not the items.
        paste(c.inChart);
        EXPECT_EQ(undoSteps(), steps + 2);
        if (c.cut) {
            EXPECT_EQ(plan()->taskFromID(ids[1]), nullptr);
        }
        // An empty pasteboard pastes nothing and records no step.
        Pasteboard::general().clear();
        EXPECT_FALSE(canvas->isEditCommandEnabled(GantView::EditCommand::Paste));
        // Runs Paste although it is disabled: a call that gets past the disabled state must still
        // leave the history alone.
        paste(c.inChart);
        EXPECT_EQ(undoSteps(), steps + 2);
    }
}

TEST_F(EditCommandsInBothViewsTest, PastedTextKeepsTheTitleRulesInBothViews)
{
    const std::vector<qint64> ids = addTasks(2);
    build();
    // 250 characters, of which a title keeps 200: all 150 a's and the first 50 b's.
    const QString longLine = QString(150, QLatin1Char('a')) + QString(100, QLatin1Char('b'));
    // Control characters vanish, the tab inside the first line becomes one space, and the carriage
    // return with line feed counts as one line end. The Unicode line separator U+2028 also ends a
    // line, so three titles come out.
    putText(QStringLiteral("Le\x01vel\x1b\tsite\x7f\r\n") + longLine + QChar(0x2028) + QStringLiteral("  last\t"));
    const QStringList expected{QStringLiteral("Level site"), longLine.left(200), QStringLiteral("last")};
    selectInOutline({ids[0]});
    key(outline.get(), QKeySequence::Paste);
    const std::vector<qint64> fromOutline = selection();
    EXPECT_EQ(titles(fromOutline), expected);
    ASSERT_EQ(fromOutline.size(), 3u);
    EXPECT_EQ(plan()->taskFromID(fromOutline[0])->curentPosition(), plan()->taskFromID(ids[0])->curentPosition() + 1);
    // The chart's Paste reads the same text by the same rules, at the end
    // when nothing has been tapped there.
    post(document.get(), Notifications::MoveCopyInPosition,
         QVariantMap{{QStringLiteral("position"), 3u}, {QStringLiteral("ID"), -1}});
    EXPECT_EQ(titles(selection()), expected);
    // The outline's paste turned 2 tasks into 5 and this one makes 8, so the last line stands at
    // position 7.
    EXPECT_EQ(plan()->taskFromID(selection().back())->curentPosition(), plan()->taskCount() - 1);
}

TEST_F(EditCommandsInBothViewsTest, LinesPastedInTheOutlineGoWhereANewTaskAfterTheSelectedRowGoes)
{
    // a, [b, c] grouped, d.
    const std::vector<qint64> ids = addTasks(4);
    select({ids[1], ids[2]});
    post(document.get(), Notifications::GroupTasks);
    // Grouping leaves the new group selected, which is how its id is learned. With it the plan has
    // five tasks, the count each case returns to.
    const qint64 group = receiver->organizer().selectedTaskID().back();
    ASSERT_EQ(plan()->taskFromID(ids[1])->father(), group);
    build();
    // Put on the pasteboard once: pasting does not use it up, so each case pastes the same three
    // lines.
    putText(QStringLiteral("x\ny\nz"));
    struct Case {
        const char* name;
        std::vector<qint64> selected;
        // The expected parent, with -1 for the top level. The field after it names the task that
        // the first pasted line must directly follow.
        qint64 father;
        qint64 after;
    };
    const Case cases[] = {
        {"after a task inside the group", {ids[1]}, group, ids[1]},
        {"after the open group: its first items", {group}, group, group},
        {"after the last item", {ids[3]}, -1, ids[3]},
        {"with nothing selected: at the end", {}, -1, ids[3]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectInOutline(c.selected);
        const std::size_t steps = undoSteps();
        key(outline.get(), QKeySequence::Paste);
        const std::vector<qint64> made = selection();
        ASSERT_EQ(made.size(), 3u);
        EXPECT_EQ(undoSteps(), steps + 1);
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(plan()->taskFromID(made[i])->father(), c.father);
            // Lines keep their order without gaps: x, y and z land at 1, 2 and 3 past the task
            // they follow. For the open group that makes them its first children, ahead of b.
            EXPECT_EQ(plan()->taskFromID(made[i])->curentPosition(),
                      plan()->taskFromID(c.after)->curentPosition() + 1 + qint64(i));
            EXPECT_EQ(model->indexForTask(made[i]).parent(),
                      c.father < 0 ? QModelIndex() : model->indexForTask(c.father));
        }
        post(document.get(), Notifications::WillUndo);
        EXPECT_EQ(plan()->taskCount(), 5);
    }
}

} // namespace

// A chart edit key pressed while a bar is being dragged is no command: the
// drag's step stays whole, and undoing it brings back the plan before it.
TEST_F(EditCommandsInBothViewsTest, EditKeysWaitWhileABarIsDragged)
{
    // Backspace is not taken from a standard key here; UnknownKey marks that entry and is swapped
    // for the plain key further down.
    const std::pair<const char*, QKeySequence::StandardKey> keys[] = {
        {"delete", QKeySequence::Delete}, {"undo", QKeySequence::Undo}, {"cut", QKeySequence::Cut},
        {"backspace", QKeySequence::UnknownKey}};
    for (const auto& [name, key] : keys) {
        SCOPED_TRACE(name);
        restart();
        const std::vector<qint64> ids = addTasks(2);
        build();
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
        canvas->setTimeMode(TimeMode::Day);
        canvas->reload();
        select({ids[1]});
        // Empties the history so that the drag's step is the only one that can be counted at the
        // end.
        document->undoRedoManager()->reset();
        const double start = *plan()->taskFromID(ids[1])->startDate();
        const PGRow* row = canvas->rows().row(canvas->rows().rowForTask(ids[1]));
        ASSERT_NE(row, nullptr);
        // The bar's height is measured from its row, so the row's y is added, and subtracting the
        // scroll offset turns chart coordinates into viewport ones. With a bar starting at 300 and
        // centred at 12 in a row at 40, scrolled by 50 sideways, the press lands at (260, 52).
        const QPointF from = QPointF(row->bar.left() + 10, row->y + row->bar.center().y()) - canvas->scrollOffset();
        // A move carries no button of its own, only the buttons held, as Qt reports it. Events are
        // sent, not posted, so each is handled before the next line runs.
        const auto mouse = [&](QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, canvas->viewport()->mapToGlobal(at),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(canvas->viewport(), &event);
        };
        mouse(QEvent::MouseMove, from, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, from + QPointF(100, 0), Qt::LeftButton);
        mouse(QEvent::MouseMove, from + QPointF(200, 0), Qt::LeftButton);
        // Makes sure that the drag has really taken hold; otherwise the key press would arrive
        // with no drag to interrupt.
        ASSERT_NE(*plan()->taskFromID(ids[1])->startDate(), start);
        // The table's key hides the fixture's function of the same name in this loop, so the key
        // event is built by hand.
        const QKeySequence sequence = key == QKeySequence::UnknownKey ? QKeySequence(Qt::Key_Backspace) : QKeySequence(key);
        QKeyEvent press(QEvent::KeyPress, sequence[0].key(), sequence[0].keyboardModifiers());
        QApplication::sendEvent(canvas.get(), &press);
        // The drag goes on after the key and is released normally, which shows that the key did
        // not end it.
        mouse(QEvent::MouseMove, from + QPointF(250, 0), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, from + QPointF(250, 0), Qt::NoButton);
        QApplication::processEvents();
        EXPECT_NE(plan()->taskFromID(ids[1]), nullptr);
        EXPECT_EQ(undoSteps(), 1u);
        while (undoSteps() > 0)
            document->undoRedoManager()->undo();
        const TaskProtocolMTG* dragged = plan()->taskFromID(ids[1]);
        // The start date is compared exactly, since undo must restore the old value and not work
        // out a new one.
        EXPECT_TRUE(dragged && dragged->startDate() == start);
    }
}
