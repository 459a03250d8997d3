/*
 * Holds a triangle mesh and a convex flag for the physics module; the setters store a value and
 * report a shape change, and Shape puts the description together from the current fields on each
 * call.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/render/MeshFilter.h"

namespace Engine {

MeshCollider::MeshCollider(Settings settings)
    : Collider(settings.isTrigger), _mesh(std::move(settings.mesh)), _convex(settings.convex) {}

void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
    _mesh = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    _convex = convex;
    ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = _mesh;
    if (!s.mesh)
        if (auto* filter = GetComponent<MeshFilter>()) s.mesh = filter->SharedMesh();
    // Part of the description so that a mesh whose version moves on behind the same pointer yields
    // a different one.
    s.meshVersion = s.mesh ? s.mesh->Version() : 0;
    s.convex = _convex;
    return s;
}

}  // namespace Engine
