#pragma once
// GL textures for the CPU-side pictures the renderers draw with: texture assets (uploaded again
// when their version changes), font atlases, and a 1x1 white texture for plain colours.
// Entries are keyed by object identity, so a destroyed texture's slot is never mistaken for a new one.
#include <string_view>

#include "platform/render/Font.h"
#include "platform/render/Texture2D.h"

namespace Engine {

class TextureCache {
public:
    /// The GL name of a 1x1 white texture.
    static unsigned White();
    static unsigned Get(const Texture2D& texture);
    /// The texture resource of that name; White() (with one warning per name) when there is none.
    static unsigned GetByName(std::string_view name);
    /// A single-channel texture of the atlas's coverage.
    static unsigned Get(const Font::Atlas& atlas);
    /// Deletes the textures of assets that were destroyed.
    static void Prune();
    /// Deletes every GL texture (before the context goes away).
    static void Release();
};

}  // namespace Engine
