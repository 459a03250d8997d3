#pragma once
// Component-wise closeness of two vectors, each axis reported on its own when it fails.
#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace Engine::Testing {

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace Engine::Testing
