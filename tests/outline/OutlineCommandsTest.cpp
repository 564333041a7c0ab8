/*
 * Drives the outline of a plan through a real, shown view: its columns and their stored state,
 * keys, text editors, dragging and popovers. Each test sends key, mouse, drag or menu input, or
 * calls the model directly, and then checks three shared things: the plan held by the document,
 * the number of undo steps, and the document's selection. Notifications tie view and document
 * together, so tests let the event loop run before they look at deferred results. Many tests take
 * a copy of the plan first and expect undo, or an abandoned edit, to lead back to exactly that
 * copy. Stored columns must be written before the view is built, and the view must be gone before
 * the model it shows.
 */
#include "OutlineFixture.h"

#include "DocumentState.h"
#include "OutlineEdits.h"
#include "OutlinePopovers.h"
#include "OutlineViewHideableOutline.h"
#include "Pasteboard.h"
#include "Staff.h"
#include "TableViewExtended.h"
#include "TaskHelper.h"
#include "ThemedPainting.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

namespace {

// What the Gantt view's receiver does with "WillAddTask": a task after the
// last selected item, one undo step, announced with "PDidNewTask".
class AddTaskReceiver {
public:
    // The callback keeps the raw pointers and this object's address, so the document and the undo
    // object must outlive the receiver, and the receiver must stay where it was built.
    AddTaskReceiver(InMemoryDocument* document, const SnapshotUndo* undo)
    {
        m_token = NotificationCenter::defaultCenter().addObserver(
            Notifications::WillAddTask, this, [this, document, undo](const Notification& n) {
                // The notification centre is shared by the whole process, so posts about another
                // document are dropped here.
                if (!n.concerns(document))
                    return;
                // The step of whatever came before is closed by now.
                bufferHeldAtAdd = bufferHeldAtAdd || undo->holdsBuffer();
                // The anchor is the last id in the selection's own order, which need not be the
                // lowest row. With nothing selected it is -1.
                const std::vector<qint64>& selection = document->projectOrganizer()->selectedTaskID;
                const qint64 anchor = selection.empty() ? -1 : selection.back();
                NotificationCenter& center = NotificationCenter::defaultCenter();
                // Posted before the plan changes, so the undo step holds the plan without the new
                // task and a single undo removes it.
                center.post(Notifications::UndoManagerAddChanges, QVariant(), document);
                added = document->project()->addNewTask(TaskType::Task, anchor);
                // The new task is selected first and announced second, so whoever hears the
                // announcement already finds it as the selection.
                center.post(Notifications::SelectTask, QVariantList{added}, document);
                center.post(QStringLiteral("PDidNewTask"), added, document);
            });
    }
    // Ids start at 0, so -1 means that nothing was added yet; tests check for a value of at least
    // 0 before using it.
    qint64 added = -1;
    // Once true it stays true, so one add inside an open undo bracket is enough to fail a test
    // that looks at it afterwards.
    bool bufferHeldAtAdd = false;

private:
    ObserverToken m_token;
};

// Walks the header by visual position and maps each one to its logical column, so the list is in
// the order seen on screen. Hidden columns have a visual position too and are skipped.
QStringList shownColumns(const OutlineViewHideableOutline& view)
{
    QStringList shown;
    for (int visual = 0; visual < view.header()->count(); ++visual) {
        const int column = view.header()->logicalIndex(visual);
        if (!view.isColumnHidden(column))
            shown.append(GantaTableModel::columnIdentifier(column));
    }
    return shown;
}

// The "title" of a stored entry is the column's identifier, not its header text, so the result can
// be compared directly with shownColumns. The stored order is kept.
QStringList storedColumns()
{
    QStringList stored;
    for (const QVariantMap& entry : UserDefaults::standard().arrayOfDictionariesForKey(
             OutlineViewHideableOutline::ColumnStateKey))
        stored.append(entry.value(QStringLiteral("title")).toString());
    return stored;
}

} // namespace

// The view is not built in SetUp but by showView, so that a test can first prepare the plan, the
// stored columns or a receiver.
class OutlineCommandsTest : public OutlineTest {
protected:
    std::unique_ptr<OutlineViewHideableOutline> view;

    void SetUp() override
    {
        OutlineTest::SetUp();
        // The general pasteboard is shared between tests; what an earlier one copied would
        // otherwise still be there.
        Pasteboard::general().clear();
    }
    void TearDown() override
    {
        // The view works on the fixture's model, so it has to go before the base class tears that
        // down.
        view.reset();
        OutlineTest::TearDown();
    }
    // With allColumns false the view keeps the columns that the stored state, or its absence,
    // gives it. The column state tests need that; most others want each column reachable.
    void showView(bool allColumns = true)
    {
        view = std::make_unique<OutlineViewHideableOutline>(model.get());
        if (allColumns)
            view->showAllColumns();
        view->resize(1600, 400);
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // Makes the title cell current and runs the event loop, after which the row's id can be read
    // from the document's selection.
    void select(qint64 id)
    {
        view->setCurrentIndex(cell(id, GantaTableModel::TitleColumn));
        QApplication::processEvents();
    }
    // Null when no editor is open in that cell, which is how tests check that an edit has ended.
    QWidget* editorAt(qint64 id, int column) const { return view->indexWidget(cell(id, column)); }
    // Selects the row before moving to the wanted column, then opens the cell with F2. The result
    // is null when the cell takes no typing, and also when its editor is not a line edit; for
    // other kinds of field use editorAt.
    QLineEdit* openEditor(qint64 id, int column)
    {
        select(id);
        view->setCurrentIndex(cell(id, column));
        QTest::keyClick(view.get(), Qt::Key_F2);
        return qobject_cast<QLineEdit*>(editorAt(id, column));
    }
    // Entries are found by the column number in their data, not by their text. An entry without
    // data would read as column 0, so each needs its number.
    QAction* menuAction(int column) const
    {
        for (QAction* action : view->columnMenu()->actions()) {
            if (action->data().toInt() == column)
                return action;
        }
        return nullptr;
    }
    std::vector<qint64> selection() { return document.projectOrganizer()->selectedTaskID; }
};

// --- Column state.

TEST_F(OutlineCommandsTest, AFirstStartShowsTheDefaultColumnsAndWritesNothing)
{
    showView(false);
    EXPECT_EQ(shownColumns(*view), (QStringList{"uniqueID", "WBSNumber", "title", "notes"}));
    // The menu has to mirror the header: ticked means shown. The title's entry is disabled, as
    // that column can't be hidden.
    for (int column = 0; column < GantaTableModel::ColumnCount; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(menuAction(column)->isChecked(), !view->isColumnHidden(column));
        EXPECT_EQ(menuAction(column)->isEnabled(), column != GantaTableModel::TitleColumn);
    }
    // A resize of the window changes the layout but is no choice of columns by the user, so the
    // state must still be missing after the event loop has run.
    view->resize(900, 300);
    QApplication::processEvents();
    EXPECT_FALSE(UserDefaults::standard().contains(OutlineViewHideableOutline::ColumnStateKey));
}

TEST_F(OutlineCommandsTest, AColumnShownFromTheMenuGoesToTheRightEndAndIsStored)
{
    showView(false);
    // The stored state is checked straight after the trigger, without running the event loop: the
    // menu stores at once, while moves and resizes in the header are stored later.
    menuAction(GantaTableModel::DurationColumn)->trigger();
    EXPECT_EQ(shownColumns(*view), (QStringList{"uniqueID", "WBSNumber", "title", "notes", "duration"}));
    EXPECT_EQ(storedColumns(), shownColumns(*view));
    // Notes is shown at this point, so the same kind of trigger now hides it.
    menuAction(GantaTableModel::NotesColumn)->trigger();
    EXPECT_FALSE(menuAction(GantaTableModel::NotesColumn)->isChecked());
    EXPECT_EQ(storedColumns(), (QStringList{"uniqueID", "WBSNumber", "title", "duration"}));
    // The title's entry does nothing.
    menuAction(GantaTableModel::TitleColumn)->trigger();
    EXPECT_FALSE(view->isColumnHidden(GantaTableModel::TitleColumn));
    // Moving and resizing by the user are stored once the event loop runs.
    view->header()->moveSection(view->header()->visualIndex(GantaTableModel::DurationColumn), 0);
    view->header()->resizeSection(GantaTableModel::TitleColumn, 311);
    QApplication::processEvents();
    const QList<QVariantMap> stored =
        UserDefaults::standard().arrayOfDictionariesForKey(OutlineViewHideableOutline::ColumnStateKey);
    // Duration, unique id, outline number and title are left, in that order, since notes was
    // hidden and duration moved to the front. That puts the title at index 3.
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored.at(0).value("title").toString(), QStringLiteral("duration"));
    EXPECT_EQ(stored.at(3).value("title").toString(), QStringLiteral("title"));
    EXPECT_EQ(stored.at(3).value("width").toDouble(), 311.0);
}

// A column shown from the menu in a narrow outline is fitted to its cells
// and its title (the dates showing whole), and the outline scrolls to bring
// it, at the right end, into view.
TEST_F(OutlineCommandsTest, AColumnShownFromTheMenuIsFittedAndScrolledIntoView)
{
    showView(false);
    view->resize(380, 300);
    QApplication::processEvents();
    QHeaderView* head = view->header();
    // Each column stays shown when the next one is added, so the contents grow wider and the new
    // right end lies further out each time.
    const int columns[] = {GantaTableModel::StartColumn, GantaTableModel::EndColumn,
                           GantaTableModel::PrerequisiteColumn, GantaTableModel::RemainingEffortColumn};
    for (int column : columns) {
        SCOPED_TRACE(GantaTableModel::columnIdentifier(column).toStdString());
        // Back to the left edge, so that the column can only come into view through the scrolling
        // that the menu entry causes.
        view->horizontalScrollBar()->setValue(0);
        menuAction(column)->trigger();
        QApplication::processEvents();

        // Header and cells are measured each with their own font, and the wider text counts. The
        // ids 0 to 5 are the items of the fixture's plan.
        int widest = head->fontMetrics().horizontalAdvance(model->headerData(column, Qt::Horizontal).toString());
        for (qint64 id = 0; id <= 5; ++id)
            widest = std::max(widest,
                              view->fontMetrics().horizontalAdvance(cell(id, column).data(Qt::DisplayRole).toString()));
        // A date also makes room for its field's calendar button.
        const bool date = column == GantaTableModel::StartColumn || column == GantaTableModel::EndColumn;
        EXPECT_GE(head->sectionSize(column), widest + (date ? 28 : 8));
        // The upper bound proves that the width was fitted and not just made large. With a widest
        // text of 100, a date column must be from 128 to 169 wide, another one from 108 to 169.
        EXPECT_LT(head->sectionSize(column), widest + 70);
        // Both edges must lie inside the viewport, so a column that is only partly scrolled in
        // fails.
        const int left = head->sectionViewportPosition(column);
        EXPECT_GE(left, 0);
        EXPECT_LE(left + head->sectionSize(column), view->viewport()->width());
        // The header's count includes hidden columns, so the shown column must come after those as
        // well.
        EXPECT_EQ(head->visualIndex(column), head->count() - 1);
    }
}

TEST_F(OutlineCommandsTest, TheStoredColumnsComeBackInTheirOrderAndWidths)
{
    struct Case {
        const char* name;
        QList<QVariantMap> state;
        QStringList shown;
    };
    // In the first case "service" names no column and the second "duration" is a repeat, so five
    // entries give three columns. In the second case the title is added behind the stored columns.
    const Case cases[] = {
        {"order and widths; unknown and repeated entries skipped",
         {{{"title", "duration"}, {"width", 150.0}},
          {{"title", "service"}, {"width", 10.0}},
          {{"title", "title"}, {"width", 300.0}},
          {{"title", "duration"}, {"width", 20.0}},
          {{"title", "uniqueID"}, {"width", 55.0}}},
         {"duration", "title", "uniqueID"}},
        {"a state without the title keeps it", {{{"title", "notes"}, {"width", 90.0}}}, {"notes", "title"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the view is built, as the view takes up the stored columns when it is
        // created.
        UserDefaults::standard().setArrayOfDictionaries(OutlineViewHideableOutline::ColumnStateKey, c.state);
        showView(false);
        QStringList shown = shownColumns(*view);
        EXPECT_EQ(shown, c.shown);
        for (const QVariantMap& entry : c.state) {
            const QString id = entry.value("title").toString();
            for (int column = 0; column < GantaTableModel::ColumnCount; ++column) {
                // Duration is left out because it is stored twice, with 150 and 20, and so can't
                // match both entries. It has its own check below, where the first entry wins.
                if (GantaTableModel::columnIdentifier(column) == id && id != QStringLiteral("duration")) {
                    EXPECT_EQ(view->header()->sectionSize(column), entry.value("width").toInt()) << id.toStdString();
                }
            }
        }
        if (c.shown.contains(QStringLiteral("duration"))) {
            EXPECT_EQ(view->header()->sectionSize(GantaTableModel::DurationColumn), 150);
        }
        // Columns missing from the state stay hidden, unchecked.
        EXPECT_TRUE(view->isColumnHidden(GantaTableModel::WBSNumberColumn));
        EXPECT_FALSE(menuAction(GantaTableModel::WBSNumberColumn)->isChecked());
        // Otherwise the assignment in showView would build the next view while this one still
        // exists.
        view.reset();
    }
    // A stored value that is no list of columns leaves every column shown.
    UserDefaults::standard().setString(OutlineViewHideableOutline::ColumnStateKey, QStringLiteral("garbled"));
    showView(false);
    // This is more than the default columns of a first start: a value that can't be read is not
    // treated like a missing one.
    EXPECT_EQ(shownColumns(*view).size(), GantaTableModel::ColumnCount);
}

TEST_F(OutlineCommandsTest, AClickOnTheHeaderClearsTheSelectionAndADoubleClickFitsTheColumn)
{
    showView();
    select(4);
    ASSERT_EQ(selection(), std::vector<qint64>{4});
    QHeaderView* head = view->header();
    const int column = GantaTableModel::PrerequisiteColumn;
    // The middle of the header section, away from its edges, where a press would start a resize
    // instead of a click.
    const QPoint at(head->sectionViewportPosition(column) + head->sectionSize(column) / 2, head->height() / 2);
    QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, at);
    // Both sides are checked, the document's selection and the view's own, since one could be
    // cleared without the other.
    EXPECT_TRUE(selection().empty());
    EXPECT_TRUE(view->selectionModel()->selectedRows().isEmpty());
    // The widest link text ("4SS +2d") and the header title fit.
    head->resizeSection(column, 12);
    // The section is now 12 wide, so 6 from its left edge is its middle. The earlier x was worked
    // out from the old width and would miss it; only the y still holds.
    QTest::mouseDClick(head->viewport(), Qt::LeftButton, {}, QPoint(head->sectionViewportPosition(column) + 6, at.y()));
    const int fitted = head->sectionSize(column);
    EXPECT_GE(fitted, head->fontMetrics().horizontalAdvance(QStringLiteral("Predecessors")) + 10);
    EXPECT_GE(fitted, view->fontMetrics().horizontalAdvance(text(5, column)));
    // All columns are shown here, so the fit must have stored an entry for each of them.
    EXPECT_EQ(UserDefaults::standard().arrayOfDictionariesForKey(OutlineViewHideableOutline::ColumnStateKey).size(),
              GantaTableModel::ColumnCount);
}

// --- Keys.

TEST_F(OutlineCommandsTest, ReturnOnARowAddsATaskBelowAndOpensItsTitle)
{
    // Must exist before Return is pressed: the view only asks for a task, and it is this receiver
    // that adds it.
    AddTaskReceiver receiver(&document, undo.get());
    showView();
    select(4);
    const ProjectArchiveData before = plan();
    QTest::keyClick(view.get(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_GE(receiver.added, 0);
    EXPECT_EQ(item(receiver.added)->curentPosition(), item(4)->curentPosition() + 1);
    EXPECT_EQ(undo->steps(), 1);
    EXPECT_NE(qobject_cast<QLineEdit*>(editorAt(receiver.added, GantaTableModel::TitleColumn)), nullptr);
    EXPECT_EQ(selection(), std::vector<qint64>{receiver.added});
    // The open title editor has the focus, so Escape goes there and closes it before undo takes
    // its row away.
    QTest::keyClick(view->focusWidget(), Qt::Key_Escape);
    undo->undo();
    EXPECT_EQ(plan(), before);
}

// An item added while Ctrl or Shift is held (a shortcut with the modifier,
// a click on a toolbar button) is selected alone, not toggled into or
// stretched onto the selection there was.
TEST_F(OutlineCommandsTest, ANewItemIsSelectedAloneWhateverModifierIsHeld)
{
    AddTaskReceiver receiver(&document, undo.get());
    showView();
    for (const auto& [key, modifier] : {std::pair{Qt::Key_Control, Qt::ControlModifier},
                                        std::pair{Qt::Key_Shift, Qt::ShiftModifier}}) {
        SCOPED_TRACE(static_cast<int>(key));
        select(2);
        // Pressed without a release, so the modifier stays held while the task is added and
        // selected.
        QTest::keyPress(view.get(), key, modifier);
        // Without this the test could pass with no modifier in force and prove nothing.
        ASSERT_EQ(QGuiApplication::keyboardModifiers(), modifier);
        // Posted directly instead of through a key, as the way the request comes about doesn't
        // matter here. The receiver ignores the value 2 and takes its anchor from the selection.
        NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, &document);
        QTest::qWait(20);
        ASSERT_GE(receiver.added, 0);
        std::vector<qint64> selectedRows;
        for (const QModelIndex& index : view->selectionModel()->selectedRows())
            selectedRows.push_back(model->taskIdOf(index));
        EXPECT_EQ(selectedRows, std::vector<qint64>{receiver.added});
        EXPECT_EQ(selection(), std::vector<qint64>{receiver.added});
        EXPECT_EQ(view->currentIndex(), cell(receiver.added, GantaTableModel::TitleColumn));
        // The modifier is let go before the editor is closed, so that Escape and the next round
        // start without it.
        QTest::keyRelease(view.get(), key);
        if (QWidget* editor = editorAt(receiver.added, GantaTableModel::TitleColumn))
            QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
    }
}

// Return in a title that is being edited: the title is stored as one step,
// its undo bracket closed, and only then the task below is added as a step
// of its own, so undo takes them back one at a time.
TEST_F(OutlineCommandsTest, ReturnInATitleStoresItThenAddsATaskAsTwoSteps)
{
    AddTaskReceiver receiver(&document, undo.get());
    showView();
    const ProjectArchiveData before = plan();
    QLineEdit* editor = openEditor(4, GantaTableModel::TitleColumn);
    ASSERT_NE(editor, nullptr);
    // The typed text has to replace the old title, not be added to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Survey"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(item(4)->title(), QStringLiteral("Survey"));
    ASSERT_GE(receiver.added, 0);
    // The receiver looked at the undo buffer at the moment of adding, so this proves the order.
    // The step count alone would not show that the title's bracket was closed first.
    EXPECT_FALSE(receiver.bufferHeldAtAdd);
    EXPECT_EQ(undo->steps(), 2);
    EXPECT_EQ(item(receiver.added)->curentPosition(), item(4)->curentPosition() + 1);
    // Typing goes on in the new task's title.
    auto* next = qobject_cast<QLineEdit*>(editorAt(receiver.added, GantaTableModel::TitleColumn));
    ASSERT_NE(next, nullptr);
    QTest::keyClick(next, Qt::Key_Escape);
    // The later step goes first: the task disappears while the new title stays, and the second
    // undo restores the old title.
    undo->undo();
    EXPECT_EQ(item(receiver.added), nullptr);
    EXPECT_EQ(item(4)->title(), QStringLiteral("Survey"));
    undo->undo();
    EXPECT_EQ(plan(), before);
}

// Each case opens a cell, presses one key and expects the old editor closed and a new one open in
// the named cell. Nothing is typed, so no undo step may come of it.
TEST_F(OutlineCommandsTest, TabMovesToTheNextCellThatTakesTyping)
{
    showView();
    struct Case {
        qint64 id;
        int column;
        Qt::Key key;
        qint64 nextId;
        int nextColumn;
    };
    // Going back from duration lands on the start date, as the end date between them is passed
    // over. Going back from the title of row 3 leads to the last typed column of row 2.
    const Case cases[] = {
        // The id and outline number columns take no typing; the end date of a
        // forward plan neither.
        {2, GantaTableModel::TitleColumn, Qt::Key_Tab, 2, GantaTableModel::StartColumn},
        {2, GantaTableModel::DurationColumn, Qt::Key_Backtab, 2, GantaTableModel::StartColumn},
        // Past the last typed column, on to the next row's title.
        {2, GantaTableModel::DependentsColumn, Qt::Key_Tab, 3, GantaTableModel::TitleColumn},
        // A milestone's duration takes none either.
        {3, GantaTableModel::TitleColumn, Qt::Key_Backtab, 2, GantaTableModel::DependentsColumn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " column " + std::to_string(c.column));
        QLineEdit* editor = openEditor(c.id, c.column);
        ASSERT_NE(editor, nullptr);
        // Backtab is sent together with Shift, as a keyboard does.
        QTest::keyClick(editor, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(editorAt(c.id, c.column), nullptr);
        QWidget* next = editorAt(c.nextId, c.nextColumn);
        ASSERT_NE(next, nullptr);
        QTest::keyClick(next, Qt::Key_Escape);
        QApplication::processEvents();
    }
    EXPECT_EQ(undo->steps(), 0);
}

TEST_F(OutlineCommandsTest, LeavingACellUntouchedOrWithEscapeChangesNothing)
{
    // Dates shown without their time of day keep it when left untouched.
    document.projectSettings()->setTimeOfDay(false);
    item(5)->asTask()->startDate(at(2024, 3, 6, 10, 30));
    showView();
    // Taken after the start date was set to 10:30, so a commit that drops the hidden time of day
    // shows up as a difference.
    const ProjectArchiveData before = plan();
    const int columns[] = {GantaTableModel::TitleColumn,     GantaTableModel::StartColumn,
                           GantaTableModel::DurationColumn,  GantaTableModel::EffortColumn,
                           GantaTableModel::CompletedColumn, GantaTableModel::TaskCostColumn,
                           GantaTableModel::PrerequisiteColumn, GantaTableModel::DependentsColumn};
    for (int column : columns) {
        SCOPED_TRACE(column);
        select(5);
        view->setCurrentIndex(cell(5, column));
        QTest::keyClick(view.get(), Qt::Key_F2);
        // Taken as a plain widget, since the fields of these columns need not all be line edits.
        QWidget* editor = editorAt(5, column);
        ASSERT_NE(editor, nullptr);
        // Tab commits what the field shows and opens the next cell.
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
        if (QWidget* next = view->indexWidget(view->currentIndex()))
            QTest::keyClick(next, Qt::Key_Escape);
        QApplication::processEvents();
        // Checked inside the loop, so a column whose text does not read back to the same value is
        // named by the trace.
        EXPECT_EQ(plan(), before);
        EXPECT_EQ(undo->steps(), 0);
    }
    QLineEdit* editor = openEditor(5, GantaTableModel::TitleColumn);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("zzz"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(editorAt(5, GantaTableModel::TitleColumn), nullptr);
    EXPECT_EQ(plan(), before);
    EXPECT_EQ(undo->steps(), 0);
}

TEST_F(OutlineCommandsTest, ArrowKeysMoveTheSelection)
{
    showView();
    select(4);
    // Set up after the first selection, so that only posts caused by the arrow key are counted.
    PostCounter posts({Notifications::MoveRowToVisibleRect});
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(selection(), std::vector<qint64>{5});
    // The chart brings the row into view, and ranges start there.
    EXPECT_EQ(posts.count(Notifications::MoveRowToVisibleRect), 1);
    EXPECT_EQ(rows->lastTapedTaskID(), std::optional<qint64>(5));
    QTest::keyClick(view.get(), Qt::Key_Up);
    // Two steps up from 5 pass 4 and end at 3, the last item inside the group, so the keys also
    // cross from the top level into it.
    QTest::keyClick(view.get(), Qt::Key_Up);
    EXPECT_EQ(selection(), std::vector<qint64>{3});
    EXPECT_EQ(undo->steps(), 0);
}

TEST_F(OutlineCommandsTest, AClickBelowTheRowsClearsTheSelection)
{
    showView();
    select(4);
    ASSERT_EQ(selection(), std::vector<qint64>{4});
    // Item 5 is the last row, so a point 40 below its bottom edge is inside the viewport but on no
    // row.
    const QRect last = view->visualRect(cell(5, GantaTableModel::TitleColumn));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 40));
    EXPECT_TRUE(selection().empty());
}

// --- Copy and paste.

TEST_F(OutlineCommandsTest, PastedTextBecomesTitles)
{
    // 250 characters in all, so the cut at 200 keeps all 150 of the first letter and 50 of the
    // second.
    const QString longLine = QString(150, QLatin1Char('a')) + QString(100, QLatin1Char('b'));
    // A supplementary character across the limit is not cut in half.
    const QString emoji = QString(199, QLatin1Char('e')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("z");
    struct Case {
        const char* name;
        QString text;
        QStringList titles;
    };
    // Lines are trimmed and empty ones dropped, and "\r\n" counts as one break. A line holding
    // only a control character is empty once that is removed, so it gives no title.
    const Case cases[] = {
        {"the four lines of the plan's example",
         QStringLiteral("Survey\nDig\n\n  Pour concrete\t"),
         {"Survey", "Dig", "Pour concrete"}},
        {"every kind of line break",
         QStringLiteral("a\r\nb\rc") + QChar(0x2028) + QStringLiteral("d") + QChar(0x2029) + QStringLiteral("e\vf\fg")
             + QChar(0x85) + QStringLiteral("h"),
         {"a", "b", "c", "d", "e", "f", "g", "h"}},
        {"control characters go, tabs inside become spaces",
         QStringLiteral("Le\x01vel\x1b\tsite\x7f"),
         {"Level site"}},
        {"a long line is cut to 200", longLine, {longLine.left(200)}},
        {"a surrogate pair at the cut", emoji, {QString(199, QLatin1Char('e'))}},
        {"nothing but blank lines", QStringLiteral("\n \t\r\n\x02\n"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PastedTitles::fromText(c.text), c.titles);
    }
}

// Copy, Cut and Paste in the outline with the receiver behind them: the
// commands tests (EditCommandsInBothViewsTest).

// --- Dragging rows.

TEST_F(OutlineCommandsTest, DropsBetweenRowsOnlyAndNeverIntoADraggedSubtree)
{
    // The caller owns the returned data. It serves the two refusals after the table of cases.
    const auto drag = [&](std::initializer_list<qint64> ids) {
        QModelIndexList rows;
        for (qint64 id : ids)
            rows.append(cell(id, 0));
        return std::unique_ptr<QMimeData>(model->mimeData(rows));
    };
    const QModelIndex build = cell(0, 0);
    // Row and parent follow Qt's rule for drops: the rows go before that row of the parent, and a
    // row of -1 means onto the parent itself.
    struct Case {
        const char* name;
        std::vector<qint64> dragged;
        int row;
        QModelIndex parent;
        bool accepted;
    };
    // The group holds items 1, 2 and 3, so row 3 is the place behind its last one. At the top
    // level are the group, 4 and 5: dropping 4 before row 1 would leave it where it is, and row 3
    // is behind 5.
    const Case cases[] = {
        {"d before a, inside the group", {5}, 0, build, true},
        {"d at the end of the group's items", {5}, 3, build, true},
        {"c and d before the group", {4, 5}, 0, QModelIndex(), true},
        {"onto a row", {5}, -1, build, false},
        {"the group among its own items", {0}, 1, build, false},
        {"next to itself", {4}, 1, QModelIndex(), false},
        {"the group behind the last row", {0}, 3, QModelIndex(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QModelIndexList rows;
        for (qint64 id : c.dragged)
            rows.append(cell(id, 0));
        std::unique_ptr<QMimeData> data(model->mimeData(rows));
        EXPECT_EQ(model->canDropMimeData(data.get(), Qt::MoveAction, c.row, 0, c.parent), c.accepted);
    }
    // Another document's drag, or a damaged one, is refused.
    std::unique_ptr<QMimeData> data = drag({5});
    // The model the drag came from takes the same data in the first case, so this refusal is not
    // due to its contents being unreadable.
    InMemoryDocument other;
    GantaTableModel otherModel(&other, nullptr);
    EXPECT_FALSE(otherModel.canDropMimeData(data.get(), Qt::MoveAction, 0, 0, QModelIndex()));
    auto damaged = std::make_unique<QMimeData>();
    // The type is right but only the first ten bytes are there, so the model has to check the
    // contents too and not just the type.
    damaged->setData(GantaTableModel::DragType, data->data(GantaTableModel::DragType).left(10));
    EXPECT_FALSE(model->canDropMimeData(damaged.get(), Qt::MoveAction, 0, 0, build));
    // Asking whether a drop is possible must leave the plan alone, for refused and accepted drops
    // alike.
    EXPECT_EQ(undo->steps(), 0);
}

TEST_F(OutlineCommandsTest, ADropMovesTheRowsAsOneStepAndSelectsThem)
{
    showView();
    const ProjectArchiveData before = plan();
    // The drag events only keep a pointer to this data, so it has to live until the last of them
    // is sent, at the end of the test.
    std::unique_ptr<QMimeData> data(model->mimeData({cell(5, 0)}));
    // Just inside the top edge of a's row: above it, inside the group.
    const QRect target = view->visualRect(cell(1, GantaTableModel::TitleColumn));
    const QPoint at(target.center().x(), target.top() + 1);
    // Enter, move and drop are sent in the order Qt delivers them in a real drag. The view settles
    // on a drop position during the move, which the drop relies on.
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
    QApplication::processEvents();
    // The position counts through the whole plan, the row only within its parent. With the group
    // at position 0, its first item has position 1 but row 0.
    EXPECT_EQ(item(5)->father(), 0);
    EXPECT_EQ(item(5)->curentPosition(), 1);
    EXPECT_EQ(cell(5, 0).parent(), cell(0, 0));
    EXPECT_EQ(cell(5, 0).row(), 0);
    EXPECT_EQ(undo->steps(), 1);
    EXPECT_EQ(selection(), std::vector<qint64>{5});
    undo->undo();
    EXPECT_EQ(plan(), before);

    // In the middle of the group's row: onto it, refused.
    const QRect group = view->visualRect(cell(0, GantaTableModel::TitleColumn));
    // The centre of a row means onto it, in contrast to the point one below the top edge used
    // above.
    QDragMoveEvent onto(group.center(), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &onto);
    EXPECT_FALSE(onto.isAccepted());
}

// --- Popovers.

class OutlinePopoverTest : public OutlineCommandsTest {
protected:
    // Adds resources to the plan, reads it back through its archive and only then shows the view,
    // so all popover tests start from a plan that undo can restore exactly.
    void SetUp() override
    {
        OutlineCommandsTest::SetUp();
        // Neither in alphabetical nor in numeric order, so the popover's list only comes out right
        // if it sorts.
        for (const char* name : {"Worker 10", "Worker 2", "Anna"})
            project->addResourcesObject(Staff::initWithDefaultsAndTitle(QString::fromLatin1(name), &document));
        // The plan as reading it back gives it (its counters set right), so
        // that undo's snapshots compare equal to it.
        Project::initWithFactoryObject(project->archiveData(), &document);
        // Reading the archive back gives the document a new project, so the fixture's pointer has
        // to be fetched again.
        project = document.project();
        // The model must follow the new project before the view is built on it.
        NotificationCenter::defaultCenter().post(Notifications::ReloadAllRowsInGantView, QVariant(), &document);
        showView();
    }
    // Scrolls first, since a cell outside the viewport has no place that can be clicked. Returns
    // null when the click opens no popover.
    OutlinePopover* click(qint64 id, int column)
    {
        const QModelIndex index = cell(id, column);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QApplication::processEvents();
        return view->popover();
    }
};

TEST_F(OutlinePopoverTest, TheResourcesPopoverAssignsAndUnassignsOneStepEach)
{
    const ProjectArchiveData before = plan();
    auto* popover = qobject_cast<AssignedPopover*>(click(2, GantaTableModel::AssignedColumn));
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    ASSERT_EQ(popover->resourceIDs().size(), 3u);
    QStringList titles;
    for (int row = 0; row < 3; ++row)
        titles.append(popover->table()->model()->index(row, 0).data().toString());
    // Numbers in names are compared as numbers; plain text order would put "Worker 10" before
    // "Worker 2".
    EXPECT_EQ(titles, (QStringList{"Anna", "Worker 2", "Worker 10"}));
    EXPECT_EQ(popover->table()->model()->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
              ThemedPainting::color(QStringLiteral("AssignmentsTitleFontColor")));
    PostCounter posts({QStringLiteral("GTVAssignedTask")});
    // The cell's place is worked out anew for each click, as the table may have changed after the
    // one before.
    const auto clickRow = [&](int row) {
        TableViewExtended* table = popover->table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
        QApplication::processEvents();
    };
    // Row 2 is "Worker 10" and is ticked first, yet the cell lists "Worker 2" in front: the text
    // does not follow the order of assigning.
    clickRow(2);
    clickRow(1);
    EXPECT_TRUE(popover->isTicked(1));
    EXPECT_TRUE(popover->isTicked(2));
    EXPECT_EQ(text(2, GantaTableModel::AssignedColumn), QStringLiteral("Worker 2; Worker 10"));
    clickRow(2);
    EXPECT_FALSE(popover->isTicked(2));
    EXPECT_EQ(text(2, GantaTableModel::AssignedColumn), QStringLiteral("Worker 2"));
    // Two assignments and one removal while the popover stays open: each click is a step of its
    // own, so three undos are needed to get back.
    EXPECT_EQ(undo->steps(), 3);
    EXPECT_EQ(posts.count(QStringLiteral("GTVAssignedTask")), 3);
    PostCounter closing({QStringLiteral("PopoverDurationClose")});
    popover->close();
    EXPECT_EQ(closing.count(QStringLiteral("PopoverDurationClose")), 1);
    for (int step = 0; step < 3; ++step)
        undo->undo();
    EXPECT_EQ(plan(), before);
    // A group's resources follow its items: nothing opens.
    EXPECT_EQ(click(0, GantaTableModel::AssignedColumn), nullptr);
}

TEST_F(OutlinePopoverTest, NotesAreStoredWhenThePopoverCloses)
{
    const ProjectArchiveData before = plan();
    auto* popover = qobject_cast<NotesPopover*>(click(4, GantaTableModel::NotesColumn));
    ASSERT_NE(popover, nullptr);
    PostCounter posts({QStringLiteral("GTVNotesTask"), Notifications::RefrashSideInfoViews});
    QTest::keyClicks(popover->editor(), QStringLiteral("Ask the surveyor"));
    // Typing alone doesn't touch the plan; the text is stored as one step on closing.
    EXPECT_EQ(undo->steps(), 0);
    // Here Escape closes the popover and keeps the text, unlike in a title cell, where it throws
    // the typing away.
    QTest::keyClick(popover->editor(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(view->popover(), nullptr);
    EXPECT_EQ(item(4)->notes(), QStringLiteral("Ask the surveyor"));
    EXPECT_EQ(undo->steps(), 1);
    EXPECT_EQ(posts.count(QStringLiteral("GTVNotesTask")), 1);
    EXPECT_EQ(posts.count(Notifications::RefrashSideInfoViews), 1);
    EXPECT_EQ(text(4, GantaTableModel::NotesColumn), QStringLiteral("Ask the surveyor"));
    // Opened and closed untouched: no step.
    popover = qobject_cast<NotesPopover*>(click(4, GantaTableModel::NotesColumn));
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->editor()->toPlainText(), QStringLiteral("Ask the surveyor"));
    // The text is the same as the stored one, so closing must not add a second step.
    popover->close();
    QApplication::processEvents();
    EXPECT_EQ(undo->steps(), 1);
    undo->undo();
    EXPECT_EQ(plan(), before);
}

// The text typed in an open notes popover is kept when its window closes or
// the application quits before the popover does.
TEST_F(OutlinePopoverTest, NotesTypedAreKeptWhenTheWindowClosesOrTheApplicationQuits)
{
    auto* popover = qobject_cast<NotesPopover*>(click(4, GantaTableModel::NotesColumn));
    ASSERT_NE(popover, nullptr);
    QTest::keyClicks(popover->editor(), QStringLiteral("Quitting"));
    // Raises the signal without ending the application. The direct connection makes the call run
    // at once, so the notes can be checked on the next line.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    EXPECT_EQ(item(4)->notes(), QStringLiteral("Quitting"));
    EXPECT_EQ(undo->steps(), 1);

    // The popover is still open after the first store, so typing goes on in the same editor and
    // the second store adds to the first text.
    QTest::keyClicks(popover->editor(), QStringLiteral(" and closing"));
    QCloseEvent close;
    // Only the event is sent, so the view takes its closing steps. The result is one more undo
    // step, for the text typed since the last store.
    QApplication::sendEvent(view.get(), &close);
    EXPECT_EQ(item(4)->notes(), QStringLiteral("Quitting and closing"));
    EXPECT_EQ(undo->steps(), 2);
}

TEST_F(OutlineCommandsTest, TypedLinkTypesAreStoredAsTheirCodes)
{
    struct Case {
        const char* text;
        ConnectType type;
    };
    // A bare id means finish to start, the case of the letters doesn't matter, and a lag behind
    // the code leaves the type alone.
    const Case cases[] = {{"1", Relation::FS}, {"1FF", Relation::FF}, {"1sf", Relation::SF}, {"1SS +1d", Relation::SS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(model->setData(cell(5, GantaTableModel::PrerequisiteColumn), QString::fromLatin1(c.text)));
        const Relation* found = nullptr;
        // The link runs from the typed item, 1, to the edited one, 5. Entries of the map may be
        // null, so each is tested before use.
        for (const auto& [id, link] : project->relations()) {
            if (link && link->from() == 1 && link->to() == 5)
                found = link;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->typeOfRelation(), c.type);
        // Takes the link away again, so the next case can't find this one. The project is fetched
        // anew because undo may have replaced it, and the link found above must not be used after
        // this.
        undo->undo();
        project = document.project();
    }
}

TEST_F(OutlineCommandsTest, EffortDoneRemainingAndCostColumns)
{
    ASSERT_TRUE(model->setData(cell(4, GantaTableModel::CompletedColumn), QStringLiteral("25")));
    const Task* task = item(4)->asTask();
    ASSERT_NE(task, nullptr);
    // With an effort of zero, done and remaining would show the same text and the comparison would
    // prove little.
    ASSERT_GT(task->effort(), 0.0);
    const ProjectSettings* settings = document.projectSettings();
    // At 25 percent complete a quarter of the effort is done and three quarters remain: of 8
    // hours, 2 and 6.
    EXPECT_EQ(text(4, GantaTableModel::EffortDoneColumn), settings->parceEffortNSTimeInterval(task->effort() / 4));
    EXPECT_EQ(text(4, GantaTableModel::RemainingEffortColumn),
              settings->parceEffortNSTimeInterval(task->effort() * 3 / 4));
    // A milestone takes no effort; neither column shows any.
    EXPECT_TRUE(text(3, GantaTableModel::EffortDoneColumn).isEmpty());
    EXPECT_TRUE(text(3, GantaTableModel::RemainingEffortColumn).isEmpty());
    ASSERT_TRUE(model->setData(cell(4, GantaTableModel::TaskCostColumn), QStringLiteral("120")));
    EXPECT_EQ(text(4, GantaTableModel::TotalTaskCostColumn), item(4)->asTask()->totalTaskCostStringValue());
    // The 120 typed as the task's cost belongs to the total only, so the resources' cost still
    // reads as zero in the plan's currency.
    EXPECT_EQ(text(4, GantaTableModel::ResourceCostColumn), settings->currency().stringLikeCostFromDouble(0.0));
    // These four are worked out from other values, so none of them may be opened for typing.
    for (int column : {GantaTableModel::EffortDoneColumn, GantaTableModel::RemainingEffortColumn,
                       GantaTableModel::TotalTaskCostColumn, GantaTableModel::ResourceCostColumn})
        EXPECT_FALSE(model->flags(cell(4, column)) & Qt::ItemIsEditable);
}

// The document's selection marked in the outline: in any order, with an id
// twice and one the plan does not hold, under two parents with a gap. Runs
// of rows under one parent are one range each (thousands of one-row ranges
// are slow to make and to let go).
TEST_F(OutlineCommandsTest, TheDocumentsSelectionIsMarkedInRunsOfRows)
{
    showView();
    // Six entries, of which one is a repeat and one is unknown, so four rows must end up marked.
    document.projectOrganizer()->selectedTaskID = {d->uniqueID(), a->uniqueID(), m->uniqueID(), c->uniqueID(),
                                                   a->uniqueID(), 9999};
    view->selectItems();
    std::vector<qint64> marked;
    for (const QModelIndex& index : view->selectionModel()->selectedRows())
        marked.push_back(model->taskIdOf(index));
    // Both lists are sorted because the order of marking is free. A row marked twice would still
    // show, as sorting keeps repeats.
    std::sort(marked.begin(), marked.end());
    std::vector<qint64> expected{a->uniqueID(), m->uniqueID(), c->uniqueID(), d->uniqueID()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(marked, expected);
    // a and m (b between them is not selected), and c with d.
    EXPECT_EQ(view->selectionModel()->selection().size(), 3);
}
