/*
 * Keeps each end of a working interval in three forms: the time of day, a date from DateHelper and
 * the seconds of day. The setters derive the last two from the first, so the forms agree after
 * each call. The default constructor and initWithDefaults bypass the setters, leaving no dates and
 * 0 seconds.
 */
#include "TimeIntervale.h"

#include "DateHelper.h"

namespace {

bool sameTime(const std::optional<DateComponents>& a, const std::optional<DateComponents>& b)
{
    if (!a || !b)
        return !a && !b;
    // Fields are compared as stored, so an unset minute differs from minute 0 although both count
    // 0 seconds.
    return a->hour == b->hour && a->minute == b->minute && a->second == b->second;
}

} // namespace

TimeIntervale::TimeIntervale()
    : m_beginning(DateComponents())
    , m_end(DateComponents())
{
}

TimeIntervale TimeIntervale::initWithDefaults()
{
    TimeIntervale interval;
    interval.m_beginning = DateComponents::timeOfDay(0, 0, 0);
    interval.m_end = DateComponents::timeOfDay(0, 0, 0);
    return interval;
}

TimeIntervale TimeIntervale::initWithBeggingDataComponents(const DateComponents& begging,
                                                           const DateComponents& andEndDataComponents)
{
    TimeIntervale interval;
    interval.setBeginning(begging);
    interval.setEnd(andEndDataComponents);
    return interval;
}

TimeIntervale TimeIntervale::fromTimes(int beginHour, int beginMinute, int endHour, int endMinute)
{
    return initWithBeggingDataComponents(DateComponents::timeOfDay(beginHour, beginMinute, 0),
                                         DateComponents::timeOfDay(endHour, endMinute, 0));
}

void TimeIntervale::setBeginning(const std::optional<DateComponents>& beginning)
{
    m_beginning = beginning;
    m_beginningDate = beginning ? std::optional<double>(DateHelper::dateFromComponents(*beginning)) : std::nullopt;
    m_beginningInterval = beginning ? timeIntervalWithComponents(*beginning) : 0.0;
}

void TimeIntervale::setEnd(const std::optional<DateComponents>& end)
{
    m_end = end;
    // Unset fields count as 0, so an end without any time also becomes 23:59:59. This has to come
    // before the date and seconds below, which are derived from the adjusted end.
    if (m_end && m_end->hour.value_or(0) == 0 && m_end->minute.value_or(0) == 0 && m_end->second.value_or(0) == 0) {
        m_end->hour = 23;
        m_end->minute = 59;
        m_end->second = 59;
    }
    m_endDate = m_end ? std::optional<double>(DateHelper::dateFromComponents(*m_end)) : std::nullopt;
    m_endInterval = m_end ? timeIntervalEndWithComponents(*m_end) : 0.0;
}

double TimeIntervale::nstimeIntervalFromTimeInterval() const
{
    // An absent date counts as 0, so the result is a length only when both are present.
    return m_endDate.value_or(0.0) - m_beginningDate.value_or(0.0);
}

double TimeIntervale::timeIntervalWithComponents(const DateComponents& components)
{
    return components.hour.value_or(0) * 3600.0 + components.minute.value_or(0) * 60.0 + components.second.value_or(0);
}

double TimeIntervale::timeIntervalEndWithComponents(const DateComponents& components)
{
    const double seconds = timeIntervalWithComponents(components);
    // Direct callers may still pass midnight: 00:00:00 gives 86399, while 17:30:00 stays 63000.
    return (seconds == 0.0 || seconds == DayEndSeconds) ? DayEndSeconds : seconds;
}

bool TimeIntervale::hasSameTimes(const TimeIntervale& other) const
{
    return sameTime(m_beginning, other.m_beginning) && sameTime(m_end, other.m_end);
}
