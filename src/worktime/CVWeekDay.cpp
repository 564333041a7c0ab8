/*
 * Stores a week day's working intervals as given and sorts only copies of them by start time.
 */
#include "CVWeekDay.h"

#include <algorithm>

CVWeekDay::CVWeekDay(qint64 dayType, bool isDayWorking, std::vector<TimeIntervale> workingTimes)
    : m_isDayWorking(isDayWorking)
    , m_workingTimes(std::move(workingTimes))
    , m_dayType(dayType)
{
}

std::vector<TimeIntervale> CVWeekDay::sortWorkTimes() const
{
    return sortedByBeginning(m_workingTimes);
}

std::vector<TimeIntervale> sortedByBeginning(const std::vector<TimeIntervale>& intervals)
{
    std::vector<TimeIntervale> sorted = intervals;
    // The stable sort keeps intervals with the same beginning in their stored order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const TimeIntervale& a, const TimeIntervale& b) {
        return a.beginningInterval() < b.beginningInterval();
    });
    return sorted;
}
