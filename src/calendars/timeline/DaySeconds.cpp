/*
 * Converts between intervals and plain spans of seconds, and merges overlapping ones. The interval
 * version of merged() unpacks its input with span(), leaves the folding to the span version and
 * rebuilds the results with interval(), which limits them to the day.
 */
#include "DaySeconds.h"

#include <algorithm>

TimeIntervale DaySeconds::interval(int begin, int end)
{
    // An end of 86400 becomes 86399, that is 23:59:59, so the hour passed on below never reaches
    // 24.
    begin = clamp(begin);
    end = clamp(end);
    TimeIntervale made = TimeIntervale::initWithBeggingDataComponents(
        DateComponents::timeOfDay(hour(begin), minute(begin), begin % 60),
        DateComponents::timeOfDay(hour(end), minute(end), end % 60));
    made.setIsThisCalendar(true);
    return made;
}

DaySeconds::Span DaySeconds::span(const TimeIntervale& interval)
{
    return {static_cast<int>(interval.beginningInterval()), static_cast<int>(interval.endInterval())};
}

int DaySeconds::clamp(int seconds)
{
    return std::clamp(seconds, 0, DayEnd);
}

std::vector<DaySeconds::Span> DaySeconds::merged(std::vector<Span> spans)
{
    // A reversed interval from a damaged file counts as the time it spans.
    for (Span& span : spans) {
        if (span.end < span.begin)
            std::swap(span.begin, span.end);
    }
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    std::vector<Span> result;
    for (const Span& next : spans) {
        // After the sort only the last result can touch the next span. 0-3599 and 3600-7200 become
        // 0-7200; the max keeps the longer end when the next span lies wholly inside.
        if (!result.empty() && next.begin <= result.back().end + 1)
            result.back().end = std::max(result.back().end, next.end);
        else
            result.push_back(next);
    }
    return result;
}

std::vector<TimeIntervale> DaySeconds::merged(const std::vector<TimeIntervale>& intervals)
{
    std::vector<Span> spans;
    spans.reserve(intervals.size());
    for (const TimeIntervale& each : intervals)
        spans.push_back(span(each));
    std::vector<TimeIntervale> result;
    for (const Span& each : merged(std::move(spans)))
        result.push_back(interval(each.begin, each.end));
    return result;
}
