/*
 * Finds day records by key and, within one day, piece records by date or by running total. A
 * caller first turns a day key into a position with dayPosition and hands that position to the
 * other searches, whose results count from the day's first piece. Dates are searched piece by
 * piece, running totals by halving, which relies on totals that never fall.
 */
#include "EffortLine.h"

#include "NotFound.h"

#include <algorithm>

qint64 EffortLine::dayPosition(double dayKey) const
{
    const auto n = static_cast<qint64>(days.size());
    // Keys ascend strictly: a record holding the key is the only one.
    const qint64 hint = m_dayHint;
    // The records may have been replaced by fewer since the hint was kept, so it is checked before
    // use.
    if (hint < n) {
        if (days[hint].dayIndex == dayKey)
            return hint;
        if (hint + 1 < n && days[hint + 1].dayIndex == dayKey)
            return m_dayHint = hint + 1;
        if (hint > 0 && days[hint - 1].dayIndex == dayKey)
            return m_dayHint = hint - 1;
    }
    const qint64 found = lowerBoundByDayKey(days, dayKey, [](const CVTimeLineValues& day) { return day.dayIndex; });
    if (found == n || days[found].dayIndex != dayKey)
        return -1;
    return m_dayHint = found;
}

qint64 EffortLine::searchIndex(qint64 day, double date) const
{
    const qint64 first = days[day].first;
    for (qint64 i = 0; i < days[day].count; ++i) {
        if (points[first + i].startDate <= date && date <= points[first + i].endDate)
            return i;
    }
    return NotFound;
}

qint64 EffortLine::searchavAilableDateIndex(qint64 day, double date) const
{
    const qint64 first = days[day].first;
    const qint64 n = days[day].count;
    if (n == 0)
        return NotFound;
    if (date <= points[first].startDate)
        return 0;
    // From here on the date lies strictly between the day's first start and last end.
    if (date >= points[first + n - 1].endDate)
        return n - 1;
    if (n == 1)
        return 0;
    for (qint64 i = 0; i + 1 < n; ++i) {
        if (date >= points[first + i].endDate && date <= points[first + i + 1].startDate)
            return i + 1;
    }
    return NotFound;
}

qint64 EffortLine::searchValue(qint64 day, double value, bool byEffort) const
{
    const qint64 first = days[day].first;
    qint64 low = 0;
    qint64 high = days[day].count - 1;
    while (low <= high) {
        // Pieces that add nothing have an empty range and are passed over: with ends 4, 4, 8 the
        // value 4 probes piece 1, moves down and finds piece 0.
        const qint64 probe = high - (high - low) / 2;
        const double end = endOf(first + probe, byEffort);
        if (startOf(first + probe, byEffort) < value && value <= end)
            return probe;
        if (value <= end)
            high = probe - 1;
        else
            low = probe + 1;
    }
    return NotFound;
}

qint64 EffortLine::searchIndexWithEffort(qint64 day, double effort) const
{
    return searchValue(day, effort, true);
}

qint64 EffortLine::searchIndexDurationWithDuration(qint64 day, double duration) const
{
    return searchValue(day, duration, false);
}
