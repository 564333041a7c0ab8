#include "IDTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Ids in the flat part and beyond it (a plan read from elsewhere may
// number its items with large or negative ids) are found, replaced and
// erased alike, and a reset forgets them all.
TEST(IDTableTest, FlatAndSparseIdsBehaveAlikeUntilCleared)
{
    IDTable<int> table;
    const qint64 ids[] = {0, 7, 1023, 1024, 5000000000LL, -3};
    for (qint64 id : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(table.find(id), nullptr);
        table[id] = static_cast<int>(id % 1000);
        ASSERT_NE(table.find(id), nullptr);
        EXPECT_EQ(*table.find(id), static_cast<int>(id % 1000));
        table[id] = 42;
        EXPECT_EQ(*table.find(id), 42);
    }
    EXPECT_EQ(table.find(8), nullptr);
    EXPECT_EQ(table.find(2000), nullptr);
    for (qint64 id : ids) {
        SCOPED_TRACE(id);
        table.erase(id);
        EXPECT_EQ(table.find(id), nullptr);
        table[id] = 1;
    }
    table.clear();
    for (qint64 id : ids)
        EXPECT_EQ(table.find(id), nullptr);
}

// A work list makes and erases entries over the plan's whole range of ids
// while holding few at a time: an entry kept aside before the flat part grew
// over its id is still found, changed and erased there afterwards.
TEST(IDTableTest, EntriesThatComeAndGoOverAWideRangeStayFound)
{
    IDTable<int> table;
    table[20000] = 5;
    table[-7] = 6;
    for (qint64 id = 0; id < 30000; ++id) {
        if (id == 20000)
            continue;
        table[id] = 1;
        table.erase(id);
    }
    table[25000] = 7;
    ASSERT_NE(table.find(20000), nullptr);
    EXPECT_EQ(*table.find(20000), 5);
    EXPECT_EQ(*table.find(25000), 7);
    EXPECT_EQ(*table.find(-7), 6);
    EXPECT_EQ(table.find(19999), nullptr);
    EXPECT_FALSE(table.tryEmplace(20000, 9).second);
    table.erase(20000);
    EXPECT_EQ(table.find(20000), nullptr);
    EXPECT_TRUE(table.tryEmplace(20000, 9).second);
    EXPECT_EQ(*table.find(20000), 9);
}

// Ids a file chooses to make growing costly: each new one just inside the
// reach of the flat list, so that every entry grows it a little, while many
// entries are kept aside (negative ids, and ids just ahead of the list that
// it then reaches one at a time; some erased while aside). Growing takes a
// bounded share of work per entry however the ids are spread, and every
// entry is still found where it was put, the erased ones nowhere.
TEST(IDTableTest, GrowingStaysLinearOnIdsChosenToStretchTheList)
{
    struct Pattern {
        const char* name;
        int asideNegative;
        int asideAhead;
        int stretching;
    };
    const Pattern patterns[] = {
        {"negative ids aside", 3000, 0, 3000},
        {"ids ahead aside", 0, 3000, 3000},
        {"both, few stretching", 2000, 2000, 500},
        {"only stretching", 0, 0, 6000},
    };
    for (const Pattern& pattern : patterns) {
        SCOPED_TRACE(pattern.name);
        IDTable<qint64> table;
        std::vector<qint64> made;
        std::vector<qint64> erased;
        for (int i = 0; i < pattern.asideNegative; ++i)
            made.push_back(-1 - 7 * static_cast<qint64>(i));
        // Each just past the list's reach when it is made; every new entry
        // later moves the reach past one more of them.
        const qint64 ahead = 4096 + 8 * static_cast<qint64>(pattern.asideNegative + pattern.asideAhead) + 4;
        for (int i = 0; i < pattern.asideAhead; ++i)
            made.push_back(ahead + 8 * static_cast<qint64>(i));
        for (qint64 id : made)
            table[id] = id;
        for (std::size_t i = static_cast<std::size_t>(pattern.asideNegative); i < made.size(); i += 3) {
            table.erase(made[i]);
            erased.push_back(made[i]);
        }
        std::erase_if(made, [&](qint64 id) { return std::find(erased.begin(), erased.end(), id) != erased.end(); });
        // Each new id is the last one the flat list may reach now.
        for (int i = 0; i < pattern.stretching; ++i) {
            const qint64 id = 4096 + 8 * static_cast<qint64>(made.size() + erased.size()) - 1;
            ASSERT_FALSE(table.contains(id));
            table[id] = id;
            made.push_back(id);
        }
        for (qint64 id : made) {
            ASSERT_NE(table.find(id), nullptr) << id;
            EXPECT_EQ(*table.find(id), id);
        }
        for (qint64 id : erased)
            EXPECT_EQ(table.find(id), nullptr) << id;
        const std::size_t entries = made.size() + erased.size();
        // The flat list reaches about eight places per entry: moving it
        // whole at each doubling costs as much again.
        EXPECT_LE(table.growthWork(), 32 * entries + 8192) << entries << " entries";
    }
}
