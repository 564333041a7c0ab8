/*
 * Turns seven separate unit components into one amount, whole-number parts or a short text.
 * Conversion to seconds goes through the formatter the span holds, so equal components can mean
 * different amounts under different formatters. Zero tests compare by value, while equality
 * compares the stored bits.
 */
#include "RVTimeSpan.h"

#include "RVTimeSpanFormatter.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

const std::shared_ptr<const RVTimeSpanFormatter>& defaultFormatter()
{
    // Made once, on first use, and shared by every default-constructed span, so making such a span
    // copies no formatter.
    static const auto formatter = std::make_shared<const RVTimeSpanFormatter>();
    return formatter;
}

// Rounds towards negative infinity, so 1.5 gives 1 but -0.5 gives -1; not-a-number gives 0 and
// huge values stop at the integer limits.
qint64 roundedDown(double value)
{
    if (std::isnan(value))
        return 0;
    const double floored = std::floor(value);
    // Beyond this the cast would be undefined; such a component is no date field anyway.
    constexpr double limit = 9.2e18;
    if (floored >= limit)
        return std::numeric_limits<qint64>::max();
    if (floored <= -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(floored);
}

// Unlike ==, this tells 0.0 from -0.0 and finds a not-a-number equal to itself when the bits
// match.
bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace

RVTimeSpan::RVTimeSpan()
    : m_cByFormatter(defaultFormatter())
{
}

RVTimeSpan::RVTimeSpan(const RVTimeSpanFormatter& timeSpanFormatter)
    : m_cByFormatter(std::make_shared<const RVTimeSpanFormatter>(timeSpanFormatter))
{
}

double RVTimeSpan::floatValueInSeconds() const
{
    // Everything down to hours is summed in hours first. With 8-hour days, 1 day and 30 minutes
    // give 8 * 3600 + 30 * 60 = 30600 seconds.
    const RVTimeSpanFormatter& f = *m_cByFormatter;
    return ((m_years * f.hoursPerYear() + m_months * f.hoursPerMonth()) + m_weeks * f.hoursPerWeek()
               + m_days * f.hoursPerDay() + m_hours)
        * 3600.0
        + m_minutes * 60.0 + m_seconds;
}

double RVTimeSpan::floatValue() const
{
    const double seconds = floatValueInSeconds();
    return m_cByFormatter->floatValuesInSeconds() ? seconds : seconds / 3600.0;
}

RVTimeSpan::DateComponentsValue RVTimeSpan::dateComponentsValue() const
{
    DateComponentsValue components;
    components.year = roundedDown(m_years);
    components.month = roundedDown(m_months);
    components.weekOfYear = roundedDown(m_weeks);
    components.day = roundedDown(m_days);
    components.hour = roundedDown(m_hours);
    components.minute = roundedDown(m_minutes);
    components.second = roundedDown(m_seconds);
    return components;
}

bool RVTimeSpan::isZero() const
{
    return m_years == 0.0 && m_months == 0.0 && m_weeks == 0.0 && m_days == 0.0 && m_hours == 0.0
        && m_minutes == 0.0 && m_seconds == 0.0;
}

bool RVTimeSpan::isEqual(const RVTimeSpan& other) const
{
    return sameBits(m_years, other.m_years) && sameBits(m_months, other.m_months)
        && sameBits(m_weeks, other.m_weeks) && sameBits(m_days, other.m_days)
        && sameBits(m_hours, other.m_hours) && sameBits(m_minutes, other.m_minutes)
        && sameBits(m_seconds, other.m_seconds);
}

QString RVTimeSpan::shortDescription() const
{
    struct Part {
        double value;
        const char* format;
    };
    const Part parts[] = {
        { m_years, " %gy" },
        { m_months, " %gmo" },
        { m_weeks, " %gw" },
        { m_days, " %gd" },
        { m_hours, " %gh" },
        { m_minutes, " %gm" },
        { m_seconds, " %gs" },
    };
    QString description;
    for (const Part& part : parts) {
        // Each part brings its own leading space, so a nonempty text starts with one and a zero
        // span gives an empty text.
        if (part.value != 0.0)
            description += QString::asprintf(part.format, part.value);
    }
    return description;
}
