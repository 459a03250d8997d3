#pragma once
// How the windowed host opens its window.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace Engine {

struct WindowOptions {
    int width = 540;  // portrait phone shape by default
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Tarvex";

    /// Parses "WxH" (e.g. "540x960", both sides 1..16384); nullopt for anything else.
    static std::optional<Vector2Int> ParseSize(std::string_view text);
};

}  // namespace Engine
