/*
 * Sets up the whole scene in a single step, naming the next scene before that step returns.
 */
#include "content/scenes/InitScene.h"

#include "framework/core/Initializer.h"

namespace Tarvex::Content::InitScene {

std::vector<Engine::SceneBuildStep> Steps() {
    return {[] {
        auto* initializer = Engine::GameObject::Create("Initializer")->AddComponent<Lumeno::Initializer>();
        initializer->settings.sceneToLoad = Game;
    }};
}

}  // namespace Tarvex::Content::InitScene
