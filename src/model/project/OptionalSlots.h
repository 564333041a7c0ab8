#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// A row of values that are each present or not, with one bit of presence
// per value. A std::optional pads its flag to the width of its value, so a
// row of optional dates held apart takes twice the room of the dates; an
// item of the plan keeps several such rows.
template <typename T, std::size_t N>
class OptionalSlots {
    static_assert(N <= 16, "one bit of presence per slot");

public:
    std::optional<T> get(std::size_t slot) const
    {
        return (m_present & bit(slot)) ? std::optional<T>(m_values[slot]) : std::nullopt;
    }
    // The same as get, without an optional to build: a hot loop that
    // builds one in memory and reads it back whole waits for the writes.
    bool read(std::size_t slot, T& value) const
    {
        value = m_values[slot];
        return (m_present & bit(slot)) != 0;
    }
    void set(std::size_t slot, std::optional<T> value)
    {
        m_values[slot] = value.value_or(T{});
        if (value)
            m_present = static_cast<std::uint16_t>(m_present | bit(slot));
        else
            m_present = static_cast<std::uint16_t>(m_present & ~bit(slot));
    }

    friend bool operator==(const OptionalSlots&, const OptionalSlots&) = default;

private:
    static std::uint16_t bit(std::size_t slot) { return static_cast<std::uint16_t>(1u << slot); }

    std::array<T, N> m_values{};
    std::uint16_t m_present = 0;
};
