/*
 * The marker is placed afresh each frame with no smoothing, and its rotation is untouched.
 */
#include "game/racers/IndicatorController.h"

namespace Tarvex {

void IndicatorController::OnFrame() {
    if (Engine::Transform* player = settings.player.Get())
        GetTransform().SetPosition(player->Position() + Engine::Math::kUp * settings.height);
}

}  // namespace Tarvex
