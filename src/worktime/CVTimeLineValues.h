#pragma once

#include "CVTimeLineEffort.h"

#include <QtGlobal>

#include <optional>
#include <span>

// One day of an effort line. Its piece records live in the line's flat
// array (`first`, `count`); the previous day's records are those of the
// previous day of the line.
struct CVTimeLineValues {
    // Day key: the start of the day in seconds since 1970.
    double dayIndex = 0.0;
    // 00:00 of the day, as a time point.
    double date = 0.0;
    // Day key of the previous day of the line; absent on the first.
    std::optional<double> preDayIndex;
    qint32 first = 0;
    qint32 count = 0;

    // Searches over one day's piece records; positions or NotFound.
    static qint64 searchIndex(std::span<const CVTimeLineEffort> dayValues, double date);
    static qint64 searchavAilableDateIndex(std::span<const CVTimeLineEffort> dayValues, double date);
    static qint64 searchIndexWithEffort(std::span<const CVTimeLineEffort> dayValues, double effort);
    static qint64 searchIndexDurationWithDuration(std::span<const CVTimeLineEffort> dayValues, double duration);
};
