#pragma once

#include "CalendarIntervalType.h"
#include "RVWHColumnIndex.h"
#include "TimeIntervale.h"

#include <optional>
#include <vector>

// One block of the week editor: a time of day on one or several adjacent
// days, or a whole rest day. Working blocks always have an interval.
struct RVTimeIntervalWeekItem {
    std::optional<TimeIntervale> interval;
    CalendarIntervalType type = CalendarIntervalType::Regular;
    std::optional<RVWHColumnIndex> columnIndex;

    bool isWorking() const { return type != CalendarIntervalType::NonWorking; }

    static RVTimeIntervalWeekItem nonWorking(int column);
    static RVTimeIntervalWeekItem working(const TimeIntervale& interval, RVWHColumnIndex columns);

    // Latest start first; equal starts keep their order.
    static void sortIntervals(std::vector<TimeIntervale>& intervals);
    // Non-working blocks first, then the working ones by latest start;
    // equal starts keep their order.
    static void sortItems(std::vector<RVTimeIntervalWeekItem>& items);
};
