/*
 * Maps CPU-side pictures to GL texture names, uploading each on first request and handing back the
 * stored name afterwards. Texture assets are also uploaded again when their version differs from
 * the one last sent; an empty or missing one falls back to the white texture. All entries live in
 * one shared State, which Prune thins out and Release empties.
 */
#include "platform/render/TextureCache.h"

#include <fmt/format.h>

#include <map>
#include <set>
#include <string>

#include "platform/core/EngineLog.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/render/Gl.h"

namespace Engine {
namespace {
struct Entry {
    GLuint name = 0;
    // Texture versions start at 1, so 0 marks an entry that has not been uploaded yet.
    std::uint64_t version = 0;
};
struct State {
    GLuint white = 0;
    std::map<std::uint64_t, Entry> textures;  // by object id
    std::map<const Font::Atlas*, GLuint> atlases;
    std::set<std::string, std::less<>> missingReported;
};
State& S() {
    static State s;
    static const bool subscribed = [] {
        // A new world may name the same missing texture again; it deserves its warning too.
        Runtime::OnReset().Add([] { s.missingReported.clear(); });
        return true;
    }();
    (void)subscribed;
    return s;
}

// Slot in the high half, generation in the low: slot 3, generation 2 gives 0x0000000300000002.
// Prune takes the key apart the same way, so the two must change together.
std::uint64_t Key(ObjectId id) { return (static_cast<std::uint64_t>(id.slot) << 32) | id.generation; }

// Passing 0 creates a texture; passing an existing name refills it, so names already handed out
// stay valid. The texture is left bound on the active unit.
GLuint Upload(GLuint name, int width, int height, GLenum format, const void* pixels, GLint filter, GLint wrap) {
    if (!name) glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are tightly packed. With GL's default alignment of 4, a single-channel row 5 pixels
    // wide would be read as 8 bytes and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    // No mipmaps are made, and GL's default minifying filter needs them, so it has to be replaced.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return name;
}
}  // namespace

unsigned TextureCache::White() {
    auto& s = S();
    if (!s.white) {
        const Color32 white{255, 255, 255, 255};
        s.white = Upload(0, 1, 1, GL_RGBA, &white, GL_NEAREST, GL_CLAMP_TO_EDGE);
    }
    return s.white;
}

unsigned TextureCache::Get(const Texture2D& texture) {
    if (texture.Pixels().Empty()) return White();
    Entry& e = S().textures[Key(texture.Id())];
    if (e.version != texture.Version()) {
        const GLint filter = texture.filter == Texture2D::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
        const GLint wrap = texture.wrap == Texture2D::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        e.name = Upload(e.name, texture.Pixels().Width(), texture.Pixels().Height(), GL_RGBA,
                        texture.Pixels().Pixels().data(), filter, wrap);
        e.version = texture.Version();
    }
    return e.name;
}

unsigned TextureCache::GetByName(std::string_view name) {
    if (auto* texture = Resources::Load<Texture2D>(name)) return Get(*texture);
    // emplace reports true only when the name is new to the set, which limits the warning to the
    // first miss.
    if (S().missingReported.emplace(name).second)
        EngineLog::Warning(fmt::format("Texture '{}' not found; drawing the plain colour", name));
    return White();
}

unsigned TextureCache::Get(const Font::Atlas& atlas) {
    GLuint& name = S().atlases[&atlas];
    if (!name)
        name = Upload(0, atlas.width, atlas.height, GL_RED, atlas.Coverage().data(), GL_LINEAR, GL_CLAMP_TO_EDGE);
    return name;
}

void TextureCache::Prune() {
    std::erase_if(S().textures, [](auto& item) {
        const ObjectId id{static_cast<std::uint32_t>(item.first >> 32), static_cast<std::uint32_t>(item.first)};
        if (Object::IsAlive(id)) return false;
        glDeleteTextures(1, &item.second.name);
        return true;
    });
}

void TextureCache::Release() {
    auto& s = S();
    if (s.white) glDeleteTextures(1, &s.white);
    for (auto& [key, e] : s.textures) glDeleteTextures(1, &e.name);
    for (auto& [atlas, name] : s.atlases) glDeleteTextures(1, &name);
    // Forgetting the names makes the next request upload afresh instead of returning a deleted
    // texture.
    s = State{};
}

}  // namespace Engine
