#pragma once
// The race state as the runners see it: without a game manager in the scene no state holds.
#include "game/race/GameManager.h"
#include "game/race/GameState.h"

namespace Tarvex::RaceState {

// Asked by every runner every frame: inline, it costs a load and a compare.
inline bool Is(GameState state) {
    const GameManager* manager = GameManager::Instance();
    return manager && manager->CurrentGameState() == state;
}

}  // namespace Tarvex::RaceState
