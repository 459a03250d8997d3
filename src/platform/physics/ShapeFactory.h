#pragma once
// Internal: turns a collider description and its object's scale into a Bullet shape centred on the
// collider's frame (the description's center is applied by the caller's pose).
#include "platform/physics/PhysicsRecords.h"

namespace Engine::PhysicsDetail {

class ShapeFactory {
public:
    /// `convexOnly`: a concave mesh becomes its convex hull (dynamic bodies cannot hold concave shapes).
    static ShapeData Build(const ColliderShape& shape, Vector3 scale, bool convexOnly);
    /// Installs the contact callback that smooths contacts over the internal edges of concave meshes.
    static void InstallEdgeSmoothing();
};

}  // namespace Engine::PhysicsDetail
