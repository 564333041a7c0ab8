/*
 * Keeps an exceptions table, a month calendar and a day grid on the same day and the same
 * exception. A row selected in the table goes through selectionChanged and the calendar view's
 * exception block to showException, which moves both dates; a day picked in the month calendar
 * goes the other way, through showCalendarDate, to the table. Edits from the day grid, the table's
 * cells and the date picker change the calendar copy first, and the other views are then reloaded.
 * Rows may move during such a reload, so they are found again by key, and keepSelection restores
 * them without setting off the first path.
 */
#include "RVProjectCalendarExceptions.h"

#include "CVCalendar.h"
#include "ExceptionsTableModel.h"
#include "RVCDayTimeLinesCalendar.h"
#include "RVCDayTimeLinesFooter.h"
#include "RVCDayTimeLinesTable.h"
#include "RVCTimeLineGrid.h"
#include "RVExceptionsDatePicker.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A free function has no tr() of its own, so the page's translation context is named here.
QString localized(const char* text)
{
    return QCoreApplication::translate("RVProjectCalendarExceptions", text);
}

} // namespace

RVProjectCalendarExceptions::RVProjectCalendarExceptions(QWidget* parent)
    : QWidget(parent)
{
    m_model = new ExceptionsTableModel(this);
    m_tableContainerView = new RVCDayTimeLinesTable(this);
    // The model is set before fitColumns and before the selection signal is connected: setModel
    // gives the view a new selection model, and a connection to the earlier one would report
    // nothing.
    m_tableContainerView->tableView()->setModel(m_model);
    m_tableContainerView->fitColumns();
    m_buttonAddExceptions = new QPushButton(QStringLiteral("+"), this);
    m_buttonAddExceptions->setToolTip(localized("Add an exception for the day shown"));
    m_buttonRemoveExceptions = new QPushButton(QStringLiteral("\u2212"), this);
    m_buttonRemoveExceptions->setToolTip(localized("Remove the selected exception"));
    m_buttonRemoveExceptions->setEnabled(false);
    for (QPushButton* button : {m_buttonAddExceptions, m_buttonRemoveExceptions})
        button->setFixedSize(28, 24);
    m_calendarView = new RVCDayTimeLinesCalendar(this);
    m_calendarView->setMinimumSize(250, 290);
    m_timeLineView = new RVCTimeLineGrid(this);
    m_timeLineView->setMinimumHeight(300);
    m_footerView = new RVCDayTimeLinesFooter(this);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    buttons->addWidget(m_buttonAddExceptions);
    buttons->addWidget(m_buttonRemoveExceptions);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(m_tableContainerView, 1);
    left->addLayout(buttons);
    left->addWidget(m_calendarView);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addWidget(m_timeLineView, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    columns->setSpacing(12);
    layout->addLayout(columns, 1);
    layout->addWidget(m_footerView);

    connect(m_buttonAddExceptions, &QPushButton::clicked, this, &RVProjectCalendarExceptions::addExceptions);
    connect(m_buttonRemoveExceptions, &QPushButton::clicked, this,
            &RVProjectCalendarExceptions::removeSelectedException);
    connect(m_tableContainerView->tableView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RVProjectCalendarExceptions::selectionChanged);
    connect(m_tableContainerView, &RVCDayTimeLinesTable::dateCellClicked, this,
            &RVProjectCalendarExceptions::showDatePicker);
    connect(m_tableContainerView, &RVCDayTimeLinesTable::deleteKeyPressed, this,
            &RVProjectCalendarExceptions::removeSelectedException);
    m_calendarView->setChangeCalendarDateBlock([this](double date) { showCalendarDate(date); });
    // This block is also called by the page itself, through didChangeExceptionBlock, so a change
    // that starts in the table ends in showException too.
    m_calendarView->setDidChangeExceptionBlock([this](const CVException* exception) { showException(exception); });
    RVCDayTimeLines& day = m_timeLineView->dayTimeLines();
    // The grid starts on the month calendar's day, so that both agree before the first click.
    day.setCurrentDate(m_calendarView->currentDate());
    day.setRefreshBlock([this] { dayEditorDidChange(); });
    // Every edit of a row: the month calendar and the day grid show it.
    m_model->setChangedBlock([this] {
        reloadDay();
        refreshCalendar();
    });
    m_calendarView->refresh();
}

RVProjectCalendarExceptions::~RVProjectCalendarExceptions()
{
    // The picker's callback uses members of this page. As a mere child it would be deleted by the
    // QWidget destructor, after those members are gone, so it goes first.
    if (m_datePicker)
        delete m_datePicker.data();
}

RVExceptionsDatePicker* RVProjectCalendarExceptions::datePicker() const
{
    // The QPointer turns null by itself when the picker is deleted. Closing only schedules that
    // deletion, so for a moment a hidden picker can still be returned.
    return m_datePicker;
}

void RVProjectCalendarExceptions::setCvCalendar(CVCalendar* calendar)
{
    // An open picker holds the key of a row of the former calendar, so it closes before the
    // calendar changes.
    if (m_datePicker)
        m_datePicker->close();
    m_cvCalendar = calendar;
    m_calendarView->setCalendar(calendar);
    // The exception shown so far belongs to the former calendar, so the outline and the label's
    // period are dropped before the rows are rebuilt.
    showCurrentException(nullptr);
    m_timeLineView->dayTimeLines().setCalendar(calendar);
    m_timeLineView->update();
    reloadExceptions();
    refreshCalendar();
}

void RVProjectCalendarExceptions::setIsActive(bool active)
{
    m_isActive = active;
    if (active) {
        reloadDay();
        reloadExceptions();
    } else {
        // The popup would otherwise stay open over another page and go on editing this one.
        if (m_datePicker)
            m_datePicker->close();
        m_timeLineView->dayTimeLines().commitDayException();
    }
}

void RVProjectCalendarExceptions::reloadExceptions()
{
    const int row = selectedRow();
    // The key and the start date are copied before the reload, which may replace the rows and the
    // exceptions behind them. Afterwards the old pointer is only tested for null and not read.
    const ExceptionsTableModel::Row key = row >= 0 ? m_model->rows()[size_t(row)] : ExceptionsTableModel::Row{};
    const CVException* selected = row >= 0 ? m_model->exceptionAt(row) : nullptr;
    const double selectedFrom = selected ? selected->fromDateInerval() : 0.0;
    if (m_model->calendar() != m_cvCalendar)
        m_model->setCalendar(m_cvCalendar);
    else
        m_model->reloadExceptions();
    // The row of the same exception stays selected when it is still shown.
    int again = -1;
    // The match needs the same owner and the same start date, since the row number may have
    // changed. If the exception was at row 2 and an earlier one was added, it is found at row 3;
    // if its start date changed, it counts as gone.
    if (selected) {
        for (int each = 0; each < m_model->rowCount() && again < 0; ++each) {
            const CVException* exception = m_model->exceptionAt(each);
            if (m_model->rows()[size_t(each)].ownerID == key.ownerID && exception->fromDateInerval() == selectedFrom)
                again = each;
        }
    }
    keepSelection(again);
    // A selected row that is gone is a selection change like any other.
    if (row >= 0 && again < 0)
        m_calendarView->didChangeExceptionBlock()(nullptr);
}

int RVProjectCalendarExceptions::selectedRow() const
{
    // Only rows selected in full are listed; -1 stands for no selection throughout this page.
    const QModelIndexList rows = m_tableContainerView->tableView()->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int RVProjectCalendarExceptions::rowOfKey(qint64 ownerID, int index) const
{
    // A row number holds only until the next reload, so callbacks that run later keep the owner
    // and index and ask here for the present row. The result is -1 when no row has that key.
    const auto& rows = m_model->rows();
    for (int row = 0; row < int(rows.size()); ++row) {
        if (rows[size_t(row)].ownerID == ownerID && rows[size_t(row)].index == index)
            return row;
    }
    return -1;
}

void RVProjectCalendarExceptions::selectRow(int row)
{
    QTableView* table = m_tableContainerView->tableView();
    if (row < 0) {
        table->clearSelection();
        return;
    }
    // The selection is replaced first; NoUpdate then moves the keyboard's current cell without
    // touching the selection again.
    table->selectionModel()->select(m_model->index(row, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table->selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
}

void RVProjectCalendarExceptions::keepSelection(int row)
{
    // The selection signal arrives while selectRow runs, so selectionChanged sees the flag and
    // stops before reporting. The button is set again afterwards because a model reset clears a
    // selection without any signal.
    m_keepingSelection = true;
    selectRow(row);
    m_keepingSelection = false;
    m_buttonRemoveExceptions->setEnabled(selectedRow() >= 0);
}

void RVProjectCalendarExceptions::selectionChanged()
{
    const int row = selectedRow();
    m_buttonRemoveExceptions->setEnabled(row >= 0);
    if (m_keepingSelection)
        return;
    // With no row selected, nullptr is reported, which removes the outline and leaves the dates
    // where they are.
    m_calendarView->didChangeExceptionBlock()(row >= 0 ? m_model->exceptionAt(row) : nullptr);
}

void RVProjectCalendarExceptions::showCurrentException(const CVException* exception)
{
    m_calendarView->setCurrentExeption(exception);
    // The period is passed on only when both ends are known; an exception with one open end clears
    // it, as no exception does.
    std::optional<std::pair<double, double>> period;
    if (exception && exception->fromDate() && exception->toDate())
        period = std::make_pair(*exception->fromDate(), *exception->toDate());
    m_timeLineView->dayTimeLines().setExceptionPeriod(period);
    m_timeLineView->update();
}

void RVProjectCalendarExceptions::showException(const CVException* exception)
{
    showCurrentException(exception);
    // Without a start date there is no day to go to, so both views stay on theirs.
    if (exception && exception->fromDate()) {
        m_calendarView->setCurrentDate(*exception->fromDate());
        m_timeLineView->dayTimeLines().setCurrentDate(*exception->fromDate());
        m_timeLineView->update();
    }
    refreshCalendar();
}

void RVProjectCalendarExceptions::showCalendarDate(double date)
{
    m_timeLineView->dayTimeLines().setCurrentDate(date);
    m_timeLineView->update();
    const CVException* exception = m_cvCalendar ? m_cvCalendar->exceptionDayDeepening(date, true) : nullptr;
    showCurrentException(exception);
    if (exception) {
        const int row = m_model->rowOf(exception);
        if (row >= 0 && row != selectedRow())
            selectRow(row);
    } else {
        // If a row was selected, this runs showException with nullptr, which has no date to move
        // to, so the day just picked stays.
        m_tableContainerView->tableView()->clearSelection();
    }
    refreshCalendar();
}

void RVProjectCalendarExceptions::reloadDay()
{
    m_timeLineView->dayTimeLines().reload();
    m_timeLineView->update();
}

void RVProjectCalendarExceptions::refreshCalendar()
{
    m_calendarView->refresh();
}

void RVProjectCalendarExceptions::dayEditorDidChange()
{
    m_timeLineView->update();
    // The rows are rebuilt first, because rowOf below has to find an exception that this edit may
    // have created.
    reloadExceptions();
    // The edit may have made the date an own exception: show the one that
    // now covers it, its row selected.
    const std::optional<double>& date = m_timeLineView->dayTimeLines().currentDate();
    if (m_cvCalendar && date) {
        const CVException* exception = m_cvCalendar->exceptionDayDeepening(*date, true);
        showCurrentException(exception);
        // keepSelection is used so that editing a later day of a long exception does not throw the
        // grid back to its first day.
        keepSelection(m_model->rowOf(exception));
    }
    refreshCalendar();
}

void RVProjectCalendarExceptions::addExceptions()
{
    RVCDayTimeLines& day = m_timeLineView->dayTimeLines();
    int row = -1;
    const ExceptionsTableModel::AddResult result = m_model->addException(day.currentDate(), &row);
    if (result == ExceptionsTableModel::AddResult::AlreadyExists) {
        auto* alert = new QMessageBox(QMessageBox::Warning, localized("Exceptions"),
                                      localized("The exception for these dates already exists"), QMessageBox::Ok,
                                      this);
        alert->button(QMessageBox::Ok)->setText(localized("OK"));
        alert->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns at once, so the box lives on the heap and deletes itself when closed.
        alert->open();
    } else if (result == ExceptionsTableModel::AddResult::Added) {
        keepSelection(-1);
        day.commitDayException();
        reloadDay();
        if (row >= 0) {
            // The key is kept instead of the row number, which may change before the timer fires.
            // If the row is gone by then, rowOfKey gives -1 and editTitleAtRow does nothing; if
            // the page is gone, the timer's call is dropped.
            const ExceptionsTableModel::Row key = m_model->rows()[size_t(row)];
            // The title is typed at once, once the table has laid out the new row.
            QTimer::singleShot(0, this, [this, key] { editTitleAtRow(rowOfKey(key.ownerID, key.index)); });
        }
    }
    reloadDay();
    refreshCalendar();
}

void RVProjectCalendarExceptions::editTitleAtRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The plain selectRow lets selectionChanged report the row, so the calendar and the grid move
    // to the new exception.
    selectRow(row);
    QTableView* table = m_tableContainerView->tableView();
    table->setFocus();
    table->edit(m_model->index(row, ExceptionsTableModel::TitleColumn));
}

void RVProjectCalendarExceptions::removeSelectedException()
{
    const int row = selectedRow();
    // The Delete key also arrives here when no row is selected, so the disabled button alone is
    // not enough.
    if (row < 0 || !m_cvCalendar)
        return;
    if (m_datePicker)
        m_datePicker->close();
    if (!m_model->removeException(row))
        return;
    // The selection is cleared silently, then the empty choice is reported once, whatever row the
    // table moved to during the removal.
    keepSelection(-1);
    m_calendarView->didChangeExceptionBlock()(nullptr);
}

void RVProjectCalendarExceptions::showDatePicker(int row, int column)
{
    // The cell stays remembered after a click elsewhere closes the popup, so it counts only while
    // the picker is visible. With the picker open at (2, 1), a call for (2, 1) just closes it, and
    // one for (3, 1) closes it and opens another.
    const bool sameCell = m_datePickerCell && *m_datePickerCell == std::make_pair(row, column);
    if (m_datePicker && m_datePicker->isVisible()) {
        m_datePicker->close();
        m_datePicker = nullptr;
        m_datePickerCell.reset();
        if (sameCell)
            return;
    }
    const bool start = column == ExceptionsTableModel::StartDateColumn;
    const auto bounds = start ? m_model->startDateBounds(row) : m_model->endDateBounds(row);
    // No bounds means that this row's date gets no picker.
    if (!bounds)
        return;
    const ExceptionsTableModel::Row key = m_model->rows()[size_t(row)];
    auto* picker = new RVExceptionsDatePicker(this);
    // The bounds go in before the date so that it meets its final range, and the callback comes
    // last so that filling the field edits nothing.
    picker->setMinDate(bounds->lowest);
    picker->setMaxDate(bounds->highest);
    picker->setDate(bounds->shown);
    picker->setChangeDate([this, key, start](const QDate& date) {
        const int at = rowOfKey(key.ownerID, key.index);
        if (at < 0)
            return;
        const bool changed = start ? m_model->changeStartDate(at, date) : m_model->changeEndDate(at, date);
        if (changed) {
            // A new date can move the row, so it is looked up again and the remembered cell
            // follows it. If row 1 becomes row 3, a call for row 3 then closes this picker.
            const int again = rowOfKey(key.ownerID, key.index);
            keepSelection(again);
            showCurrentException(again >= 0 ? m_model->exceptionAt(again) : nullptr);
            if (again >= 0 && m_datePickerCell)
                m_datePickerCell->first = again;
        }
    });
    m_datePicker = picker;
    m_datePickerCell = std::make_pair(row, column);
    QTableView* table = m_tableContainerView->tableView();
    // visualRect is relative to the viewport, while the popup is placed in global coordinates.
    const QRect cell = table->visualRect(m_model->index(row, column));
    picker->showBelow(QRect(table->viewport()->mapToGlobal(cell.topLeft()), cell.size()));
}
