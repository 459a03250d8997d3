#pragma once
// A half-line: origin and unit direction.
#include "platform/core/Math.h"

namespace Engine {

struct Ray {
    Ray() = default;
    /// The direction is normalised (a zero direction stays zero).
    Ray(Vector3 origin, Vector3 direction)
        : origin(origin), direction(glm::length(direction) > 0.f ? glm::normalize(direction) : Vector3(0)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    Vector3 origin{0};
    Vector3 direction{0, 0, 1};
};

}  // namespace Engine
