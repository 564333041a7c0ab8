// The critical path's one-register dates hand every date back to the bit,
// and tell none from every date, NaNs included.

#include "PassDate.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// Builds a date from its exact bit pattern, for NaNs that differ only in sign, quiet bit or
// payload.
std::optional<double> fromBits(std::uint64_t bits)
{
    return std::bit_cast<double>(bits);
}

// Plain == will not do: a NaN never equals itself, and 0.0 equals -0.0 though their bits differ.
// Two empty values count as the same, and the bits are read only when both hold a value.
bool sameBits(const std::optional<double>& a, const std::optional<double>& b)
{
    return a.has_value() == b.has_value()
        && (!a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b));
}

} // namespace

TEST(PassDateTest, DatesAndNoneComeBackAsTheyWere)
{
    // Every row but the first is a date, NaNs included. The NaN patterns starting 7ff8 and fff8
    // are quiet, those starting 7ff4 signalling, so a PassDate that took any NaN for none, or
    // quieted one on the way, would fail here.
    const struct {
        const char* what;
        std::optional<double> date;
    } cases[] = {
        {"none", std::nullopt},
        {"zero", 0.0},
        {"negative zero", -0.0},
        {"a date", 820454400.5},
        {"before 2001", -31536000.0},
        {"smallest subnormal", std::numeric_limits<double>::denorm_min()},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"negative infinity", -std::numeric_limits<double>::infinity()},
        {"quiet NaN", std::numeric_limits<double>::quiet_NaN()},
        {"negative quiet NaN", fromBits(0xfff8'0000'0000'0000ULL)},
        {"NaN with a payload", fromBits(0x7ff8'0000'0000'0d0eULL)},
        {"another signalling NaN", fromBits(0x7ff4'0000'0000'0001ULL)},
        {"a signalling NaN with none's payload", fromBits(0x7ff4'0000'0000'0d0eULL)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PassDate date(c.date);
        EXPECT_EQ(date.has_value(), c.date.has_value());
        EXPECT_EQ(static_cast<bool>(date), c.date.has_value());
        EXPECT_TRUE(sameBits(static_cast<std::optional<double>>(date), c.date));
        // The value may be read only when there is one, so the row for none stops short of this.
        if (c.date) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*date), std::bit_cast<std::uint64_t>(*c.date));
        }
        // Copied as the rules copy their dates.
        PassDate copy;
        // A PassDate made without a value is none, until the assignment gives it the date.
        EXPECT_FALSE(copy);
        copy = date;
        EXPECT_TRUE(sameBits(static_cast<std::optional<double>>(copy), c.date));
    }
    EXPECT_FALSE(PassDate(std::nullopt));
}

// The line moves answer NaN for none: any NaN is none there, every other
// double the date it is.
TEST(PassDateTest, AMovesNaNIsNone)
{
    // The first three rows are NaNs the constructor keeps as dates in the test above; through
    // fromNaN the same bits mean none. Both zeros and infinity stay dates.
    const struct {
        double answer;
        bool none;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), true},
        {std::bit_cast<double>(0x7ff8'0000'0000'0d0eULL), true},
        {std::bit_cast<double>(0xfff8'0000'0000'0000ULL), true},
        {0.0, false},
        {-0.0, false},
        {820454400.25, false},
        {std::numeric_limits<double>::infinity(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const PassDate date = PassDate::fromNaN(c.answer);
        EXPECT_EQ(date.has_value(), !c.none);
        if (!c.none) {
            // Compared by bits so that -0.0 has to keep its sign.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*date), std::bit_cast<std::uint64_t>(c.answer));
        }
    }
}
