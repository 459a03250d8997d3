#pragma once
// GL buffers for the meshes the renderer draws, uploaded on first use and again whenever a mesh's
// version changes; dropped once no one holds the mesh any more.
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace Engine {

class MeshCache {
public:
    struct Entry {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        Vector3 boundsMin{0}, boundsMax{0};  // local bounding box
        std::uint64_t version = 0;
        std::weak_ptr<Mesh> mesh;
    };

    static const Entry& Get(const std::shared_ptr<Mesh>& mesh);
    /// Deletes the buffers of meshes that no longer exist.
    static void Prune();
    /// Deletes every buffer (before the context goes away).
    static void Release();
};

}  // namespace Engine
