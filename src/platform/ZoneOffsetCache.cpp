/*
 * Answers offset queries from remembered spans of constant offset: first the span met last, then
 * the map, and only then QTimeZone, whose answer is stored. toUtc builds on the same lookups,
 * trying the offsets found a day before and a day after the wall time. Even const calls write to
 * the cache, so sharing one object between threads needs a lock.
 */
#include "ZoneOffsetCache.h"

#include <QDateTime>

#include <limits>

namespace {

constexpr qint64 DayMs = 24 * 3600 * 1000;

} // namespace

ZoneOffsetCache::ZoneOffsetCache(const QTimeZone& zone)
    : m_zone(zone.isValid() ? zone : QTimeZone::utc())
{
    if (!m_zone.hasTransitions()) {
        const int offset = m_zone.offsetFromUtc(QDateTime::currentDateTimeUtc());
        // Zones without a transition table but with daylight time still need QTimeZone.
        m_fixed = !m_zone.hasDaylightTime();
        m_fixedOffset = offset;
        if (m_fixed)
            m_last = Stretch{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), offset};
    }
}

int ZoneOffsetCache::offsetAt(qint64 utcMs) const
{
    if (m_fixed)
        return m_fixedOffset;
    if (m_last.begin <= utcMs && utcMs < m_last.end)
        return m_last.offset;
    return stretchAt(utcMs).offset;
}

ZoneOffsetCache::Stretch ZoneOffsetCache::lookUp(qint64 utcMs) const
{
    if (m_fixed)
        return Stretch{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), m_fixedOffset};
    // Finds the last span starting at or before the instant. It counts only if the instant also
    // lies before its end, since stretches not met yet leave holes between spans.
    auto found = m_spans.upper_bound(utcMs);
    if (found != m_spans.begin()) {
        --found;
        if (utcMs < found->second.end) {
            m_last = Stretch{found->first, found->second.end, found->second.offset};
            return m_last;
        }
    }

    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc());
    const int offset = m_zone.offsetFromUtc(instant);
    // Without a transition table, only this one millisecond is known to have the offset.
    qint64 begin = utcMs;
    qint64 end = utcMs + 1;
    // previousTransition looks strictly before its argument, so the extra millisecond includes a
    // transition falling exactly on the instant.
    if (m_zone.hasTransitions()) {
        // The transition at or before the instant, and the one after it.
        const QTimeZone::OffsetData previous = m_zone.previousTransition(instant.addMSecs(1));
        const QTimeZone::OffsetData next = m_zone.nextTransition(instant);
        if (!previous.atUtc.isValid())
            begin = std::numeric_limits<qint64>::min(); // the offset never changed before
        else if (previous.offsetFromUtc == offset)
            begin = previous.atUtc.toMSecsSinceEpoch();
        end = next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
        if (end <= utcMs)
            end = utcMs + 1;
    }
    m_spans[begin] = Span{end, offset};
    m_last = Stretch{begin, end, offset};
    return m_last;
}

qint64 ZoneOffsetCache::toUtc(qint64 localMs) const
{
    // A whole day either side within one span: the offset of that span.
    const Stretch around = stretchAt(localMs);
    if (around.begin <= localMs - DayMs && localMs + DayMs < around.end)
        return localMs - static_cast<qint64>(around.offset) * 1000;
    const int before = offsetAt(localMs - DayMs);
    const int after = offsetAt(localMs + DayMs);
    const qint64 first = localMs - static_cast<qint64>(before) * 1000;
    if (before == after)
        return first;
    // Take clocks going from +1 h to +2 h at 01:00 UTC. Wall time 02:30 gives first as 01:30 UTC,
    // where the offset is already +2 h, and second as 00:30 UTC, where it is still +1 h; neither
    // fits, so first is returned and shows as 03:30. For a repeated time both would fit, and
    // testing first picks the earlier.
    if (offsetAt(first) == before)
        return first;
    const qint64 second = localMs - static_cast<qint64>(after) * 1000;
    if (offsetAt(second) == after)
        return second;
    return first; // in the gap
}
