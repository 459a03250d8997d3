/*
 * Rotation, interpolation and angle helpers built on GLM. Angles go in and out in degrees and are
 * turned into radians only around the trigonometric calls. The functions keep no state, and the
 * larger ones rest on the smaller: RotateTowards on Angle, DeltaAngle on Repeat, both lerps on
 * Clamp01.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace Engine::Math {

// The axis may have any length except zero, which cannot be normalised.
Quaternion AngleAxis(float degrees, Vector3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Vector3 ToEuler(Quaternion q) {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    Matrix4 m = glm::mat4_cast(glm::normalize(q));
    // GLM indexes column first, so this is row 1 of the z column, which equals -sin(x) for this
    // rotation order.
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin returns NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = ±90 degrees, y and z turn about the same axis, so z is set to 0 and y takes the
        // whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float rad) {
        float deg = glm::degrees(rad);
        deg = std::fmod(deg, 360.f);
        if (deg < 0) deg += 360.f;
        // A tiny negative angle plus 360 can round to exactly 360; this brings it back to 0.
        if (deg >= 360.f) deg -= 360.f;
        return deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    if (glm::length(forward) < 1e-6f) return Quaternion(1, 0, 0, 0);
    Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, 1) == f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), f);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: local x, y, z in world space
    return glm::normalize(glm::quat_cast(m));
}

float Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, hence the abs. The dot product is the cosine of half the
    // angle: 0.7071 gives 45, doubled to 90 degrees.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return glm::degrees(2.f * std::acos(d));
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    // Also keeps the division below away from zero. With 90 degrees to go and a maximum of 30,
    // slerp gets 1/3.
    if (angle <= 1e-4f) return to;
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
// Floor makes negatives wrap upwards: Repeat(-30, 360) is 330. The length must be positive.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.f, length); }
// Takes the shorter way round: 350 to 10 gives 20, 10 to 350 gives -20, and exactly half a turn
// stays +180.
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    return d > 180.f ? d - 360.f : d;
}
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    Vector3 d = target - current;
    float len = glm::length(d);
    // The zero test matters for a negative maxDistance, where the first test fails and d / len
    // would divide by zero.
    if (len <= maxDistance || len == 0.f) return target;
    return current + d / len * maxDistance;
}

}  // namespace Engine::Math
