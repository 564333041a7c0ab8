/*
 * Compares cached UTC offsets with those of QTimeZone at random instants, then pins down the
 * edges: the exact millisecond of a change, a repeated hour and a day whose midnight does not
 * exist. The cache works in milliseconds since 1970, DateHelper in TimePoint seconds.
 */
#include "DateHelper.h"
#include "TimePoint.h"
#include "ZoneOffsetCache.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

TEST(ZoneOffsetCacheTest, AgreesWithTheTimeZoneDatabase)
{
    // Covers unusual rules too: Lord Howe shifts by half an hour, Kolkata has a half-hour offset,
    // and Apia once skipped a whole day.
    const QByteArray zones[] = {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "America/Sao_Paulo",
                                "Asia/Kolkata", "Pacific/Apia", "UTC"};
    const qint64 from = QDateTime(QDate(1980, 1, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    const qint64 to = QDateTime(QDate(2045, 1, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    // A fixed seed makes a failing run repeat with the same instants.
    QRandomGenerator random(20261216);
    for (const QByteArray& id : zones) {
        SCOPED_TRACE(id.constData());
        const QTimeZone zone(id);
        ASSERT_TRUE(zone.isValid());
        const ZoneOffsetCache cache(zone);
        for (int i = 0; i < 4000; ++i) {
            const qint64 utc = from + static_cast<qint64>(random.bounded(1.0) * static_cast<double>(to - from));
            const int expected = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utc, QTimeZone::utc()));
            ASSERT_EQ(cache.offsetAt(utc), expected) << utc;
            const qint64 local = cache.toLocal(utc);
            // Wall times map back to the same instant unless they repeat.
            const qint64 back = cache.toUtc(local);
            if (back != utc) {
                // In a repeated hour two instants share one wall time, so the other one is
                // accepted if it shows the same local time.
                ASSERT_EQ(cache.toLocal(back), local) << utc;
            }
        }
    }
}

TEST(ZoneOffsetCacheTest, TransitionInstantsBelongToTheNewOffset)
{
    const QTimeZone berlin("Europe/Berlin");
    const ZoneOffsetCache cache(berlin);
    const qint64 springForward = QDateTime(QDate(2024, 3, 31), QTime(1, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    EXPECT_EQ(cache.offsetAt(springForward + 1000), 7200); // fills the cache with the summer span
    // Asked after the summer span is cached: a span reaching one millisecond too far back would
    // answer 7200.
    EXPECT_EQ(cache.offsetAt(springForward - 1), 3600);
    EXPECT_EQ(cache.offsetAt(springForward), 7200);
    // The repeated 02:30 gives its first occurrence.
    const qint64 repeated = QDateTime(QDate(2024, 10, 27), QTime(2, 30), QTimeZone::utc()).toMSecsSinceEpoch();
    // The wall time is encoded as if it were UTC. Its first occurrence is still at +2 hours,
    // giving 00:30 UTC; the second would be 01:30.
    EXPECT_EQ(cache.toUtc(repeated), QDateTime(QDate(2024, 10, 27), QTime(0, 30), QTimeZone::utc()).toMSecsSinceEpoch());
}

TEST(ZoneOffsetCacheTest, ADayThatStartsInAGapStartsAfterIt)
{
    // São Paulo moved its clocks from 00:00 to 01:00 on 2018-11-04.
    DateHelper::configure(QTimeZone("America/Sao_Paulo"), QLocale(QLocale::Portuguese, QLocale::Brazil));
    // 15:00 UTC is 13:00 local time, already at -2 hours.
    const double noon = TimePoint::fromDateTime(QDateTime(QDate(2018, 11, 4), QTime(15, 0), QTimeZone::utc()));
    // Midnight at the old -3 hours is 03:00 UTC, the moment the clock jumps to 01:00, so the day's
    // first hour is 1.
    EXPECT_EQ(DateHelper::startOfDay(noon),
              TimePoint::fromDateTime(QDateTime(QDate(2018, 11, 4), QTime(3, 0), QTimeZone::utc())));
    EXPECT_EQ(DateHelper::hour(DateHelper::startOfDay(noon)), 1);
}

} // namespace
