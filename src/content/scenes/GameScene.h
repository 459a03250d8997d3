#pragma once
#include <vector>

#include "platform/core/SceneLoader.h"

namespace Tarvex::Content::GameScene {

/// The race scene, built in steps so an asynchronous load spreads over frames.
std::vector<Engine::SceneBuildStep> Steps();

}  // namespace Tarvex::Content::GameScene
