#pragma once

#include "TimeIntervale.h"

#include <vector>

// Times of day as seconds from midnight (0 .. 86399). The editors never go
// through dates for them, so a day on which the clocks change keeps every
// time of day it shows.
class DaySeconds {
public:
    static constexpr int SecondsPerDay = 86400;
    // An end at midnight is kept as the day's last second.
    static constexpr int DayEnd = 86399;

    struct Span {
        int begin = 0;
        int end = 0;
        friend bool operator==(const Span&, const Span&) = default;
    };

    // A working interval of the given times, marked as the edited calendar's own.
    static TimeIntervale interval(int begin, int end);
    static Span span(const TimeIntervale& interval);
    static int hour(int seconds) { return seconds / 3600; }
    static int minute(int seconds) { return seconds % 3600 / 60; }
    static int clamp(int seconds);

    // Folds spans that overlap or touch within one second into one, earliest
    // first: sorted by start, then swept once, so no overlap survives
    // whatever order the spans come in. A reversed span is turned round.
    static std::vector<Span> merged(std::vector<Span> spans);
    // The same over intervals; every result is a new interval of its own.
    static std::vector<TimeIntervale> merged(const std::vector<TimeIntervale>& intervals);
};
