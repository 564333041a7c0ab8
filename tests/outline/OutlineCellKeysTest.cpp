/*
 * Drives a real outline view with simulated keys, clicks and pastes, and checks what reaches the
 * plan, the undo steps, the selection and the painted pixels. A typical test opens a cell's
 * editor, types into the returned widget, lets queued events run and looks the editor up again,
 * where null means that it has closed. Saving the columns and calling showView() again stands for
 * reopening the plan; it replaces the view, so header and editor pointers taken before are dead
 * afterwards. Item ids are the fixture's: 0 is the group, 1 to 3 lie inside it, 4 and 5 follow it.
 */
#include "OutlineFixture.h"

#include "GantTableCellDelegate.h"
#include "OutlineViewHideableOutline.h"
#include "PDDatePicker.h"
#include "PDDatePickerPopoverController.h"
#include "ThemedPainting.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

// Keys and clicks inside the outline's cell editors, sent through the view.
class OutlineCellKeysTest : public OutlineTest {
protected:
    // Works on the base fixture's model, so it has to be destroyed before the base tears that
    // model down; TearDown() keeps this order.
    std::unique_ptr<OutlineViewHideableOutline> view;

    void SetUp() override
    {
        // The base comes first, because showView() needs its model.
        OutlineTest::SetUp();
        showView();
    }
    void TearDown() override
    {
        // Shortcuts typed here leave no modifier held for later tests.
        if (view)
            QTest::keyRelease(view.get(), Qt::Key_Control);
        view.reset();
        OutlineTest::TearDown();
    }
    // Replaces the view with a new one, as when a plan is opened. Column widths stored with
    // saveTableColumns() come back in the new view.
    void showView()
    {
        // The old view goes first. The assignment alone would build the new one while the old one
        // was still attached to the model.
        view.reset();
        view = std::make_unique<OutlineViewHideableOutline>(model.get());
        view->showAllColumns();
        view->resize(1600, 400);
        view->show();
        // hasFocus() is true only in the active window, and several tests check it.
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // No modifier held over from a shortcut an earlier test typed.
        QTest::keyRelease(view.get(), Qt::Key_Control);
        ASSERT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
    }
    // Makes the item's row current through its title cell and delivers queued events before the
    // caller goes on.
    void select(qint64 id)
    {
        view->setCurrentIndex(cell(id, GantaTableModel::TitleColumn));
        QApplication::processEvents();
    }
    // Null when no editor is open on the cell, which the tests take as the sign of a closed field.
    QWidget* editorAt(qint64 id, int column) const { return view->indexWidget(cell(id, column)); }
    // Opens an editor by keyboard: the row is made current first, then the wanted column, then F2
    // is pressed. Null if that opened nothing.
    QWidget* openEditor(qint64 id, int column)
    {
        select(id);
        view->setCurrentIndex(cell(id, column));
        QTest::keyClick(view.get(), Qt::Key_F2);
        return editorAt(id, column);
    }
    // Also null when the editor is not a line edit, as with the date field, so callers assert on
    // the result before typing.
    QLineEdit* openLine(qint64 id, int column) { return qobject_cast<QLineEdit*>(openEditor(id, column)); }
    // The text the cell displays, to be compared with the text in its editor.
    QString shown(qint64 id, int column) const { return cell(id, column).data(Qt::DisplayRole).toString(); }
};

// --- Date cells.

TEST_F(OutlineCellKeysTest, TheDateFieldShowsTheDateAsTheCellDoesInEveryLocale)
{
    struct Case {
        QLocale locale;
        bool timeOfDay;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), true},
        {QLocale(QLocale::English, QLocale::UnitedStates), true},
        {QLocale(QLocale::English, QLocale::UnitedStates), false},
        {QLocale(QLocale::German, QLocale::Germany), false},
    };
    // A day whose number is no month: day and month cannot be mixed up unseen.
    item(4)->asTask()->startDate(at(2024, 3, 19, 8));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + (c.timeOfDay ? " with time" : ""));
        // Locale and time of day are switched before the field opens, so it has to take up its
        // format at that moment.
        DateHelper::configure(QTimeZone("Europe/Berlin"), c.locale, 2);
        document.projectSettings()->setTimeOfDay(c.timeOfDay);
        auto* field = qobject_cast<PDDatePicker*>(openEditor(4, GantaTableModel::StartColumn));
        ASSERT_NE(field, nullptr);
        // The text is compared with the cell and the date with the known day, so a field that
        // looks right but reads day and month the wrong way round still fails.
        EXPECT_EQ(field->text(), shown(4, GantaTableModel::StartColumn));
        EXPECT_EQ(field->date(), QDate(2024, 3, 19));
        // The calendar button is there to open the month.
        EXPECT_TRUE(field->showPopoverButton()->isVisibleTo(field));
        // Escape leaves the field without storing, which is why no undo step exists after all the
        // passes.
        QTest::keyClick(field, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(editorAt(4, GantaTableModel::StartColumn), nullptr);
    }
    EXPECT_EQ(undo->steps(), 0);
}

TEST_F(OutlineCellKeysTest, EachDateSetInTheFieldIsStoredAsAnUndoStepOfItsOwn)
{
    // Read in advance as the base of the sums below; it counts in seconds, so a day is 86400.
    const double start = item(4)->startDate().value();
    auto* field = qobject_cast<PDDatePicker*>(openEditor(4, GantaTableModel::StartColumn));
    ASSERT_NE(field, nullptr);
    // The arrows act on the selected section. Without this, Up might change another part of the
    // date than the day.
    field->setSelectedSection(QDateTimeEdit::DaySection);
    // Three steps with the arrow: three undo steps, each stored at once.
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        QTest::keyClick(field, Qt::Key_Up);
        EXPECT_EQ(undo->steps(), step);
        EXPECT_FALSE(undo->holdsBuffer());
        EXPECT_EQ(item(4)->startDate(), std::optional<double>(start + step * 86400.0));
        EXPECT_EQ(field->text(), shown(4, GantaTableModel::StartColumn));
    }
    // A day picked in the calendar.
    QTest::mouseClick(field->showPopoverButton(), Qt::LeftButton);
    PDDatePickerPopoverController* popover = field->datePickerViewController();
    ASSERT_TRUE(popover && popover->isVisible());
    // The field stays open while its calendar is up.
    EXPECT_EQ(editorAt(4, GantaTableModel::StartColumn), field);
    // The calendar supplies a bare day, yet the stored start keeps its time of day, 8 o'clock.
    popover->calendar()->setSelectedDate(QDate(2024, 3, 12));
    EXPECT_EQ(undo->steps(), 4);
    EXPECT_EQ(item(4)->startDate(), std::optional<double>(at(2024, 3, 12, 8)));
    popover->close();
    // A typed day, committed with Return, which closes the field.
    field->setFocus();
    // The typed digits replace the selected day; month, year and time stay as they are.
    field->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(field, QStringLiteral("14"));
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(editorAt(4, GantaTableModel::StartColumn), nullptr);
    // Three arrows, one picked day and one typed day. Typing 1, then 4, and closing with Return
    // counts as a single step.
    EXPECT_EQ(undo->steps(), 5);
    EXPECT_EQ(item(4)->startDate(), std::optional<double>(at(2024, 3, 14, 8)));
    // Undo takes the steps back one at a time.
    undo->undo();
    EXPECT_EQ(item(4)->startDate(), std::optional<double>(at(2024, 3, 12, 8)));
}

// --- Step keys.

TEST_F(OutlineCellKeysTest, UpAndDownInADurationOrEffortFieldStepTheValueByItsFirstShownUnit)
{
    // step is what one key press adds, in seconds of working time.
    struct Case {
        int column;
        QMap<int, bool> units; // 2 hours, 3 days, 4 weeks, 5 months
        double step;
    };
    // The smallest unit shown sets the step: 28800 is a day of 8 hours, 3600 an hour, and 144000 a
    // week of 5 * 8 hours. With months alone the step is an hour.
    const Case cases[] = {
        {GantaTableModel::DurationColumn, {{3, true}, {4, true}}, 28800.0},
        {GantaTableModel::DurationColumn, {{2, true}, {3, true}}, 3600.0},
        {GantaTableModel::DurationColumn, {{5, true}}, 3600.0},
        {GantaTableModel::EffortColumn, {{4, true}, {5, true}}, 144000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        ProjectSettings* settings = document.projectSettings();
        if (c.column == GantaTableModel::DurationColumn)
            settings->setDurationFormat(c.units);
        else
            settings->setEffortFormat(c.units);
        Task* task = item(4)->asTask();
        const bool duration = c.column == GantaTableModel::DurationColumn;
        const double before = duration ? task->duration() : task->effort();
        // Read in each pass, because the steps of earlier passes are not undone.
        const int steps = undo->steps();
        PostCounter posts({QStringLiteral("TTDuration"), QStringLiteral("TTEffort")});
        QLineEdit* field = openLine(4, c.column);
        ASSERT_NE(field, nullptr);
        QTest::keyClick(field, Qt::Key_Up);
        QTest::keyClick(field, Qt::Key_Up);
        QTest::keyClick(field, Qt::Key_Down);
        // Looked up again, so that the check does not lean on a pointer taken before the edits.
        task = item(4)->asTask();
        // Up, Up, Down comes to one step up in value, yet every press is stored by itself: three
        // undo steps and three posts.
        EXPECT_DOUBLE_EQ(duration ? task->duration() : task->effort(), before + c.step);
        EXPECT_EQ(undo->steps(), steps + 3);
        EXPECT_EQ(posts.count(duration ? QStringLiteral("TTDuration") : QStringLiteral("TTEffort")), 3);
        // The keys stayed in the field: it is open on the same row, showing the new value.
        EXPECT_EQ(editorAt(4, c.column), field);
        EXPECT_EQ(document.projectOrganizer()->selectedTaskID, std::vector<qint64>{4});
        EXPECT_EQ(field->text(), shown(4, c.column));
        // The value is already stored, so Return closes the field without adding a step.
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(editorAt(4, c.column), nullptr);
        EXPECT_EQ(undo->steps(), steps + 3);
    }
}

// --- Title arrows.

TEST_F(OutlineCellKeysTest, UpAndDownInATitleStoreItAndCarryTheCaretToTheNeighboursTitle)
{
    QLineEdit* field = openLine(2, GantaTableModel::TitleColumn);
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("bolt"));
    // setText() clears the modified flag, so it is set by hand to make the text count as typed.
    field->setModified(true);
    field->setCursorPosition(3);
    QTest::keyClick(field, Qt::Key_Up);
    QApplication::processEvents();
    // The typed title is stored as its own step, the row above edited with
    // the caret where it was, clamped to the shorter title ("a").
    EXPECT_EQ(item(2)->title(), QStringLiteral("bolt"));
    EXPECT_EQ(undo->steps(), 1);
    EXPECT_EQ(editorAt(2, GantaTableModel::TitleColumn), nullptr);
    auto* above = qobject_cast<QLineEdit*>(editorAt(1, GantaTableModel::TitleColumn));
    ASSERT_NE(above, nullptr);
    EXPECT_TRUE(above->hasFocus());
    EXPECT_EQ(above->cursorPosition(), 1);
    EXPECT_FALSE(above->hasSelectedText());
    EXPECT_EQ(document.projectOrganizer()->selectedTaskID, std::vector<qint64>{1});
    // Down twice: the caret stays within each title.
    above->setCursorPosition(0);
    QTest::keyClick(above, Qt::Key_Down);
    QApplication::processEvents();
    auto* below = qobject_cast<QLineEdit*>(editorAt(2, GantaTableModel::TitleColumn));
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->cursorPosition(), 0);
    EXPECT_EQ(document.projectOrganizer()->selectedTaskID, std::vector<qint64>{2});
    // The title of item 1 was left as it was, so moving off it stores nothing and the count stays
    // at 1.
    EXPECT_EQ(undo->steps(), 1);
    QTest::keyClick(below, Qt::Key_Escape);
    QApplication::processEvents();

    // Nothing above the first row, nothing below the last.
    for (auto [id, key] : {std::pair{qint64(0), Qt::Key_Up}, std::pair{qint64(5), Qt::Key_Down}}) {
        SCOPED_TRACE(id);
        QLineEdit* edge = openLine(id, GantaTableModel::TitleColumn);
        ASSERT_NE(edge, nullptr);
        QTest::keyClick(edge, key);
        QApplication::processEvents();
        // It must be the same widget: the key neither closed the field nor opened it anew.
        EXPECT_EQ(editorAt(id, GantaTableModel::TitleColumn), edge);
        EXPECT_EQ(document.projectOrganizer()->selectedTaskID, std::vector<qint64>{id});
        QTest::keyClick(edge, Qt::Key_Escape);
        QApplication::processEvents();
    }
    EXPECT_EQ(undo->steps(), 1);
}

// --- Backspace in an empty field.

TEST_F(OutlineCellKeysTest, BackspaceInAnEmptyFieldAsksToDeleteTheSelectedItems)
{
    // These are columns edited in a plain line edit, as openLine() requires; the date cells use a
    // field of their own.
    const int columns[] = {GantaTableModel::TitleColumn,       GantaTableModel::DurationColumn,
                           GantaTableModel::EffortColumn,      GantaTableModel::CompletedColumn,
                           GantaTableModel::TaskCostColumn,    GantaTableModel::PrerequisiteColumn,
                           GantaTableModel::DependentsColumn};
    const ProjectArchiveData before = plan();
    for (int column : columns) {
        SCOPED_TRACE(column);
        // The counter is made anew for each column. Item 5 is still there for the next pass
        // because the post is just a request, which nothing in this test carries out.
        PostCounter posts({Notifications::GDeleteTask});
        QLineEdit* field = openLine(5, column);
        ASSERT_NE(field, nullptr);
        field->setText(QStringLiteral("7"));
        field->setCursorPosition(1);
        // A field with text loses a character and nothing more.
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_TRUE(field->text().isEmpty());
        EXPECT_EQ(posts.count(Notifications::GDeleteTask), 0);
        EXPECT_EQ(editorAt(5, column), field);
        // The empty field asks for the deletion and closes, storing nothing.
        QTest::keyClick(field, Qt::Key_Backspace);
        QApplication::processEvents();
        EXPECT_EQ(posts.count(Notifications::GDeleteTask), 1);
        EXPECT_EQ(editorAt(5, column), nullptr);
        // The field had been emptied, but the empty text is dropped rather than stored, and the
        // item itself remains.
        EXPECT_EQ(plan(), before);
    }
    EXPECT_EQ(undo->steps(), 0);
}

// --- Cleared amounts.

TEST_F(OutlineCellKeysTest, AClearedCompletionOrCostFieldStoresZero)
{
    // Both amounts start above zero, so that storing 0 is a real change and takes an undo step.
    item(4)->asTask()->complited(50.0f);
    item(3)->asMileStone()->taskCost(250.0);
    const std::pair<qint64, int> cases[] = {{4, GantaTableModel::CompletedColumn},
                                            {3, GantaTableModel::TaskCostColumn}};
    for (const auto& [id, column] : cases) {
        SCOPED_TRACE(column);
        const int steps = undo->steps();
        QLineEdit* field = openLine(id, column);
        ASSERT_NE(field, nullptr);
        field->selectAll();
        // The field still holds text when this key arrives, so it clears the selection and does
        // not ask for a deletion. Return then stores the empty field as 0.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(editorAt(id, column), nullptr);
        EXPECT_EQ(undo->steps(), steps + 1);
    }
    EXPECT_EQ(item(4)->complited(), 0.0f);
    EXPECT_EQ(item(3)->taskCost(), 0.0);
}

// --- Clicks.

TEST_F(OutlineCellKeysTest, OnePlainClickOnACellThatTakesTypingStartsTheEdit)
{
    struct Case {
        qint64 id;
        int column;
        Qt::KeyboardModifiers modifiers;
        bool edits;
    };
    const Case cases[] = {
        {5, GantaTableModel::DurationColumn, {}, true},
        {2, GantaTableModel::TitleColumn, {}, true},
        {0, GantaTableModel::TitleColumn, {}, true},
        {4, GantaTableModel::StartColumn, {}, true},
        {4, GantaTableModel::DependentsColumn, {}, true},
        // Read-only cells, a group's duration, and clicks that extend the selection.
        {4, GantaTableModel::UniqueIDColumn, {}, false},
        {0, GantaTableModel::DurationColumn, {}, false},
        {4, GantaTableModel::TitleColumn, Qt::ControlModifier, false},
        {4, GantaTableModel::TitleColumn, Qt::ShiftModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " column " + std::to_string(c.column));
        // No case uses item 1, so the clicked row is not selected beforehand and the one click has
        // to both select and open.
        select(1);
        // visualRect() answers in viewport coordinates, so the click is sent to the viewport and
        // not to the view.
        const QPoint at = view->visualRect(cell(c.id, c.column)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, c.modifiers, at);
        QWidget* editor = editorAt(c.id, c.column);
        EXPECT_EQ(editor != nullptr, c.edits);
        if (editor) {
            // An editor made of several widgets, such as the date field, may pass the focus to one
            // inside it.
            EXPECT_TRUE(editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget()));
            // Closed without storing, or the count of one step at the end would not hold.
            QTest::keyClick(editor, Qt::Key_Escape);
            QApplication::processEvents();
        }
    }
    // The disclosure triangle folds the group and opens nothing.
    select(4);
    // The triangle is drawn in the indentation to the left of the title, so half an indentation
    // left of the title's edge lands in its middle.
    const QRect title = view->visualRect(cell(0, GantaTableModel::TitleColumn));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(title.left() - view->indentation() / 2, title.center().y()));
    EXPECT_EQ(editorAt(0, GantaTableModel::TitleColumn), nullptr);
    EXPECT_FALSE(view->isExpanded(model->indexForTask(0)));
    // The fold is the one undo step: no edit was opened and none taken.
    EXPECT_EQ(undo->steps(), 1);
}

// --- Select All.

TEST_F(OutlineCellKeysTest, SelectAllInTheOutlineSelectsEveryItemAlsoInsideClosedGroups)
{
    // Folding hides items 1 to 3, the ones a selection of just the visible rows would miss.
    view->collapse(model->indexForTask(0));
    ASSERT_TRUE(group->collapsedInUI());
    select(4);
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
    std::vector<qint64> selected = document.projectOrganizer()->selectedTaskID;
    // Sorted because the test asks which items are selected, not in what order.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<qint64>{0, 1, 2, 3, 4, 5}));
    // The outline marks the same items.
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 6);
}

// --- Colours.

TEST_F(OutlineCellKeysTest, WorkedOutValuesShowInTheThemesNotEnabledShadeOfTheItemsKind)
{
    const QColor taskGrey = ThemedPainting::color(QStringLiteral("TaskLabelNotEnabledFontColor"));
    const QColor groupGrey = ThemedPainting::color(QStringLiteral("GroupLabelNotEnabledFontColor"));
    // With equal shades, the cases below could not tell a task's colour from a group's.
    ASSERT_NE(taskGrey, groupGrey);
    struct Case {
        qint64 id;
        int column;
        std::optional<QColor> colour; // none: the text colour of the view
    };
    // The milestone, item 3, takes the task shade. One column can differ by item: Duration is grey
    // on the group, but has no colour of its own on task 4, where it can be typed.
    const Case cases[] = {
        {4, GantaTableModel::TotalTaskCostColumn, taskGrey},
        {4, GantaTableModel::ResourceCostColumn, taskGrey},
        {3, GantaTableModel::ResourceCostColumn, taskGrey},
        {0, GantaTableModel::TotalTaskCostColumn, groupGrey},
        {0, GantaTableModel::DurationColumn, groupGrey},
        {0, GantaTableModel::StartColumn, groupGrey},
        {0, GantaTableModel::RemainingEffortColumn, groupGrey},
        {4, GantaTableModel::DurationColumn, std::nullopt},
        {4, GantaTableModel::TaskCostColumn, std::nullopt},
        {0, GantaTableModel::TitleColumn, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " column " + std::to_string(c.column));
        const QVariant brush = cell(c.id, c.column).data(Qt::ForegroundRole);
        // An invalid variant means that the model names no colour. A brush that merely held the
        // default text colour would fail here.
        EXPECT_EQ(brush.isValid(), c.colour.has_value());
        if (c.colour)
            EXPECT_EQ(brush.value<QBrush>().color(), *c.colour);
    }
}

// --- Images.

namespace {

// Counts exact matches with alpha masked off, so antialiased edge pixels do not count. The area is
// clipped to the image, and one wholly outside gives 0, so a check for zero says something only
// about a cell that is in view. Widget rectangles match image pixels at a device pixel ratio of 1.
int pixelsOf(const QImage& image, const QRect& area, QRgb colour)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return count;
}

// A pixel is dark when all three channels are below 110, as in black text. The triangle's colour,
// (91, 98, 112), does not count as dark because of its blue.
int darkPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c(image.pixel(x, y));
            count += c.red() < 110 && c.green() < 110 && c.blue() < 110;
        }
    return count;
}

} // namespace

TEST_F(OutlineCellKeysTest, GroupsShowTheChartsFoldedAndUnfoldedImages)
{
    // The selection is parked on item 5, so that its highlight stays out of the rows examined, 0
    // and 4.
    select(5);
    const QRgb triangle = qRgb(0x5B, 0x62, 0x70);
    // The strip one indentation wide to the left of an item's title. It is worked out at each
    // call, so after the fold it follows the rows that moved up.
    const auto branch = [&](qint64 id) {
        const QRect title = view->visualRect(cell(id, GantaTableModel::TitleColumn));
        return QRect(title.left() - view->indentation(), title.top(), view->indentation(), title.height());
    };
    // Taken before the fold. The group is the first row and stays where it is, so the same
    // rectangle fits both images.
    const QImage open = view->viewport()->grab().toImage();
    view->collapse(model->indexForTask(0));
    const QImage closed = view->viewport()->grab().toImage();
    // A picture to look at; no check depends on the save.
    closed.save(QStringLiteral(CORVANE_TEST_OUTPUT_DIR "/outline-folded.png"));
    EXPECT_GT(pixelsOf(open, branch(0), triangle), 4);
    EXPECT_GT(pixelsOf(closed, branch(0), triangle), 4);
    // Pointing down while open, right while closed.
    EXPECT_NE(open.copy(branch(0)), closed.copy(branch(0)));
    // A task has none.
    EXPECT_EQ(pixelsOf(closed, branch(4), triangle), 0);
    // Catches a mark drawn in some other, darker colour than the triangle's.
    EXPECT_EQ(darkPixels(closed, branch(4)), 0);
}

TEST_F(OutlineCellKeysTest, TheNotesColumnShowsTheNoteImageNotTheNotes)
{
    item(4)->setNotes(QStringLiteral("Check the crane booking"));
    // Keeps the selection highlight off rows 4 and 5, whose pixels are compared.
    select(1);
    // Scrolling comes before the rectangles are taken, because visualRect() changes with the
    // scroll position.
    view->scrollTo(cell(4, GantaTableModel::NotesColumn));
    QApplication::processEvents();
    const QRgb stroke = qRgb(0x7A, 0x7F, 0x88);
    const QRect withNotes = view->visualRect(cell(4, GantaTableModel::NotesColumn));
    const QRect without = view->visualRect(cell(5, GantaTableModel::NotesColumn));
    // The pointer away from the notes.
    QTest::mouseMove(view->viewport(), view->visualRect(cell(0, GantaTableModel::ResourceCostColumn)).center());
    // Repaints caused by the pointer arrive through the event loop, so the grab has to wait for
    // them.
    QApplication::processEvents();
    const QImage plain = view->viewport()->grab().toImage();
    EXPECT_GT(pixelsOf(plain, withNotes, stroke), 4);
    // No yellow box, no text beside the image.
    EXPECT_EQ(pixelsOf(plain, withNotes, qRgb(0xf7, 0xe3, 0x8f)), 0);
    // The first 20 pixels of the cell hold the image and are left out, so any dark pixel found
    // would be text.
    EXPECT_EQ(darkPixels(plain, withNotes.adjusted(20, 0, 0, 0)), 0);
    EXPECT_EQ(pixelsOf(plain, without, stroke), 0);
    // Where the mark goes, and an empty stretch of the same cell beside it.
    const QRect mark(without.left() + 4, without.top(), 14, without.height());
    // The mark covers 4 to 17 pixels from the cell's left edge, this patch 34 to 47. Both lie on
    // the same row background, so they match when nothing is drawn and differ when the image is,
    // whatever shade the row has under the pointer.
    const QRect empty = mark.translated(30, 0);
    // Past the cell's edge the patch would show the neighbouring column instead of an empty
    // background.
    ASSERT_LT(empty.right(), without.right());
    EXPECT_EQ(plain.copy(mark), plain.copy(empty));
    // Under the pointer an empty notes cell shows the image faintly.
    QTest::mouseMove(view->viewport(), without.center());
    QApplication::processEvents();
    const QImage hovered = view->viewport()->grab().toImage();
    hovered.save(QStringLiteral(CORVANE_TEST_OUTPUT_DIR "/outline-note-marks.png"));
    EXPECT_NE(hovered.copy(mark), hovered.copy(empty));
    // The mark is there, but without one pixel in the full stroke colour, which is what faint
    // means here.
    EXPECT_EQ(pixelsOf(hovered, mark, stroke), 0);
    // Elsewhere in the row it shows nothing.
    const QRect besideCell = view->visualRect(cell(5, GantaTableModel::ResourceCostColumn));
    // With this cell out of view the pointer would miss the row, and the comparison below would
    // pass without testing anything.
    ASSERT_TRUE(view->viewport()->rect().contains(besideCell.center()));
    QTest::mouseMove(view->viewport(), besideCell.center());
    QApplication::processEvents();
    const QImage beside = view->viewport()->grab().toImage();
    EXPECT_EQ(beside.copy(mark), beside.copy(empty));
}

// --- Pasting.

TEST_F(OutlineCellKeysTest, APasteIntoCompletionIsCheckedByItsFirstCharacterAndReadAtTheEnd)
{
    // kept is the field's text after the paste, stored the completion after Return.
    struct Case {
        QString pasted;
        QString kept;
        float stored;
    };
    // The text 7x stays in the field as pasted, and its x is dropped when Return reads the number.
    // A refused paste leaves the field empty, which Return stores as 0.
    const Case cases[] = {
        {QStringLiteral("1,5"), QStringLiteral("1,5"), 1.5f},
        {QStringLiteral("7x"), QStringLiteral("7x"), 7.0f},
        {QStringLiteral(".5"), QStringLiteral(".5"), 0.5f},
        // Refused whole: a letter first, a number past the bound.
        {QStringLiteral("x7"), QString(), 0.0f},
        {QStringLiteral("150"), QString(), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        // No case stores 30, so a result cannot be left over from the pass before or from an edit
        // that failed to store.
        item(4)->asTask()->complited(30.0f);
        QLineEdit* field = openLine(4, GantaTableModel::CompletedColumn);
        ASSERT_NE(field, nullptr);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->text(), c.kept);
        // Typed after the paste, a letter is still refused.
        QTest::keyClick(field, Qt::Key_Z);
        EXPECT_EQ(field->text(), c.kept);
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(editorAt(4, GantaTableModel::CompletedColumn), nullptr);
        EXPECT_EQ(item(4)->complited(), c.stored);
    }
}

TEST_F(OutlineCellKeysTest, APasteThatWouldMakeATitleTooLongIsRefusedWhole)
{
    QLineEdit* field = openLine(4, GantaTableModel::TitleColumn);
    ASSERT_NE(field, nullptr);
    // 150 + 60 = 210 characters exceed the limit of 200, and nothing of that paste is kept, not
    // even the 50 that would fit. 150 + 50 = 200 is just allowed.
    field->setText(QString(150, QLatin1Char('a')));
    field->end(false);
    QApplication::clipboard()->setText(QString(60, QLatin1Char('b')));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QString(150, QLatin1Char('a')));
    QApplication::clipboard()->setText(QString(50, QLatin1Char('b')));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QString(150, QLatin1Char('a')) + QString(50, QLatin1Char('b')));
    // Full: one more typed character is refused too.
    QTest::keyClick(field, Qt::Key_C);
    EXPECT_EQ(field->text().size(), 200);
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(item(4)->title().size(), 200);
}

// --- Fitted date columns.

TEST_F(OutlineCellKeysTest, TheDateColumnsAreFittedAtOpeningAndWhenTheTimeOfDayIsSwitched)
{
    // The plan opens with the date columns among the stored ones.
    view->saveTableColumns();
    showView();
    // Fetched after showView(), since the previous header was destroyed along with its view.
    QHeaderView* head = view->header();
    // Measured in the view's own font over all six items, so the bounds below follow the
    // platform's font rather than fixed pixel widths.
    const auto widest = [&](int column) {
        int text = 0;
        for (qint64 id = 0; id <= 5; ++id)
            text = std::max(text, view->fontMetrics().horizontalAdvance(shown(id, column)));
        return text;
    };
    // Noted before the column is narrowed below, as the width it must return to once the time of
    // day is switched on again.
    const int withTime = head->sectionSize(GantaTableModel::StartColumn);
    // The field opens on the date without cutting it.
    auto* field = qobject_cast<PDDatePicker*>(openEditor(4, GantaTableModel::StartColumn));
    ASSERT_NE(field, nullptr);
    auto* line = field->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    // The room for the text is the contents width less the line's own text margins and 4 pixels
    // more; the whole date has to fit into it.
    const QMargins margins = line->textMargins();
    EXPECT_GE(line->contentsRect().width() - margins.left() - margins.right() - 4,
              line->fontMetrics().horizontalAdvance(field->text()));
    QTest::keyClick(field, Qt::Key_Escape);
    QApplication::processEvents();
    for (int column : {GantaTableModel::StartColumn, GantaTableModel::EndColumn}) {
        SCOPED_TRACE(column);
        const int opened = head->sectionSize(column);
        // Room for the dates and the field's calendar button, not much more.
        EXPECT_GE(opened, widest(column) + 28);
        EXPECT_LT(opened, widest(column) + 70);
        // The minimum is one below the fitted width: a column fitted at 150 can be narrowed to
        // 149, and the request for 20 below stops there.
        EXPECT_EQ(view->minimumWidth(column), opened - 1);
        // The user narrows it to one less at most.
        head->resizeSection(column, 20);
        EXPECT_EQ(head->sectionSize(column), opened - 1);
    }
    document.projectSettings()->setTimeOfDay(false);
    // Read without running the event loop, so the refit has to happen within setTimeOfDay(). The
    // minimum must drop with it, or the column could not become narrower.
    const int withoutTime = head->sectionSize(GantaTableModel::StartColumn);
    EXPECT_LT(withoutTime, withTime);
    EXPECT_GE(withoutTime, widest(GantaTableModel::StartColumn) + 28);
    EXPECT_EQ(view->minimumWidth(GantaTableModel::StartColumn), withoutTime - 1);
    document.projectSettings()->setTimeOfDay(true);
    EXPECT_EQ(head->sectionSize(GantaTableModel::StartColumn), withTime);
    // A fitted column can still be hidden and shown again.
    view->toggleColumn(GantaTableModel::StartColumn);
    EXPECT_TRUE(view->isColumnHidden(GantaTableModel::StartColumn));
    view->toggleColumn(GantaTableModel::StartColumn);
    EXPECT_FALSE(view->isColumnHidden(GantaTableModel::StartColumn));
    // One pixel below the fitted width is accepted, because that is the column's minimum.
    EXPECT_GE(head->sectionSize(GantaTableModel::StartColumn), withTime - 1);
}

// --- Columns wide enough for the largest number.

TEST_F(OutlineCellKeysTest, TheIdColumnGrowsToTheLargestIdAtOpeningAndWhenItemsAreAdded)
{
    // Ids up to 9999: four digits fit the column's first width.
    {
        // The scope covers the whole batch of additions and ends before the outline numbers and
        // rows are rebuilt.
        Project::ChangeScope scope(project);
        // taskCurID() is the id the next item will get, so the loop ends with 9999 as the last one
        // given. addTask() runs before the argument is evaluated, so each position equals the
        // item's own id: 6 for the first one added.
        while (project->taskCurID() < 10000)
            addTask(QStringLiteral("t"))->setCurentPosition(project->taskCurID() - 1);
    }
    project->formWBSStrings();
    rows->reBuildAllRows();
    showView();
    QHeaderView* head = view->header();
    const int column = GantaTableModel::UniqueIDColumn;
    ASSERT_EQ(shown(9999, column), QStringLiteral("9999"));
    // Captures view by reference, so it measures with the current view even after showView()
    // replaces it. head belongs to the view of this moment and must not be used past the next
    // showView().
    const auto whole = [&](const QString& text) { return view->fontMetrics().horizontalAdvance(text) + 8; };
    const int first = head->sectionSize(column);
    EXPECT_GE(first, whole(QStringLiteral("9999")));
    // The 10,000th id is one digit more: the column grows when it comes.
    addTask(QStringLiteral("t"))->setCurentPosition(10000);
    rows->reBuildAllRows();
    ASSERT_EQ(shown(10000, column), QStringLiteral("10000"));
    EXPECT_GE(head->sectionSize(column), whole(QStringLiteral("10000")));
    EXPECT_GE(head->sectionSize(column), first);
    const QString path = QDir::temp().filePath(QStringLiteral("outline-ids.png"));
    view->scrollTo(cell(10000, column));
    QApplication::processEvents();
    view->grab().save(path);
    // The plan opens again with the stored width: fitted again.
    view->saveTableColumns();
    showView();
    EXPECT_GE(view->header()->sectionSize(column), whole(QStringLiteral("10000")));
    // A width the user made wider stays.
    view->header()->resizeSection(column, 120);
    // 120 is more than five digits need. Fitting may widen a column, but must not pull it back to
    // the width of its text.
    addTask(QStringLiteral("t"))->setCurentPosition(10001);
    rows->reBuildAllRows();
    EXPECT_EQ(view->header()->sectionSize(column), 120);
    view->saveTableColumns();
    showView();
    // The width set by hand also survives being stored and opened again.
    EXPECT_EQ(view->header()->sectionSize(column), 120);
}

TEST_F(OutlineCellKeysTest, TheOutlineNumberColumnGrowsToADeepItemsNumber)
{
    QHeaderView* head = view->header();
    const int column = GantaTableModel::WBSNumberColumn;
    const int first = head->sectionSize(column);
    // Twelve levels down: "4.1.1.1.1.1.1.1.1.1.1.1.1" is wider than the column.
    qint64 father = -1;
    // The fixture fills positions 0 to 5, so the new items start at 6. The father -1 puts the
    // first group on the top level, where it is the fourth item and gets the number 4.
    qint64 row = 6;
    for (int level = 0; level < 12; ++level) {
        Group* inner = addGroup(QStringLiteral("g"), father);
        inner->setCurentPosition(row++);
        father = inner->uniqueID();
    }
    addTask(QStringLiteral("deep"), father)->setCurentPosition(row);
    project->formWBSStrings();
    rows->reBuildAllRows();
    // The task was added last, so its id is one below the next free one. The twelve nested groups
    // run from 4 to a number with eleven dots, and the task inside the last adds the twelfth.
    const QString deepest = shown(project->taskCurID() - 1, column);
    ASSERT_EQ(deepest.count(QLatin1Char('.')), 12);
    const int whole = view->fontMetrics().horizontalAdvance(deepest) + 8;
    // Guards the setup: if the text fitted the first width, the check below would hold without any
    // growth.
    ASSERT_GT(whole, first);
    EXPECT_GE(head->sectionSize(column), whole);
}

TEST_F(OutlineCellKeysTest, TheCostColumnsGrowToAGroupsSumAtOpeningAndWhenItemsAreAdded)
{
    // A group's sums run to seven digits; its items' amounts stay shorter.
    ASSERT_TRUE(model->setData(cell(1, GantaTableModel::TaskCostColumn), QStringLiteral("617280")));
    ASSERT_TRUE(model->setData(cell(2, GantaTableModel::TaskCostColumn), QStringLiteral("617280")));
    // Opened again after the costs are set, so that the fit at opening has the group's sum to
    // measure.
    showView();
    QHeaderView* head = view->header();
    const auto whole = [&](qint64 id, int column) {
        return view->fontMetrics().horizontalAdvance(shown(id, column)) + 8;
    };
    for (int column : {GantaTableModel::TaskCostColumn, GantaTableModel::TotalTaskCostColumn}) {
        SCOPED_TRACE(column);
        // 617280 + 617280 = 1234560: seven digits and two decimals make nine. Counting digits
        // alone ignores separators and any currency sign.
        ASSERT_EQ(shown(0, column).count(QRegularExpression(QStringLiteral("\\d"))), 9);
        EXPECT_GE(head->sectionSize(column), whole(0, column));
    }
    // A new item in the group with a cost of its own: the sum gains a digit.
    const int before = head->sectionSize(GantaTableModel::TaskCostColumn);
    Task* added = addTask(QStringLiteral("e"), group->uniqueID());
    added->setCurentPosition(3);
    {
        Project::ChangeScope scope(project);
        added->taskCost(9000000.0);
    }
    project->formWBSStrings();
    rows->reBuildAllRows();
    // 1234560 + 9000000 = 10234560: eight digits and two decimals make ten.
    ASSERT_EQ(shown(0, GantaTableModel::TaskCostColumn).count(QRegularExpression(QStringLiteral("\\d"))), 10);
    EXPECT_GE(head->sectionSize(GantaTableModel::TaskCostColumn), whole(0, GantaTableModel::TaskCostColumn));
    // Strictly wider than before, so the column really grew and was not merely roomy enough from
    // the start.
    EXPECT_GT(head->sectionSize(GantaTableModel::TaskCostColumn), before);
    view->grab().save(QDir::temp().filePath(QStringLiteral("outline-costs.png")));
}

TEST_F(OutlineCellKeysTest, TheDateColumnsAreFittedOnceTheChartHasLaidOutItsRows)
{
    // Stores a layout in which the date columns are visible, so that the second outline opens with
    // them; an assertion below confirms it for the start column.
    view->saveTableColumns();
    view.reset();
    // The chart lays its rows out after the outline is made.
    RowOrganaizer later(&document, nullptr);
    // Organizer and model refer to each other: the organizer is made without a listener, the model
    // is built on it, and then the model is set as its listener.
    GantaTableModel laterModel(&document, &later);
    later.setListener(&laterModel);
    OutlineViewHideableOutline outline(&laterModel);
    // No rows are laid out yet, so the outline had no dates to measure when it was made.
    ASSERT_EQ(laterModel.rowCount(), 0);
    ASSERT_FALSE(outline.isColumnHidden(GantaTableModel::StartColumn));
    // The rows reach the model through the listener here. The outline has to fit its columns in
    // response, although it is not shown and no event loop runs before the widths are read.
    later.reBuildAllRows();
    ASSERT_GT(laterModel.rowCount(), 0);
    // shown() goes through the fixture's model, which presents the same plan, so the text is the
    // one this outline has to fit.
    const int text = outline.fontMetrics().horizontalAdvance(shown(4, GantaTableModel::StartColumn));
    EXPECT_GE(outline.header()->sectionSize(GantaTableModel::StartColumn), text + 28);
    EXPECT_EQ(outline.minimumWidth(GantaTableModel::StartColumn),
              outline.header()->sectionSize(GantaTableModel::StartColumn) - 1);
    // Declared later, laterModel is destroyed before the organizer. Cutting the link keeps the
    // organizer from holding a pointer to a model that is gone.
    later.setListener(nullptr);
}
