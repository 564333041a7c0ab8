#pragma once

#include "CVTimeLineEffort.h"
#include "CVTimeLineValues.h"
#include "TimeLineResults.h"

#include <vector>

// What one set of assigned people produces over the general line: day
// records in day order over one flat array of piece records, whose
// cumulative effort and duration run on from 0 across days. A piece record
// is stored compactly: its start values are the end values of the record
// before it. The window is the general line's first and last day when the
// line was built.
class EffortLine {
public:
    struct Point {
        double startDate;
        double endDate;
        double endEffort;
        double endDuration;
        double coefficientDurationEffort;
    };

    std::vector<CVTimeLineValues> days;
    std::vector<Point> points;
    TimeLineLimits window;
    // The general line's first and last day dates at build time, to tell a
    // line built over the current window without date arithmetic.
    double builtFirstDay = 0.0;
    double builtLastDay = 0.0;
    bool built = false;
    // The most effort any working second of the line can yield (the summed
    // rates of its people; 1 without people). Nothing more can be gained by
    // growth when it is not above 0.
    double effortPerSecondAtMost = 1.0;
    // Whether the week template gives the line working time; without it only
    // exceptions can, and growth looks no further than they reach.
    bool worksEveryWeek = true;
    // The week template the line was built with (see CVTimeLines).
    quint64 templateGeneration = 0;

    bool isEmpty() const { return days.empty(); }
    // Piece record `index` of the whole line.
    CVTimeLineEffort piece(qint64 index) const;
    // Piece record `position` of day record `day`.
    CVTimeLineEffort piece(qint64 day, qint64 position) const { return piece(days[day].first + position); }
    CVTimeLineEffort firstPiece(qint64 day) const { return piece(days[day].first); }
    CVTimeLineEffort lastPiece(qint64 day) const { return piece(days[day].first + days[day].count - 1); }
    qint64 pieceCount(qint64 day) const { return days[day].count; }

    // The position of the day record with that key, or -1.
    qint64 dayPosition(double dayKey) const;

    // Searches within one day record; positions within the day, or NotFound.
    // A date on the border of two touching records belongs to the earlier
    // one; values are held by the record whose range (start, end] holds them.
    qint64 searchIndex(qint64 day, double date) const;
    // The record at which work can go on from the date: the one after a gap,
    // the first before the first, the last after the last.
    qint64 searchavAilableDateIndex(qint64 day, double date) const;
    qint64 searchIndexWithEffort(qint64 day, double effort) const;
    qint64 searchIndexDurationWithDuration(qint64 day, double duration) const;

    std::size_t memoryBytes() const { return days.capacity() * sizeof(CVTimeLineValues) + points.capacity() * sizeof(Point); }

private:
    double endOf(qint64 index, bool byEffort) const
    {
        return byEffort ? points[index].endEffort : points[index].endDuration;
    }
    double startOf(qint64 index, bool byEffort) const { return index > 0 ? endOf(index - 1, byEffort) : 0.0; }
    qint64 searchValue(qint64 day, double value, bool byEffort) const;
};
