/*
 * Checks a set of ids against std::set, and a fixed row of optional values against the values put
 * into it. The id sets are built whole, filled one by one or changed at random, with the same
 * steps applied to a reference set; expectSame() then compares the two. The slot tests look for
 * values that could be mistaken for absence and for changes that spill into a neighbour.
 */
#include "IDSet.h"
#include "OptionalSlots.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace {

// Compares size, equality, both directions of iteration and lookups, so a set with the right ids
// in the wrong order fails too.
void expectSame(const IDSet& ids, const std::set<qint64>& reference)
{
    EXPECT_EQ(ids.size(), reference.size());
    EXPECT_EQ(ids.empty(), reference.empty());
    EXPECT_TRUE(ids == reference);
    EXPECT_EQ(std::vector<qint64>(ids.begin(), ids.end()), std::vector<qint64>(reference.begin(), reference.end()));
    EXPECT_EQ(std::vector<qint64>(ids.rbegin(), ids.rend()),
              std::vector<qint64>(reference.rbegin(), reference.rend()));
    // The range is the one the random test draws from, so ids that are missing get asked for as
    // well. Ids beyond it, such as the extremes, are covered by the iteration checks above.
    for (qint64 id = -3; id <= 40; ++id) {
        EXPECT_EQ(ids.count(id), reference.count(id)) << id;
        EXPECT_EQ(ids.find(id) != ids.end(), reference.find(id) != reference.end()) << id;
    }
}

TEST(IDSetTest, AnswersAsAnOrderedSetWhenEmptyWithOneOrWithMany)
{
    struct Case {
        const char* name;
        std::vector<qint64> made;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one", {7}},
        {"one, repeated", {7, 7, 7}},
        {"many, out of order", {12, -1, 5, 30, 0, 5, 12, 2}},
        {"many, descending", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"extremes", {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), 0}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const std::set<qint64> reference(each.made.begin(), each.made.end());
        expectSame(IDSet(each.made.begin(), each.made.end()), reference);
        IDSet inserted;
        for (qint64 id : each.made) {
            // Has to be asked before the insert, after which the id is present either way. For 7,
            // 7, 7 it gives true, false, false.
            const bool isNew = !inserted.contains(id);
            EXPECT_EQ(inserted.insert(id).second, isNew) << "a repeat is refused";
        }
        expectSame(inserted, reference);
        EXPECT_TRUE(inserted == IDSet(each.made.begin(), each.made.end()));
    }
}

TEST(IDSetTest, InsertsAndErasesAsAnOrderedSetOverRandomSequences)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Only 44 different ids over 200 steps, so repeated inserts and erases of present ids come
        // up often.
        std::uniform_int_distribution<qint64> pick(-3, 40);
        IDSet ids;
        std::set<qint64> reference;
        for (int step = 0; step < 200; ++step) {
            const qint64 id = pick(random);
            if (random() % 3 == 0) {
                EXPECT_EQ(ids.erase(id), reference.erase(id));
            } else {
                const auto [at, made] = ids.insert(id);
                EXPECT_EQ(made, reference.insert(id).second);
                // Stops the test before an end iterator would be dereferenced. A refused insert
                // must also point at the id, namely the one already held.
                ASSERT_NE(at, ids.end());
                EXPECT_EQ(*at, id);
            }
            // Happens about four times in 200 steps, so sets are also refilled after a clear.
            if (random() % 50 == 0) {
                ids.clear();
                reference.clear();
            }
        }
        expectSame(ids, reference);
    }
}

TEST(IDSetTest, ErasingThroughAnIteratorAnswersTheNextID)
{
    IDSet ids{4, 1, 9};
    // The set iterates as 1, 4, 9, so erasing 4 answers 9, and erasing 9 then answers the end.
    auto next = ids.erase(ids.find(4));
    ASSERT_NE(next, ids.end());
    EXPECT_EQ(*next, 9);
    const auto afterLast = ids.erase(ids.find(9));
    EXPECT_EQ(afterLast, ids.end());
    expectSame(ids, {1});
    // Typed as an id, the argument selects the erase by value, which answers how many ids went:
    // none here.
    EXPECT_EQ(ids.erase(qint64{5}), 0u);
    expectSame(ids, {1});
}

TEST(OptionalSlotsTest, EachSlotHoldsItsOwnValueOrNothing)
{
    OptionalSlots<double, 6> slots;
    for (std::size_t slot = 0; slot < 6; ++slot)
        EXPECT_FALSE(slots.get(slot).has_value()) << slot;
    // Zero, negative zero and values of any size are kept bit for bit, and
    // present is told apart from absent whatever the value.
    const double values[] = {0.0, -0.0, 1.5, -7.25e11, std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min()};
    for (std::size_t slot = 0; slot < 6; ++slot)
        slots.set(slot, values[slot]);
    for (std::size_t slot = 0; slot < 6; ++slot) {
        ASSERT_TRUE(slots.get(slot).has_value()) << slot;
        // Compared as bits because 0.0 == -0.0 holds, so a plain comparison would miss a lost
        // sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*slots.get(slot)), std::bit_cast<std::uint64_t>(values[slot])) << slot;
    }
    // Clearing one slot leaves the others as they were.
    slots.set(2, std::nullopt);
    slots.set(0, std::nullopt);
    for (std::size_t slot = 0; slot < 6; ++slot) {
        if (slot == 0 || slot == 2)
            EXPECT_FALSE(slots.get(slot).has_value()) << slot;
        else
            EXPECT_EQ(slots.get(slot), values[slot]) << slot;
    }
    slots.set(2, 3.0);
    EXPECT_EQ(slots.get(2), 3.0);
    EXPECT_FALSE(slots.get(0).has_value());

    OptionalSlots<qint64, 2> whole;
    // The smallest integer must count as a value, not as a mark for an empty slot, while slot 0
    // stays absent.
    whole.set(1, std::numeric_limits<qint64>::min());
    EXPECT_FALSE(whole.get(0).has_value());
    EXPECT_EQ(whole.get(1), std::numeric_limits<qint64>::min());
    whole.set(0, 0);
    EXPECT_EQ(whole.get(0), 0);
}

} // namespace
