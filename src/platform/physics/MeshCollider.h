#pragma once
// A collider from a triangle mesh: its own mesh if set, else the MeshFilter's mesh on the same
// object. A concave mesh can only be static or kinematic; on a dynamic body its convex hull is used
// (with a warning). Concave meshes smooth contacts over their internal edges, so bodies slide over
// the seams between triangles of a flat floor.
#include <memory>

#include "platform/physics/Collider.h"

namespace Engine {

class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider)
public:
    struct Settings {
        std::shared_ptr<const Mesh> mesh;
        bool convex = false;
        bool isTrigger = false;
    };
    MeshCollider() : MeshCollider(Settings{}) {}
    explicit MeshCollider(Settings settings);

    const std::shared_ptr<const Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh);
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);
    ColliderShape Shape() const override;

private:
    std::shared_ptr<const Mesh> _mesh;
    bool _convex;
};

}  // namespace Engine
