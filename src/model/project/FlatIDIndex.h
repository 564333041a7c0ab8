#pragma once

#include <QtGlobal>

#include <algorithm>
#include <vector>

// The entries of an id-keyed table of owned objects, also listed flat by id:
// a re-date looks an item or a link up for every link it follows, and a
// place in a list is found faster than a key in a hash table. The table
// stays the owner; every change to it is noted here.
template <typename Map>
class FlatIDIndex {
public:
    using Value = typename Map::mapped_type::element_type;

    Value* find(const Map& map, qint64 id) const
    {
        if (id >= 0 && id < static_cast<qint64>(m_slots.size()))
            return m_slots[static_cast<std::size_t>(id)];
        const auto found = map.find(id);
        return found == map.end() ? nullptr : found->second.get();
    }

    // After the table gained, replaced or lost the entry at `id`.
    void note(const Map& map, qint64 id)
    {
        if (id < 0)
            return;
        if (id < static_cast<qint64>(m_slots.size())) {
            const auto found = map.find(id);
            m_slots[static_cast<std::size_t>(id)] = found == map.end() ? nullptr : found->second.get();
            return;
        }
        // Ids up to a few times the number of entries are listed (new ones
        // count up from zero); one beyond is found in the table.
        const qint64 bound = 4 * static_cast<qint64>(map.size()) + 1024;
        if (id >= bound)
            return;
        const qint64 size = std::min(bound, std::max(id + 1, 2 * static_cast<qint64>(m_slots.size())));
        m_slots.assign(static_cast<std::size_t>(size), nullptr);
        for (const auto& [key, value] : map) {
            if (key >= 0 && key < size)
                m_slots[static_cast<std::size_t>(key)] = value.get();
        }
    }

    void clear() { m_slots.clear(); }

private:
    std::vector<Value*> m_slots;
};
