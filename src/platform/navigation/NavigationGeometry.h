#pragma once
// Internal: the walkable triangles under a navigation surface, in world space, as Recast reads
// them (x, y, z per vertex; three indices per triangle, counter-clockwise seen from the side the
// face looks to).
#include <cstdint>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Engine::NavigationDetail {

struct TriangleSoup {
    std::vector<float> vertices;
    std::vector<int> triangles;
    int VertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

/// Adds the solid colliders of active objects on `root` or below whose layer is in `layerMask`.
void CollectWalkable(const GameObject& root, std::uint32_t layerMask, TriangleSoup& into);
TriangleSoup CollectWalkable(const GameObject& root, std::uint32_t layerMask);

}  // namespace Engine::NavigationDetail
