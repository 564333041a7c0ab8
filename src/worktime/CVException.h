#pragma once

#include "TimeIntervale.h"

#include <QString>

#include <optional>
#include <vector>

// A run of whole days with working time of their own: either off, or
// working with `workingTimes` on each of its days.
class CVException {
public:
    // Working, no intervals, no title, no dates.
    CVException() = default;

    bool isDayWorking() const { return m_isDayWorking; }
    void setIsDayWorking(bool value) { m_isDayWorking = value; }
    const std::vector<TimeIntervale>& workingTimes() const { return m_workingTimes; }
    std::vector<TimeIntervale>& workingTimes() { return m_workingTimes; }
    void setWorkingTimes(std::vector<TimeIntervale> value) { m_workingTimes = std::move(value); }
    const std::optional<QString>& title() const { return m_title; }
    void setTitle(std::optional<QString> value) { m_title = std::move(value); }
    qint64 calendarID() const { return m_calendarID; }
    void setCalendarID(qint64 value) { m_calendarID = value; }

    const std::optional<double>& fromDate() const { return m_fromDate; }
    const std::optional<double>& toDate() const { return m_toDate; }
    // The start of the given date's day, and the end (23:59:59) of it.
    void setFromDate(double date);
    void setToDate(double date);
    // Dates exactly as a stored document holds them.
    void setStoredDates(std::optional<double> fromDate, std::optional<double> toDate);
    // The dates in seconds since 1970, as the day keys of the time lines count.
    double fromDateInerval() const { return m_fromDateInerval; }
    double toDateIntervale() const { return m_toDateIntervale; }

    bool covers(double secondsSince1970) const
    {
        return m_fromDateInerval <= secondsSince1970 && m_toDateIntervale >= secondsSince1970;
    }

    // A copy whose dates are widened to whole days again.
    CVException copy() const;
    void copyIntervals(const CVException& other);
    std::vector<TimeIntervale> sortWorkTimes() const;

    // Moves the first day to `date`. A date after the last day makes a
    // one-day exception there, unless it would reach the following exception
    // `nextExeption`: then nothing changes and the answer is false.
    bool newFromDate(double date, const CVException* nextExeption);

private:
    bool m_isDayWorking = true;
    std::vector<TimeIntervale> m_workingTimes;
    std::optional<QString> m_title;
    std::optional<double> m_fromDate;
    std::optional<double> m_toDate;
    double m_fromDateInerval = 0.0;
    double m_toDateIntervale = 0.0;
    qint64 m_calendarID = 0;
};
