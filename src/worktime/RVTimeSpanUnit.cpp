/*
 * Reaches a unit's length and span component through stored member pointers; both span pointers
 * must be set before use.
 */
#include "RVTimeSpanUnit.h"

#include "RVTimeSpan.h"
#include "RVTimeSpanFormatter.h"

double RVTimeSpanUnit::lengthForFormatter(const RVTimeSpanFormatter& formatter) const
{
    if (!m_formatterMultiplierImplementation)
        return m_fixedMultiplier;
    // 8 hours per day times 3600 gives 28800 seconds.
    return m_fixedMultiplier * (formatter.*m_formatterMultiplierImplementation)();
}

double RVTimeSpanUnit::componentOfSpan(const RVTimeSpan& span) const
{
    return (span.*m_spanGetImplementation)();
}

void RVTimeSpanUnit::setComponentOfSpan(RVTimeSpan& span, double value) const
{
    (span.*m_spanSetImplementation)(value);
}
