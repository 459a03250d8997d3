#pragma once
// Base of the collision shapes. A collider moves with the nearest enabled Rigidbody on its object or
// an ancestor (becoming part of that body's compound shape); without one it is static. A trigger
// takes part in no collision response and reports enter/stay/exit instead.
//
// Callbacks go to the enabled components of the collider's object and, when its rigid body sits on
// another object, of that object too. Each side hears a trigger's stays and exit only after its
// enter. A collider disabled on its own ends its overlaps with exits to both sides; one whose
// object is deactivated or destroyed tells only the other side. Solid contacts need a dynamic (non-kinematic) body on
// one side; trigger overlaps need a rigid body of any kind on one side. The layers of the two sides must collide in the
// Layers matrix; a compound body collides with its Rigidbody object's layer, while ray casts test each collider's own
// layer. Colliders of the same body never pair.
//
// Shape values are in the object's local space and scale with the object.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Engine {

class Mesh;
class Rigidbody;
namespace PhysicsDetail {
struct ColliderRecord;
class PhysicsSystem;
}  // namespace PhysicsDetail

/// What a collider looks like, independent of any physics library.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center{0};
    Vector3 size{1};      // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.f;   // capsule, caps included
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const Mesh> mesh;
    std::uint64_t meshVersion = 0;
    bool convex = false;  // mesh: use its convex hull (required on dynamic bodies)
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    bool IsTrigger() const { return _isTrigger; }
    /// Ends the collider's current overlaps and contacts (trigger exits are reported at once).
    void SetIsTrigger(bool trigger);
    /// The rigid body the collider moves with, or null for a static collider (or one not in a world).
    Rigidbody* AttachedRigidbody() const;
    virtual ColliderShape Shape() const = 0;

    void OnEnabled() override;
    void OnDisabled() override;

protected:
    explicit Collider(bool isTrigger) : _isTrigger(isTrigger) {}
    /// A copy is not in any world.
    Collider(const Collider& other) : Component(other), _isTrigger(other._isTrigger) {}
    /// Subclasses call this after changing a shape value.
    void ShapeChanged();

private:
    friend class PhysicsDetail::PhysicsSystem;
    bool _isTrigger;
    PhysicsDetail::ColliderRecord* _record = nullptr;
};

}  // namespace Engine
