/*
 * Cuts a size text at its first x and puts both halves through one strict integer parser, so
 * either half failing rejects the whole.
 */
#include "platform/host/WindowOptions.h"

#include <charconv>

namespace Engine {
namespace {
constexpr int kMaxSide = 16384;

std::optional<int> ParseSide(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars succeeds on a numeric prefix, so the end check is what refuses "540x960x2", whose
    // second half "960x2" reads as 960.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value < 1 || value > kMaxSide) return std::nullopt;
    return value;
}
}  // namespace

std::optional<Vector2Int> WindowOptions::ParseSize(std::string_view text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    auto w = ParseSide(text.substr(0, x));
    auto h = ParseSide(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return Vector2Int{*w, *h};
}

}  // namespace Engine
