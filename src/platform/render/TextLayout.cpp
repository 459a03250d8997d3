/*
 * Turns UTF-8 text into positioned glyph quads. Layout decodes the text, splits it at newlines and
 * has Wrap break each paragraph into measured lines, then walks those lines from the top down,
 * placing glyphs. Wrap measures with the same scaled advances that later move the pen, so
 * alignment works on the drawn width.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
struct Line {
    std::u32string text;
    float width = 0;
};

float Advance(const Font::Atlas& atlas, char32_t c, float scale) { return atlas.Find(c).advance * scale; }

float Width(const Font::Atlas& atlas, std::u32string_view s, float scale) {
    float w = 0;
    for (char32_t c : s) w += Advance(atlas, c, scale);
    return w;
}

// Greedy word wrap at single spaces (runs of spaces stay as written); a word that does not fit on
// its own still gets a line of its own.
void Wrap(const Font::Atlas& atlas, std::u32string_view paragraph, float scale, float maxWidth,
          std::vector<Line>& out) {
    const float space = Advance(atlas, U' ', scale);
    Line line;
    bool first = true;
    std::size_t i = 0;
    for (;;) {
        // After the last space find gives npos; min turns that into the paragraph's end, which
        // also stops the loop.
        const std::size_t end = std::min(paragraph.find(U' ', i), paragraph.size());
        const std::u32string_view word = paragraph.substr(i, end - i);
        const float wordWidth = Width(atlas, word, scale);
        if (first) {
            first = false;
        } else if (!line.text.empty() && line.width + space + wordWidth > maxWidth + 0.5f) {
            // The break takes the place of the space. The half pixel absorbs rounding in the
            // summed widths: at maxWidth 100, a line of 60 plus a space of 5 takes a word of 35,
            // but a word of 36 makes 101 and wraps.
            out.push_back(std::move(line));
            line = Line{};
        } else {
            line.text += U' ';
            line.width += space;
        }
        line.text += word;
        line.width += wordWidth;
        if (end >= paragraph.size()) break;
        i = end + 1;
    }
    // Reached for an empty paragraph too, so a blank line still takes up its height in Layout.
    out.push_back(std::move(line));
}
}  // namespace

std::u32string TextLayout::Decode(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes, -1 if it cannot lead.
        // For C3 A9, extra is 1 and cp goes from 3 to (3 << 6) | 0x29 = 0xE9.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!valid) {
            out += U'\uFFFD';
            // Skips one byte only, so a valid character right after a broken sequence is still
            // decoded.
            ++i;
            continue;
        }
        out += cp;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::vector<GlyphQuad> TextLayout::Layout(const Font::Atlas& atlas, std::string_view text, float pixelSize, Rect box,
                                          Vector2 alignment) {
    std::vector<GlyphQuad> quads;
    if (pixelSize <= 0 || atlas.pixelSize <= 0) return quads;
    const float scale = pixelSize / static_cast<float>(atlas.pixelSize);
    const std::u32string all = Decode(text);

    std::vector<Line> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = all.find(U'\n', start);
        const std::u32string_view paragraph =
            std::u32string_view(all).substr(start, nl == std::u32string::npos ? nl : nl - start);
        Wrap(atlas, paragraph, scale, box.width, lines);
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }

    const float ascent = atlas.ascent * scale;
    const float lineHeight = (atlas.ascent - atlas.descent + atlas.lineGap) * scale;
    // The gap lies between lines, so the last line's is taken off again.
    const float blockHeight = lineHeight * static_cast<float>(lines.size()) - atlas.lineGap * scale;
    // Top edge of the text block, then the first baseline below it.
    const float blockTop = box.y + box.height - (box.height - blockHeight) * (1.f - alignment.y);
    float baseline = std::round(blockTop - ascent);
    for (const Line& line : lines) {
        float pen = std::round(box.x + (box.width - line.width) * alignment.x);
        for (char32_t c : line.text) {
            const Font::Glyph& g = atlas.Find(c);
            // A glyph without area, such as a space, gets no quad but still moves the pen.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                GlyphQuad q;
                // Glyph y runs downward from the baseline while the box has its origin at the
                // bottom, so y1 gives the lower edge.
                q.box = Rect{pen + g.x0 * scale, baseline - g.y1 * scale, (g.x1 - g.x0) * scale, (g.y1 - g.y0) * scale};
                q.uvMin = Vector2{g.u0, g.v0};
                q.uvMax = Vector2{g.u1, g.v1};
                quads.push_back(q);
            }
            pen += g.advance * scale;
        }
        baseline -= lineHeight;
    }
    return quads;
}

}  // namespace Engine
