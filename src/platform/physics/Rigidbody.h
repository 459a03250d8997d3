#pragma once
// A body simulated by the physics world of its scene, built from the solid colliders on its object
// and on children that have no rigid body of their own.
//
// - Dynamic: moved by gravity, contacts, forces and velocities; its object's transform follows the
//   simulation after every physics step. Moving the transform from code teleports the body;
//   turning it only turns the body where it is, and interpolation goes on.
// Switching between dynamic and kinematic keeps the body's pose.
// - Kinematic: moved only by code (its transform, or MovePosition/MoveRotation); it pushes dynamic
//   bodies with the velocity of that motion and is never put to sleep. A jump of more than 2 units
//   in one step is a teleport and pushes nothing.
// MovePosition/MoveRotation take effect in the next physics step; on a dynamic body gravity and
// impulses keep acting from the new pose. With interpolation on, frames between physics steps
// show the dynamic body's pose blended between the last two steps.
// Settings changed at run time take effect at the next physics step or query.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Engine {

namespace PhysicsDetail {
struct BodyRecord;
class PhysicsSystem;
}  // namespace PhysicsDetail

enum class ForceMode {
    Force,           // mass * distance / time^2, spread over the next step
    Acceleration,    // distance / time^2, over the next step, whatever the mass
    Impulse,         // mass * distance / time, at once
    VelocityChange,  // distance / time, at once, whatever the mass
};

enum class RigidbodyInterpolation { None, Interpolate };

/// Axes the simulation may not move or turn the body along (world axes).
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = 7,
    FreezeRotation = 7 << 3,
    FreezeAll = 63,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) == static_cast<std::uint32_t>(flag);
}

class Rigidbody final : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    struct Settings {
        float mass = 1;
        /// Linear and angular damping, per second.
        float drag = 0;
        float angularDrag = 0.05f;
        bool useGravity = true;
        bool isKinematic = false;
        /// Off: the body touches and overlaps nothing (its colliders' triggers included), and ray
        /// casts pass through it; gravity still moves a dynamic one.
        bool detectCollisions = true;
        RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
        RigidbodyConstraints constraints = RigidbodyConstraints::None;
        bool operator==(const Settings&) const = default;
    };

    Rigidbody() = default;
    explicit Rigidbody(Settings settings) : _settings(settings) {}
    /// A copy is not in any world.
    Rigidbody(const Rigidbody& other) : Component(other), _settings(other._settings) {}

    const Settings& GetSettings() const { return _settings; }
    /// The least mass a dynamic body is simulated with.
    static constexpr float kMinMass = 1e-7f;
    float Mass() const { return _settings.mass; }
    /// Masses below kMinMass count as kMinMass.
    void SetMass(float mass);
    float Drag() const { return _settings.drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _settings.angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _settings.useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _settings.isKinematic; }
    void SetIsKinematic(bool kinematic);
    bool DetectCollisions() const { return _settings.detectCollisions; }
    void SetDetectCollisions(bool detect);
    RigidbodyInterpolation Interpolation() const { return _settings.interpolation; }
    void SetInterpolation(RigidbodyInterpolation interpolation);
    RigidbodyConstraints Constraints() const { return _settings.constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    /// World velocity of the centre of mass; zero while the body is not in a world.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    /// Radians per second about world axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    /// Ignored by kinematic bodies.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

    /// Pose of the object in the simulation (without interpolation).
    Vector3 Position() const;
    Quaternion Rotation() const;
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    /// A resting dynamic body sleeps until something touches or moves it.
    bool IsSleeping() const;
    void WakeUp();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsDetail::PhysicsSystem;
    void Changed();

    Settings _settings;
    PhysicsDetail::BodyRecord* _record = nullptr;
};

}  // namespace Engine
