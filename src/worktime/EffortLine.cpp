#include "EffortLine.h"

#include <algorithm>

qint64 EffortLine::dayPosition(double dayKey) const
{
    const auto found = std::lower_bound(days.begin(), days.end(), dayKey,
                                        [](const CVTimeLineValues& day, double key) { return day.dayIndex < key; });
    if (found == days.end() || found->dayIndex != dayKey)
        return -1;
    return found - days.begin();
}
