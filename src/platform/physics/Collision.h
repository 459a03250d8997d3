#pragma once
// The first contact of two colliders, as handed to OnCollisionEnter of the components on one side.
// Points are in world space; normals point from the other collider toward this side's collider.
#include <vector>

#include "platform/core/Math.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    /// Midway between the two surfaces.
    Vector3 point{0};
    Vector3 normal{0};
    /// Distance between the surfaces; negative while they penetrate.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    /// The other side: its collider, that collider's rigid body (if any), object and transform.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// Velocity of the other side relative to this one.
    Vector3 relativeVelocity{0};
    std::vector<ContactPoint> contacts;

    std::size_t ContactCount() const { return contacts.size(); }
    /// Throws ArgumentError for an index out of range.
    const ContactPoint& GetContact(std::size_t index) const;
};

}  // namespace Engine
