/*
 * Each frame the z distance from the lava to the player's runner sets the glow's opacity and the
 * marker's text. Race state and player come from the live GameManager; without one, both are
 * blanked.
 */
#include "game/race/LavaWarning.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/race/GameManager.h"
#include "game/race/LavaWave.h"
#include "game/racers/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Tarvex {

// Falls off linearly: 0 units gives 0.85, 16 gives 0.425, 32 and beyond give 0. Lava ahead of the
// runner counts as distance 0.
float LavaWarning::GlowAlpha(float distance) {
    return kFullAlpha * std::clamp(1.f - std::max(distance, 0.f) / kFarDistance, 0.f, 1.f);
}

void LavaWarning::VisitRefs(Engine::RefVisitor& v) {
    v(settings.lava);
    v(settings.glow);
    v(settings.marker);
}

void LavaWarning::OnFrame() {
    const GameManager* game = GameManager::Instance();
    const PlayerController* player = game ? game->Player() : nullptr;
    const LavaWave* lava = settings.lava.Get();
    // A paused race still counts, so the warning stays up during a pause.
    const bool chasing =
        player && lava && lava->GetGameObject().ActiveInHierarchy() &&
        (game->CurrentGameState() == GameState::Gameplay || game->CurrentGameState() == GameState::Paused);
    const float distance =
        chasing ? player->GetTransform().Position().z - lava->GetTransform().Position().z : kFarDistance;
    if (Engine::UIImage* glow = settings.glow.Get()) glow->color.a = chasing ? GlowAlpha(distance) : 0.f;
    if (Engine::UIText* marker = settings.marker.Get()) {
        if (!chasing) marker->text.clear();
        else if (const std::string& text = MarkerText(static_cast<int>(std::round(std::max(distance, 0.f))));
                 marker->text != text)
            marker->text = text;
    }
}

const std::string& LavaWarning::MarkerText(int metres) {
    // The initial -1 matches no distance, since the caller passes 0 or more, so the first call
    // formats the text.
    if (metres != _markerMetres) {
        _markerText = fmt::format("LAVA {} m", metres);
        _markerMetres = metres;
    }
    return _markerText;
}

}  // namespace Tarvex
