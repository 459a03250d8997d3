#pragma once
#include <cstdint>

namespace Tarvex {

/// The race state every race component reads through GameManager::Instance(). Only a running race
/// (`Gameplay`) enters `Paused`, and Resume returns it there.
enum class GameState : std::int32_t {
    Win = 0,
    Lose = 1,
    InMenu = 2,
    Paused = 3,
    Gameplay = 4,
};

}  // namespace Tarvex
