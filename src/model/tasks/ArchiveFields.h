#pragma once

#include "Color.h"
#include "TaskArchiveData.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <type_traits>
#include <vector>

// The two things an item does with the list of its stored values: fill a
// record from them, or tell whether a record already holds them. Both walk
// the same list of fields (each kind's `archiveFields`), so a field added
// to the record is compared as soon as it is filled.
struct ArchiveFill {
    template <typename Stored, typename Live>
    void operator()(Stored& stored, const Live& live) const
    {
        if constexpr (std::is_assignable_v<Stored&, const Live&>)
            stored = live;
        else
            stored.assign(std::begin(live), std::end(live));
    }
    // Assignments are stored as two lists paired by position.
    template <typename Key, typename Value>
    void pairs(std::vector<Key>& keys, std::vector<Value>& values, const std::map<Key, Value>& live) const
    {
        keys.clear();
        values.clear();
        keys.reserve(live.size());
        values.reserve(live.size());
        for (const auto& [key, value] : live) {
            keys.push_back(key);
            values.push_back(value);
        }
    }
};

namespace ArchiveValues {

// Equal as stored: numbers bit for bit, since 0 and -0 (or two NaNs) compare
// otherwise than their bytes do.
inline bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }
inline bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
inline bool same(const Color& a, const Color& b)
{
    return same(a.red, b.red) && same(a.green, b.green) && same(a.blue, b.blue) && same(a.alpha, b.alpha);
}
template <typename T>
bool same(const T& a, const T& b)
{
    return a == b;
}
template <typename T>
bool same(const std::optional<T>& a, const std::optional<T>& b)
{
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}
template <typename A, typename B>
bool sameRange(const A& a, const B& b)
{
    return std::equal(std::begin(a), std::end(a), std::begin(b), std::end(b),
                      [](const auto& x, const auto& y) { return same(x, y); });
}
template <typename T>
bool same(const std::vector<T>& a, const std::vector<T>& b)
{
    return sameRange(a, b);
}

} // namespace ArchiveValues

struct ArchiveSame {
    bool same = true;

    template <typename Stored, typename Live>
    void operator()(const Stored& stored, const Live& live)
    {
        if (!same)
            return;
        if constexpr (std::is_same_v<Stored, Live>)
            same = ArchiveValues::same(stored, live);
        else if constexpr (std::is_assignable_v<Stored&, const Live&>)
            same = ArchiveValues::same(stored, Stored(live));
        else
            same = ArchiveValues::sameRange(stored, live);
    }
    template <typename Key, typename Value>
    void pairs(const std::vector<Key>& keys, const std::vector<Value>& values, const std::map<Key, Value>& live)
    {
        if (!same)
            return;
        if (keys.size() != live.size() || values.size() != live.size()) {
            same = false;
            return;
        }
        std::size_t at = 0;
        for (const auto& [key, value] : live) {
            if (keys[at] != key || !ArchiveValues::same(values[at], value)) {
                same = false;
                return;
            }
            ++at;
        }
    }
};

// An item's comparison with a record in all but the record's numbers
// (TaskArchiveNumbers), whose values it takes from the item instead: the
// numbers then are those a record made now would hold, the kind's empty
// values included, as every kind walks each of them once, as a field or as
// a value it keeps empty. A field is told by where the record holds it.
struct ArchiveSameTakingNumbers : ArchiveSame {
    const TaskArchiveData& record;
    TaskArchiveNumbers& numbers;

    ArchiveSameTakingNumbers(const TaskArchiveData& stored, TaskArchiveNumbers& taken)
        : record(stored)
        , numbers(taken)
    {
    }

    template <typename Stored, typename Live>
    void operator()(const Stored& stored, const Live& live)
    {
        if constexpr (std::is_same_v<Stored, std::optional<double>>) {
            if (take(stored, record.startDate, numbers.startDate, live)
                || take(stored, record.endDate, numbers.endDate, live))
                return;
        } else if constexpr (std::is_same_v<Stored, double>) {
            if (take(stored, record.comlited, numbers.comlited, live)
                || take(stored, record.taskCost, numbers.taskCost, live)
                || take(stored, record.resourcesCost, numbers.resourcesCost, live)
                || take(stored, record.duration, numbers.duration, live)
                || take(stored, record.effort, numbers.effort, live)
                || take(stored, record.effortDone, numbers.effortDone, live))
                return;
        }
        ArchiveSame::operator()(stored, live);
    }

private:
    template <typename Stored, typename Live>
    static bool take(const Stored& stored, const Stored& field, Stored& taken, const Live& live)
    {
        if (&stored != &field)
            return false;
        taken = live;
        return true;
    }
};
