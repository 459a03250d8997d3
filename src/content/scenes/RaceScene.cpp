/*
 * Creates the race's objects in the order of their references: player, camera, lava, palette
 * manager, level generator, and then the game manager that ties them together. Settings hold
 * references to objects built earlier, so moving a step up can leave it without its target. The UI
 * widgets arrive through `Ui`, and their clicks are forwarded to GameManager. Templates and
 * materials are fetched by name, so they have to be registered before `Build` runs.
 */
#include "content/scenes/RaceScene.h"

#include <memory>
#include <utility>
#include <vector>

#include "content/MeshPart.h"
#include "content/chunks/ChunkLibrary.h"
#include "content/chunks/ChunkMaterials.h"
#include "content/palettes/PaletteLibrary.h"
#include "content/runner/RunnerTemplate.h"
#include "content/scenes/BackdropFog.h"
#include "game/race/GameManager.h"
#include "game/race/LavaWarning.h"
#include "game/race/LavaWave.h"
#include "game/race/LevelsGenerator.h"
#include "game/race/RaceHaptics.h"
#include "game/race/RaceSounds.h"
#include "game/racers/AIPersonController.h"
#include "game/racers/CameraController.h"
#include "game/racers/IndicatorController.h"
#include "game/racers/PaletteManager.h"
#include "game/racers/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"

namespace Tarvex::Content::RaceScene {
namespace {

using Engine::GameObject;
using Engine::Vector3;

// Where the player's runner waits before the first level places it: the start chunk's spawn.
const Vector3 kPlayerStart{0, 0.5f, -2};
// Added to the player's start of (0, 0.5, -2), this places the camera at (0, 7, -10).
const Vector3 kCameraOffset{0, 6.5f, -8};
// Degrees downward. With the camera 6.5 above the player, the centre of the view meets the
// player's height 6.5 / tan 28, about 12.2 units ahead of the camera, which is roughly 4.2 beyond
// the player. Changing the offset shifts this point, so tune the two together.
constexpr float kCameraPitch = 28;
constexpr int kBotsCount = 5;
// A constant, so the generator is given the same seed in each run.
constexpr int kRandomSeed = 7919;

constexpr const char* kIndicatorMaterial = "Materials/Indicator";
constexpr const char* kLavaMaterial = "Materials/Lava";

// Links player and marker in both directions: the indicator gets the player's transform to follow,
// and the player's controller gets the indicator object. The loaded template is dereferenced at
// once, so it must be registered under `kPlayerName` beforehand.
GameObject* BuildPlayer() {
    GameObject* player = GameObject::Instantiate(*Engine::Resources::Load<GameObject>(RunnerTemplate::kPlayerName));
    player->GetTransform().SetPosition(kPlayerStart);

    // A marker over the runner's head, shown once the race runs.
    GameObject* indicator = GameObject::Create("Indicator");
    // Half a turn about the x axis turns the pyramid upside down.
    MeshPart("Arrow", indicator->GetTransform(), Engine::Mesh::Pyramid(), {0, 0, 0}, kIndicatorMaterial)
        ->GetTransform()
        .SetLocalEulerAngles({180, 0, 0});
    indicator->GetTransform().SetLocalScale(Vector3(0.35f));
    indicator->AddComponent<IndicatorController>(
        IndicatorController::Settings{.player = &player->GetTransform(), .height = 2.6f});
    indicator->SetActive(false);
    player->GetComponent<PlayerController>()->settings.indicator = indicator;
    return player;
}

void BuildCamera(GameObject& player, const Ui& ui) {
    GameObject* g = GameObject::Create("Main Camera");
    g->GetTransform().SetPosition(player.GetTransform().Position() + kCameraOffset);
    g->GetTransform().SetEulerAngles({kCameraPitch, 0, 0});
    auto* camera = g->AddComponent<Engine::Camera>();
    camera->fieldOfView = 55;
    g->AddComponent<CameraController>(CameraController::Settings{.target = &player.GetTransform(), .followSpeed = 6});
    // Takes the camera created above and the UI's backdrop image, which is how the sky's colour
    // reaches the camera's background.
    g->AddComponent<BackdropFog>(BackdropFog::Settings{.camera = camera, .backdrop = ui.backdrop});

    GameObject* light = GameObject::Create("Directional Light");
    light->GetTransform().SetEulerAngles({50, 30, 0});
    light->AddComponent<Engine::Light>()->shadowStrength = 0.5f;
}

/// Molten rock rolling up behind the start; it kills whatever runner it reaches.
LavaWave* BuildLava() {
    GameObject* lava = GameObject::Create("LavaWave");
    // The player waits at z -2, so the centre of the lava starts 14 units behind. The body is 6
    // deep, which puts its front edge at -13, 11 units behind the player.
    lava->GetTransform().SetPosition({0, 0.5f, -16});
    const Vector3 size{12, 1.6f, 6};
    MeshPart("Body", lava->GetTransform(), Engine::Mesh::Box(size), {0, 0.4f, 0}, kLavaMaterial);
    // Repeats the centre and size of the visible body, so that touching the lava and seeing it
    // touch agree; change both together. As a trigger it reports overlaps without blocking
    // runners.
    lava->AddComponent<Engine::BoxCollider>(
        Engine::BoxCollider::Settings{.center = {0, 0.4f, 0}, .size = size, .isTrigger = true});
    // Kinematic and without gravity, so physics neither drops nor pushes the wave and its movement
    // is left to code.
    lava->AddComponent<Engine::Rigidbody>(Engine::Rigidbody::Settings{.useGravity = false, .isKinematic = true});
    GameObject* embers = GameObject::Create("Embers", lava->GetTransform());
    // The body is centred at 0.4 and 1.6 high, so its top is at 0.4 + 0.8 = 1.2, where the embers
    // start. Raising the body means raising this too.
    embers->GetTransform().SetLocalPosition({0, 1.2f, 1});
    // At 30 embers a second living 0.8 seconds each, about 24 are in the air at once.
    embers->AddComponent<Engine::ParticleSystem>()->settings = {.loop = true,
                                                                .playOnAwake = true,
                                                                .rateOverTime = 30,
                                                                .startLifetime = 0.8f,
                                                                .startSpeed = 2.5f,
                                                                .spreadAngle = 35,
                                                                .startSize = 0.3f,
                                                                .endSize = 0.05f,
                                                                .startColor = {1, 0.8f, 0.2f, 1},
                                                                .endColor = {1, 0.2f, 0, 0}};
    // The ground is sought below the front edge, which the lava keeps on the track's surface.
    GameObject* probe = GameObject::Create("RaycastPoint", lava->GetTransform());
    // Half the depth of 6 gives a local z of 3, exactly the front edge; deriving it from `size`
    // keeps it there if the body is resized.
    probe->GetTransform().SetLocalPosition({0, 0, size.z / 2});
    return lava->AddComponent<LavaWave>(LavaWave::Settings{
        .speed = 6, .offsetToPlayer = 16, .raycastPoint = &probe->GetTransform(), .raycastOffset = 0});
}

// Hands over the materials under the names in ChunkMaterials, together with the backdrop image
// that BackdropFog also reads. A palette's change to that image's material therefore shows in the
// camera's background as well.
PaletteManager* BuildPaletteManager(const Ui& ui) {
    const auto material = [](const char* name) { return Engine::Resources::Load<Engine::Material>(name); };
    return GameObject::Create("PaletteManager")
        ->AddComponent<PaletteManager>(
            PaletteManager::Settings{.killingObstacleMaterial = material(ChunkMaterials::kKillingObstacle),
                                     .retardingObstacleMaterial = material(ChunkMaterials::kRetardingObstacle),
                                     .statiicObstacleMaterial = material(ChunkMaterials::kStaticObstacle),
                                     .ground = material(ChunkMaterials::kGround),
                                     .background = ui.backdrop});
}

// Turns the raw pointers from the library into the element type of the generator's list, keeping
// the order in which `LoadAll` returns them.
LevelsGenerator::ChunkList Chunks(const std::vector<std::string>& names) {
    LevelsGenerator::ChunkList list;
    for (ChunkArea* chunk : ChunkLibrary::LoadAll(names)) list.emplace_back(chunk);
    return list;
}

// Fills a complete `Settings` first and moves it into the new component at the end, so `s` must
// not be used after that. The navigation surface is created first because the settings refer to
// it.
LevelsGenerator* BuildGenerator(PaletteManager& palettes) {
    GameObject* surfaceObject = GameObject::Create("NavigationSurface");
    auto* surface = surfaceObject->AddComponent<Engine::NavigationSurface>(
        Engine::NavigationSurface::Settings{.agentRadius = 0.35f,
                                            .agentHeight = 1.8f,
                                            .agentClimb = 0.45f,
                                            .agentSlope = 40,
                                            .collect = Engine::NavigationSurface::Settings::Collect::All});

    LevelsGenerator::Settings s;
    s.randomSeed = kRandomSeed;
    s.navigationSurface = surface;
    // The bot template is loaded but not instantiated here; the generator receives the controller
    // on the template itself.
    s.aiCharacterTemplate =
        Engine::Resources::Load<GameObject>(RunnerTemplate::kBotName)->GetComponent<AIPersonController>();
    s.defaultChunk = ChunkLibrary::Load(ChunkLibrary::kDefault);
    s.finishChunk = ChunkLibrary::Load(ChunkLibrary::kFinish);
    s.chunks = Chunks(ChunkLibrary::RegularNames());
    s.bonusChunks = Chunks(ChunkLibrary::BonusNames());
    s.defaultChunksCount = 1;
    // Easy chunks first; harder bands join as the levels go up, the easiest ones leave.
    s.difficultySettings = {{1, 6, 0}, {4, 1000000, 1}, {10, 1000000, 2}};
    s.palletManager = &palettes;
    for (Palette* palette : PaletteLibrary::LoadAll()) s.palettes.emplace_back(palette);
    return GameObject::Create("LevelsGenerator")->AddComponent<LevelsGenerator>(std::move(s));
}

}  // namespace

// Registers a factory for each material, so none is constructed until its factory runs. Name and
// colour are captured by value because the loop variables are gone by then; the names point to
// string literals, which live as long as the program.
void RegisterAssets() {
    for (auto [name, color] : {std::pair{kIndicatorMaterial, Engine::Color{1, 0.85f, 0.2f, 1}},
                               std::pair{kLavaMaterial, Engine::Color{1, 0.32f, 0.05f, 1}}})
        Engine::Resources::RegisterAsset(name,
                                         [name, color] { return std::make_unique<Engine::Material>(name, color); });
}

// Every button in `ui` must be set, since binding uses it without a null check.
void Build(const Ui& ui) {
    GameObject* player = BuildPlayer();
    BuildCamera(*player, ui);
    LavaWave* lava = BuildLava();
    LevelsGenerator* generator = BuildGenerator(*BuildPaletteManager(ui));
    // Created after the player, lava and generator because its settings refer to all three.
    auto* manager =
        GameObject::Create("GameManager")
            ->AddComponent<GameManager>(GameManager::Settings{.player = player->GetComponent<PlayerController>(),
                                                              .lavaWave = lava,
                                                              .levelsGenerator = generator,
                                                              .botsCount = kBotsCount});
    GameObject::Create("LavaWarning")
        ->AddComponent<LavaWarning>(LavaWarning::Settings{.lava = lava, .glow = ui.lavaGlow, .marker = ui.lavaMarker});
    // Sounds and haptics share the manager's object, so they are destroyed along with it.
    manager->GetGameObject().AddComponent<RaceSounds>();
    manager->GetGameObject().AddComponent<RaceHaptics>();
    // The handlers keep a `Ref` instead of the raw pointer and check it at each click, so a press
    // after the manager is gone does nothing.
    const Engine::Ref<GameManager> ref = manager;
    // Takes the action as a member function pointer, so one guarded handler serves all the
    // buttons. Retry on the lose page and Restart on the pause page both run `RestartLevel`.
    const auto bind = [ref](Engine::UIButton* button, void (GameManager::*action)()) {
        button->Clicked().Add([ref, action] {
            if (GameManager* m = ref.Get()) (m->*action)();
        });
    };
    bind(ui.nextLevelButton, &GameManager::NextLevel);
    bind(ui.retryButton, &GameManager::RestartLevel);
    bind(ui.restartButton, &GameManager::RestartLevel);
    bind(ui.pauseButton, &GameManager::Pause);
    bind(ui.resumeButton, &GameManager::Resume);
}

}  // namespace Tarvex::Content::RaceScene
