#pragma once

#include <QWidget>

class CVCalendar;
class RVCDayTimeLinesCalendar;
class RVCDayTimeLinesFooter;
class RVCTimeLineGrid;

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
    CVCalendar* cvCalendar() const;
    // Leaving the page writes the day grid's pending edits back.
    void setIsActive(bool active);
    bool isActive() const;
    // Rebuilds the rows from the calendar copy and reloads the table.
    void reloadExceptions();

    RVCTimeLineGrid* timeLineView() const;
    RVCDayTimeLinesCalendar* calendarView() const;
    RVCDayTimeLinesFooter* footerView() const;
};
