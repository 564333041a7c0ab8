#pragma once

#include <QtGlobal>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// A table keyed by item id for the walks a re-date makes for every item it
// moves: the ids a plan numbers from zero are places in a flat list, found
// without hashing; others (negative, or far beyond the number of entries)
// are kept in a hash table. Entries move when the list grows: pointers to
// them last until the next entry is made. Growing costs a bounded share per
// entry however a file spreads its ids: the list only ever doubles, so that
// the entries kept aside are looked through a few times in all, not once
// for every entry that would stretch the list by a few places.
template <typename T>
class IDTable {
public:
    T* find(qint64 id)
    {
        if (id >= 0 && id < static_cast<qint64>(m_slots.size())) {
            std::optional<T>& slot = m_slots[static_cast<std::size_t>(id)];
            return slot ? &*slot : nullptr;
        }
        if (m_others.empty())
            return nullptr;
        const auto found = m_others.find(id);
        return found == m_others.end() ? nullptr : &found->second;
    }
    const T* find(qint64 id) const { return const_cast<IDTable*>(this)->find(id); }
    bool contains(qint64 id) const { return find(id) != nullptr; }

    // The entry of `id`, given `value` when there was none; true when it was
    // made now.
    std::pair<T*, bool> tryEmplace(qint64 id, const T& value)
    {
        if (id >= static_cast<qint64>(m_slots.size()) && id < flatBound() && mayDouble())
            grow(static_cast<std::size_t>(id) + 1);
        if (id < 0 || id >= static_cast<qint64>(m_slots.size())) {
            const auto [at, made] = m_others.try_emplace(id, value);
            if (made)
                ++m_made;
            return {&at->second, made};
        }
        std::optional<T>& slot = m_slots[static_cast<std::size_t>(id)];
        const bool made = !slot;
        if (made) {
            slot = value;
            ++m_flatCount;
            ++m_made;
        }
        return {&*slot, made};
    }
    T& operator[](qint64 id) { return *tryEmplace(id, T()).first; }

    void clear()
    {
        m_slots.clear();
        m_flatCount = 0;
        m_made = 0;
        m_others.clear();
    }

    // The work growing has taken since the table was made: entries moved
    // into a larger list, and entries kept aside looked at for a place in
    // it. Each entry made should account for a bounded share of it.
    std::size_t growthWork() const { return m_growthWork; }

    void erase(qint64 id)
    {
        if (id >= 0 && id < static_cast<qint64>(m_slots.size())) {
            std::optional<T>& slot = m_slots[static_cast<std::size_t>(id)];
            if (slot) {
                slot.reset();
                --m_flatCount;
            }
            return;
        }
        m_others.erase(id);
    }

private:
    // Ids up to a few times the number of entries are listed flat; a plan
    // numbers its items up from zero. A table whose entries come and go (a
    // work list) counts those it made: it is asked about that many ids, and
    // each kept aside would be one allocation more. That count is bounded, so
    // that a very large id never makes a very large list.
    qint64 flatBound() const
    {
        const std::size_t live = m_flatCount + m_others.size();
        return 4096 + 8 * static_cast<qint64>(std::max(live, std::min<std::size_t>(m_made, MadeCountedUpTo)));
    }
    static constexpr std::size_t MadeCountedUpTo = std::size_t(1) << 16;
    // Whether the bound lets the list at least double: short of that, an id
    // inside the bound waits aside until the bound has grown that far.
    bool mayDouble() const { return flatBound() >= 2 * static_cast<qint64>(m_slots.size()); }
    void grow(std::size_t size)
    {
        const std::size_t capacity = m_slots.capacity();
        const std::size_t before = m_slots.size();
        m_slots.resize(std::min<std::size_t>(static_cast<std::size_t>(flatBound()),
                                             std::max(size, 2 * m_slots.size())));
        if (m_slots.capacity() != capacity)
            m_growthWork += before;
        // What was kept aside and now has a place in the list moves there.
        for (auto at = m_others.begin(); at != m_others.end();) {
            ++m_growthWork;
            if (at->first >= 0 && at->first < static_cast<qint64>(m_slots.size())) {
                m_slots[static_cast<std::size_t>(at->first)] = std::move(at->second);
                ++m_flatCount;
                at = m_others.erase(at);
            } else {
                ++at;
            }
        }
    }

    std::vector<std::optional<T>> m_slots;
    std::size_t m_flatCount = 0;
    // The entries made since the last clearing, erased ones included.
    std::size_t m_made = 0;
    std::unordered_map<qint64, T> m_others;
    std::size_t m_growthWork = 0;
};
