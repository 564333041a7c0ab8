#pragma once

#include "RVCalendarItem.h"

#include <QDate>
#include <QSizeF>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class CVCalendar;
class CVException;

// The month calendar of the exceptions page without its widget: the shown
// month and selected day, the day cells laid out in weeks, what each day
// shows, and the navigation by arrows, Today and the title keys. The
// painted calendar only asks it.
class MonthCalendarModel {
public:
    static constexpr double HeaderViewHeight = 50.0;
    static constexpr double WeekDayLabelCellHeight = 25.0;
    static constexpr int DaysInWeek = 7;
    static constexpr int MaxLinesCount = 6;
    // Years the title keys can reach.
    static constexpr int FirstYear = 1900;
    static constexpr int LastYear = 2199;

    // Today selected; firstWeekday 1 Sunday .. 7 Saturday, 0 the user's.
    explicit MonthCalendarModel(double now, int firstWeekday = 0);

    const CVCalendar* calendar() const { return m_calendar; }
    void setCalendar(const CVCalendar* calendar) { m_calendar = calendar; }
    // The range that is outlined; the exception itself is not kept.
    void setCurrentExeption(const CVException* exception);
    const std::optional<std::pair<QDate, QDate>>& currentExeptionRange() const { return m_range; }

    double currentDate() const { return m_currentDate; }
    // Selects the date and shows its month.
    void setCurrentDate(double date);
    int currentDay() const { return m_currentDay; }
    int currentMonth() const { return m_currentMonth; }
    int currentYear() const { return m_currentYear; }

    void setSize(const QSizeF& size);
    const std::vector<RVCalendarItem>& dayItems() const { return m_dayItems; }
    // "March 2024": the stand-alone month name and the year.
    QString monthTitle() const;
    // The week-day numbers (1 Sunday .. 7 Saturday) of the columns.
    std::vector<int> columnWeekdays() const;
    // The column of the first day of the shown month.
    int firstColumn() const;

    enum class Outline { None, Single, First, Last, Inside };
    struct DayLook {
        bool working = false;
        Outline outline = Outline::None;
        bool todayDot = false;
        bool exceptionDot = false;
    };
    DayLook look(const RVCalendarItem& item, const QDate& today) const;

    // A click: the date picked, for the owner, or none outside every cell.
    std::optional<double> selectDayAt(const QPointF& point);
    // The arrows: a month on or back, on the same day or the month's last.
    void stepMonth(int months);
    void showToday(double now);
    // Up and Down on the selected year or month of the title: the date to
    // report, or none when it would leave the years the calendar keeps.
    // The day is kept where the target month has it, else its last day.
    std::optional<double> stepTitleYear(int years);
    std::optional<double> stepTitleMonth(int months);

private:
    double dateOf(int year, int month, int day) const;
    void reloadMonthDays();
    std::optional<double> showClamped(int year, int month, int day);

    const CVCalendar* m_calendar = nullptr;
    std::optional<std::pair<QDate, QDate>> m_range;
    int m_firstWeekday;
    double m_currentDate = 0;
    int m_currentDay = 1;
    int m_currentMonth = 1;
    int m_currentYear = 2022;
    QSizeF m_size;
    std::vector<RVCalendarItem> m_dayItems;
};
