/*
 * Compares groups by count and exact overall dates, and shifts their periods, leaving the refresh
 * of the overall dates to the virtual `updateVariables`.
 */
#include "LPTimePeriodGroup.h"

bool LPTimePeriodGroup::hasSameCharacteristicsAs(const LPTimePeriodGroup& other) const
{
    if (count() != other.count())
        return false;
    if (!m_startDate && !m_endDate && !other.m_startDate && !other.m_endDate)
        return true;
    // Some date is set here, so all four are required: a group with just one date matches nothing,
    // not even itself.
    return m_startDate && m_endDate && other.m_startDate && other.m_endDate && *m_startDate == *other.m_startDate
        && *m_endDate == *other.m_endDate;
}

void LPTimePeriodGroup::shiftEarlierWithSize(int size, qint64 amount)
{
    for (LPTimePeriod& period : m_periods)
        period.shiftEarlierWithSize(size, amount);
    updateVariables();
}

void LPTimePeriodGroup::shiftLaterWithSize(int size, qint64 amount)
{
    for (LPTimePeriod& period : m_periods)
        period.shiftLaterWithSize(size, amount);
    updateVariables();
}
