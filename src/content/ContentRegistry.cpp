/*
 * Fills the engine's registries with content built in code, so that scenes, templates and assets
 * can be asked for by name. The two scenes are handed over as step lists computed during the call,
 * while the templates and the assets registered here are handed over as functions that build them.
 * Palettes, chunks and the race scene's assets go through registration functions of their own.
 */
#include "content/ContentRegistry.h"

#include "content/chunks/ChunkLibrary.h"
#include "content/palettes/PaletteLibrary.h"
#include "content/runner/RunnerTemplate.h"
#include "content/scenes/GameScene.h"
#include "content/scenes/RaceScene.h"
#include "content/scenes/InitScene.h"
#include "content/ui/EventSystemTemplate.h"
#include "content/ui/LoadingCanvasTemplate.h"
#include "framework/core/LumenoSettings.h"
#include "framework/ui/LoadingCanvas.h"
#include "framework/services/CoreServices.h"
#include "game/racers/RandomQuickPrimitive.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/Material.h"

namespace Tarvex::Content {

void RegisterAll() {
    Engine::SceneLoader::Register("InitScene", InitScene::Steps());
    Engine::SceneLoader::Register("Game", GameScene::Steps());
    Engine::Resources::RegisterTemplate(Lumeno::CoreServices::kEventSystemPath, &EventSystemTemplate::Build);
    Engine::Resources::RegisterTemplate(LoadingCanvasTemplate::kName, &LoadingCanvasTemplate::Build);
    Engine::Resources::RegisterTemplate(RunnerTemplate::kPlayerName, &RunnerTemplate::BuildPlayer);
    Engine::Resources::RegisterTemplate(RunnerTemplate::kBotName, &RunnerTemplate::BuildBot);
    // This factory itself loads the canvas template by name, so that template's registration has
    // to be in place before the factory runs.
    Engine::Resources::RegisterAsset(Lumeno::LumenoSettings::kResourceName, [] {
        auto settings = std::make_unique<Lumeno::LumenoSettings>();
        auto* overlay = Engine::Resources::Load<Engine::GameObject>(LoadingCanvasTemplate::kName);
        settings->SetLoadingCanvas(overlay->GetComponent<Lumeno::LoadingCanvas>());
        return settings;
    });
    PaletteLibrary::Register();
    ChunkLibrary::Register();
    RaceScene::RegisterAssets();
    Engine::Resources::RegisterAsset(RandomQuickPrimitive::kMaterialPath, [] {
        return std::make_unique<Engine::Material>(RandomQuickPrimitive::kMaterialPath, Engine::Color{1, 1, 1, 1});
    });
}

}  // namespace Tarvex::Content
