/*
 * Checks how text becomes positioned glyph boxes: decoding UTF-8, aligning, wrapping and scaling.
 * The fixture takes the default font and its atlas for size 32, Lay runs the layout with them, and
 * Bounds merges the resulting boxes into one ink rectangle that the tests measure. Fonts differ
 * between machines, so positions are compared with tolerances or as ratios.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Font.h"
#include "platform/render/TextLayout.h"

using namespace Engine;

namespace {
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        if (!font) GTEST_SKIP() << "no UI font on this machine";
        atlas = &font->AtlasFor(32);
    }
    std::vector<GlyphQuad> Lay(const std::string& text, Rect box, Vector2 align = {0, 1}) {
        return TextLayout::Layout(*atlas, text, 32, box, align);
    }
    // Starts from the first box rather than an empty rectangle, which would drag the origin into
    // the result. The list must not be empty, as front() is then undefined.
    static Rect Bounds(const std::vector<GlyphQuad>& quads) {
        Rect b = quads.front().box;
        for (const auto& q : quads) {
            const float x0 = std::min(b.x, q.box.x), y0 = std::min(b.y, q.box.y);
            const float x1 = std::max(b.XMax(), q.box.XMax()), y1 = std::max(b.YMax(), q.box.YMax());
            b = Rect{x0, y0, x1 - x0, y1 - y0};
        }
        return b;
    }
    Font* font = nullptr;
    const Font::Atlas* atlas = nullptr;
};

TEST_F(TextLayoutTest, DecodesUtf8AndReplacesInvalidBytes) {
    // One, two and three byte sequences in a row.
    EXPECT_EQ(TextLayout::Decode("A\xC3\xA9\xE2\x82\xAC"), std::u32string(U"A\u00E9\u20AC"));
    // The literal is split because "\xFFb" would be read as one longer hex escape. The byte 0xFF
    // is never valid UTF-8; it becomes one U+FFFD and decoding goes on with b.
    EXPECT_EQ(TextLayout::Decode("a\xFF"
                                 "b"),
              std::u32string(U"a\uFFFDb"));
    EXPECT_EQ(TextLayout::Decode("\xC3"), std::u32string(U"\uFFFD")) << "a sequence cut short";
}

TEST_F(TextLayoutTest, SpacesDrawNothingAndEveryVisibleGlyphGetsABox) {
    EXPECT_EQ(Lay("a b  c", Rect{0, 0, 1000, 100}).size(), 3u);
    EXPECT_TRUE(Lay("", Rect{0, 0, 1000, 100}).empty());
}

TEST_F(TextLayoutTest, AlignmentPlacesTheInkInTheBox) {
    const Rect box{100, 100, 600, 200};
    struct Case {
        Vector2 align;
        float expectedCentreX, expectedCentreY;
    };
    // A centre of -1 means it is not checked. For the middle case the box gives 100 + 600 / 2 =
    // 400 and 100 + 200 / 2 = 200.
    for (Case c : {Case{{0, 1}, -1, -1}, Case{{0.5f, 0.5f}, 400, 200}, Case{{1, 0}, -1, -1}}) {
        const Rect ink = Bounds(Lay("Hello", box, c.align));
        EXPECT_GE(ink.x, box.x - 2);
        EXPECT_LE(ink.XMax(), box.XMax() + 2);
        EXPECT_GE(ink.y, box.y - 10);
        EXPECT_LE(ink.YMax(), box.YMax() + 2);
        if (c.expectedCentreX > 0) {
            EXPECT_NEAR(ink.x + ink.width / 2, c.expectedCentreX, 3);
            EXPECT_NEAR(ink.y + ink.height / 2, c.expectedCentreY, 8);
        }
        if (c.align.x == 0) {
            EXPECT_NEAR(ink.x, box.x, 4) << "left aligned starts at the left edge";
        }
        if (c.align.x == 1) {
            EXPECT_NEAR(ink.XMax(), box.XMax(), 4) << "right aligned ends at the right edge";
        }
    }
}

TEST_F(TextLayoutTest, WordsWrapAtTheBoxWidthAndNewlinesBreak) {
    const Rect wide{0, 0, 2000, 400};
    const float oneLine = Bounds(Lay("one two three", wide)).height;
    // 90 units must hold each word alone but no two side by side, or the expected three lines
    // would not come out.
    const Rect narrow{0, 0, 90, 400};
    const auto wrapped = Lay("one two three", narrow);
    EXPECT_GT(Bounds(wrapped).height, 2.5f * oneLine) << "three words, three lines";
    for (const auto& q : wrapped) EXPECT_LE(q.box.XMax(), narrow.XMax() + 2);
    EXPECT_GT(Bounds(Lay("one\ntwo", wide)).height, 1.8f * oneLine);
}

TEST_F(TextLayoutTest, ALongWordOverflowsRatherThanDisappearing) {
    const auto quads = Lay("Unbreakable", Rect{0, 0, 20, 100});
    // One quad for each of the 11 letters, though the box is only 20 wide.
    EXPECT_EQ(quads.size(), 11u);
}

TEST_F(TextLayoutTest, ScalingTheSizeScalesTheLayout) {
    const Rect box{0, 0, 2000, 400};
    const float w32 = Bounds(TextLayout::Layout(*atlas, "Level 12", 32, box, {0, 1})).width;
    // The same size 32 atlas serves both calls, so the doubled width comes from scaling the quads
    // and not from other glyph images.
    const float w64 = Bounds(TextLayout::Layout(*atlas, "Level 12", 64, box, {0, 1})).width;
    EXPECT_NEAR(w64 / w32, 2.f, 0.1f);
}

TEST(FontTest, AMissingOrInvalidFileIsOneClearError) {
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    // This file can be opened but holds the process's command line, so it tests the parsing
    // failure, where the path above tests a missing file.
    EXPECT_EQ(Font::Load("/proc/self/cmdline"), nullptr);
}
}  // namespace
