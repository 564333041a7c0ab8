#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class CVCalendar;
class CVException;
class ExceptionsTableModel;
class QPushButton;
class RVCDayTimeLinesCalendar;
class RVCDayTimeLinesFooter;
class RVCDayTimeLinesTable;
class RVCTimeLineGrid;
class RVExceptionsDatePicker;

// The exceptions page of the calendars dialog: the exceptions table of one
// working copy beside the month calendar and the day grid, which follow one
// another. Edits go straight into the working copies.
class RVProjectCalendarExceptions : public QWidget {
    Q_OBJECT
public:
    explicit RVProjectCalendarExceptions(QWidget* parent = nullptr);
    ~RVProjectCalendarExceptions() override;

    // A working copy, or nullptr for none.
    void setCvCalendar(CVCalendar* calendar);
    CVCalendar* cvCalendar() const { return m_cvCalendar; }
    // Leaving the page writes the day grid's pending edits back.
    void setIsActive(bool active);
    bool isActive() const { return m_isActive; }
    // Rebuilds the rows from the calendar copy and reloads the table.
    void reloadExceptions();

    RVCTimeLineGrid* timeLineView() const { return m_timeLineView; }
    RVCDayTimeLinesCalendar* calendarView() const { return m_calendarView; }
    RVCDayTimeLinesFooter* footerView() const { return m_footerView; }
    RVCDayTimeLinesTable* tableContainerView() const { return m_tableContainerView; }
    ExceptionsTableModel* tableModel() const { return m_model; }
    QPushButton* buttonAddExceptions() const { return m_buttonAddExceptions; }
    QPushButton* buttonRemoveExceptions() const { return m_buttonRemoveExceptions; }
    // The open date picker of a date cell, if any.
    RVExceptionsDatePicker* datePicker() const;

    // A one-day exception for the day grid's date; an own exception already
    // there is refused with an alert.
    void addExceptions();
    // The exception of the selected row goes from the copy that owns it.
    void removeSelectedException();
    // Opens the date cell's picker, or closes it when it is open.
    void showDatePicker(int row, int column);
    // A date the month calendar reports.
    void showCalendarDate(double date);
    // An exception chosen through the table, or none.
    void showException(const CVException* exception);

private:
    void selectionChanged();
    // Selects the row without moving the dates to its exception.
    void keepSelection(int row);
    void selectRow(int row);
    int selectedRow() const;
    int rowOfKey(qint64 ownerID, int index) const;
    // Outlined in the month calendar and named by the day grid's label.
    void showCurrentException(const CVException* exception);
    void reloadDay();
    void refreshCalendar();
    void editTitleAtRow(int row);
    void dayEditorDidChange();

    QPushButton* m_buttonAddExceptions = nullptr;
    QPushButton* m_buttonRemoveExceptions = nullptr;
    RVCTimeLineGrid* m_timeLineView = nullptr;
    RVCDayTimeLinesCalendar* m_calendarView = nullptr;
    RVCDayTimeLinesTable* m_tableContainerView = nullptr;
    RVCDayTimeLinesFooter* m_footerView = nullptr;
    ExceptionsTableModel* m_model = nullptr;
    CVCalendar* m_cvCalendar = nullptr;
    bool m_isActive = false;
    QPointer<RVExceptionsDatePicker> m_datePicker;
    std::optional<std::pair<int, int>> m_datePickerCell;
    bool m_keepingSelection = false;
};
