#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Math.h"

using namespace Engine;

// Euler angles turn about z, then x, then y, each about the world's own axis; the result is exactly
// the product of those three turns (poses are compared bit for bit across runs).
// Zeros of either sign are among the angles: a turn about one axis must come out with the same
// signed zeros as the full product.
TEST(MathTest, EulerIsExactlyTheTurnsAboutYThenXThenZ) {
    const std::vector<Vector3> angles = {{0, 0, 0},
                                         {90, 0, 0},
                                         {0, 90, 0},
                                         {0, 0, 90},
                                         {-0.f, -0.f, -0.f},
                                         {0, -35, 0},
                                         {-20, -0.f, 0},
                                         {-0.f, 0, -130},
                                         {1e-30f, 0, -1e-30f},
                                         {12.5f, -73, 181},
                                         {-0.001f, 359.9f, 45},
                                         {720, -540, 1e-6f}};
    for (Vector3 d : angles) {
        SCOPED_TRACE(::testing::Message() << d.x << ", " << d.y << ", " << d.z);
        const Quaternion expected =
            Math::AngleAxis(d.y, {0, 1, 0}) * Math::AngleAxis(d.x, {1, 0, 0}) * Math::AngleAxis(d.z, {0, 0, 1});
        const Quaternion q = Math::Euler(d);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(q[i]), std::bit_cast<std::uint32_t>(expected[i]));
    }
    // A positive yaw turns +z toward +x.
    const Vector3 turned = Math::Euler({0, 90, 0}) * Vector3(0, 0, 1);
    EXPECT_NEAR(turned.x, 1.f, 1e-6f);
    EXPECT_NEAR(turned.z, 0.f, 1e-6f);
}

// Poses turning about one axis take the short way; it must give exactly what the whole product
// gives, for angles of either sign, near and beyond half turns, tiny and not finite.
TEST(MathTest, EulerAboutOneAxisIsExactlyEuler) {
    std::vector<float> degrees = {
        0.f,          -0.f, 1e-30f, -1e-30f, 1e-44f, 90,   -90,   180,
        -180,         270,  360,    -360,    540,    1e6f, -3e7f, std::numeric_limits<float>::infinity(),
        std::nanf("")};
    for (float d = -1000.f; d <= 1000.f; d += 0.37f) degrees.push_back(d);
    for (int axis = 0; axis < 3; ++axis)
        for (float d : degrees) {
            Vector3 angles{0};
            angles[axis] = d;
            const Quaternion expected = Math::Euler(angles);
            const Quaternion q = Math::EulerAbout(axis, d);
            for (int i = 0; i < 4; ++i)
                ASSERT_EQ(std::bit_cast<std::uint32_t>(q[i]), std::bit_cast<std::uint32_t>(expected[i]))
                    << "axis " << axis << ", " << d << " degrees, part " << i;
        }
}
