#pragma once

#include "DateComponents.h"

#include <map>
#include <optional>
#include <vector>

class CVCalendar;

// A calendar's week pattern: for each week day (1 Sunday .. 7 Saturday) with
// working time, the boundary list of that day (the start and end times of
// its intervals, each once). The time lines build their week template from
// it. It is made when the calendar is built and rebuilt only on request.
class DefaultDayIntervals {
public:
    using BoundaryList = std::vector<DateComponents>;

    explicit DefaultDayIntervals(const CVCalendar* calendar);

    // Rebuilds the pattern from the calendar's week days, following its base
    // calendars among the project's own calendars.
    void setIntervals();

    const CVCalendar* calendar() const { return m_calendar; }
    void setCalendar(const CVCalendar* calendar) { m_calendar = calendar; }
    const std::optional<std::map<int, BoundaryList>>& intervals() const { return m_intervals; }
    void setIntervals(std::optional<std::map<int, BoundaryList>> intervals) { m_intervals = std::move(intervals); }
    // The boundary list of one week day; empty when the day has no working time.
    const BoundaryList& intervalsForDay(int weekday) const;

private:
    const CVCalendar* m_calendar = nullptr;
    std::optional<std::map<int, BoundaryList>> m_intervals;
};
