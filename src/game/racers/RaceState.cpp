/*
 * Reads the game manager's current state and compares it, testing the manager pointer first.
 */
#include "game/racers/RaceState.h"

#include "game/race/GameManager.h"

namespace Tarvex::RaceState {

bool Is(GameState state) {
    const GameManager* manager = GameManager::Instance();
    return manager && manager->CurrentGameState() == state;
}

}  // namespace Tarvex::RaceState
