/*
 * Finds the record of one day that holds a given date, cumulative effort or cumulative duration,
 * as an index into the span passed in, or NotFound. Dates are searched front to back with both
 * ends counted in; totals are searched by halving with the start left out. Both ways need the
 * records in ascending order.
 */
#include "CVTimeLineValues.h"

#include "NotFound.h"

namespace {

template <typename Start, typename End>
qint64 searchOpenClosed(std::span<const CVTimeLineEffort> values, double x, Start start, End end)
{
    qint64 low = 0;
    qint64 high = static_cast<qint64>(values.size()) - 1;
    while (low <= high) {
        const qint64 probe = high - (high - low) / 2;
        const CVTimeLineEffort& record = values[probe];
        // The open start gives a total on a shared border to the earlier record: with records 0 to
        // 10 and 10 to 20, a total of 10 gives index 0, and a total of 0 gives NotFound.
        if (start(record) < x && x <= end(record))
            return probe;
        if (x <= end(record))
            high = probe - 1;
        else
            low = probe + 1;
    }
    return NotFound;
}

} // namespace

qint64 CVTimeLineValues::searchIndex(std::span<const CVTimeLineEffort> dayValues, double date)
{
    for (std::size_t i = 0; i < dayValues.size(); ++i) {
        if (dayValues[i].startDate <= date && date <= dayValues[i].endDate)
            return static_cast<qint64>(i);
    }
    return NotFound;
}

qint64 CVTimeLineValues::searchavAilableDateIndex(std::span<const CVTimeLineEffort> dayValues, double date)
{
    const auto n = static_cast<qint64>(dayValues.size());
    if (n == 0)
        return NotFound;
    if (date <= dayValues.front().startDate)
        return 0;
    if (date >= dayValues.back().endDate)
        return n - 1;
    if (n == 1)
        return 0;
    for (qint64 i = 0; i + 1 < n; ++i) {
        // A date in the gap between two records gives the later one: with records 8 to 12 and 13
        // to 17, 12.5 gives index 1.
        if (date >= dayValues[i].endDate && date <= dayValues[i + 1].startDate)
            return i + 1;
    }
    return NotFound;
}

qint64 CVTimeLineValues::searchIndexWithEffort(std::span<const CVTimeLineEffort> dayValues, double effort)
{
    return searchOpenClosed(
        dayValues, effort, [](const CVTimeLineEffort& r) { return r.startEffort; },
        [](const CVTimeLineEffort& r) { return r.endEffort; });
}

qint64 CVTimeLineValues::searchIndexDurationWithDuration(std::span<const CVTimeLineEffort> dayValues, double duration)
{
    return searchOpenClosed(
        dayValues, duration, [](const CVTimeLineEffort& r) { return r.startDuration; },
        [](const CVTimeLineEffort& r) { return r.endDuration; });
}
