#include "platform/tween/ValueTween.h"

#include <algorithm>
#include <cmath>

namespace Engine::TweenValues {

Quaternion Change(Quaternion from, Quaternion to) {
    Quaternion change = glm::normalize(to * glm::inverse(from));
    return change.w < 0 ? -change : change;  // the shortest way
}

Quaternion Offset(Quaternion base, Quaternion change, float times) {
    const float halfAngle = std::acos(std::clamp(change.w, -1.f, 1.f));
    const float sinHalf = std::sin(halfAngle);
    if (sinHalf < 1e-6f) return base;
    const Vector3 axis = Vector3(change.x, change.y, change.z) / sinHalf;
    return glm::normalize(glm::angleAxis(2.f * halfAngle * times, axis) * base);
}

}  // namespace Engine::TweenValues
