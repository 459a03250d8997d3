#pragma once
// The application's scenes; each member's name is the scene's name.
#include <optional>
#include <string_view>

enum SceneName : int { InitScene = 0, Game = 1 };

namespace Lumeno {

constexpr std::string_view SceneNameToString(SceneName name) {
    switch (name) {
        case InitScene: return "InitScene";
        case Game: return "Game";
    }
    return {};
}

/// Exact, case-sensitive match of a member name.
constexpr std::optional<SceneName> SceneNameFromString(std::string_view text) {
    for (SceneName n : {InitScene, Game})
        if (SceneNameToString(n) == text) return n;
    return std::nullopt;
}

}  // namespace Lumeno
