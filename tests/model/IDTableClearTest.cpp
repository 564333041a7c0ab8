#include "IDTable.h"

#include <gtest/gtest.h>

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
