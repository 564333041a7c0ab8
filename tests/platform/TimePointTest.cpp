/*
 * Checks that a time point counts seconds as a double from the start of 2001 in UTC, that
 * conversion to and from QDateTime keeps the instant in different zones, and that the outer bounds
 * and the NotFound value are fixed.
 */
#include "NotFound.h"
#include "TimePoint.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

TEST(TimePointTest, CountsSecondsFromTheStartOf2001InUtc)
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    EXPECT_EQ(TimePoint::fromDateTime(reference), 0.0);
    // From 1970 to 2001 there are 31 * 365 + 8 leap days = 11323 days, times 86400 seconds.
    EXPECT_EQ(TimePoint::fromDateTime(QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc())), -978307200.0);
    // The zone of the QDateTime does not change the instant.
    const QDateTime berlin(QDate(2001, 1, 1), QTime(1, 0), QTimeZone("Europe/Berlin"));
    EXPECT_EQ(TimePoint::fromDateTime(berlin), 0.0);

    // One day and half a second after the reference; Berlin is an hour ahead in winter, so its
    // clock shows 01:00:00.500.
    const QDateTime back = TimePoint::toDateTime(86400.5, QTimeZone("Europe/Berlin"));
    EXPECT_EQ(back.toUTC(), QDateTime(QDate(2001, 1, 2), QTime(0, 0, 0, 500), QTimeZone::utc()));
    EXPECT_EQ(back.time(), QTime(1, 0, 0, 500));
}

TEST(TimePointTest, OpenBoundsAndNotFound)
{
    EXPECT_EQ(TimePoint::toDateTime(TimePoint::DistantFuture, QTimeZone::utc()).date(), QDate(4001, 1, 1));
    // Day 1 of year 1 in the Julian calendar lies two days earlier in the Gregorian calendar that
    // QDate uses.
    EXPECT_EQ(TimePoint::toDateTime(TimePoint::DistantPast, QTimeZone::utc()).date(), QDate(1, 1, 1).addDays(-2));
    EXPECT_EQ(NotFound, Q_INT64_C(9223372036854775807));
    EXPECT_GT(TimePoint::now(), 7.0e8); // after 2023
}
