#pragma once

#include <QtGlobal>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

// A set of ids held as a sorted vector without repeats. Every item of a plan
// keeps a few of these (its links, its ancestor groups) and most hold one or
// two ids, where a tree node per id and the tree's own header cost several
// times the ids themselves. Reads and the order of iteration are those of
// std::set; an insertion or removal moves the ids after it, and, unlike in a
// tree, invalidates the iterators into the set.
class IDSet {
public:
    using value_type = qint64;
    using size_type = std::size_t;
    using const_iterator = std::vector<qint64>::const_iterator;
    using iterator = const_iterator;
    using const_reverse_iterator = std::vector<qint64>::const_reverse_iterator;

    IDSet() = default;
    IDSet(std::initializer_list<qint64> ids)
        : IDSet(ids.begin(), ids.end())
    {
    }
    template <typename It>
    IDSet(It first, It last)
        : m_ids(first, last)
    {
        std::sort(m_ids.begin(), m_ids.end());
        m_ids.erase(std::unique(m_ids.begin(), m_ids.end()), m_ids.end());
    }

    const_iterator begin() const { return m_ids.begin(); }
    const_iterator end() const { return m_ids.end(); }
    const_iterator cbegin() const { return m_ids.cbegin(); }
    const_iterator cend() const { return m_ids.cend(); }
    const_reverse_iterator rbegin() const { return m_ids.rbegin(); }
    const_reverse_iterator rend() const { return m_ids.rend(); }
    size_type size() const { return m_ids.size(); }
    bool empty() const { return m_ids.empty(); }
    void clear() { m_ids.clear(); }

    const_iterator find(qint64 id) const
    {
        const auto at = lowerBound(id);
        return at != m_ids.end() && *at == id ? at : m_ids.end();
    }
    bool contains(qint64 id) const { return find(id) != m_ids.end(); }
    size_type count(qint64 id) const { return contains(id) ? 1 : 0; }

    std::pair<const_iterator, bool> insert(qint64 id)
    {
        const auto at = lowerBound(id);
        if (at != m_ids.end() && *at == id)
            return {at, false};
        return {m_ids.insert(at, id), true};
    }
    template <typename It>
    void insert(It first, It last)
    {
        for (; first != last; ++first)
            insert(*first);
    }
    size_type erase(qint64 id)
    {
        const auto at = find(id);
        if (at == m_ids.end())
            return 0;
        m_ids.erase(at);
        return 1;
    }
    const_iterator erase(const_iterator at) { return m_ids.erase(at); }

    friend bool operator==(const IDSet&, const IDSet&) = default;
    friend bool operator==(const IDSet& ids, const std::set<qint64>& other)
    {
        return std::equal(ids.begin(), ids.end(), other.begin(), other.end());
    }

private:
    std::vector<qint64>::iterator lowerBound(qint64 id) { return std::lower_bound(m_ids.begin(), m_ids.end(), id); }
    const_iterator lowerBound(qint64 id) const { return std::lower_bound(m_ids.begin(), m_ids.end(), id); }

    std::vector<qint64> m_ids;
};
