#pragma once
// The runner's body plan, in one place: limb names, where each limb's joint sits, the shape it is
// drawn and collides with, its mass and joint limits, and the sizes the rest of the template
// shares (main capsule, hands, fists). The runner's origin is between its feet, facing +z.
//
// Every limb's object origin is its joint with the parent limb, and its shape hangs off that point
// along local y, so a rotation from a clip turns the limb about its joint. Rotation conventions
// for the clips that follow from it: a limb that points down swings forward with a negative x
// angle; one that points up leans forward with a positive x angle; a left arm lifts sideways with
// a negative z angle, a right arm with a positive one.
#include <array>
#include <cstddef>

#include "platform/core/Math.h"

namespace Tarvex::Content::RunnerSkeleton {

enum class Limb : std::size_t {
    Pelvis,
    Spine,
    Head,
    UpperArmL,
    LowerArmL,
    UpperArmR,
    LowerArmR,
    UpperLegL,
    LowerLegL,
    UpperLegR,
    LowerLegR,
    Count
};
inline constexpr std::size_t kLimbCount = static_cast<std::size_t>(Limb::Count);

enum class Shape { Box, Sphere, Capsule };
enum class JointKind { None, Cone, Hinge };

struct LimbSpec {
    Limb limb;
    const char* name;
    Limb parent;  // Count: the runner's own object (the ragdoll root)
    /// The joint, relative to the parent limb's joint (or the runner's origin).
    Engine::Vector3 pivot;
    Shape shape;
    /// Box: full size. Sphere: x is the radius. Capsule along y: x the radius, y the length end to end.
    Engine::Vector3 size;
    /// Centre of the shape relative to the joint.
    Engine::Vector3 center;
    float mass;
    JointKind joint;
    /// Cone: the twist axis (along the limb). Hinge: the axis the limb bends about.
    Engine::Vector3 axis;
    /// Cone limits in degrees, each both ways: swing1 about x (forward and back), swing2 about z
    /// (sideways), twist about the axis.
    float swing1, swing2, twist;
    /// Hinge range in degrees from the rest pose. The hinge counts its angle the other way round
    /// from the clips' rotations: an elbow bending forward (negative x in a clip) has a positive angle.
    float minAngle, maxAngle;
};

inline constexpr float kHipHeight = 0.95f;
inline constexpr float kUpperArmLength = 0.3f;
inline constexpr float kLowerArmLength = 0.28f;
inline constexpr float kUpperLegLength = 0.45f;
inline constexpr float kLowerLegLength = 0.45f;
inline constexpr float kShoulderX = 0.27f;
inline constexpr float kHipX = 0.11f;

/// The runner's own collision shape: a capsule standing on the runner's origin.
inline constexpr float kCapsuleRadius = 0.3f;
inline constexpr float kCapsuleHeight = 1.82f;

/// Hands sit at the end of the lower arms; the fist zones are spheres on them.
inline constexpr float kHandRadius = 0.075f;
inline constexpr float kFistRadius = 0.16f;

namespace Detail {
using Engine::Vector3;
constexpr Vector3 kDown{0, -1, 0};
constexpr Vector3 kUp{0, 1, 0};
constexpr Vector3 kSide{1, 0, 0};

/// A capsule hanging down from its joint, not yet jointed.
// Packed in field order, as the limb table below.
// clang-format off
constexpr LimbSpec Hanging(Limb limb, const char* name, Limb parent, Vector3 pivot, float radius, float length,
                           float mass) {
    return {limb, name, parent, pivot, Shape::Capsule, {radius, length, 0}, {0, -length / 2, 0}, mass,
            JointKind::None, kDown, 0, 0, 0, 0, 0};
}
// clang-format on
constexpr LimbSpec Cone(LimbSpec spec, float swing1, float swing2, float twist) {
    spec.joint = JointKind::Cone;
    spec.swing1 = swing1;
    spec.swing2 = swing2;
    spec.twist = twist;
    return spec;
}
constexpr LimbSpec Hinge(LimbSpec spec, float minAngle, float maxAngle) {
    spec.joint = JointKind::Hinge;
    spec.axis = kSide;
    spec.minAngle = minAngle;
    spec.maxAngle = maxAngle;
    return spec;
}
}  // namespace Detail

/// In hierarchy order: every parent comes before its children.
// One limb per row reads as a table.
// clang-format off
inline constexpr std::array<LimbSpec, kLimbCount> kLimbs{{
    {Limb::Pelvis, "Pelvis", Limb::Count, {0, kHipHeight, 0}, Shape::Box, {0.34f, 0.22f, 0.2f}, {0, 0, 0}, 3.f,
     JointKind::None, Detail::kUp, 0, 0, 0, 0, 0},
    {Limb::Spine, "Spine", Limb::Pelvis, {0, 0.1f, 0}, Shape::Box, {0.4f, 0.45f, 0.24f}, {0, 0.225f, 0}, 3.f,
     JointKind::Cone, Detail::kUp, 25, 25, 20, 0, 0},
    {Limb::Head, "Head", Limb::Spine, {0, 0.47f, 0}, Shape::Sphere, {0.15f, 0, 0}, {0, 0.16f, 0}, 1.f, JointKind::Cone,
     Detail::kUp, 35, 35, 40, 0, 0},
    // Shoulders swing in a wide cone, elbows bend forward only; hips swing mostly forward and back,
    // knees bend backward only.
    Detail::Cone(Detail::Hanging(Limb::UpperArmL, "UpperArmL", Limb::Spine, {-kShoulderX, 0.4f, 0}, 0.07f,
                                 kUpperArmLength, 0.8f),
                 80, 80, 30),
    Detail::Hinge(Detail::Hanging(Limb::LowerArmL, "LowerArmL", Limb::UpperArmL, {0, -kUpperArmLength, 0}, 0.06f,
                                  kLowerArmLength, 0.6f),
                  0, 130),
    Detail::Cone(Detail::Hanging(Limb::UpperArmR, "UpperArmR", Limb::Spine, {kShoulderX, 0.4f, 0}, 0.07f,
                                 kUpperArmLength, 0.8f),
                 80, 80, 30),
    Detail::Hinge(Detail::Hanging(Limb::LowerArmR, "LowerArmR", Limb::UpperArmR, {0, -kUpperArmLength, 0}, 0.06f,
                                  kLowerArmLength, 0.6f),
                  0, 130),
    Detail::Cone(Detail::Hanging(Limb::UpperLegL, "UpperLegL", Limb::Pelvis, {-kHipX, -0.05f, 0}, 0.085f,
                                 kUpperLegLength, 1.5f),
                 60, 25, 15),
    Detail::Hinge(Detail::Hanging(Limb::LowerLegL, "LowerLegL", Limb::UpperLegL, {0, -kUpperLegLength, 0}, 0.075f,
                                  kLowerLegLength, 1.f),
                  -130, 0),
    Detail::Cone(Detail::Hanging(Limb::UpperLegR, "UpperLegR", Limb::Pelvis, {kHipX, -0.05f, 0}, 0.085f,
                                 kUpperLegLength, 1.5f),
                 60, 25, 15),
    Detail::Hinge(Detail::Hanging(Limb::LowerLegR, "LowerLegR", Limb::UpperLegR, {0, -kUpperLegLength, 0}, 0.075f,
                                  kLowerLegLength, 1.f),
                  -130, 0),
}};
// clang-format on

constexpr bool InHierarchyOrder() {
    for (std::size_t i = 0; i < kLimbCount; ++i) {
        const LimbSpec& s = kLimbs[i];
        if (static_cast<std::size_t>(s.limb) != i) return false;
        if (s.parent != Limb::Count && static_cast<std::size_t>(s.parent) >= i) return false;
    }
    return true;
}
static_assert(InHierarchyOrder(), "kLimbs follows the Limb order, parents first");

constexpr const LimbSpec& Spec(Limb limb) { return kLimbs[static_cast<std::size_t>(limb)]; }
constexpr const char* NameOf(Limb limb) { return Spec(limb).name; }

/// The same limb on the other side (itself on the body's middle line).
constexpr Limb Mirror(Limb limb) {
    switch (limb) {
        case Limb::UpperArmL: return Limb::UpperArmR;
        case Limb::LowerArmL: return Limb::LowerArmR;
        case Limb::UpperArmR: return Limb::UpperArmL;
        case Limb::LowerArmR: return Limb::LowerArmL;
        case Limb::UpperLegL: return Limb::UpperLegR;
        case Limb::LowerLegL: return Limb::LowerLegR;
        case Limb::UpperLegR: return Limb::UpperLegL;
        case Limb::LowerLegR: return Limb::LowerLegL;
        default: return limb;
    }
}

}  // namespace Tarvex::Content::RunnerSkeleton
