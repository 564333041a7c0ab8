#include "FlatIDIndex.h"

#include <gtest/gtest.h>

#include <memory>
#include <unordered_map>

namespace {

using Table = std::unordered_map<qint64, std::unique_ptr<int>>;

// Every id answers as the table does, whatever part the flat list covers.
void expectSameAsTable(const FlatIDIndex<Table>& index, const Table& table, qint64 upTo)
{
    for (qint64 id = -2; id <= upTo; ++id) {
        SCOPED_TRACE(id);
        const auto found = table.find(id);
        EXPECT_EQ(index.find(table, id), found == table.end() ? nullptr : found->second.get());
    }
}

TEST(FlatIDIndexTest, FollowsTheTableThroughAddsReplacementsAndRemovals)
{
    Table table;
    FlatIDIndex<Table> index;
    const auto put = [&](qint64 id, int value) {
        table[id] = std::make_unique<int>(value);
        index.note(table, id);
    };
    const auto drop = [&](qint64 id) {
        table.erase(id);
        index.note(table, id);
    };
    // An id far beyond the flat range lives in the table alone at first.
    put(5000, 1);
    for (qint64 id = 0; id < 300; ++id)
        put(id, static_cast<int>(id));
    expectSameAsTable(index, table, 5100);
    // A replacement is a new object under the same id.
    put(7, 70);
    drop(8);
    drop(4999);
    expectSameAsTable(index, table, 5100);
    // Growing the flat list past the far id takes it in from the table.
    for (qint64 id = 300; id < 4200; ++id)
        put(id, static_cast<int>(id));
    expectSameAsTable(index, table, 6000);
    drop(5000);
    expectSameAsTable(index, table, 6000);
    index.clear();
    expectSameAsTable(index, table, 4300);
}

} // namespace
