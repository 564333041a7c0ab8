#pragma once

#include <QMap>
#include <QString>

#include <array>
#include <optional>

// The duration popover's arithmetic: a span of working seconds split into
// whole years, months, weeks, days and hours by the plan's unit lengths, and
// put back together after one count was typed. What lies below an hour is
// kept aside and added back, so typing a count loses nothing; a unit the
// plan gives no length counts nothing.
class SpanBreakdown {
public:
    // Positions of the counts, largest unit first.
    enum Position { Years, Months, Weeks, Days, Hours, CountOfPositions };
    // Totals are kept within this many seconds either way (20,000 hours).
    static constexpr double MaxMagnitude = 72000000.0;

    // `conversions` maps unit codes (2 hours ... 6 years) to seconds.
    SpanBreakdown(double seconds, const QMap<int, double>& conversions);

    // The unit code of a position (years 6 ... hours 2).
    static int unitCode(Position position) { return 6 - static_cast<int>(position); }
    int count(Position position) const { return m_counts[position]; }
    // What lies below the smallest counted unit, with the span's sign.
    double remainder() const { return m_remainder; }
    // Sets a count; with `canBeMinus` false a negative count is taken as positive.
    void setCount(Position position, int count, bool canBeMinus);
    // The counts and the remainder together, within MaxMagnitude.
    double total() const;
    // Splits the total afresh, as the fields show it after an edit.
    SpanBreakdown normalized() const { return SpanBreakdown(total(), m_lengths); }

    // A count typed into a field: a whole number of at most five characters;
    // none with the reason for empty or unreadable text.
    static std::optional<int> readCount(const QString& text, QString* error);

private:
    SpanBreakdown(double seconds, const std::array<double, CountOfPositions>& lengths);
    void split(double seconds);

    std::array<double, CountOfPositions> m_lengths{};
    std::array<int, CountOfPositions> m_counts{};
    double m_remainder = 0.0;
};
