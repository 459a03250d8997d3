#include "platform/render/MeshCache.h"

#include <map>
#include <vector>

#include "platform/render/Gl.h"

namespace Engine {
namespace {
std::map<const Mesh*, MeshCache::Entry>& Entries() {
    static std::map<const Mesh*, MeshCache::Entry> entries;
    return entries;
}

void Delete(const MeshCache::Entry& e) {
    glDeleteVertexArrays(1, &e.vao);
    glDeleteBuffers(1, &e.vbo);
    glDeleteBuffers(1, &e.ebo);
}

void Upload(MeshCache::Entry& e, const Mesh& mesh) {
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ebo);
    }
    const auto& positions = mesh.Vertices();
    const auto& normals = mesh.Normals();
    std::vector<float> interleaved;
    interleaved.reserve(positions.size() * 6);
    e.boundsMin = positions.empty() ? Vector3(0) : positions.front();
    e.boundsMax = e.boundsMin;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vector3 p = positions[i];
        const Vector3 n = i < normals.size() ? normals[i] : Math::kUp;
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        e.boundsMin = glm::min(e.boundsMin, p);
        e.boundsMax = glm::max(e.boundsMax, p);
    }
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(6 * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    e.indexCount = static_cast<int>(mesh.Indices().size());
    e.version = mesh.Version();
}
}  // namespace

const MeshCache::Entry& MeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    Entry& e = Entries()[mesh.get()];
    // A new mesh at a freed mesh's address carries a new version, so it is uploaded afresh.
    if (e.version != mesh->Version() || e.mesh.expired()) {
        Upload(e, *mesh);
        e.mesh = mesh;
    }
    return e;
}

void MeshCache::Prune() {
    std::erase_if(Entries(), [](auto& item) {
        if (!item.second.mesh.expired()) return false;
        Delete(item.second);
        return true;
    });
}

void MeshCache::Release() {
    for (auto& [mesh, e] : Entries()) Delete(e);
    Entries().clear();
}

}  // namespace Engine
