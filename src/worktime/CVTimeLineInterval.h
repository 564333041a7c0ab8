#pragma once

#include "DateComponents.h"

#include <QtGlobal>

#include <vector>

// One elementary working stretch of a day, in times of day, with the ids of
// the calendars in use that work during all of it (ascending; an id twice
// when two intervals of one calendar cover it). The week template's
// intervals are shared by every week of the general line.
struct CVTimeLineInterval {
    DateComponents start;
    DateComponents end;
    // Working seconds from `start` to `end`: clock seconds, with an end at
    // the day's end counted to midnight.
    double interval = 0.0;
    // The interval runs to the day's end, which is then 00:00 of the next day.
    bool endsAtDayEnd = false;
    int weekDay = 0;
    bool isDefaultCalendarInterval = false;
    std::vector<qint64> calendarIdsUsed;
    // Position among the week template's intervals; -1 for an interval cut
    // for one exception date.
    int templateSlot = -1;

    bool searchCalendarID(qint64 id) const;
    static bool searchCalendarID(qint64 id, const std::vector<qint64>& calendarIds);

    // Seconds of day of a start time, and of an end time (where 00:00:00 and
    // 23:59:59 both count 86399).
    static double timeIntervalWithComponents(const DateComponents& components);
    static double timeIntervalEndWithComponents(const DateComponents& components);
    // The end value of an end time for working-time sums: the day's end,
    // stored as 23:59:59, is midnight (86400), so that work running past it
    // into the next day loses no second.
    static double workingEndWithComponents(const DateComponents& components);
};
