#pragma once
// Internal: poses of objects and colliders as the physics world sees them, and when two poses
// count as the same (a transform written back by the world reads back within rounding).
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsRecords.h"

namespace Engine::PhysicsDetail {

constexpr float kPoseEpsilon = 1e-6f;
constexpr float kRotationEpsilon = 1e-5f;  // about a thousandth of a degree

inline Pose PoseOf(const Transform& t) { return {t.Position(), t.Rotation()}; }

/// `t`: the collider's transform.
inline Pose ColliderPose(const Transform& t, const ColliderShape& shape) {
    return PoseOf(t) * Pose{shape.center * t.LossyScale(), Quaternion(1, 0, 0, 0)};
}

inline bool Near(const Pose& a, const Pose& b) {
    // The vector part of the relative rotation is sin(angle / 2): precise for small turns, where a
    // dot product close to 1 would hide turns of a tenth of a degree in float rounding.
    const Quaternion relative = glm::inverse(a.rotation) * b.rotation;
    return glm::all(glm::lessThanEqual(glm::abs(a.position - b.position), Vector3(kPoseEpsilon))) &&
           glm::length(Vector3(relative.x, relative.y, relative.z)) <= kRotationEpsilon;
}

}  // namespace Engine::PhysicsDetail
