/*
 * Looks up calendar ids and turns times of day into seconds, leaving the clock arithmetic to
 * TimeIntervale.
 */
#include "CVTimeLineInterval.h"

#include "TimeIntervale.h"

#include <algorithm>

bool CVTimeLineInterval::searchCalendarID(qint64 id) const
{
    return searchCalendarID(id, calendarIdsUsed);
}

bool CVTimeLineInterval::searchCalendarID(qint64 id, const std::vector<qint64>& calendarIds)
{
    // The binary search needs the ids in ascending order; an id held twice does no harm.
    return std::binary_search(calendarIds.begin(), calendarIds.end(), id);
}

double CVTimeLineInterval::timeIntervalWithComponents(const DateComponents& components)
{
    return TimeIntervale::timeIntervalWithComponents(components);
}

double CVTimeLineInterval::timeIntervalEndWithComponents(const DateComponents& components)
{
    return TimeIntervale::timeIntervalEndWithComponents(components);
}

double CVTimeLineInterval::workingEndWithComponents(const DateComponents& components)
{
    const double end = timeIntervalEndWithComponents(components);
    // An end of 23:59:59 comes back as 86399 and becomes 86400; 17:00:00 stays 61200.
    return end == TimeIntervale::DayEndSeconds ? 86400.0 : end;
}
