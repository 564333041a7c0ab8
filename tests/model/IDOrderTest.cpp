// Pairs put in id order, by placement when ids are dense and by sorting
// otherwise: the same order a sort gives, each value kept with its id.

#include "IDOrder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::vector<std::pair<qint64, int>> shuffledPairs(std::vector<qint64> ids, unsigned seed)
{
    std::mt19937 random(seed);
    std::shuffle(ids.begin(), ids.end(), random);
    std::vector<std::pair<qint64, int>> pairs;
    for (qint64 id : ids)
        // A value that tells each pair apart, without overflow at the widest ids.
        pairs.emplace_back(id, static_cast<int>(static_cast<quint64>(id) % 1'000'003));
    return pairs;
}

TEST(IDOrderTest, GivesTheOrderASortGivesWhateverTheSpreadOfIds)
{
    struct Case {
        const char* name;
        std::vector<qint64> ids;
    };
    std::vector<qint64> dense;
    for (qint64 id = 0; id < 1000; ++id)
        dense.push_back(id);
    std::vector<qint64> gaps;
    for (qint64 id = 5; id < 3000; id += 3)
        gaps.push_back(id);
    const std::vector<Case> cases{
        {"none", {}},
        {"one", {42}},
        {"dense from 0", dense},
        {"dense with gaps", gaps},
        {"sparse", {7, 1'000'000, 3, 99'999'999, 12}},
        {"negative and positive", {-5, 3, -1, 0, 2, -4, 1}},
        {"the widest span", {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), 0}},
    };
    for (const Case& each : cases) {
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << each.name << " seed " << seed);
            std::vector<std::pair<qint64, int>> pairs = shuffledPairs(each.ids, seed);
            std::vector<std::pair<qint64, int>> sorted = pairs;
            std::sort(sorted.begin(), sorted.end());
            putInIDOrder(pairs);
            EXPECT_EQ(pairs, sorted);
        }
    }
}

// An id given twice is not lost to a slot taken by the other: both pairs
// stay, in id order.
TEST(IDOrderTest, AnIdGivenTwiceKeepsBothPairs)
{
    std::vector<std::pair<qint64, int>> pairs{{3, 30}, {1, 10}, {3, 31}, {2, 20}, {0, 0}};
    putInIDOrder(pairs);
    ASSERT_EQ(pairs.size(), 5u);
    std::vector<qint64> ids;
    for (const auto& [id, value] : pairs)
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<qint64>{0, 1, 2, 3, 3}));
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), std::pair<qint64, int>{3, 31}), 1);
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), std::pair<qint64, int>{3, 30}), 1);
}

} // namespace
