#pragma once

#include <bit>
#include <cstdint>
#include <optional>

// A date or none held in one double, for the critical path's inner loop:
// an optional date handed from call to call is written to memory in two
// parts (the flag and the value) and read back whole, and the processor
// waits for the two writes; a plain double stays in a register.
//
// None is a NaN of its own bits: a quiet NaN with a payload that no
// arithmetic gives (an invalid operation gives the default NaN, and a NaN
// operand's payload only comes from a NaN already there; stored and
// imported dates are never NaN). It is quiet so that it keeps its bits
// through every move, x87 loads included, which would quiet a signalling
// one. Every other double is a date as it is, other NaNs, infinities and
// -0.0 included, so that a date read from an item and handed back is the
// same to the bit. Only a date of exactly those bits would read as none.
class PassDate {
public:
    static constexpr std::uint64_t NoneBits = 0x7ffc'0000'0000'0d0eULL;

    constexpr PassDate() = default;
    constexpr PassDate(std::nullopt_t) { }
    constexpr PassDate(const std::optional<double>& date)
        : m_value(date ? *date : std::bit_cast<double>(NoneBits))
    {
    }

    // Any NaN is none: as the line moves answer.
    static constexpr PassDate fromNaN(double value)
    {
        PassDate date;
        if (value == value)
            date.m_value = value;
        return date;
    }

    constexpr bool has_value() const { return std::bit_cast<std::uint64_t>(m_value) != NoneBits; }
    constexpr explicit operator bool() const { return has_value(); }
    constexpr double operator*() const { return m_value; }
    constexpr operator std::optional<double>() const
    {
        return has_value() ? std::optional<double>(m_value) : std::nullopt;
    }

private:
    double m_value = std::bit_cast<double>(NoneBits);
};
