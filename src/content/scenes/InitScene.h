#pragma once
#include <vector>

#include "platform/core/SceneLoader.h"

namespace Tarvex::Content::InitScene {

/// The first scene: one object with the start-up component, handing over to the game scene.
std::vector<Engine::SceneBuildStep> Steps();

}  // namespace Tarvex::Content::InitScene
