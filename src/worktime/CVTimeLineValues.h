#pragma once

#include <QtGlobal>

#include <optional>

// One day of an effort line. Its piece records are the line's records
// `first` to `first + count - 1`; the previous day's records are those of
// the previous day of the line.
struct CVTimeLineValues {
    // Day key: the start of the day in seconds since 1970.
    double dayIndex = 0.0;
    // 00:00 of the day, as a time point.
    double date = 0.0;
    // Day key of the previous day of the line; absent on the first.
    std::optional<double> preDayIndex;
    qint32 first = 0;
    qint32 count = 0;
};
