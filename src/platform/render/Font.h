#pragma once
// A TrueType font rasterised into one glyph atlas per pixel size (Latin-1 plus common
// punctuation). Atlases are made on first use and kept; the UI asks for a handful of sizes.
// An atlas keeps only its layout and metrics: its pixels are rasterised again whenever they are
// asked for, as the GL texture made from them is the one lasting copy a windowed run needs.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Font {
public:
    struct Glyph {
        // Box relative to the pen on the baseline, pixels, y pointing down (as the font tools do).
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Texture coordinates in the atlas, v from the atlas's top row.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };
    struct Atlas {
        int pixelSize = 0;  // em size the glyphs were rasterised at
        int width = 0, height = 0;
        std::map<char32_t, Glyph> glyphs;
        float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
        /// The glyph for a code point; '?' for one the atlas does not hold.
        const Glyph& Find(char32_t codePoint) const;
        /// The atlas's pixels, one byte of coverage per pixel, top row first, rasterised anew on
        /// each call (the same bytes every time).
        std::vector<std::uint8_t> Coverage() const;

    private:
        friend class Font;
        const Font* _font = nullptr;  // the owner, which outlives it
    };

    static constexpr int kMaxAtlasPixelSize = 256;
    /// The UI font's file in the game's data folder.
    static constexpr const char* kDefaultFile = "fonts/DejaVuSans.ttf";

    /// Null (with one error line) when the file cannot be read or is not a TrueType font.
    static std::unique_ptr<Font> Load(const std::string& path);
    /// The UI font: kDefaultFile in the data folder (DataFiles). Null when it cannot be loaded;
    /// that is reported once, in one line naming the file.
    static Font* Default();

    /// The atlas for an em size, clamped to 1..kMaxAtlasPixelSize.
    const Atlas& AtlasFor(int pixelSize);

    ~Font();

private:
    Font() = default;
    /// Packs every glyph at `pixelSize` into a width x height picture; false when they do not fit.
    bool Pack(int pixelSize, int width, int height, std::vector<std::uint8_t>& coverage, Atlas* metrics) const;

    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::map<int, std::unique_ptr<Atlas>> _atlases;
};

}  // namespace Engine
