/*
 * Turns a font file into glyph atlases for drawing text, using stb_truetype. Loading reads the
 * bytes and checks that stb accepts them; an atlas request then estimates a picture size, packs
 * the glyphs, enlarges the picture until they fit and keeps their boxes, texture coordinates and
 * line metrics under the pixel size. The pixels of that packing are thrown away, and asking an
 * atlas for its coverage repeats the packing through its pointer back to the font. Both runs must
 * use identical inputs, or the texture would no longer match the stored coordinates.
 */
#include "platform/render/Font.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "platform/core/DataFiles.h"
#include "platform/core/EngineLog.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace Engine {
namespace {
// A run of consecutive code points: {0x2018, 6} covers 0x2018 to 0x201D.
struct CodeRange {
    char32_t first;
    int count;
};
// Printable ASCII, Latin-1, dashes and quotes, the ellipsis and the euro sign.
constexpr CodeRange kRanges[] = {{0x20, 95}, {0xA0, 96}, {0x2013, 2}, {0x2018, 6}, {0x2026, 1}, {0x20AC, 1}};

// The bytes of a readable regular file, else none (a folder would make the stream throw). Read
// at its size: the font is kept for the life of the process.
std::optional<std::vector<unsigned char>> ReadFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> data(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // A short read, as when the file shrinks after its size was taken, counts as unreadable rather
    // than leaving zeros at the end.
    if (in.gcount() != static_cast<std::streamsize>(data.size())) return std::nullopt;
    return data;
}
}  // namespace

// stb's font info points into data, so the bytes must be in place before stbtt_InitFont and must
// not be resized or replaced afterwards.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

// Defined here because destroying _impl needs the complete Impl type.
Font::~Font() = default;

const Font::Glyph& Font::Atlas::Find(char32_t codePoint) const {
    if (auto it = glyphs.find(codePoint); it != glyphs.end()) return it->second;
    // '?' is 0x3F, inside the first range, so a filled atlas holds it; an Atlas without glyphs
    // makes at() throw std::out_of_range.
    return glyphs.at(U'?');
}

std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::optional<std::vector<unsigned char>> data = ReadFile(path);
    auto font = std::unique_ptr<Font>(new Font());
    font->_impl = std::make_unique<Impl>();
    const bool readable = data.has_value();
    if (readable) font->_impl->data = std::move(*data);
    auto& impl = *font->_impl;
    // An empty file reads successfully but has no header to look at, so it gets -1 here and is
    // reported as not being a TrueType font.
    const int offset = impl.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl.data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl.info, impl.data.data(), offset)) {
        std::error_code error;
        const bool missing = !std::filesystem::exists(path, error) && !error;
        const char* why = readable ? "not a TrueType font" : missing ? "no such file" : "unreadable file";
        EngineLog::Error(fmt::format("Cannot load font '{}': {}", path, why));
        return nullptr;
    }
    return font;
}

Font* Font::Default() {
    // A failed load is kept too: later calls return the same null without trying the file again.
    static std::unique_ptr<Font> font = Load(DataFiles::Path(kDefaultFile).string());
    return font.get();
}

std::vector<std::uint8_t> Font::Atlas::Coverage() const {
    std::vector<std::uint8_t> pixels;
    if (_font) _font->Pack(pixelSize, width, height, pixels, nullptr);
    return pixels;
}

bool Font::Pack(int pixelSize, int width, int height, std::vector<std::uint8_t>& coverage, Atlas* metrics) const {
    coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> ranges;
    for (const CodeRange& r : kRanges) {
        auto& out = packed.emplace_back(static_cast<std::size_t>(r.count));
        stbtt_pack_range range{};
        // STBTT_POINT_SIZE makes stb take the size as that of the em square, which matches the em
        // scale AtlasFor uses for the line metrics.
        range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
        range.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        range.num_chars = r.count;
        // Growing packed moves the inner vectors but not their heap storage, so this pointer stays
        // valid.
        range.chardata_for_range = out.data();
        ranges.push_back(range);
    }
    stbtt_pack_context pack{};
    stbtt_PackBegin(&pack, coverage.data(), width, height, 0, 1, nullptr);
    const int fitted =
        stbtt_PackFontRanges(&pack, _impl->data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);
    // A try that does not fit leaves the metrics untouched, so AtlasFor can simply call again with
    // a larger picture.
    if (!fitted || !metrics) return fitted != 0;

    const float u = 1.f / static_cast<float>(width), v = 1.f / static_cast<float>(height);
    for (std::size_t i = 0; i < std::size(kRanges); ++i)
        for (int c = 0; c < kRanges[i].count; ++c) {
            const stbtt_packedchar& p = packed[i][static_cast<std::size_t>(c)];
            metrics->glyphs[kRanges[i].first + static_cast<char32_t>(c)] =
                Glyph{p.xoff, p.yoff, p.xoff2, p.yoff2, p.x0 * u, p.y0 * v, p.x1 * u, p.y1 * v, p.xadvance};
        }
    return true;
}

const Font::Atlas& Font::AtlasFor(int pixelSize) {
    // Clamped before the lookup, so 300 and 256 share one atlas.
    pixelSize = std::clamp(pixelSize, 1, kMaxAtlasPixelSize);
    auto& slot = _atlases[pixelSize];
    if (slot) return *slot;

    auto atlas = std::make_unique<Atlas>();
    atlas->_font = this;
    atlas->pixelSize = pixelSize;
    int glyphCount = 0;
    for (const CodeRange& r : kRanges) glyphCount += r.count;
    // Start from room for every glyph as half an em square plus padding (about what a glyph of this
    // font covers) and grow, height and width in turn, until all of them fit: an atlas is kept for
    // the life of the process, in GL.
    const double area = glyphCount * 0.5 * std::pow(pixelSize + 2.0, 2.0);
    // At 16 pixels, 201 glyphs give 100.5 * 18 * 18 = 32562, so 64x64 grows to 128x64, 128x128 and
    // then 256x128 = 32768, which meets the estimate.
    int width = 64, height = 64;
    while (static_cast<double>(width) * height < area) (height < width ? height : width) *= 2;
    std::vector<std::uint8_t> scratch;
    while (!Pack(pixelSize, width, height, scratch, atlas.get())) (height < width ? height : width) *= 2;
    atlas->width = width;
    atlas->height = height;

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&_impl->info, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForMappingEmToPixels(&_impl->info, static_cast<float>(pixelSize));
    atlas->ascent = static_cast<float>(ascent) * scale;
    atlas->descent = static_cast<float>(descent) * scale;
    atlas->lineGap = static_cast<float>(lineGap) * scale;
    // Stored once complete, so an exception on the way leaves an empty slot that the next call
    // fills.
    slot = std::move(atlas);
    return *slot;
}

}  // namespace Engine
