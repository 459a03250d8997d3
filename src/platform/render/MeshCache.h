#pragma once
// GL buffers for the meshes the renderer draws, uploaded on first use and again whenever a mesh's
// version changes; dropped once no one holds the mesh any more. Meshes with the same data share one
// set of buffers (the game builds many equal runner parts, coins and tiles), so they are drawn as
// one instanced batch and stored once.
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
        std::uint64_t contentHash = 0;
        std::weak_ptr<const Mesh> source;  // a mesh with this data, to tell a hash collision from a match
    };

    /// The buffers of the mesh's current data, the same for every mesh with equal data.
    static const Entry& Get(const std::shared_ptr<Mesh>& mesh);
    /// Deletes the buffers that no live mesh uses any more.
    static void Prune();
    /// Deletes every buffer (before the context goes away).
    static void Release();
};

}  // namespace Engine
