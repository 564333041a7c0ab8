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
