#pragma once
// Colour tweaks and hexadecimal text. Hex text is RRGGBB: two upper-case digits per channel, no
// prefix and no alpha. Reading accepts "#" and "0x" anywhere, either letter case, and an optional
// AA pair when exactly 8 digits remain.
#include <string>
#include <string_view>

#include "platform/core/Color.h"

namespace Lumeno {

class ColorHelpers {
public:
    static void ApplyAlpha(Engine::Color& color, float alpha) { color.a = alpha; }
    static Engine::Color GetWithAlpha(Engine::Color color, float alpha) {
        ApplyAlpha(color, alpha);
        return color;
    }

    /// Float channels go through the standard 8-bit conversion (Engine::ToColor32) first.
    static std::string ColorToHex(const Engine::Color& color);
    static std::string ColorToHex(const Engine::Color32& color);
    static std::string ToHex(const Engine::Color& color) { return ColorToHex(color); }
    static std::string ToHex(const Engine::Color32& color) { return ColorToHex(color); }

    /// std::out_of_range when fewer than 6 characters remain after removing the prefixes;
    /// Engine::FormatError when a parsed pair is not two hexadecimal digits.
    static Engine::Color32 HexToColor(std::string_view hex);
    static Engine::Color32 ToColor(std::string_view hex) { return HexToColor(hex); }
};

}  // namespace Lumeno
