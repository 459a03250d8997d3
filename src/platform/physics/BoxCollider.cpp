/*
 * Keeps a box's centre and size, hands them out as a ColliderShape, and reports each change
 * through ShapeChanged once the new value is stored.
 */
#include "platform/physics/BoxCollider.h"

namespace Engine {

BoxCollider::BoxCollider(Settings settings)
    : Collider(settings.isTrigger), _center(settings.center), _size(settings.size) {}

void BoxCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = _center;
    s.size = _size;
    return s;
}

}  // namespace Engine
