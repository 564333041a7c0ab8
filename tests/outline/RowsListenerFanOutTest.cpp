#include "RowsListenerFanOut.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Counting : ChartRowsListener {
    std::vector<int> rows;
    std::function<void()> whenTold;
    void rowChanged(int row) override
    {
        rows.push_back(row);
        if (whenTold)
            whenTold();
    }
};

} // namespace

// Listeners may leave or join while the fan-out tells them: one that left
// (perhaps gone by then) is told nothing more, even in the same call, and
// one that joined hears from the next call on.
TEST(RowsListenerFanOutTest, ListenersLeavingOrJoiningWhileTold)
{
    RowsListenerFanOut fanOut;
    Counting first;
    Counting second;
    Counting third;
    Counting joined;
    fanOut.add(&first);
    fanOut.add(&second);
    fanOut.add(&third);
    fanOut.add(&first); // once only
    first.whenTold = [&] {
        fanOut.remove(&second);
        fanOut.remove(&first);
        fanOut.add(&joined);
        first.whenTold = nullptr;
    };
    fanOut.rowChanged(1);
    fanOut.rowChanged(2);
    EXPECT_EQ(first.rows, (std::vector<int>{1}));
    EXPECT_TRUE(second.rows.empty());
    EXPECT_EQ(third.rows, (std::vector<int>{1, 2}));
    EXPECT_EQ(joined.rows, (std::vector<int>{2}));

    // Removed and added again while told: heard once from then on.
    third.whenTold = [&] {
        fanOut.remove(&third);
        fanOut.add(&third);
        third.whenTold = nullptr;
    };
    fanOut.rowChanged(3);
    fanOut.rowChanged(4);
    EXPECT_EQ(third.rows, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(joined.rows, (std::vector<int>{2, 3, 4}));
}

namespace {

// Records the many-rows and many-arrows calls as they come, apart from the
// single ones the defaults would turn them into.
struct TakingTogether : ChartRowsListener {
    std::vector<std::vector<int>> rowBatches;
    std::vector<std::vector<qint64>> arrowBatches;
    int single = 0;
    std::function<void()> whenTold;
    void rowChanged(int) override { ++single; }
    void arrowChanged(qint64) override { ++single; }
    void rowsChanged(const std::vector<int>& rows) override
    {
        rowBatches.push_back(rows);
        if (whenTold)
            whenTold();
    }
    void arrowsChanged(const std::vector<qint64>& links) override
    {
        arrowBatches.push_back(links);
        if (whenTold)
            whenTold();
    }
};

} // namespace

// Many rows or arrows at once reach every listener as one call, with the
// same care for listeners leaving while told; one that takes them one by
// one still hears of each.
TEST(RowsListenerFanOutTest, ManyRowsAndArrowsArePassedOnTogether)
{
    RowsListenerFanOut fanOut;
    TakingTogether first;
    TakingTogether second;
    Counting oneByOne;
    fanOut.add(&first);
    fanOut.add(&second);
    fanOut.add(&oneByOne);
    const std::vector<int> rows{2, 3, 7};
    const std::vector<qint64> links{11, 12};
    fanOut.rowsChanged(rows);
    fanOut.arrowsChanged(links);
    for (const TakingTogether* each : {&first, &second}) {
        EXPECT_EQ(each->rowBatches, (std::vector<std::vector<int>>{rows}));
        EXPECT_EQ(each->arrowBatches, (std::vector<std::vector<qint64>>{links}));
        EXPECT_EQ(each->single, 0);
    }
    EXPECT_EQ(oneByOne.rows, rows);

    first.whenTold = [&] {
        fanOut.remove(&second);
        first.whenTold = nullptr;
    };
    fanOut.arrowsChanged(links);
    fanOut.rowsChanged(rows);
    EXPECT_EQ(first.arrowBatches.size(), 2u);
    EXPECT_EQ(first.rowBatches.size(), 2u);
    EXPECT_EQ(second.arrowBatches.size(), 1u);
    EXPECT_EQ(second.rowBatches.size(), 1u);
    EXPECT_EQ(oneByOne.rows, (std::vector<int>{2, 3, 7, 2, 3, 7}));
}
