#pragma once
// The race state as the runners see it: without a game manager in the scene no state holds.
#include "game/race/GameState.h"

namespace Tarvex::RaceState {

bool Is(GameState state);

}  // namespace Tarvex::RaceState
