/*
 * Copies the week pattern out of the calendar into a map holding only days with boundaries, so a
 * lookup answers a missing day and a pattern not yet built alike, with an empty list.
 */
#include "DefaultDayIntervals.h"

#include "CVCalendar.h"

DefaultDayIntervals::DefaultDayIntervals(const CVCalendar* calendar)
    : m_calendar(calendar)
{
}

void DefaultDayIntervals::setIntervals()
{
    // Starts from a fresh empty map, so days of an earlier pattern vanish; without a calendar the
    // pattern is set but empty.
    m_intervals.emplace();
    if (!m_calendar)
        return;
    for (int day = 1; day <= 7; ++day) {
        BoundaryList boundaries = m_calendar->weekDayIntrevalComponentsDeepening(day, false);
        if (!boundaries.empty())
            m_intervals->emplace(day, std::move(boundaries));
    }
}

const DefaultDayIntervals::BoundaryList& DefaultDayIntervals::intervalsForDay(int weekday) const
{
    static const BoundaryList none;
    if (!m_intervals)
        return none;
    const auto found = m_intervals->find(weekday);
    return found == m_intervals->end() ? none : found->second;
}
