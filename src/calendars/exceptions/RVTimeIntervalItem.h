#pragma once

#include "CalendarIntervalType.h"
#include "TimeIntervale.h"

#include <optional>

// One block of the day editor: a working interval, or the whole day off.
struct RVTimeIntervalItem {
    std::optional<TimeIntervale> interval;
    CalendarIntervalType type = CalendarIntervalType::Regular;

    bool hasWorkingInterval() const { return type == CalendarIntervalType::Regular && interval.has_value(); }
    static RVTimeIntervalItem nonWorking()
    {
        RVTimeIntervalItem item;
        item.type = CalendarIntervalType::NonWorking;
        return item;
    }
};
