#pragma once

#include "CVTimeLineValues.h"
#include "TimeLineResults.h"

#include <span>
#include <vector>

// What one set of assigned people produces over the general line: day
// records in day order over one flat array of piece records, whose
// cumulative effort and duration run on from 0 across days. The window is
// the general line's first and last day when the line was built.
struct EffortLine {
    std::vector<CVTimeLineValues> days;
    std::vector<CVTimeLineEffort> pieces;
    TimeLineLimits window;
    // The general line's first and last day dates at build time, to tell a
    // line built over the current window without date arithmetic.
    double builtFirstDay = 0.0;
    double builtLastDay = 0.0;

    bool isEmpty() const { return days.empty(); }
    std::span<const CVTimeLineEffort> dayValues(std::size_t day) const
    {
        return std::span<const CVTimeLineEffort>(pieces).subspan(days[day].first, days[day].count);
    }
    const CVTimeLineEffort& firstPiece(std::size_t day) const { return pieces[days[day].first]; }
    const CVTimeLineEffort& lastPiece(std::size_t day) const { return pieces[days[day].first + days[day].count - 1]; }
    // The position of the day record with that key, or -1.
    qint64 dayPosition(double dayKey) const;
    std::size_t memoryBytes() const
    {
        return days.capacity() * sizeof(CVTimeLineValues) + pieces.capacity() * sizeof(CVTimeLineEffort);
    }
};
