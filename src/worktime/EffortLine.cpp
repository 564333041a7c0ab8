#include "EffortLine.h"

#include "NotFound.h"

#include <algorithm>

CVTimeLineEffort EffortLine::piece(qint64 index) const
{
    const Point& point = points[index];
    CVTimeLineEffort record;
    record.startEffort = startOf(index, true);
    record.endEffort = point.endEffort;
    record.startDuration = startOf(index, false);
    record.endDuration = point.endDuration;
    record.startDate = point.startDate;
    record.endDate = point.endDate;
    record.coefficientDurationEffort = point.coefficientDurationEffort;
    return record;
}

qint64 EffortLine::dayPosition(double dayKey) const
{
    const qint64 found = lowerBoundByDayKey(days, dayKey, [](const CVTimeLineValues& day) { return day.dayIndex; });
    if (found == static_cast<qint64>(days.size()) || days[found].dayIndex != dayKey)
        return -1;
    return found;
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
