#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

// Puts (id, value) pairs in id order. Ids are handed out one after another,
// so a plan's are mostly dense: then each pair is placed by its id in linear
// time, which at 100,000 items costs a small part of a sort. Sparse ids, or
// an id given twice, are sorted.
template <typename T>
void putInIDOrder(std::vector<std::pair<qint64, T>>& pairs)
{
    const auto byID = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (pairs.size() < 2)
        return;
    const auto [lowest, highest] = std::minmax_element(pairs.begin(), pairs.end(), byID);
    const qint64 low = lowest->first;
    // Unsigned, so that a span too wide for the difference is seen as such.
    const quint64 span = static_cast<quint64>(highest->first) - static_cast<quint64>(low);
    if (span < 4 * static_cast<quint64>(pairs.size())) {
        constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
        std::vector<std::size_t> at(static_cast<std::size_t>(span) + 1, none);
        bool unique = true;
        for (std::size_t i = 0; i < pairs.size() && unique; ++i) {
            std::size_t& slot = at[static_cast<std::size_t>(pairs[i].first - low)];
            unique = slot == none;
            slot = i;
        }
        if (unique) {
            std::vector<std::pair<qint64, T>> ordered;
            ordered.reserve(pairs.size());
            for (std::size_t index : at)
                if (index != none)
                    ordered.push_back(std::move(pairs[index]));
            pairs = std::move(ordered);
            return;
        }
    }
    std::sort(pairs.begin(), pairs.end(), byID);
}
