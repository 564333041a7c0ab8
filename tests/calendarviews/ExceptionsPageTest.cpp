/*
 * Tests the month calendar alone and then the whole exceptions page, where month calendar,
 * exceptions table, date picker and day grid have to stay in step. The first fixture records the
 * dates the month calendar reports to its owner, so a test can tell a user's pick from a move that
 * stays silent. The second builds a page and works it through real clicks and keys, then checks
 * both the calendars and the other views. Two calendars are in play: the follower, which the page
 * shows, and the base, whose exceptions appear among the follower's rows and are changed in the
 * base itself.
 */
#include "CalendarEditorFixture.h"
#include "DateHelper.h"
#include "DayLabel.h"
#include "ExceptionsTableModel.h"
#include "PDDatePicker.h"
#include "RVCCalendarNavigation.h"
#include "RVCDayTimeLinesCalendar.h"
#include "RVCDayTimeLinesTable.h"
#include "RVCTimeLineGrid.h"
#include "RVExceptionsDatePicker.h"
#include "RVProjectCalendarExceptions.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Turns a date number into ISO text such as "2024-03-05", so that comparisons work on whole days
// and a failure prints a readable date.
QString dayText(double date)
{
    return DateHelper::localDate(date).toString(Qt::ISODate);
}

// Shows a month calendar without the page around it. The callback set in SetUp stands in for the
// owner and appends each reported date to a list, so an empty list proves that nothing was
// reported.
class MonthWidgetTest : public CalendarEditorTest {
public:
    RVCDayTimeLinesCalendar calendar;
    std::vector<double> reported;

    void SetUp() override
    {
        CalendarEditorTest::SetUp();
        calendar.resize(350, 381);
        calendar.setChangeCalendarDateBlock([this](double date) { reported.push_back(date); });
        calendar.show();
    }
    // Moves the calendar from code. This must not add to the reported dates: the arrows test calls
    // it for each case and still expects an empty list at its end.
    void show(int year, int month, int day)
    {
        calendar.setCurrentDate(at(year, month, day));
        calendar.refresh();
    }
    QLineEdit* title() const { return calendar.navigationView()->titleLabel(); }
    // Selects the month name (first) or the year (last) of the title.
    void selectTitle(bool month)
    {
        const QString text = title()->text();
        // Splitting at the last space keeps a month name that itself contains spaces whole. For
        // "March 2024" the space is at 5, so the month is characters 0 to 4 and the year starts at
        // 6 with 10 - 5 - 1 = 4 characters.
        const int space = int(text.lastIndexOf(QLatin1Char(' ')));
        if (month)
            title()->setSelection(0, space);
        else
            title()->setSelection(space + 1, int(text.size()) - space - 1);
    }
    QString shown() const { return dayText(calendar.currentDate()); }
};

// A day the target month lacks is cut to that month's last day: 31 January becomes 29 February in
// 2024 and 28 February in 2023. The arrows also cross the year's end, from December 2024 to
// January 2025.
TEST_F(MonthWidgetTest, ArrowsStepMonthsOnTheLastDayAndTellNoOne)
{
    struct Case {
        int year, month, day;
        bool next;
        const char* date;
        const char* title;
    };
    const Case cases[] = {
        {2024, 1, 31, true, "2024-02-29", "February 2024"},
        {2023, 1, 31, true, "2023-02-28", "February 2023"},
        {2024, 3, 31, false, "2024-02-29", "February 2024"},
        {2024, 12, 15, true, "2025-01-15", "January 2025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        show(c.year, c.month, c.day);
        // The up button goes to the next month and the down button to the previous one.
        QTest::mouseClick(c.next ? calendar.navigationView()->upButton() : calendar.navigationView()->downButton(),
                          Qt::LeftButton);
        EXPECT_EQ(shown(), c.date);
        EXPECT_EQ(title()->text(), c.title);
        // The model must have been rebuilt for the new month, with one item for each of its days.
        EXPECT_EQ(int(calendar.model().dayItems().size()), DateHelper::localDate(calendar.currentDate()).daysInMonth());
    }
    EXPECT_TRUE(reported.empty());
}

// Unlike the arrows, the keys on the month name wrap within the same year: Up in December 2024
// gives January 2024. On the year they keep month and day where they can, so 29 February 2024
// becomes 28 February 2025. A step past 2199 or before 1900 changes nothing and reports nothing.
TEST_F(MonthWidgetTest, TitleKeysStepYearOrMonthWithinTheKeptYears)
{
    struct Case {
        int year, month, day;
        bool onMonth;
        Qt::Key key;
        const char* date; // empty: nothing reported
    };
    const Case cases[] = {
        {2024, 1, 31, true, Qt::Key_Up, "2024-02-29"},
        {2023, 1, 31, true, Qt::Key_Up, "2023-02-28"},
        {2024, 3, 31, true, Qt::Key_Up, "2024-04-30"},
        {2024, 12, 10, true, Qt::Key_Up, "2024-01-10"},
        {2024, 1, 10, true, Qt::Key_Down, "2024-12-10"},
        {2024, 2, 29, false, Qt::Key_Up, "2025-02-28"},
        {2024, 2, 29, false, Qt::Key_Down, "2023-02-28"},
        {2199, 6, 1, false, Qt::Key_Up, ""},
        {1900, 6, 1, false, Qt::Key_Down, ""},
        {2024, 6, 1, true, Qt::Key_Escape, ""},
        {2024, 6, 1, false, Qt::Key_Return, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) + " key "
                     + std::to_string(c.key));
        show(c.year, c.month, c.day);
        // The list collects over all cases, so it is emptied here, after the calendar has been
        // placed and before the key is sent.
        reported.clear();
        const QString before = shown();
        selectTitle(c.onMonth);
        QTest::keyClick(title(), c.key);
        // An empty text begins with its terminating zero, so this is false for the cases that
        // expect no report.
        if (*c.date) {
            // Stops the test here if nothing was reported, as the next lines read the first entry.
            ASSERT_EQ(reported.size(), 1u);
            EXPECT_EQ(dayText(reported[0]), c.date);
            EXPECT_EQ(shown(), c.date);
            EXPECT_TRUE(title()->text().endsWith(QString::number(DateHelper::localDate(reported[0]).year())));
            // The same part of the title stays selected for the next key.
            EXPECT_EQ(title()->selectedText().at(0).isDigit(), !c.onMonth);
        } else {
            EXPECT_TRUE(reported.empty());
            EXPECT_EQ(shown(), before);
        }
        // Escape and Return end the title's editing by dropping the selection, without a change of
        // date.
        if (c.key == Qt::Key_Escape || c.key == Qt::Key_Return) {
            EXPECT_FALSE(title()->hasSelectedText());
        }
    }
}

TEST_F(MonthWidgetTest, LeftAndRightMoveBetweenMonthAndYear)
{
    show(2024, 3, 5);
    ASSERT_EQ(title()->text(), "March 2024");
    selectTitle(true);
    QTest::keyClick(title(), Qt::Key_Right);
    EXPECT_EQ(title()->selectedText(), "2024");
    QTest::keyClick(title(), Qt::Key_Left);
    EXPECT_EQ(title()->selectedText(), "March");
    // With neither part of the title selected, Up has nothing to step, so date and reports stay as
    // they were.
    title()->deselect();
    QTest::keyClick(title(), Qt::Key_Up);
    EXPECT_EQ(shown(), "2024-03-05");
    EXPECT_TRUE(reported.empty());
}

TEST_F(MonthWidgetTest, ClicksPickDaysButNotThroughTheBar)
{
    show(2024, 3, 5);
    // Items count from zero, so index 11 is the 12th.
    const RVCalendarItem& twelfth = calendar.model().dayItems()[11];
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, twelfth.frame.center().toPoint());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(dayText(reported[0]), "2024-03-12");
    EXPECT_EQ(calendar.model().currentDay(), 12);
    // The week-day row and the bar pick nothing.
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, QPoint(int(twelfth.frame.center().x()), 60));
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, QPoint(int(twelfth.frame.center().x()), 20));
    EXPECT_EQ(reported.size(), 1u);
    // Today moves the month without telling the owner.
    QTest::mouseClick(calendar.navigationView()->todayButton(), Qt::LeftButton);
    EXPECT_EQ(DateHelper::localDate(calendar.currentDate()), QDate::currentDate());
    EXPECT_EQ(reported.size(), 1u);
}

// The title sits centred on the bar between its arrows, however long the
// month's name; the bar is as high as the calendar's navigation band.
TEST_F(MonthWidgetTest, TitleStaysCentredBetweenItsArrows)
{
    RVCCalendarNavigation* bar = calendar.navigationView();
    EXPECT_EQ(bar->height(), int(MonthCalendarModel::HeaderViewHeight));
    EXPECT_EQ(bar->geometry().left(), 16);
    // QRect's right edge is the last pixel inside, hence the width minus one.
    EXPECT_EQ(bar->geometry().right(), calendar.width() - 1);
    int previousWidth = 0;
    // Each text is longer than the one before it, so the label has to grow every time while its
    // centre stays put.
    for (const char* text : {"May 2024", "September 2024", "A much longer month name 2024"}) {
        SCOPED_TRACE(text);
        title()->setText(QString::fromUtf8(text));
        const QRect label = title()->geometry();
        // One pixel is allowed because both centres are rounded to whole numbers.
        EXPECT_LE(std::abs(label.center().x() - bar->width() / 2), 1);
        EXPECT_GT(label.width(), previousWidth);
        previousWidth = label.width();
        // The label touches both arrows without a gap: the pixel after the left arrow's last one
        // is the label's first, and likewise on the other side.
        EXPECT_EQ(bar->downButton()->geometry().right() + 1, label.left());
        EXPECT_EQ(bar->upButton()->geometry().left(), label.right() + 1);
        EXPECT_EQ(bar->downButton()->geometry().center().y(), label.center().y());
        EXPECT_LT(label.center().y(), bar->height() / 2);
    }
}

// Holds a whole exceptions page and helpers that act on it as a user would, by clicking cells and
// days. A test gives the calendars their exceptions first and then hands one to the page. The
// helpers ask the page for its widgets on each call and keep no copies.
class ExceptionsPageTest : public CalendarEditorTest {
public:
    std::unique_ptr<RVProjectCalendarExceptions> page;

    void SetUp() override
    {
        CalendarEditorTest::SetUp();
        page = std::make_unique<RVProjectCalendarExceptions>();
        page->resize(900, 700);
        page->show();
        // Cell and day positions are used for clicks, so the window has to be on screen first. A
        // failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    void TearDown() override
    {
        // An alert is a window of its own, and the refused add leaves one open. It is closed here
        // so that alert() cannot find it in a later test.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(widget))
                widget->close();
        }
        page.reset();
    }
    // Makes an exception in March 2024 with both days included, so period(5, 5) lasts one day. It
    // is non-working unless told otherwise.
    static CVException period(int fromDay, int toDay, bool working = false)
    {
        CVException exception;
        exception.setFromDate(at(2024, 3, fromDay));
        exception.setToDate(at(2024, 3, toDay));
        exception.setIsDayWorking(working);
        return exception;
    }
    static void give(CVCalendar* calendar, std::vector<CVException> list)
    {
        // Each exception is marked with the calendar that owns it before the list is handed over.
        for (CVException& exception : list)
            exception.setCalendarID(calendar->uniqueID());
        calendar->setExceptions(std::move(list));
    }
    QTableView* table() const { return page->tableContainerView()->tableView(); }
    ExceptionsTableModel* model() const { return page->tableModel(); }
    // visualRect answers in the viewport's coordinates, so clicks at this point go to the viewport
    // and not to the table.
    QPoint cellCentre(int row, int column) const { return table()->visualRect(model()->index(row, column)).center(); }
    void clickCell(int row, int column) const
    {
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cellCentre(row, column));
    }
    // The month calendar shows the date and the user clicks it.
    void pickInMonth(int year, int month, int day)
    {
        RVCDayTimeLinesCalendar* calendar = page->calendarView();
        // Showing the first of the month from code only brings the right days into view. The click
        // that follows is what reports the date, so the page reacts as it does to a user.
        calendar->setCurrentDate(at(year, month, 1));
        calendar->refresh();
        QTest::mouseClick(calendar, Qt::LeftButton, {},
                          calendar->model().dayItems()[size_t(day - 1)].frame.center().toPoint());
    }
    int selectedRow() const
    {
        // Counts only rows selected across all their columns; -1 stands for none.
        const QModelIndexList rows = table()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    // Reads the date without a check, so the day grid must already have one.
    QString dayShown() const { return dayText(*page->timeLineView()->dayTimeLines().currentDate()); }
    // The open title field of the table.
    QLineEdit* titleEditor() const
    {
        // Qt places a cell's editor inside the viewport and may delete it some time after it
        // closes, so a hidden field does not count as open.
        for (QLineEdit* field : table()->viewport()->findChildren<QLineEdit*>()) {
            if (field->isVisible())
                return field;
        }
        return nullptr;
    }
    // Finds the message box now on screen, or null if there is none.
    static QMessageBox* alert()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                return box;
        }
        return nullptr;
    }
};

TEST_F(ExceptionsPageTest, RenamingARowThroughItsField)
{
    give(base, {period(10, 12)});
    page->setCvCalendar(follower);
    ASSERT_EQ(model()->rowCount(), 1);
    // A double click: press and release, then the second press as a double click.
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cellCentre(0, 0));
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, cellCentre(0, 0));
    QLineEdit* field = titleEditor();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->maxLength(), ExceptionsTableModel::MaxTitleLength);
    QTest::keyClicks(field, QStringLiteral("Fair"));
    QTest::keyClick(field, Qt::Key_Return);
    // The inherited row's owner, the base copy, takes the title once the
    // field has handed it over.
    QTRY_VERIFY(titleEditor() == nullptr);
    EXPECT_EQ(base->exceptions()[0].title(), QStringLiteral("Fair"));
    // Renaming an inherited row must not leave a copy of the exception in the follower.
    EXPECT_TRUE(follower->exceptions().empty());
}

TEST_F(ExceptionsPageTest, DatePickerOpensWithTheOwnersBoundsAndTogglesOnASecondClick)
{
    give(follower, {period(1, 3), period(10, 12), period(20, 22)});
    page->setCvCalendar(follower);
    clickCell(1, ExceptionsTableModel::StartDateColumn);
    RVExceptionsDatePicker* picker = page->datePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    // The bounds are the free days between the neighbours: the row before ends on the 3rd and the
    // row after starts on the 20th, which leaves the 4th to the 19th.
    EXPECT_EQ(picker->datePicker()->minimumDate(), QDate(2024, 3, 4));
    EXPECT_EQ(picker->datePicker()->maximumDate(), QDate(2024, 3, 19));
    EXPECT_EQ(picker->datePicker()->date(), QDate(2024, 3, 10));

    // A pick after the end makes a one-day exception; the popup stays open.
    picker->datePicker()->validateProposedDateValue(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    // The exception ran from the 10th to the 12th. A start on the 15th would lie after its end, so
    // the end moves along to the 15th.
    EXPECT_EQ(dayText(*follower->exceptions()[1].fromDate()), "2024-03-15");
    EXPECT_EQ(dayText(*follower->exceptions()[1].toDate()), "2024-03-15");
    EXPECT_TRUE(picker->isVisible());
    // The row stays selected and the month calendar outlines the new period.
    EXPECT_EQ(selectedRow(), 1);
    ASSERT_TRUE(page->calendarView()->model().currentExeptionRange());
    EXPECT_EQ(page->calendarView()->model().currentExeptionRange()->first, QDate(2024, 3, 15));
    EXPECT_EQ(model()->data(model()->index(1, 2)).toString(), ExceptionsTableModel::dateText(QDate(2024, 3, 15)));
    // Another time of the same day reports nothing.
    picker->datePicker()->validateProposedDateValue(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
    EXPECT_EQ(dayText(*follower->exceptions()[1].fromDate()), "2024-03-15");
    picker->close();
    QApplication::processEvents();

    // The end picker never goes below the first day.
    clickCell(1, ExceptionsTableModel::EndDateColumn);
    picker = page->datePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->datePicker()->minimumDate(), QDate(2024, 3, 15));
    picker->datePicker()->validateProposedDateValue(QDateTime(QDate(2024, 3, 18), QTime(0, 0)));
    EXPECT_EQ(dayText(*follower->exceptions()[1].toDate()), "2024-03-18");
    // A day before the start is held on the picker's lowest day, the start.
    picker->datePicker()->validateProposedDateValue(QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
    EXPECT_EQ(dayText(*follower->exceptions()[1].toDate()), "2024-03-15");
    EXPECT_EQ(dayText(*follower->exceptions()[1].fromDate()), "2024-03-15");
    // A second click on the same cell closes it.
    page->showDatePicker(1, ExceptionsTableModel::EndDateColumn);
    EXPECT_EQ(page->datePicker(), nullptr);

    // Row 0 has no lowest bound and the last row no highest one.
    page->showDatePicker(2, ExceptionsTableModel::StartDateColumn);
    ASSERT_NE(page->datePicker(), nullptr);
    // Row 1 now covers only the 15th, so the last row can start on the 16th at the earliest and
    // row 0 can reach the 14th at the latest.
    EXPECT_EQ(page->datePicker()->datePicker()->minimumDate(), QDate(2024, 3, 16));
    EXPECT_EQ(page->datePicker()->datePicker()->maximumDate(), QDate(2199, 12, 31));
    // Asking for another cell while a picker is open replaces that picker and does not just close
    // it.
    page->showDatePicker(0, ExceptionsTableModel::StartDateColumn);
    ASSERT_NE(page->datePicker(), nullptr);
    EXPECT_EQ(page->datePicker()->datePicker()->minimumDate(), QDate(1900, 1, 1));
    EXPECT_EQ(page->datePicker()->datePicker()->maximumDate(), QDate(2024, 3, 14));
}

TEST_F(ExceptionsPageTest, NonWorkingCheckThroughTheKeyboard)
{
    give(follower, {period(12, 12, true)});
    page->setCvCalendar(follower);
    table()->setFocus();
    // The key acts on the current cell, so the cell is chosen first. A tick means non-working: the
    // first Space turns the working day off and the second turns it on again.
    table()->setCurrentIndex(model()->index(0, ExceptionsTableModel::NonWorkingColumn));
    QTest::keyClick(table(), Qt::Key_Space);
    EXPECT_FALSE(follower->exceptions()[0].isDayWorking());
    QTest::keyClick(table(), Qt::Key_Space);
    EXPECT_TRUE(follower->exceptions()[0].isDayWorking());
}

TEST_F(ExceptionsPageTest, AddForTheShownDayThenEditItsTitle)
{
    pickInMonth(2024, 3, 15);
    EXPECT_EQ(dayShown(), "2024-03-15");
    QTest::mouseClick(page->buttonAddExceptions(), Qt::LeftButton);
    ASSERT_EQ(follower->exceptions().size(), 0u) << "the page shows no calendar yet";

    // The day picked before the page had a calendar is kept, so the add below lands on 15 March.
    // That is a Friday, and the new exception starts out with the office hours.
    page->setCvCalendar(follower);
    QTest::mouseClick(page->buttonAddExceptions(), Qt::LeftButton);
    ASSERT_EQ(follower->exceptions().size(), 1u);
    EXPECT_EQ(dayText(*follower->exceptions()[0].fromDate()), "2024-03-15");
    EXPECT_TRUE(follower->exceptions()[0].isDayWorking());
    EXPECT_EQ(text(follower->exceptions()[0].workingTimes()), "08:00-12:00 13:00-17:00");
    // The title is being edited once the event loop turns.
    QTRY_VERIFY(titleEditor() != nullptr);
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_TRUE(page->buttonRemoveExceptions()->isEnabled());

    // A second add on the same day is refused with the alert.
    QTest::mouseClick(page->buttonAddExceptions(), Qt::LeftButton);
    // The click has already returned while the alert is still open, so the box can be looked up
    // and its text read.
    QMessageBox* box = alert();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "The exception for these dates already exists");
    EXPECT_EQ(follower->exceptions().size(), 1u);
}

TEST_F(ExceptionsPageTest, RemovingTheSelectedRowChangesTheOwningCopy)
{
    give(follower, {period(5, 5)});
    give(base, {period(1, 2), period(20, 21)});
    page->setCvCalendar(follower);
    // The follower's own exception comes first although 1 March is earlier than 5 March; the
    // base's two follow. Row 2 is therefore the base's 20th to 21st and row 0 the follower's 5th.
    ASSERT_EQ(model()->rowCount(), 3);
    EXPECT_FALSE(page->buttonRemoveExceptions()->isEnabled());

    clickCell(2, ExceptionsTableModel::TitleColumn);
    EXPECT_TRUE(page->buttonRemoveExceptions()->isEnabled());
    QTest::mouseClick(page->buttonRemoveExceptions(), Qt::LeftButton);
    ASSERT_EQ(base->exceptions().size(), 1u);
    EXPECT_EQ(dayText(*base->exceptions()[0].fromDate()), "2024-03-01");
    EXPECT_EQ(follower->exceptions().size(), 1u);
    EXPECT_FALSE(page->buttonRemoveExceptions()->isEnabled());

    // The keys: Backspace as Delete.
    clickCell(0, ExceptionsTableModel::TitleColumn);
    QTest::keyClick(table(), Qt::Key_Backspace);
    EXPECT_TRUE(follower->exceptions().empty());
    EXPECT_EQ(base->exceptions().size(), 1u);
    // With the follower's exception gone, row 0 is now the base's remaining one, so Delete changes
    // the base.
    clickCell(0, ExceptionsTableModel::TitleColumn);
    QTest::keyClick(table(), Qt::Key_Delete);
    EXPECT_TRUE(base->exceptions().empty());
    EXPECT_EQ(model()->rowCount(), 0);
}

TEST_F(ExceptionsPageTest, MonthTableAndDayGridFollowOneAnother)
{
    give(follower, {period(10, 12)});
    page->setCvCalendar(follower);
    // A day inside an exception whose row is not selected: the row is
    // selected and the dates move to the exception's first day.
    pickInMonth(2024, 3, 11);
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(dayShown(), "2024-03-10");
    EXPECT_EQ(dayText(page->calendarView()->currentDate()), "2024-03-10");
    ASSERT_TRUE(page->calendarView()->model().currentExeptionRange());
    EXPECT_EQ(page->calendarView()->model().currentExeptionRange()->second, QDate(2024, 3, 12));
    // The day grid's label names the exception's period, not the date.
    const CVException& shownException = follower->exceptions()[0];
    const QString periodLabel = page->timeLineView()->dayTimeLines().dayLabelText();
    EXPECT_EQ(periodLabel, DayLabel::text(std::make_pair(*shownException.fromDate(), *shownException.toDate()),
                                          at(2024, 3, 10))
                               .value_or(QString()));
    // Makes sure the two labels differ at all; if they were equal, the check above would prove
    // nothing.
    EXPECT_NE(periodLabel, DayLabel::text(std::nullopt, at(2024, 3, 10)).value_or(QString()));
    // Another day of the same exception stays shown.
    pickInMonth(2024, 3, 12);
    EXPECT_EQ(dayShown(), "2024-03-12");
    // A day outside every exception drops the selection; the day grid keeps its date.
    pickInMonth(2024, 3, 20);
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_FALSE(page->buttonRemoveExceptions()->isEnabled());
    EXPECT_EQ(dayShown(), "2024-03-20");
    EXPECT_FALSE(page->calendarView()->model().currentExeptionRange());
    EXPECT_EQ(page->timeLineView()->dayTimeLines().dayLabelText(),
              DayLabel::text(std::nullopt, at(2024, 3, 20)).value_or(QString()));
    // Deselecting all rows keeps the day grid's date and drops the outline.
    pickInMonth(2024, 3, 12);
    ASSERT_EQ(selectedRow(), 0);
    EXPECT_TRUE(page->calendarView()->model().currentExeptionRange());
    table()->clearSelection();
    EXPECT_EQ(dayShown(), "2024-03-10");
    EXPECT_FALSE(page->calendarView()->model().currentExeptionRange());
    EXPECT_FALSE(page->buttonRemoveExceptions()->isEnabled());
}

// The dialog's reset empties the copy's exceptions and reloads the page.
TEST_F(ExceptionsPageTest, ReloadingAfterTheSelectedExceptionWentClearsItsOutline)
{
    give(follower, {period(10, 12), period(20, 20)});
    page->setCvCalendar(follower);
    // Selecting row 1 also brings the day grid to 20 March, which is why the last label is the
    // plain one for that date.
    clickCell(1, ExceptionsTableModel::TitleColumn);
    ASSERT_TRUE(page->calendarView()->model().currentExeptionRange());
    // Reloading keeps a row that is still there.
    page->reloadExceptions();
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_TRUE(page->calendarView()->model().currentExeptionRange());

    follower->setExceptions({});
    // The exceptions were emptied directly in the calendar, so the day grid and the page are both
    // told to read it again, the grid first.
    page->timeLineView()->reload();
    page->reloadExceptions();
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_FALSE(page->calendarView()->model().currentExeptionRange());
    EXPECT_FALSE(page->buttonRemoveExceptions()->isEnabled());
    EXPECT_EQ(page->timeLineView()->dayTimeLines().dayLabelText(),
              DayLabel::text(std::nullopt, at(2024, 3, 20)).value_or(QString()));
}

TEST_F(ExceptionsPageTest, TheDayGridsEditsReachTheRows)
{
    page->setCvCalendar(follower);
    pickInMonth(2024, 3, 16);
    ASSERT_EQ(model()->rowCount(), 0);
    // Saturday is off; the day box makes it working, as the day's own exception.
    page->timeLineView()->dayTimeLines().checkBoxActionWithButton(true);
    page->timeLineView()->dayTimeLines().checkBoxActionWithButton(false);
    ASSERT_EQ(follower->exceptions().size(), 1u);
    EXPECT_EQ(model()->rowCount(), 1);
    // Leaving the page writes the day back; coming back reloads the rows.
    page->setIsActive(true);
    page->setIsActive(false);
    EXPECT_EQ(model()->rowCount(), 1);
    // Without a calendar the page shows no rows, even though the follower still has its exception.
    page->setCvCalendar(nullptr);
    EXPECT_EQ(model()->rowCount(), 0);
}

} // namespace
