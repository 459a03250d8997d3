#pragma once
// Lays text out inside a box: lines break at '\n' and, between words, where the next word would
// run past the box's right edge. Alignment is a fraction per axis: x 0 left, 0.5 centre, 1 right;
// y 0 bottom, 0.5 middle, 1 top. Text that does not fit overflows the box; it is never cut.
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Font.h"

namespace Engine {

struct GlyphQuad {
    Rect box;          // pixels, origin bottom-left
    Vector2 uvMin{0};  // atlas coordinates of the box's top-left corner
    Vector2 uvMax{0};  // and of its bottom-right corner
};

class TextLayout {
public:
    /// Glyph boxes for UTF-8 `text` at em size `pixelSize` (invalid bytes show as '?').
    static std::vector<GlyphQuad> Layout(const Font::Atlas& atlas, std::string_view text, float pixelSize, Rect box,
                                         Vector2 alignment);
    /// Decodes UTF-8; each invalid byte becomes U+FFFD.
    static std::u32string Decode(std::string_view text);
};

}  // namespace Engine
