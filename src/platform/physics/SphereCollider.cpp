/*
 * Keeps a sphere's centre and radius and packs them into a ColliderShape on request. Setters store
 * the value before calling ShapeChanged, and ShapeFactory handles negative or tiny radii.
 */
#include "platform/physics/SphereCollider.h"

namespace Engine {

SphereCollider::SphereCollider(Settings settings)
    : Collider(settings.isTrigger), _center(settings.center), _radius(settings.radius) {}

void SphereCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = _center;
    s.radius = _radius;
    return s;
}

}  // namespace Engine
