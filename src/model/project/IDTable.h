#pragma once

#include <QtGlobal>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// A table keyed by item id for the walks a re-date makes for every item it
// moves: the ids a plan numbers from zero are places in a flat list, found
// without hashing; any others (negative or far beyond) are kept in a hash
// table.
template <typename T>
class IDTable {
public:
    T* find(qint64 id)
    {
        if (dense(id)) {
            if (id < static_cast<qint64>(m_slots.size()) && m_slots[static_cast<std::size_t>(id)])
                return &*m_slots[static_cast<std::size_t>(id)];
            return nullptr;
        }
        const auto found = m_others.find(id);
        return found == m_others.end() ? nullptr : &found->second;
    }
    const T* find(qint64 id) const { return const_cast<IDTable*>(this)->find(id); }
    bool contains(qint64 id) const { return find(id) != nullptr; }

    // The entry of `id`, given `value` when there was none; true when it was
    // made now.
    std::pair<T*, bool> tryEmplace(qint64 id, const T& value)
    {
        if (!dense(id)) {
            const auto [at, made] = m_others.try_emplace(id, value);
            return {&at->second, made};
        }
        const auto slot = static_cast<std::size_t>(id);
        if (slot >= m_slots.size())
            m_slots.resize(std::max(slot + 1, 2 * m_slots.size()));
        std::optional<T>& entry = m_slots[slot];
        const bool made = !entry;
        if (made) {
            entry = value;
            ++m_count;
        }
        return {&*entry, made};
    }
    T& operator[](qint64 id) { return *tryEmplace(id, T()).first; }

    void erase(qint64 id)
    {
        if (!dense(id)) {
            m_others.erase(id);
            return;
        }
        const auto slot = static_cast<std::size_t>(id);
        if (slot < m_slots.size() && m_slots[slot]) {
            m_slots[slot].reset();
            --m_count;
        }
    }
    bool empty() const { return m_count == 0 && m_others.empty(); }
    void reserve(std::size_t count) { m_slots.reserve(count); }

private:
    // Ids of plans number up from zero; one far beyond is rare.
    static constexpr qint64 DenseIDs = qint64(1) << 22;
    static bool dense(qint64 id) { return id >= 0 && id < DenseIDs; }

    std::vector<std::optional<T>> m_slots;
    std::size_t m_count = 0;
    std::unordered_map<qint64, T> m_others;
};
