#pragma once

#include "DateComponents.h"

#include <optional>

// One working interval of a day, from a start time to an end time of day.
// An end at midnight is kept as 23:59:59 of the same day, so a whole day
// holds 86399 working seconds.
class TimeIntervale {
public:
    // The end value of the day's end, 00:00:00 or 23:59:59, as it is kept.
    static constexpr double DayEndSeconds = 86399.0;

    // Empty start and end times, no dates, 0 seconds.
    TimeIntervale();
    // Start and end 00:00:00 stored as given: the end is not turned into
    // 23:59:59 and no dates or seconds are computed.
    static TimeIntervale initWithDefaults();
    static TimeIntervale initWithBeggingDataComponents(const DateComponents& begging,
                                                       const DateComponents& andEndDataComponents);
    static TimeIntervale fromTimes(int beginHour, int beginMinute, int endHour, int endMinute);

    bool isThisCalendar() const { return m_isThisCalendar; }
    void setIsThisCalendar(bool value) { m_isThisCalendar = value; }

    const std::optional<DateComponents>& beginning() const { return m_beginning; }
    const std::optional<DateComponents>& end() const { return m_end; }
    // Also set the dates and seconds of day; an end of 00:00:00 becomes 23:59:59.
    void setBeginning(const std::optional<DateComponents>& beginning);
    void setEnd(const std::optional<DateComponents>& end);

    // The time of day on the calendar's first day; absent with the time.
    const std::optional<double>& beginningDate() const { return m_beginningDate; }
    const std::optional<double>& endDate() const { return m_endDate; }
    double beginningInterval() const { return m_beginningInterval; }
    double endInterval() const { return m_endInterval; }

    double nstimeIntervalFromTimeInterval() const;

    // Seconds of day of a start time; of an end time, where 00:00:00 and
    // 23:59:59 both count 86399. Unset fields count 0.
    static double timeIntervalWithComponents(const DateComponents& components);
    static double timeIntervalEndWithComponents(const DateComponents& components);

    // Same times of day (hour, minute and second of both ends).
    bool hasSameTimes(const TimeIntervale& other) const;

private:
    bool m_isThisCalendar = true;
    std::optional<DateComponents> m_beginning;
    std::optional<DateComponents> m_end;
    std::optional<double> m_beginningDate;
    std::optional<double> m_endDate;
    double m_beginningInterval = 0.0;
    double m_endInterval = 0.0;
};
