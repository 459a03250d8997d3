#pragma once
// Internal: the walkable triangles under a navigation surface, in world space, as Recast reads
// them (x, y, z per vertex; three indices per triangle, counter-clockwise seen from the side the
// face looks to), and the boxes of costly ground over them.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Engine::NavigationDetail {

/// A box whose walkable ground costs `cost` per unit of path.
struct CostlyBox {
    Vector3 min, max;
    float cost;
};

struct TriangleSoup {
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<CostlyBox> costly;  // later boxes hold where they overlap earlier ones
    int VertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

/// World bounds of a box given in `t`'s space (rotated and scaled with it).
void BoxBounds(const Transform& t, Vector3 center, Vector3 size, Vector3& lo, Vector3& hi);

/// Adds the solid colliders of active objects on `root` or below whose layer is in `layerMask`,
/// and the enabled navigation areas there whose cost is not 1.
void CollectWalkable(const GameObject& root, std::uint32_t layerMask, TriangleSoup& into);
TriangleSoup CollectWalkable(const GameObject& root, std::uint32_t layerMask);

}  // namespace Engine::NavigationDetail
