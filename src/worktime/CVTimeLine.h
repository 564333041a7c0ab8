#pragma once

#include "CVTimeLineInterval.h"

#include <memory>

// One piece of the general line: an interval placed on a day, with the
// running totals of working seconds before and after it.
struct CVTimeLine {
    std::shared_ptr<const CVTimeLineInterval> lineInterval;
    // Day key: the start of the day in seconds since 1970.
    double dayIndexElement = 0.0;
    // Real dates of the piece's ends on its day; a piece that runs to the
    // day's end ends at 00:00 of the next day.
    double start = 0.0;
    double end = 0.0;
    double startDuration = 0.0;
    double endDuration = 0.0;
    // The day's pieces were cut for that date alone (an exception day).
    bool isException = false;

    // Working seconds of the piece, measured between its real dates, so
    // that a piece across a daylight-saving change counts the hour it gained
    // or lost.
    double length() const { return end - start; }
};
