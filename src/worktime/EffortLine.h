#pragma once

#include "CVTimeLineEffort.h"
#include "CVTimeLineValues.h"
#include "TimeLineResults.h"

#include <QByteArray>

#include <algorithm>
#include <vector>

// std::lower_bound over records ascending by a day key, started from where
// the key would lie if the days were spread evenly: days of working time
// nearly are, so the search settles within a step or two of the guess.
template <typename Record, typename KeyOf>
qint64 lowerBoundByDayKey(const std::vector<Record>& records, double key, KeyOf keyOf)
{
    const auto n = static_cast<qint64>(records.size());
    if (n == 0 || !(key > keyOf(records.front())))
        return 0;
    const double last = keyOf(records.back());
    if (key > last)
        return n;
    // Here front < key <= back, so the answer lies in [1, n - 1].
    const double first = keyOf(records.front());
    qint64 guess = static_cast<qint64>((key - first) / (last - first) * static_cast<double>(n - 1));
    guess = std::clamp<qint64>(guess, 1, n - 1);
    qint64 low = 0;
    qint64 high = 0;
    qint64 step = 1;
    if (keyOf(records[guess]) < key) {
        low = guess + 1;
        for (;;) {
            const qint64 probe = guess + step;
            if (probe >= n - 1) {
                high = n - 1;
                break;
            }
            if (!(keyOf(records[probe]) < key)) {
                high = probe;
                break;
            }
            low = probe + 1;
            step *= 2;
        }
    } else {
        high = guess;
        for (;;) {
            const qint64 probe = high - step;
            if (probe < 1) {
                low = 1;
                break;
            }
            if (keyOf(records[probe]) < key) {
                low = probe + 1;
                break;
            }
            high = probe;
            step *= 2;
        }
    }
    const auto found = std::lower_bound(records.begin() + low, records.begin() + high + 1, key,
                                        [&keyOf](const Record& record, double value) { return keyOf(record) < value; });
    return found - records.begin();
}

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
    // Whether every record's day key is a day start under the date helper's
    // configuration, as checked at that change count of the time lines and
    // that configuration: a line built in another zone keeps its keys.
    mutable quint64 dayStartsCheckedAt = 0;
    mutable quint64 dayStartsConfiguration = 0;
    mutable bool dayStartsHold = false;
    // How many days of the general line the line was built over, and under
    // which of its generations (see CVTimeLines), to carry it on over days
    // added since.
    std::size_t builtDayCount = 0;
    quint64 daysGeneration = 0;
    // The most effort any working second of the line can yield (the summed
    // rates of its people; 1 without people). Nothing more can be gained by
    // growth when it is not above 0.
    double effortPerSecondAtMost = 1.0;
    // Whether the week template gives the line working time; without it only
    // exceptions can, and growth looks no further than they reach.
    bool worksEveryWeek = true;
    // The week template the line was built with (see CVTimeLines).
    quint64 templateGeneration = 0;
    // Whether every piece adds duration (effort): the running totals then
    // rise strictly, and a day holding a total can be searched from any day.
    bool durationRises = false;
    bool effortRises = false;
    // Set anew whenever the line's records are written: no two lines, nor
    // one line before and after a change, share a stamp (0: never built), so
    // that what is worked out from the records may be kept under it.
    quint64 stamp = 0;
    // The people's calendars and rates the line was built for (see
    // CVTimeLines): keys with the same shape share the line.
    QByteArray shape;

    bool isEmpty() const { return days.empty(); }
    // Piece record `index` of the whole line.
    CVTimeLineEffort piece(qint64 index) const
    {
        const Point& point = points[index];
        CVTimeLineEffort record;
        record.startEffort = startOf(index, true);
        record.endEffort = point.endEffort;
        record.startDuration = startOf(index, false);
        record.endDuration = point.endDuration;
        record.startDate = point.startDate;
        record.endDate = point.endDate;
        record.coefficientDurationEffort = point.coefficientDurationEffort;
        return record;
    }
    // Piece record `position` of day record `day`.
    CVTimeLineEffort piece(qint64 day, qint64 position) const { return piece(days[day].first + position); }
    CVTimeLineEffort firstPiece(qint64 day) const { return piece(days[day].first); }
    CVTimeLineEffort lastPiece(qint64 day) const { return piece(days[day].first + days[day].count - 1); }
    qint64 pieceCount(qint64 day) const { return days[day].count; }
    // The running total before the day's first piece and after its last one.
    double dayStartValue(qint64 day, bool byEffort) const { return startOf(days[day].first, byEffort); }
    double dayEndValue(qint64 day, bool byEffort) const
    {
        return endOf(days[day].first + days[day].count - 1, byEffort);
    }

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
    // The day record found last: the dates asked one after another mostly lie
    // on the same day or the next, which are then found without a search.
    mutable qint64 m_dayHint = 0;
};
