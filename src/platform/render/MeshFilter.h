#pragma once
// Holds the mesh an object is drawn with (and that a mesh collider without its own mesh uses).
// Copies of the component share the mesh.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace Engine {

class MeshFilter : public Component {
    ENGINE_COMPONENT(MeshFilter)
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : _mesh(std::move(mesh)) {}

    const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace Engine
