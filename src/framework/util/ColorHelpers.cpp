/*
 * Converts colours to RRGGBB text and back. Writing splits each channel into two hexadecimal
 * digits; reading strips the prefixes, checks the length and then parses pair by pair, with alpha
 * left opaque unless exactly 8 characters remain.
 */
#include "framework/util/ColorHelpers.h"

#include <cstdint>
#include <stdexcept>

#include "platform/core/Errors.h"

namespace Lumeno {
namespace {

void RemoveAll(std::string& text, std::string_view part) {
    // The search resumes at the erased position because the following text has moved into it.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::uint8_t ParseByte(const std::string& text, std::size_t at) {
    const int high = HexDigit(text[at]);
    const int low = HexDigit(text[at + 1]);
    if (high < 0 || low < 0)
        throw Engine::FormatError("'" + text.substr(at, 2) + "' in colour '" + text + "' is not a hexadecimal byte");
    // For "7F" this gives 7 * 16 + 15 = 127.
    return static_cast<std::uint8_t>(high * 16 + low);
}

void AppendByte(std::string& text, std::uint8_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The high four bits come first: 200 gives 12 and 8, written as "C8".
    text += kDigits[value >> 4];
    text += kDigits[value & 0xF];
}

}  // namespace

std::string ColorHelpers::ColorToHex(const Engine::Color& color) { return ColorToHex(Engine::ToColor32(color)); }

std::string ColorHelpers::ColorToHex(const Engine::Color32& color) {
    std::string text;
    text.reserve(6);
    AppendByte(text, color.r);
    AppendByte(text, color.g);
    AppendByte(text, color.b);
    return text;
}

Engine::Color32 ColorHelpers::HexToColor(std::string_view hex) {
    std::string text(hex);
    RemoveAll(text, "0x");
    RemoveAll(text, "#");
    // ParseByte indexes without a bounds check, so this must come before the three pairs are read.
    if (text.size() < 6) throw std::out_of_range("colour '" + text + "' has fewer than 6 hexadecimal digits");
    Engine::Color32 color{ParseByte(text, 0), ParseByte(text, 2), ParseByte(text, 4), 255};
    // With any other length the extra characters are ignored: "FF80007" gives 255, 128, 0 and
    // alpha 255.
    if (text.size() == 8) color.a = ParseByte(text, 6);
    return color;
}

}  // namespace Lumeno
