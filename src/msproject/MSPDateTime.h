#pragma once

#include "MSPLog.h"

#include <QDate>
#include <QString>

#include <optional>

// The MSPDI text forms of points in time and times of day: date-times
// "2024-05-01T08:00:00" and dates "2024-05-01" in the user's time zone
// (Gregorian, no zone offset), times of day "08:00:00". Reading is strict and
// bounded: a text that is not of the form, or a date outside the years
// MinYear to MaxYear, reads as nothing with a log line.
class MSPDateTime {
public:
    static constexpr int MinYear = 1900;
    static constexpr int MaxYear = 2199;
    static constexpr int SecondsPerDay = 86400;

    // Time points are seconds since 2001-01-01 00:00:00 UTC. One outside the
    // years 1 to 9999 is written at the nearest end of them, one that is not
    // a number as 2001-01-01 00:00:00 UTC.
    static QString stringFromDateTime(double timePoint);
    // A local time the clock skips (in spring) reads as the first moment
    // after the skip.
    static std::optional<double> dateTimeFromString(const QString& text, MSPLog* log = nullptr);
    // Whether the text names a local time the clock skips.
    static bool isSkipped(const QString& text);
    // The calendar day a date-time or date text names, time of day ignored.
    static std::optional<QDate> dateFromString(const QString& text, MSPLog* log = nullptr);

    // Seconds since midnight. An end of the day (86399 or more, that is
    // 23:59:59 or midnight) is written "00:00:00", which reads back as the
    // day's end; 23:59:59 would come back a second (or, read by minutes, a
    // minute) short.
    static QString stringFromTime(int secondsOfDay);
    static QString stringFromEndTime(int secondsOfDay);
    // "24:00:00" reads as 0; a text not of the form reads as nothing.
    static std::optional<int> timeFromString(const QString& text);
};
