/*
 * Creates the blocks of the week editor and puts lists of blocks or intervals in order. Both sorts
 * are stable and run from the latest start to the earliest, so code that walks a sorted list meets
 * 13:00 before 8:00.
 */
#include "RVTimeIntervalWeekItem.h"

#include <algorithm>

RVTimeIntervalWeekItem RVTimeIntervalWeekItem::nonWorking(int column)
{
    RVTimeIntervalWeekItem item;
    item.type = CalendarIntervalType::NonWorking;
    item.columnIndex = RVWHColumnIndex{column, 0};
    return item;
}

RVTimeIntervalWeekItem RVTimeIntervalWeekItem::working(const TimeIntervale& interval, RVWHColumnIndex columns)
{
    // The type keeps its default, Regular, which is what makes isWorking() true for this block.
    RVTimeIntervalWeekItem item;
    item.interval = interval;
    item.columnIndex = columns;
    return item;
}

void RVTimeIntervalWeekItem::sortIntervals(std::vector<TimeIntervale>& intervals)
{
    std::stable_sort(intervals.begin(), intervals.end(), [](const TimeIntervale& a, const TimeIntervale& b) {
        return a.beginningInterval() > b.beginningInterval();
    });
}

namespace {

double beginning(const RVTimeIntervalWeekItem& item)
{
    // Without an interval the start counts as midnight, which ranks such a working block among the
    // last.
    return item.interval ? item.interval->beginningInterval() : 0.0;
}

} // namespace

void RVTimeIntervalWeekItem::sortItems(std::vector<RVTimeIntervalWeekItem>& items)
{
    // A strict weak order: rest blocks rank before all working ones, which
    // rank by start, latest first.
    std::stable_sort(items.begin(), items.end(), [](const RVTimeIntervalWeekItem& a, const RVTimeIntervalWeekItem& b) {
        if (a.isWorking() != b.isWorking())
            return !a.isWorking();
        // Two rest blocks count as equal, so the stable sort leaves them in their given order.
        if (!a.isWorking())
            return false;
        return beginning(a) > beginning(b);
    });
}
