/*
 * Checks three number helpers against tables of cases: the fractional part of a float, wrapping a
 * value into a range, and int addition that stops at the limits.
 */
#include "framework/util/MathExtensions.h"

#include <gtest/gtest.h>

#include <limits>

namespace Lumeno {
namespace {

struct FractionCase {
    float val;
    float expected;
};

class MathExtensionsFractionalPart : public ::testing::TestWithParam<FractionCase> {};

TEST_P(MathExtensionsFractionalPart, TruncatesTowardZero) {
    EXPECT_FLOAT_EQ(MathExtensions::GetFractionalPart(GetParam().val), GetParam().expected);
}

// The fraction keeps the sign of the value: -1.25 gives -0.25, where rounding down would give
// 0.75.
INSTANTIATE_TEST_SUITE_P(Table, MathExtensionsFractionalPart,
                         ::testing::Values(FractionCase{1.25f, 0.25f}, FractionCase{-1.25f, -0.25f},
                                           FractionCase{3.f, 0.f}, FractionCase{-0.5f, -0.5f}, FractionCase{0.f, 0.f},
                                           FractionCase{-7.f, 0.f}));

struct CycledCase {
    float value;
    float min;
    float max;
    float expected;
};

class MathExtensionsCycled : public ::testing::TestWithParam<CycledCase> {};

TEST_P(MathExtensionsCycled, WrapsFromMinUpward) {
    const auto& c = GetParam();
    EXPECT_NEAR(MathExtensions::Cycled(c.value, c.min, c.max), c.expected, 1e-5f)
        << c.value << " in [" << c.min << ", " << c.max << ")";
}

// The distance from min is reduced by the length of the range: 7 in 2 to 4 lies 5 above min, the
// remainder by 2 is 1, and the result is 3. The upper bound therefore wraps to min. A negative
// distance keeps its sign, so -1.25 in 0 to 1 gives -0.25. A range of zero length returns min.
INSTANTIATE_TEST_SUITE_P(Table, MathExtensionsCycled,
                         ::testing::Values(CycledCase{1.25f, 0, 1, 0.25f}, CycledCase{0.5f, 0, 1, 0.5f},
                                           CycledCase{1.f, 0, 1, 0.f},
                                           CycledCase{-0.25f, 0, 1, -0.25f},  // below min: not wrapped up
                                           CycledCase{-1.25f, 0, 1, -0.25f}, CycledCase{370.f, 0, 360, 10.f},
                                           CycledCase{7.f, 2, 4, 3.f}, CycledCase{2.f, 2, 4, 2.f},
                                           CycledCase{5.f, 3, 3, 3.f}));

TEST(MathExtensionsSaturatingAdd, StopsAtTheIntLimits) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int a, b, expected;
    };
    // Signed overflow is undefined in C++, so the limit has to be applied without first
    // overflowing an int. Operands of opposite sign cannot overflow, which is why kMin + kMax
    // gives a plain -1.
    for (const Case& c : {Case{2, 3, 5}, Case{-2, -3, -5}, Case{kMax - 1, 1, kMax}, Case{kMax, 1, kMax},
                          Case{kMax, kMax, kMax}, Case{kMin, -1, kMin}, Case{kMin, kMax, -1}, Case{kMax, -1, kMax - 1}})
        EXPECT_EQ(MathExtensions::SaturatingAdd(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

}  // namespace
}  // namespace Lumeno
