#pragma once

#include <QWidget>

class CVCalendar;
class RVCRegularGrid;
class RVCWeekTimeLinesFooter;

// The page of a calendar's regular week: the painted week grid over the
// week editor's model and the footer below it. It edits a working copy; the
// sheet decides when that copy is kept.
class RVProjectCalendarRegular : public QWidget {
    Q_OBJECT
public:
    explicit RVProjectCalendarRegular(QWidget* parent = nullptr);
    ~RVProjectCalendarRegular() override;

    // A working copy; nullptr shows no calendar.
    void setCvCalendar(CVCalendar* calendar);
    CVCalendar* cvCalendar() const { return m_calendar; }
    void setIsActive(bool active);
    bool isActive() const { return m_isActive; }
    // Rebuilds the columns, loads the intervals and repaints: after a base
    // calendar change or a reset.
    void reloadWeekTimeLines();
    // Writes the editor back into its calendar.
    void commitWeekDays();
    RVCWeekTimeLinesFooter* footer() const { return m_footer; }
    RVCRegularGrid* weekTimeLines() const { return m_grid; }

private:
    // Writes the week back into the calendar it showed before another
    // calendar is shown, then shows the page's calendar.
    void showCalendarInEditor();

    CVCalendar* m_calendar = nullptr;
    bool m_isActive = false;
    RVCRegularGrid* m_grid = nullptr;
    RVCWeekTimeLinesFooter* m_footer = nullptr;
};
