/*
 * Gathers what a navigation mesh is built from: the solid colliders below a root as world-space
 * triangles, and the costly areas as axis-aligned boxes. CollectWalkable walks the active objects
 * depth first, and each accepted collider is turned into a mesh, moved to world space and appended
 * to the shared soup. Boxes and capsules get their scale from the object's matrix, while spheres
 * have it built into their mesh.
 */
#include "platform/navigation/NavigationGeometry.h"

#include <limits>

#include "platform/core/GameObject.h"
#include "platform/navigation/NavigationArea.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/render/Mesh.h"

namespace Engine::NavigationDetail {
namespace {

/// Boxes, most of a track, share one unit box scaled per collider instead of a mesh each.
const Mesh& UnitBox() {
    static const Mesh box = Mesh::Box(Vector3(1));
    return box;
}

/// A collider other than a box as a mesh in its object's local space (boxes scale UnitBox).
Mesh LocalMesh(const ColliderShape& s, Vector3 scale) {
    // Boxes end up with an empty mesh here, since Append never asks for theirs.
    switch (s.kind) {
        case ColliderShape::Kind::Box: break;
        case ColliderShape::Kind::Sphere: {
            // Spheres scale with the largest axis, as the physics shape does.
            const float m = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z), 1e-6f});
            // The scale is already in the radius, so Append must not apply it again: radius 0.5 at
            // scale (1, -3, 2) gives 1.5.
            return Mesh::Sphere(s.radius * m, 12, 8);
        }
        case ColliderShape::Kind::Capsule: {
            // The height is never below the diameter: radius 0.5 with height 0.6 is built with
            // height 1.
            Mesh m = Mesh::Capsule(s.radius, std::max(s.height, 2 * s.radius), 12, 4);
            if (s.direction == 1) return m;
            // Lays the upright capsule along x (direction 0) or z. Turning it, rather than
            // swapping axes, keeps the triangles' winding.
            const Quaternion turn = Math::AngleAxis(90, s.direction == 0 ? Vector3(0, 0, 1) : Vector3(1, 0, 0));
            std::vector<Vector3> v = m.Vertices();
            for (Vector3& p : v) p = turn * p;
            return Mesh(std::move(v), m.Indices());
        }
        case ColliderShape::Kind::Mesh: return s.mesh ? *s.mesh : Mesh();
    }
    return Mesh();
}

void Append(TriangleSoup& soup, const Collider& collider) {
    const ColliderShape shape = collider.Shape();
    const Transform& t = collider.GetTransform();
    const bool box = shape.kind == ColliderShape::Kind::Box;
    Mesh own;
    if (!box) own = LocalMesh(shape, t.LossyScale());
    const Mesh& mesh = box ? UnitBox() : own;
    const Matrix4 toWorld = t.LocalToWorld();
    const bool unscaledSphere = shape.kind == ColliderShape::Kind::Sphere;
    // Taken before the vertices go in, to shift the mesh's own indices: after 8 vertices, index 2
    // becomes 10.
    const int base = soup.VertexCount();
    for (Vector3 v : mesh.Vertices()) {
        if (box) v *= shape.size;
        Vector3 w;
        // Only rotation and position are applied, as the full matrix would scale the sphere twice;
        // the centre still needs the scale.
        if (unscaledSphere) w = t.Position() + t.Rotation() * (v + shape.center * t.LossyScale());
        else w = Vector3(toWorld * Vector4(v + shape.center, 1));
        soup.vertices.insert(soup.vertices.end(), {w.x, w.y, w.z});
    }
    for (std::uint32_t i : mesh.Indices()) soup.triangles.push_back(base + static_cast<int>(i));
}

/// Depth first, each object's colliders in component order; `g` is active in the hierarchy.
void CollectActive(const GameObject& g, std::uint32_t layerMask, TriangleSoup& into) {
    // The mask decides about this object's colliders only; children are visited either way.
    if (layerMask & Layers::MaskOf(g.Layer()))
        for (const auto& component : g.Components()) {
            const auto* c = dynamic_cast<const Collider*>(component.get());
            if (c && c->IsAlive() && c->Enabled() && !c->IsTrigger()) Append(into, *c);
        }
    // An inactive child drops out with everything below it.
    for (std::size_t i = 0; i < g.ChildCount(); ++i)
        if (const GameObject& child = g.ChildAt(i); child.ActiveSelf()) CollectActive(child, layerMask, into);
}
}  // namespace

void BoxBounds(const Transform& t, Vector3 center, Vector3 size, Vector3& lo, Vector3& hi) {
    lo = Vector3(std::numeric_limits<float>::max());
    hi = Vector3(-std::numeric_limits<float>::max());
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of `corner` picks a side: 5 (binary 101) is +x, -y, +z.
        const Vector3 local =
            center + size * 0.5f * Vector3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        const Vector3 w = t.TransformPoint(local);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
}

// Adds to what `into` already holds. The layer mask applies to colliders, not to areas.
void CollectWalkable(const GameObject& root, std::uint32_t layerMask, TriangleSoup& into) {
    if (!root.ActiveInHierarchy()) return;
    CollectActive(root, layerMask, into);
    for (const NavigationArea* a : root.GetComponentsInChildren<NavigationArea>()) {
        if (!a->Enabled() || a->GetSettings().cost == 1) continue;
        const NavigationArea::Settings& settings = a->GetSettings();
        Vector3 min, max;
        // A rotated area counts with its world bounds, because Recast marks axis-aligned boxes.
        BoxBounds(a->GetTransform(), settings.center, settings.size, min, max);
        into.costly.push_back({.min = min, .max = max, .cost = settings.cost});
    }
}

TriangleSoup CollectWalkable(const GameObject& root, std::uint32_t layerMask) {
    TriangleSoup soup;
    CollectWalkable(root, layerMask, soup);
    return soup;
}

}  // namespace Engine::NavigationDetail
