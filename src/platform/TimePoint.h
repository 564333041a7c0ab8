#pragma once

#include <QDateTime>
#include <QTimeZone>

// Every date of the model is an absolute point in time: seconds since
// 2001-01-01 00:00:00 UTC held as a double, the form the archives store.
namespace TimePoint {

// Seconds from the Unix epoch (1970-01-01) to the reference date (2001-01-01).
inline constexpr double ReferenceOffset = 978307200.0;

// The open date bounds, both at 00:00:00 UTC: 0001-01-01 of the Julian
// calendar (0000-12-30 proleptic Gregorian) and 4001-01-01.
inline constexpr double DistantPast = -63114076800.0;
inline constexpr double DistantFuture = 63113904000.0;

double fromDateTime(const QDateTime& dateTime);
QDateTime toDateTime(double timePoint, const QTimeZone& zone);
// Shown in the zone the date helper is configured with.
QDateTime toDateTime(double timePoint);

double fromUnixSeconds(double unixSeconds);
double toUnixSeconds(double timePoint);

double now();

// Milliseconds since the Unix epoch, rounded to the nearest millisecond.
qint64 toUnixMilliseconds(double timePoint);

} // namespace TimePoint
