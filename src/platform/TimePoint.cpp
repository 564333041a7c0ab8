/*
 * Converts between model dates and Qt or Unix time by shifting the epoch; the QDateTime
 * conversions pass through whole milliseconds.
 */
#include "TimePoint.h"

#include "DateHelper.h"

#include <cmath>

namespace TimePoint {

double fromDateTime(const QDateTime& dateTime)
{
    return fromUnixSeconds(static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime toDateTime(double timePoint, const QTimeZone& zone)
{
    return QDateTime::fromMSecsSinceEpoch(toUnixMilliseconds(timePoint), zone);
}

QDateTime toDateTime(double timePoint)
{
    return toDateTime(timePoint, DateHelper::timeZone());
}

double fromUnixSeconds(double unixSeconds)
{
    return unixSeconds - ReferenceOffset;
}

double toUnixSeconds(double timePoint)
{
    return timePoint + ReferenceOffset;
}

double now()
{
    return fromDateTime(QDateTime::currentDateTimeUtc());
}

qint64 toUnixMilliseconds(double timePoint)
{
    // The double sum can land just under a whole millisecond, which truncation would lose. A time
    // point of 0.25 gives 978307200250.
    return std::llround(toUnixSeconds(timePoint) * 1000.0);
}

} // namespace TimePoint
