#pragma once

#include "CVTimeLine.h"

#include <QString>
#include <QtGlobal>

#include <map>
#include <vector>

class WorkTimeItem;
class WorkTimeProject;

// One day of the general line with its pieces, ascending and not
// overlapping, never empty.
struct CVTimeLineDay {
    // Day key of the previous day of the line; 0 for the first.
    double preDay = 0.0;
    // Day key of this day.
    double day = 0.0;
    // 00:00 of the day, as a time point.
    double date = 0.0;
    // Running total at the end of the day.
    double sumDurations = 0.0;
    // Working seconds of the day.
    double duration = 0.0;
    std::vector<CVTimeLine> intervals;

    // Positions of a piece, or NotFound.
    qint64 searchIndex(double date) const;
    qint64 searchavAilableDateIndex(double date) const;
    qint64 searchIndexWithDuration(double runningTotal) const;

    // The start of the date's day as seconds since 1970.
    static double dayIndexElement(double date);
    // The key of an item's effort line: "|id.units|" per assigned person in
    // ascending id order, or "None".
    static QString idEffortTimeLineWithTask(const WorkTimeItem* item, const WorkTimeProject* project);
    // The same key from the item's people and amounts as `resources()` gives them.
    static QString idEffortTimeLineWithResources(const std::map<qint64, double>& resources,
                                                 const WorkTimeProject* project);
    // A number written as the shortest text that reads back the same, with
    // ".0" after whole numbers.
    static QString unitsText(double value);
};
