/*
 * Checks helpers for indexed containers: building a list of indexes, taking elements out,
 * shuffling, and wrapping an index around the ends. The removal helpers return the element and
 * shorten the container, and a bad index throws without changing anything. Tests whose outcome
 * depends on chance seed the shared generator first, which makes them repeatable. Vectors, deques
 * and arrays all appear, so the helpers must not depend on one container type.
 */
#include "framework/util/ListExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Random.h"

namespace Lumeno {
namespace {

using Ints = std::vector<int>;

TEST(ListExtensionsTest, ToArrayOfIndexes) {
    EXPECT_EQ(ListExtensions::ToArrayOfIndexes(0), Ints{});
    EXPECT_EQ(ListExtensions::ToArrayOfIndexes(1), Ints{0});
    EXPECT_EQ(ListExtensions::ToArrayOfIndexes(4), (Ints{0, 1, 2, 3}));
    // Zero is a valid count and gives an empty list; only a negative one is an error.
    EXPECT_THROW(ListExtensions::ToArrayOfIndexes(-1), Engine::ArgumentError);
}

TEST(ListExtensionsTest, GetAndRemoveTakesTheElementOut) {
    std::vector<std::string> list{"a", "b", "c"};
    EXPECT_EQ(ListExtensions::GetAndRemove(list, 1), "b");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(ListExtensions::GetLastAndRemove(list), "c");
    EXPECT_EQ(list, (std::vector<std::string>{"a"}));

    std::deque<int> deque{4, 5, 6};
    EXPECT_EQ(ListExtensions::GetAndRemove(deque, 0), 4);
    EXPECT_EQ(deque, (std::deque<int>{5, 6}));
}

TEST(ListExtensionsTest, OutOfRangeLeavesTheListUnchanged) {
    // Covers one below the first index, one past the last index of 2, and a value far outside.
    for (int index : {-1, 3, 100}) {
        Ints list{1, 2, 3};
        EXPECT_THROW(ListExtensions::GetAndRemove(list, index), std::out_of_range) << index;
        EXPECT_EQ(list, (Ints{1, 2, 3}));
    }
    Ints empty;
    EXPECT_THROW(ListExtensions::GetLastAndRemove(empty), std::out_of_range);
    EXPECT_THROW(ListExtensions::GetRandomAndRemove(empty), std::out_of_range);
    EXPECT_TRUE(empty.empty());
}

TEST(ListExtensionsTest, GetRandomAndRemoveUsesTheSharedGenerator) {
    Engine::Random::InitState(5);
    // Predicts the helper's choice by making the same draw from the same seed. This holds only
    // while the helper starts with exactly this Range call. Each value is 10 plus its index, so
    // the removed element reveals which index was picked.
    const int expectedIndex = Engine::Random::Range(0, 6);
    Engine::Random::InitState(5);
    Ints list{10, 11, 12, 13, 14, 15};
    EXPECT_EQ(ListExtensions::GetRandomAndRemove(list), 10 + expectedIndex);
    EXPECT_EQ(list.size(), 5u);
    EXPECT_EQ(std::count(list.begin(), list.end(), 10 + expectedIndex), 0);
}

TEST(ListExtensionsTest, ShuffleIsAUniformPermutation) {
    Engine::Random::InitState(1234);
    std::map<Ints, int> seen;
    const int runs = 6000;
    for (int i = 0; i < runs; ++i) {
        Ints list{1, 2, 3};
        ListExtensions::Shuffle(list);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        Ints sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (Ints{1, 2, 3}));
        // Three elements have 6 orders, so 6000 runs should give about 1000 of each. The bounds
        // are 800 and 1200, and the fixed seed keeps the counts the same on every run.
        EXPECT_GT(count, runs / 6 * 8 / 10);
        EXPECT_LT(count, runs / 6 * 12 / 10);
    }
}

TEST(ListExtensionsTest, ShuffleKeepsEmptyAndSingleLists) {
    Ints empty;
    ListExtensions::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::deque<std::string> one{"x"};
    ListExtensions::Shuffle(one);
    EXPECT_EQ(one, (std::deque<std::string>{"x"}));
}

struct CyclicCase {
    int count;
    int origin;
    int offset;
    int expected;
};

class ListExtensionsCyclicIndex : public ::testing::TestWithParam<CyclicCase> {};

TEST_P(ListExtensionsCyclicIndex, WrapsAround) {
    const auto& c = GetParam();
    // Only the size matters here; the elements are all zero.
    const Ints collection(static_cast<std::size_t>(c.count));
    EXPECT_EQ(ListExtensions::GetCyclicIndexWithOffset(collection, c.origin, c.offset), c.expected);
}

// With 5 elements, 4 + 3 = 7 wraps down to 2, 0 - 6 = -6 wraps up to 4, and 4 - 14 = -10 lands
// exactly on 0.
INSTANTIATE_TEST_SUITE_P(Table, ListExtensionsCyclicIndex,
                         ::testing::Values(CyclicCase{5, 4, 3, 2}, CyclicCase{5, 0, -1, 4}, CyclicCase{5, 0, -6, 4},
                                           CyclicCase{5, 2, 0, 2}, CyclicCase{5, 0, 5, 0}, CyclicCase{5, 3, 12, 0},
                                           CyclicCase{5, 4, -14, 0}, CyclicCase{1, 0, -7, 0}, CyclicCase{2, 1, 1, 0}));

TEST(ListExtensionsTest, CyclicIndexStaysInRangeForEveryOriginAndOffset) {
    const std::array<char, 7> collection{};
    for (int origin = 0; origin < 7; ++origin)
        for (int offset = -30; offset <= 30; ++offset) {
            const int index = ListExtensions::GetCyclicIndexWithOffset(collection, origin, offset);
            // The % operator keeps the sign of its left side, so the expected value needs a second
            // wrap: -30 % 7 is -2, and adding 7 gives 5.
            EXPECT_EQ(index, ((origin + offset) % 7 + 7) % 7) << origin << " " << offset;
        }
}

TEST(ListExtensionsTest, CyclicIndexOfAnEmptyCollectionIsADivisionByZero) {
    // Wrapping needs a remainder by the size, and an integer remainder by zero is undefined in
    // C++, so an empty collection must be turned into an exception.
    EXPECT_THROW(ListExtensions::GetCyclicIndexWithOffset(Ints{}, 0, 1), Engine::DivideByZeroError);
}

}  // namespace
}  // namespace Lumeno
