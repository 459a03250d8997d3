/*
 * Checks that a font atlas yields repeatable pixels, that its glyph boxes match those pixels, and
 * that out-of-range sizes share the clamped atlas. The atlas tests run once per pixel size and are
 * skipped where no default font is found.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/Font.h"

using namespace Engine;

namespace {
class FontAtlasTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        font = Font::Default();
        if (!font) GTEST_SKIP() << "no UI font on this machine";
    }
    Font* font = nullptr;
};

struct PixelBox {
    int x0, y0, x1, y1;
};
// Texture coordinates are fractions of the atlas size. Rounding, not truncating, recovers the
// whole pixel when the product lands just below it. The right and bottom edges are exclusive.
PixelBox BoxOf(const Font::Glyph& g, const Font::Atlas& atlas) {
    return {static_cast<int>(std::lround(g.u0 * atlas.width)), static_cast<int>(std::lround(g.v0 * atlas.height)),
            static_cast<int>(std::lround(g.u1 * atlas.width)), static_cast<int>(std::lround(g.v1 * atlas.height))};
}

TEST_P(FontAtlasTest, AnAtlasGivesTheSamePixelsEveryTimeItIsAsked) {
    const Font::Atlas& atlas = font->AtlasFor(GetParam());
    const std::vector<std::uint8_t> first = atlas.Coverage();
    ASSERT_EQ(first.size(), static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height));
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](std::uint8_t c) { return c > 0; })) << "no ink at all";
    EXPECT_EQ(atlas.Coverage(), first);
}

// The pixels are rasterised again after the metrics were taken: both must come from one layout,
// so every glyph's ink lies in its own box and none lies outside all of them.
TEST_P(FontAtlasTest, EveryGlyphsInkLiesInTheBoxItsMetricsName) {
    const Font::Atlas& atlas = font->AtlasFor(GetParam());
    const std::vector<std::uint8_t> pixels = atlas.Coverage();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height));
    std::vector<bool> inABox(pixels.size(), false);
    for (const auto& [codePoint, glyph] : atlas.glyphs) {
        const PixelBox b = BoxOf(glyph, atlas);
        const auto code = static_cast<std::uint32_t>(codePoint);
        // Has to hold before the loops below, which index the pixels straight from the box.
        ASSERT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= atlas.width && b.y1 <= atlas.height) << "U+" << std::hex << code;
        int ink = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                const auto i =
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(atlas.width) + static_cast<std::size_t>(x);
                inABox[i] = true;
                ink += pixels[i];
            }
        // These four must have visible ink. Other glyphs, such as a space, may have an empty box.
        if (codePoint == U'A' || codePoint == U'W' || codePoint == U'g' || codePoint == U'\u20AC') {
            EXPECT_GT(ink, 0) << "U+" << std::hex << code << " has no ink in its box";
        }
    }
    // Counted after all boxes are marked, since ink outside one glyph's box may belong to another.
    std::size_t stray = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (!inABox[i] && pixels[i] > 0) ++stray;
    EXPECT_EQ(stray, 0u) << "ink outside every glyph's box";
}

INSTANTIATE_TEST_SUITE_P(PixelSizes, FontAtlasTest, ::testing::Values(6, 12, 23, 60, 96));

// Comparing addresses shows that one atlas object is shared: size 0 gives the atlas of size 1, and
// 40 above the maximum gives the maximum's.
TEST(FontAtlasSizeTest, SizesOutsideTheRangeShareTheClampedAtlas) {
    Font* font = Font::Default();
    if (!font) GTEST_SKIP() << "no UI font on this machine";
    EXPECT_EQ(&font->AtlasFor(0), &font->AtlasFor(1));
    EXPECT_EQ(&font->AtlasFor(Font::kMaxAtlasPixelSize + 40), &font->AtlasFor(Font::kMaxAtlasPixelSize));
    EXPECT_EQ(font->AtlasFor(Font::kMaxAtlasPixelSize).pixelSize, Font::kMaxAtlasPixelSize);
}
}  // namespace
