#pragma once

#include <QtGlobal>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

// Values by item or link id. A plan numbers its items and links from 0
// up, so ids up to a few times the count expected are kept in a flat list,
// read without hashing; any other id goes to a hash table.
template <typename T>
class IdTable {
public:
    // Empties the table; ids below max(1024, 4 x `expected`) go flat.
    void reset(std::size_t expected)
    {
        m_flat.clear();
        m_sparse.clear();
        m_flatLimit = static_cast<qint64>(std::max<std::size_t>(1024, 4 * expected));
        m_flat.reserve(expected);
    }
    const T* find(qint64 id) const
    {
        if (id >= 0 && id < m_flatLimit) {
            const std::size_t at = static_cast<std::size_t>(id);
            return at < m_flat.size() && m_flat[at] ? &*m_flat[at] : nullptr;
        }
        const auto found = m_sparse.find(id);
        return found == m_sparse.end() ? nullptr : &found->second;
    }
    void set(qint64 id, const T& value)
    {
        if (id >= 0 && id < m_flatLimit) {
            const std::size_t at = static_cast<std::size_t>(id);
            if (at >= m_flat.size())
                m_flat.resize(at + 1);
            m_flat[at] = value;
            return;
        }
        m_sparse[id] = value;
    }
    void erase(qint64 id)
    {
        if (id >= 0 && id < m_flatLimit) {
            const std::size_t at = static_cast<std::size_t>(id);
            if (at < m_flat.size())
                m_flat[at].reset();
            return;
        }
        m_sparse.erase(id);
    }

private:
    std::vector<std::optional<T>> m_flat;
    std::unordered_map<qint64, T> m_sparse;
    qint64 m_flatLimit = 1024;
};
