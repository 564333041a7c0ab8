/*
 * Splits a span of seconds into counts of units, largest first, and adds them up again. Both
 * constructors settle the unit lengths and then split; edits replace single counts, and the total
 * is computed from counts, lengths and remainder on demand.
 */
#include "SpanBreakdown.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

SpanBreakdown::SpanBreakdown(double seconds, const QMap<int, double>& conversions)
{
    for (int position = 0; position < CountOfPositions; ++position) {
        const double length = conversions.value(unitCode(static_cast<Position>(position)), 0.0);
        // A missing, zero or broken length counts nothing rather than dividing by it.
        m_lengths[position] = std::isfinite(length) && length > 0.0 ? length : 0.0;
    }
    split(seconds);
}

SpanBreakdown::SpanBreakdown(double seconds, const std::array<double, CountOfPositions>& lengths)
    : m_lengths(lengths)
{
    split(seconds);
}

// Each unit takes what the larger ones left. With only days of 28800 and hours of 3600 seconds,
// 100000 gives 3 days, 3 hours and a remainder of 2800; -100000 gives the same numbers negated.
void SpanBreakdown::split(double seconds)
{
    double rest = std::isfinite(seconds) ? std::clamp(seconds, -MaxMagnitude, MaxMagnitude) : 0.0;
    for (int position = 0; position < CountOfPositions; ++position) {
        const double length = m_lengths[position];
        if (length <= 0.0) {
            m_counts[position] = 0;
            continue;
        }
        // Whole units towards zero, within an int even for a tiny length.
        const double whole = std::clamp(std::trunc(rest / length), -2147483647.0, 2147483647.0);
        m_counts[position] = static_cast<int>(whole);
        rest -= whole * length;
    }
    m_remainder = rest;
}

void SpanBreakdown::setCount(Position position, int count, bool canBeMinus)
{
    // The smallest int has no positive counterpart, and negating it would overflow, so it becomes
    // the largest int.
    if (!canBeMinus && count < 0)
        count = count == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -count;
    // Nothing is carried over: 30 hours stay 30 until `normalized` splits the total again.
    m_counts[position] = count;
}

double SpanBreakdown::total() const
{
    double sum = m_remainder;
    for (int position = 0; position < CountOfPositions; ++position)
        sum += static_cast<double>(m_counts[position]) * m_lengths[position];
    return std::clamp(sum, -MaxMagnitude, MaxMagnitude);
}

std::optional<int> SpanBreakdown::readCount(const QString& text, QString* error)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const int count = trimmed.toInt(&ok);
    // The sign counts towards the five characters, so "-1234" is read and "-12345" is refused.
    if (ok && trimmed.size() <= 5)
        return count;
    // `error` may be null, and it is left untouched when a count is read.
    if (error) {
        *error = trimmed.isEmpty() ? QCoreApplication::translate("SpanBreakdown", "No count given.")
                                   : QCoreApplication::translate("SpanBreakdown", "\"%1\" is not a whole number.")
                                         .arg(text);
    }
    return std::nullopt;
}
