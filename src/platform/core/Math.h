#pragma once
// Math types and the world conventions: metres, +y up, +z forward, +x right when facing +z;
// a positive yaw turns +z toward +x. Euler angles are degrees, applied z, then x, then y.
#include <cmath>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Vector2Int {
    int x = 0;
    int y = 0;
    bool operator==(const Vector2Int&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

namespace Math {
inline const Vector3 kUp{0, 1, 0};
inline const Vector3 kRight{1, 0, 0};
inline const Vector3 kForward{0, 0, 1};

/// Inline: poses are built from these every frame, and a call costs as much as the turn.
inline Quaternion Euler(Vector3 degrees);
/// Euler(d) for a d whose angles other than d[axis] (axis 0 x, 1 y, 2 z) are +0, bit for bit.
inline Quaternion EulerAbout(int axis, float degrees);
Vector3 ToEuler(Quaternion q);  // degrees in [0, 360)
Quaternion AngleAxis(float degrees, Vector3 axis);
Quaternion LookRotation(Vector3 forward, Vector3 up = kUp);
float Angle(Quaternion a, Quaternion b);  // degrees
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);

namespace Detail {
// The turn glm::angleAxis gives about a unit axis, bit for bit. Per-frame poses turn about one or
// two axes at a time, so the sine and cosine of a zero half angle (the angle itself, and 1 exactly,
// whichever sign the zero has) are not worked out.
inline Quaternion AxisTurn(float radians, Vector3 axis) {
    const float half = radians * 0.5f;
    if (half == 0.f) return {1.f, axis * half};
    return glm::angleAxis(radians, axis);
}
}  // namespace Detail

// The axes are unit vectors already (normalising them gives them back exactly), so the turns
// about them skip AngleAxis's normalisation.
inline Quaternion Euler(Vector3 d) {
    return Detail::AxisTurn(glm::radians(d.y), kUp) * Detail::AxisTurn(glm::radians(d.x), kRight) *
           Detail::AxisTurn(glm::radians(d.z), kForward);
}

// With two of the three turns exactly (1, +0, +0, +0), the products leave the third one's cosine
// and sine as they are and give +0 for the other parts, whichever signs the sine and its zero parts
// have (the cosine of a float is never 0). A zero or non-finite half angle takes the whole product.
inline Quaternion EulerAbout(int axis, float degrees) {
    const float half = glm::radians(degrees) * 0.5f;
    if (half == 0.f || !std::isfinite(half)) {
        Vector3 d{0};
        d[axis] = degrees;
        return Euler(d);
    }
    Vector3 sine{0};
    sine[axis] = std::sin(half);
    return {std::cos(half), sine};
}
}  // namespace Math

}  // namespace Engine
