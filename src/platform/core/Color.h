#pragma once
// Colours: `Color` holds linear RGBA channels as floats in [0, 1]; `Color32` holds 8-bit channels.
// ToColor32 is the standard conversion between them: each channel clamped to [0, 1], times 255,
// rounded half to even (so 0.5 becomes 128). NaN channels become 0.
#include <cmath>
#include <cstdint>

namespace Engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
};

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
};

namespace ColorDetail {
inline std::uint8_t ToByte(float channel) {
    const float clamped = !(channel > 0.f) ? 0.f : (channel > 1.f ? 1.f : channel);
    const float scaled = clamped * 255.f;
    const float low = std::floor(scaled);
    const float fraction = scaled - low;
    float rounded = fraction > 0.5f ? low + 1.f : low;
    if (fraction == 0.5f && std::fmod(low, 2.f) != 0.f) rounded = low + 1.f;
    return static_cast<std::uint8_t>(rounded);
}
}  // namespace ColorDetail

inline Color32 ToColor32(const Color& c) {
    return {ColorDetail::ToByte(c.r), ColorDetail::ToByte(c.g), ColorDetail::ToByte(c.b), ColorDetail::ToByte(c.a)};
}

inline Color ToColor(const Color32& c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }

}  // namespace Engine
