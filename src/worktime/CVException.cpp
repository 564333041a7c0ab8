/*
 * Keeps the two ends of a run of exception days, each held both as a time point and as seconds
 * since 1970. The setters write the two forms together, so covers() can compare plain numbers.
 */
#include "CVException.h"

#include "CVWeekDay.h"
#include "DateHelper.h"
#include "TimePoint.h"

void CVException::setFromDate(double date)
{
    m_fromDate = DateHelper::startOfDay(date);
    m_fromDateInerval = TimePoint::toUnixSeconds(*m_fromDate);
}

void CVException::setToDate(double date)
{
    m_toDate = DateHelper::endOfDay(date);
    m_toDateIntervale = TimePoint::toUnixSeconds(*m_toDate);
}

void CVException::setStoredDates(std::optional<double> fromDate, std::optional<double> toDate)
{
    m_fromDate = fromDate;
    m_toDate = toDate;
    m_fromDateInerval = fromDate ? TimePoint::toUnixSeconds(*fromDate) : 0.0;
    m_toDateIntervale = toDate ? TimePoint::toUnixSeconds(*toDate) : 0.0;
}

CVException CVException::copy() const
{
    CVException copied = *this;
    if (m_fromDate)
        copied.setFromDate(*m_fromDate);
    if (m_toDate)
        copied.setToDate(*m_toDate);
    return copied;
}

void CVException::copyIntervals(const CVException& other)
{
    m_workingTimes = other.m_workingTimes;
}

std::vector<TimeIntervale> CVException::sortWorkTimes() const
{
    return sortedByBeginning(m_workingTimes);
}

bool CVException::newFromDate(double date, const CVException* nextExeption)
{
    const double day = DateHelper::startOfDay(date);
    const bool afterLastDay = !m_toDate || day > DateHelper::startOfDay(*m_toDate);
    // With a last day of the 10th and a next exception from the 15th, the 12th becomes a one-day
    // exception, while the 15th is refused before any member is written. A date up to the last day
    // skips this test and leaves the end alone.
    if (afterLastDay && nextExeption && nextExeption->fromDate()
        && day >= DateHelper::startOfDay(*nextExeption->fromDate()))
        return false;
    setFromDate(date);
    if (afterLastDay)
        setToDate(date);
    return true;
}
