#pragma once
// The assets runner templates share: one state machine for every runner, and one body material per
// colour, so every runner of a colour (and every copy of its template) is recoloured at once.
// Made on first use, dropped at a runtime reset.
#include "platform/animation/AnimatorController.h"
#include "platform/core/Color.h"
#include "platform/render/Material.h"

namespace Tarvex::Content::RunnerAssets {

Engine::AnimatorController& Controller();
Engine::Material& BodyMaterial(Engine::Color color);

}  // namespace Tarvex::Content::RunnerAssets
