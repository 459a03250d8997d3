#pragma once
// An infinite plane: the points p with dot(normal, p) + distance == 0.
#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Ray.h"

namespace Engine {

struct Plane {
    /// The plane through `point` with the (normalised) `normal`.
    Plane(Vector3 normal, Vector3 point) : normal(glm::normalize(normal)), distance(-glm::dot(this->normal, point)) {}

    /// Whether the ray meets the plane in front of its origin; `enter` is the distance along the ray
    /// (0 when the ray runs parallel to the plane, negative when the plane lies behind it).
    bool Raycast(const Ray& ray, float& enter) const {
        const float along = glm::dot(ray.direction, normal);
        if (std::abs(along) < 1e-6f) {
            enter = 0;
            return false;
        }
        enter = (-glm::dot(ray.origin, normal) - distance) / along;
        return enter > 0;
    }

    Vector3 normal;
    float distance;
};

}  // namespace Engine
