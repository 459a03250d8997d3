#pragma once
// What a ray cast hit. The pointers are valid until objects are destroyed; keep Refs across frames.
#include "platform/core/Math.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    /// The rigid body the collider belongs to, if any.
    Rigidbody* rigidbody = nullptr;
    /// The collider's object and transform.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
};

}  // namespace Engine
