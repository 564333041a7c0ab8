#pragma once

#include <optional>

// The small value records the time lines answer with.

// Adding or subtracting on an item's line: `validDate` is the given date
// placed onto working time, `resultDate` the date where the amount is
// reached (absent when there is none), `duration` and `effort` what lies
// between the two.
struct LineResult {
    std::optional<double> validDate;
    std::optional<double> resultDate;
    double duration = 0.0;
    double effort = 0.0;
};

// Working duration and effort between two dates on an item's line.
struct IntervalResult {
    double duration = 0.0;
    double effort = 0.0;
};

// Working seconds between two dates on the general line, with the two ends
// as they were located on working time.
struct IntervalResultGeneral {
    double duration = 0.0;
    std::optional<double> startDate;
    std::optional<double> endDate;
};

// What one piece of the general line yields for one item.
struct IntervalResultLine {
    double duration = 0.0;
    double effort = 0.0;
};

// The first and last day of the general line when an effort line was built.
struct TimeLineLimits {
    std::optional<double> start;
    std::optional<double> end;
};
