/*
 * Rotation arithmetic for quaternion tweens: Change finds the turn between two rotations, Prepare
 * splits it into axis and half angle, and Offset applies a multiple of it.
 */
#include "platform/tween/ValueTween.h"

#include <algorithm>
#include <cmath>

namespace Engine::TweenValues {

Quaternion Change(Quaternion from, Quaternion to) {
    Quaternion change = glm::normalize(to * glm::inverse(from));
    // q and -q are the same rotation; a non-negative w keeps the turn within 180 degrees.
    return change.w < 0 ? -change : change;  // the shortest way
}

RotationChange Prepare(Quaternion change) {
    RotationChange prepared;
    prepared.halfAngle = std::acos(std::clamp(change.w, -1.f, 1.f));
    const float sinHalf = std::sin(prepared.halfAngle);
    if (sinHalf < 1e-6f) return prepared;
    prepared.axis = Vector3(change.x, change.y, change.z) / sinHalf;
    prepared.none = false;
    return prepared;
}

Quaternion Offset(Quaternion base, const RotationChange& change, float times) {
    if (change.none) return base;
    return glm::normalize(glm::angleAxis(2.f * change.halfAngle * times, change.axis) * base);
}

}  // namespace Engine::TweenValues
