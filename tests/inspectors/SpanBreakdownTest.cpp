/*
 * Checks how SpanBreakdown splits a span in seconds into years, months, weeks, days and hours, and
 * how typing a new count changes the total. The unit lengths come from a map passed to the
 * constructor, so the same tests can feed it the default lengths, none or broken ones. Text typed
 * as a count is checked separately through readCount.
 */
#include "SpanBreakdown.h"

#include "ProjectSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>

namespace {

using Counts = std::array<int, SpanBreakdown::CountOfPositions>;

// Puts the counts in the order of the Position values, from years to hours, so one comparison
// covers all five.
Counts countsOf(const SpanBreakdown& span)
{
    Counts counts{};
    for (int p = 0; p < SpanBreakdown::CountOfPositions; ++p)
        counts[p] = span.count(static_cast<SpanBreakdown::Position>(p));
    return counts;
}

const QMap<int, double> standard = ProjectSettings::defaultEffortUnitConversions();

} // namespace

TEST(SpanBreakdownTest, SplitsIntoWholeUnitsAndKeepsTheRest)
{
    // Larger units are taken first: 100800 is 3 days of 28800 and 4 hours of 3600. For negative
    // spans the counts and the remainder both carry the sign.
    const struct {
        double seconds;
        Counts counts;
        double remainder;
    } cases[] = {
        {100800.0, {0, 0, 0, 3, 4}, 0.0},
        {6912000.0 + 576000.0 + 144000.0 + 28800.0 + 3600.0 + 1800.0, {1, 1, 1, 1, 1}, 1800.0},
        {5400.0, {0, 0, 0, 0, 1}, 1800.0},
        {59.0, {0, 0, 0, 0, 0}, 59.0},
        {-100800.0, {0, 0, 0, -3, -4}, 0.0},
        {-5400.0, {0, 0, 0, 0, -1}, -1800.0},
        {1e12, {10, 5, 0, 0, 0}, 0.0}, // limited to 72,000,000 first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const SpanBreakdown span(c.seconds, standard);
        EXPECT_EQ(countsOf(span), c.counts);
        EXPECT_DOUBLE_EQ(span.remainder(), c.remainder);
        // The total is the given span after limiting, so the remainder is not lost from it.
        EXPECT_DOUBLE_EQ(span.total(), std::clamp(c.seconds, -72000000.0, 72000000.0));
    }
}

TEST(SpanBreakdownTest, ATypedCountKeepsThePartBelowAnHour)
{
    SpanBreakdown span(100800.0, standard);
    // The span had no weeks, so the typed 2 adds 288000 seconds and leaves days and hours alone.
    // Splitting the new total of 388800 again gives the same counts.
    span.setCount(SpanBreakdown::Weeks, 2, false);
    EXPECT_EQ(span.total(), 2 * 144000.0 + 3 * 28800.0 + 4 * 3600.0);
    EXPECT_EQ(countsOf(span.normalized()), (Counts{0, 0, 2, 3, 4}));

    // Ninety minutes plus a day typed: the half hour stays.
    SpanBreakdown withRest(5400.0, standard);
    withRest.setCount(SpanBreakdown::Days, 1, false);
    EXPECT_EQ(withRest.total(), 28800.0 + 3600.0 + 1800.0);
}

TEST(SpanBreakdownTest, NegativeCountsOnlyWhereAllowedAndTotalsLimited)
{
    SpanBreakdown positive(100800.0, standard);
    // Without leave for negative counts the sign is dropped, so -3 is taken as 3 and not refused.
    positive.setCount(SpanBreakdown::Days, -3, false);
    EXPECT_EQ(positive.count(SpanBreakdown::Days), 3);
    EXPECT_GT(positive.total(), 0.0);

    SpanBreakdown lag(0.0, standard);
    lag.setCount(SpanBreakdown::Days, -3, true);
    EXPECT_EQ(lag.total(), -3 * 28800.0);

    SpanBreakdown big(0.0, standard);
    big.setCount(SpanBreakdown::Years, 99999, false);
    EXPECT_EQ(big.total(), 72000000.0);
    big.setCount(SpanBreakdown::Years, -99999, true);
    EXPECT_EQ(big.total(), -72000000.0);
}

TEST(SpanBreakdownTest, UnitsWithoutALengthCountNothing)
{
    // No lengths at all: nothing divides by zero, the span stays whole.
    const SpanBreakdown none(100800.0, QMap<int, double>{});
    EXPECT_EQ(countsOf(none), (Counts{0, 0, 0, 0, 0}));
    EXPECT_EQ(none.remainder(), 100800.0);
    EXPECT_EQ(none.total(), 100800.0);

    // Months of zero seconds and a broken week: skipped, the rest splits.
    QMap<int, double> broken = standard;
    broken[5] = 0.0;
    broken[4] = std::numeric_limits<double>::quiet_NaN();
    SpanBreakdown span(6912000.0 + 144000.0 + 3600.0, broken);
    // With months and weeks skipped, the 144000 seconds of the week fall to the days: 5 times
    // 28800. The last 3600 make one hour.
    EXPECT_EQ(countsOf(span), (Counts{1, 0, 0, 5, 1}));
    // A count typed for a unit of zero length adds nothing, so the total stays as it was.
    span.setCount(SpanBreakdown::Months, 7, false);
    EXPECT_EQ(span.total(), 6912000.0 + 144000.0 + 3600.0);
}

TEST(SpanBreakdownTest, CountsAreReadOrRefused)
{
    QString error;
    EXPECT_EQ(SpanBreakdown::readCount(QStringLiteral("12"), &error), 12);
    EXPECT_EQ(SpanBreakdown::readCount(QStringLiteral("-3"), &error), -3);
    EXPECT_EQ(SpanBreakdown::readCount(QString(), &error), std::nullopt);
    EXPECT_FALSE(error.isEmpty());
    // Cleared so that the message of the previous refusal cannot satisfy the next check.
    error.clear();
    EXPECT_EQ(SpanBreakdown::readCount(QStringLiteral("1-2"), &error), std::nullopt);
    EXPECT_FALSE(error.isEmpty());
    // Six digits are refused, and the caller may pass null when it wants no message.
    EXPECT_EQ(SpanBreakdown::readCount(QStringLiteral("123456"), nullptr), std::nullopt);
}
