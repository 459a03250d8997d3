/*
 * Keeps GL buffers for meshes and shares them between meshes with equal data. Get looks up the
 * mesh's address; when the slot is new or its version is out of date, it hashes the data, searches
 * for live buffers with the same content and uploads new ones if there are none. Slots hold the
 * owning references, while the content index and the link back to the mesh are weak, so buffers go
 * once no slot uses them. A GL context must be current for uploads and whenever an entry may be
 * dropped.
 */
#include "platform/render/MeshCache.h"

#include <map>
#include <vector>

#include "platform/render/Gl.h"

namespace Engine {
namespace {
struct Slot {
    std::weak_ptr<Mesh> mesh;
    std::uint64_t version = 0;
    std::shared_ptr<MeshCache::Entry> entry;
};
struct State {
    std::map<const Mesh*, Slot> slots;
    std::multimap<std::uint64_t, std::weak_ptr<MeshCache::Entry>> byContent;
};
State& S() {
    static State s;
    return s;
}

template <typename T>
void Hash(std::uint64_t& h, const std::vector<T>& data) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    for (std::size_t i = 0; i < data.size() * sizeof(T); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    // The length goes in after the bytes, so data split differently between the arrays is hashed
    // differently even where the joined bytes agree.
    h = (h ^ data.size()) * 1099511628211ull;
}

std::uint64_t ContentHash(const Mesh& mesh) {
    std::uint64_t h = 14695981039346656037ull;
    Hash(h, mesh.Vertices());
    Hash(h, mesh.Normals());
    Hash(h, mesh.Indices());
    return h;
}

// Settles hash collisions, so that equal hashes alone never make two meshes share buffers.
bool SameData(const Mesh& a, const Mesh& b) {
    return a.Vertices() == b.Vertices() && a.Normals() == b.Normals() && a.Indices() == b.Indices();
}

void Delete(MeshCache::Entry* e) {
    glDeleteVertexArrays(1, &e->vao);
    glDeleteBuffers(1, &e->vbo);
    glDeleteBuffers(1, &e->ebo);
    delete e;
}

std::shared_ptr<MeshCache::Entry> Upload(const std::shared_ptr<Mesh>& source, std::uint64_t hash) {
    std::shared_ptr<MeshCache::Entry> entry(new MeshCache::Entry, Delete);
    MeshCache::Entry& e = *entry;
    const Mesh& mesh = *source;
    e.contentHash = hash;
    e.source = source;
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ebo);
    const auto& positions = mesh.Vertices();
    const auto& normals = mesh.Normals();
    std::vector<float> interleaved;
    interleaved.reserve(positions.size() * 6);
    // Starting at the first vertex rather than at zero keeps the origin out of the box unless the
    // mesh reaches round it.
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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    // The element buffer binding belongs to the vertex array, so it is made while e.vao is bound,
    // and e.vao is unbound before returning.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(6 * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    // A vertex is six floats, 24 bytes, with the normal 12 bytes in.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    e.indexCount = static_cast<int>(mesh.Indices().size());
    return entry;
}

/// Buffers already holding the mesh's data, or null.
std::shared_ptr<MeshCache::Entry> Existing(const Mesh& mesh, std::uint64_t hash) {
    auto [first, last] = S().byContent.equal_range(hash);
    // The comparison uses the source's present data: a source edited since its upload no longer
    // matches, and an entry whose source is gone is passed over.
    for (auto it = first; it != last; ++it)
        if (auto entry = it->second.lock())
            if (auto source = entry->source.lock(); source && SameData(*source, mesh)) return entry;
    return nullptr;
}
}  // namespace

const MeshCache::Entry& MeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    Slot& slot = S().slots[mesh.get()];
    // A new mesh at a freed mesh's address carries a new version, so it is looked up afresh.
    if (!slot.entry || slot.version != mesh->Version() || slot.mesh.expired()) {
        const std::uint64_t hash = ContentHash(*mesh);
        // The old entry is still held during the search, so a new version with unchanged data can
        // find its own buffers again. Otherwise this assignment frees them if no other slot shares
        // them.
        slot.entry = Existing(*mesh, hash);
        if (!slot.entry) {
            slot.entry = Upload(mesh, hash);
            S().byContent.emplace(hash, slot.entry);
        }
        slot.mesh = mesh;
        slot.version = mesh->Version();
    }
    return *slot.entry;
}

void MeshCache::Prune() {
    State& s = S();
    // Slots go first: they own the entries, whose weak references in byContent then expire in time
    // for the next line.
    std::erase_if(s.slots, [](const auto& item) { return item.second.mesh.expired(); });
    std::erase_if(s.byContent, [](const auto& item) { return item.second.expired(); });
    // Buffers whose first mesh is gone take another of their meshes to compare newcomers with.
    for (auto& [key, slot] : s.slots)
        if (slot.entry->source.expired()) slot.entry->source = slot.mesh;
}

// References returned by Get are invalid after this. Call it while the context is still current,
// since buffers left in the static state would be dropped at process exit.
void MeshCache::Release() {
    S().slots.clear();
    S().byContent.clear();
}

}  // namespace Engine
