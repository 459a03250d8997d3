#pragma once
// Holds the mesh an object is drawn with (and that a mesh collider without its own mesh uses).
// Copies of the component share the mesh.
//
// A finely divided shape may carry coarser stand-ins the renderer draws where its facets cannot
// show: one beyond a distance from the camera, where the object covers few pixels, and one in the
// shadow map, whose texels are larger than the facets. Both must lie within the mesh's bounds,
// which alone decide culling.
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
    /// Drops the stand-ins too: they were made for the mesh it replaces (a part put on over a
    /// body part would otherwise show the body part from afar and in its shadow).
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        _mesh = std::move(mesh);
        _farMesh = nullptr;
        _shadowMesh = nullptr;
    }

    /// Drawn instead of the mesh when the object's origin is farther than `distance` from the
    /// camera; null: the mesh at every distance.
    void SetFarMesh(std::shared_ptr<Mesh> mesh, float distance) {
        _farMesh = std::move(mesh);
        _farDistance = distance;
    }
    const std::shared_ptr<Mesh>& FarMesh() const { return _farMesh; }
    float FarDistance() const { return _farDistance; }

    /// Drawn into the shadow map instead of the mesh; null: the mesh itself.
    void SetShadowMesh(std::shared_ptr<Mesh> mesh) { _shadowMesh = std::move(mesh); }
    const std::shared_ptr<Mesh>& ShadowMesh() const { return _shadowMesh; }

private:
    std::shared_ptr<Mesh> _mesh, _farMesh, _shadowMesh;
    float _farDistance = 0;
};

}  // namespace Engine
