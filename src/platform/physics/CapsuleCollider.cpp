/*
 * Keeps a capsule's dimensions and axis and hands them out as a ColliderShape; each setter stores
 * its value before reporting the change.
 */
#include "platform/physics/CapsuleCollider.h"

#include <string>

#include "platform/core/Errors.h"

namespace Engine {

CapsuleCollider::CapsuleCollider(Settings settings)
    : Collider(settings.isTrigger),
      _center(settings.center),
      _radius(settings.radius),
      _height(settings.height),
      _direction(1) {
    // Uses the setter so that construction rejects a bad axis as well.
    SetDirection(settings.direction);
}

void CapsuleCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // Checked before anything is stored: a direction of 3 throws, keeps the old axis and reports
    // no change.
    if (direction < 0 || direction > 2)
        throw ArgumentError("capsule direction " + std::to_string(direction) + " is not 0, 1 or 2");
    _direction = direction;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = _center;
    s.radius = _radius;
    s.height = _height;
    s.direction = _direction;
    return s;
}

}  // namespace Engine
