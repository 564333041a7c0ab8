#pragma once

#include <QTimeZone>

#include <map>

// Converts between absolute milliseconds and local wall-clock milliseconds
// of one time zone. Asking QTimeZone for every conversion is slow, so the
// spans between the zone's transitions are remembered as they are met.
class ZoneOffsetCache {
public:
    explicit ZoneOffsetCache(const QTimeZone& zone = QTimeZone::utc());

    const QTimeZone& zone() const { return m_zone; }

    // Offset from UTC in seconds at an absolute instant (ms since 1970 UTC).
    int offsetAt(qint64 utcMs) const;
    qint64 toLocal(qint64 utcMs) const { return utcMs + static_cast<qint64>(offsetAt(utcMs)) * 1000; }
    // A wall-clock time as an absolute instant. A repeated wall time gives its
    // first occurrence; one inside a daylight-saving gap is read with the
    // offset before the gap, which moves it forward by the gap's length.
    qint64 toUtc(qint64 localMs) const;

    // A stretch of instants over which the offset stays the same.
    struct Stretch {
        qint64 begin; // inclusive
        qint64 end;   // exclusive
        int offset;
    };
    // The stretch holding the instant, as far as it is known.
    Stretch stretchAt(qint64 utcMs) const
    {
        return (m_last.begin <= utcMs && utcMs < m_last.end) ? m_last : lookUp(utcMs);
    }

private:
    Stretch lookUp(qint64 utcMs) const;

    struct Span {
        qint64 end; // exclusive
        int offset;
    };

    QTimeZone m_zone;
    bool m_fixed = false;
    int m_fixedOffset = 0;
    // Keyed by the first instant of each span.
    mutable std::map<qint64, Span> m_spans;
    // The span met last: most conversions in a row fall into the same one.
    // A zone of one fixed offset has a single span over all time.
    mutable Stretch m_last{0, 0, 0};
};
