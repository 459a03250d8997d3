/*
 * Checks a seeded generator and the shared one behind static calls. Raw outputs are pinned for a
 * fixed seed, integer and float draws are held to their bounds, and reseeding has to replay a
 * sequence. The seeds are constants, so the statistical limits give the same verdict on every run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "platform/core/Random.h"

namespace Engine {
namespace {

// Levels are built from these numbers: a change of the generator changes every track, so the
// first outputs of a seed are pinned here.
TEST(RandomTest, ASeedGivesTheSameSequenceEverywhere) {
    Rng rng(2024);
    const std::array<std::uint32_t, 4> expected{0xcdc0a153, 0xf8b6069e, 0x0561e2c5, 0xc3b5f31c};
    for (std::uint32_t value : expected) EXPECT_EQ(rng.NextUInt(), value);

    // These picks also depend on how Range maps raw output to 0..9, so changing that mapping can
    // fail here while the raw values above still match.
    Rng small(7);
    std::vector<int> picks;
    for (int i = 0; i < 6; ++i) picks.push_back(small.Range(0, 10));
    EXPECT_EQ(picks, (std::vector<int>{0, 1, 9, 6, 2, 5}));

    Rng again(7), other(8);
    int same = 0;
    for (int i = 0; i < 32; ++i) same += again.NextUInt() == other.NextUInt();
    EXPECT_LT(same, 2) << "neighbouring seeds give unrelated sequences";
}

TEST(RandomTest, IntRangeExcludesMaxAndCoversEveryValue) {
    Rng rng(99);
    std::array<int, 7> seen{};
    for (int i = 0; i < 7000; ++i) {
        const int v = rng.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        ++seen[static_cast<std::size_t>(v + 3)];
    }
    // 7000 draws over seven values average 1000 each, so 800 leaves room for chance.
    for (int count : seen) EXPECT_GT(count, 800) << "roughly uniform";
    EXPECT_EQ(rng.Range(5, 5), 5);
    EXPECT_EQ(rng.Range(5, 2), 5) << "an empty range gives its minimum";
    // The span here is 4294967295, which does not fit in an int.
    const int wide = rng.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(RandomTest, FloatsStayWithinBothEnds) {
    Rng rng(5);
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        const float v = rng.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    for (int i = 0; i < 1000; ++i) {
        const float v = rng.Range(-4.75f, 4.75f);
        ASSERT_GE(v, -4.75f);
        ASSERT_LE(v, 4.75f);
    }
}

TEST(RandomTest, SharedGeneratorRestartsFromASeed) {
    Random::InitState(11);
    const float a = Random::Value();
    const int b = Random::Range(0, 1000);
    // The draws must be repeated in the same order, since both advance one shared state.
    Random::InitState(11);
    EXPECT_EQ(Random::Value(), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
}

}  // namespace
}  // namespace Engine
