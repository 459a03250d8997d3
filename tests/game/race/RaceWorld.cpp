/*
 * Builds the scene that race tests run in and gives them short ways to drive and read it. SetUp
 * adds a temporary preference store, recorded analytics, saved data, pages, a HUD and palettes to
 * the runner world, and TearDown undoes this with the store closed last. A test then usually
 * passes BaseSettings to MakeGenerator, which ties the generator to the game manager. Input
 * helpers advance the world by whole frames, while the level and page helpers go through the live
 * singletons, so they work only after SetUp.
 */
#include "game/race/RaceWorld.h"

#include <stdlib.h>

#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "framework/ui/Page.h"
#include "framework/ui/UIController.h"
#include "game/race/GameManager.h"
#include "game/racers/AIPersonController.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/input/InputEvent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIRect.h"

namespace Tarvex::Testing {
namespace {

using Engine::GameObject;
using Engine::Vector3;

// The UIRect goes on first, so the element finds a rect on its object from the moment it is added.
template <class T>
T* UIElement(GameObject& canvas, const char* name) {
    GameObject* go = GameObject::Create(name, canvas.GetTransform());
    go->AddComponent<Engine::UIRect>();
    return go->AddComponent<T>();
}

}  // namespace

void RaceWorld::SetUp() {
    RunnerWorld::SetUp();
    // The store is open before the DataManager is created, so what it loads comes from this test's
    // own directory. A failed assertion leaves only this function, with the rest of the world not
    // built.
    ASSERT_TRUE(Engine::Prefs::Open(_dir));
    Engine::AnalyticsClient::SetDirectory(_dir);
    _analyticsToken = Engine::AnalyticsClient::Sent().Add(
        [this](const Engine::AnalyticsClient::Progression& p) { analytics.push_back(p); });

    GameObject::Create("DataManager")->AddComponent<Lumeno::DataManager>();

    GameObject* pages = GameObject::Create("Pages");
    GameObject* controller = GameObject::Create("UIController");
    // Kept inactive until the page list is filled, so the controller does not wake up with an
    // empty list.
    controller->SetActive(false);
    auto* ui = controller->AddComponent<Lumeno::UIController>();
    for (PageType type : {StartPage, GameplayPage, LosePage, WinPage, SettingsPage, PausePage}) {
        auto* page = GameObject::Create("Page", pages->GetTransform())->AddComponent<Lumeno::Page>();
        // The enum value doubles as the page's order, so a page type needs no second number here.
        page->settings = {.page = type, .order = static_cast<int>(type)};
        ui->settings.pageList.emplace_back(page);
    }
    controller->SetActive(true);

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Engine::UICanvas>();
    GameObject* hudObject = GameObject::Create("UIManager");
    hudObject->SetActive(false);
    hud = hudObject->AddComponent<UIManager>();
    // Each chained assignment stores one pointer twice, in the HUD's settings and in the fixture,
    // so tests can read an element without going through the HUD. Elements not set here stay
    // empty, which the HUD accepts.
    hud->settings.currentLevel = currentLevelText = UIElement<Engine::UIText>(*canvas, "CurrentLevel");
    hud->settings.nextLevel = nextLevelText = UIElement<Engine::UIText>(*canvas, "NextLevel");
    hud->settings.coinCounterText = coinText = UIElement<Engine::UIText>(*canvas, "Coins");
    hud->settings.slider = slider = UIElement<Engine::UIImage>(*canvas, "Slider");
    hudObject->SetActive(true);

    // The palettes differ only in the grey of the ground, 0.1, 0.5 or 0.9, so the ground colour
    // tells which one is in use.
    for (float shade : {0.1f, 0.5f, 0.9f}) {
        Palette::Settings look{};
        look.ground = {shade, shade, shade, 1};
        palettes.push_back(std::make_unique<Palette>("Palette", look));
    }
}

void RaceWorld::TearDown() {
    Engine::AnalyticsClient::Sent().Remove(_analyticsToken);
    RunnerWorld::TearDown();
    // Closed after the scene is gone, so a component that saves while it is being destroyed still
    // finds the store open.
    Engine::Prefs::Close();
}

ChunkArea* RaceWorld::ChunkTemplate(const std::string& name, float length, float weight, int difficulty) {
    GameObject* root = GameObject::CreateTemplate(name);
    auto* chunk = root->AddComponent<ChunkArea>();
    chunk->settings.size = {10, 1, length};
    chunk->selection = {.randomWeight = weight, .difficulty = difficulty};
    GameObject* ground = GameObject::Create("Ground", root->GetTransform());
    ground->SetLayer(Engine::Layers::kGround);
    // The box is 1 high and centred at -0.5, so it spans -1 to 0 and its top lies at the chunk's
    // own height, where the spawn points are.
    ground->GetTransform().SetLocalPosition({0, -0.5f, 0});
    ground->AddComponent<Engine::BoxCollider>(Engine::BoxCollider::Settings{.size = {10, 1, length}});
    return chunk;
}

// The points become children of the chunk and the settings refer to their transforms, so the
// points move with the chunk. Each call adds another PointsArea, so call it once per chunk.
PointsArea* RaceWorld::AddPoints(ChunkArea& chunk, Vector3 playerPoint, const std::vector<Vector3>& botPoints) {
    GameObject& root = chunk.GetGameObject();
    auto* points = root.AddComponent<PointsArea>();
    GameObject* player = GameObject::Create("PlayerSpawn", root.GetTransform());
    player->GetTransform().SetLocalPosition(playerPoint);
    points->settings.playerSpawnPoint = &player->GetTransform();
    for (Vector3 p : botPoints) {
        GameObject* bot = GameObject::Create("BotSpawn", root.GetTransform());
        bot->GetTransform().SetLocalPosition(p);
        points->settings.aiSpawnPoints.emplace_back(&bot->GetTransform());
    }
    return points;
}

// Each call creates new templates and another PaletteManager object. It needs the palettes from
// SetUp, so call it afterwards. In the default chunk the player starts 2 units behind the row of
// bots.
LevelsGenerator::Settings RaceWorld::BaseSettings() {
    ChunkArea* defaultChunk = ChunkTemplate("Default", 10);
    AddPoints(*defaultChunk, {0, 0, -2}, {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}});
    ChunkArea* finish = ChunkTemplate("Finish", 10);
    AddPoints(*finish, {0, 0, 0}, {{-1, 0, 2}, {1, 0, 2}});
    PaletteManager::Settings targets{};
    targets.ground = &groundMaterial;
    auto* palletManager = GameObject::Create("PaletteManager")->AddComponent<PaletteManager>(targets);
    LevelsGenerator::Settings s{
        .randomSeed = 7,
        .defaultChunk = defaultChunk,
        .finishChunk = finish,
        .chunks = {ChunkTemplate("EasyA", 20, 1), ChunkTemplate("EasyB", 15, 0.5f), ChunkTemplate("Hard", 25, 1, 2)},
        .bonusChunks = {ChunkTemplate("BonusA", 20), ChunkTemplate("BonusB", 30)},
        .difficultySettings = {{.minLevelRange = 1, .maxLevelRange = 100, .difficultyLevel = 1}},
        .palletManager = palletManager};
    // Only plain pointers are passed on; the fixture keeps ownership, so the palettes must stay
    // alive as long as the generator uses them.
    for (auto& p : palettes) s.palettes.emplace_back(p.get());
    return s;
}

std::vector<AIPersonController*> RaceWorld::LiveBots() {
    std::vector<AIPersonController*> bots;
    // Only root objects are searched, so a bot parented to another object is not listed.
    for (GameObject* root : Engine::SceneLoader::Active().RootObjects())
        if (auto* bot = root->GetComponent<AIPersonController>()) bots.push_back(bot);
    return bots;
}

// A second call points the fixture and the manager at the new generator but leaves the earlier
// object in the scene.
LevelsGenerator* RaceWorld::MakeGenerator(LevelsGenerator::Settings settings) {
    generator = GameObject::Create("LevelsGenerator")->AddComponent<LevelsGenerator>(std::move(settings));
    manager->settings.levelsGenerator = generator;
    return generator;
}

void RaceWorld::SetSavedLevel(int level) { Lumeno::DataManager::Instance()->DataContainer().SetLevel(level); }

int RaceWorld::SavedLevel() { return Lumeno::DataManager::Instance()->DataContainer().Level(); }

std::vector<std::string> RaceWorld::ChunkNames() const {
    std::vector<std::string> names;
    // Without a current level the list is empty. A destroyed chunk still takes its place as
    // "<gone>", so indexes match those of ChunkZs.
    if (const Level* level = generator->CurrentLevel())
        for (const auto& chunk : level->allChunks) names.push_back(chunk ? chunk->TypeAsString() : "<gone>");
    return names;
}

std::vector<float> RaceWorld::ChunkZs() const {
    std::vector<float> zs;
    if (const Level* level = generator->CurrentLevel())
        for (const auto& chunk : level->allChunks) zs.push_back(chunk ? chunk->GetTransform().Position().z : -1e9f);
    return zs;
}

// Press and release go into separate frames, so code that looks once per frame sees both. Two
// frames of race time pass.
void RaceWorld::Touch() {
    Frame({Engine::InputEvent::Down({100, 100})}, kDt);
    Frame({Engine::InputEvent::Up()}, kDt);
}

void RaceWorld::PressKey(const char* key) {
    Frame({Engine::InputEvent::KeyPress(key)}, kDt);
    Frame({Engine::InputEvent::KeyRelease(key)}, kDt);
}

PageType RaceWorld::CurrentPage() { return Lumeno::UIController::Instance()->GetCurrentPageType(); }

}  // namespace Tarvex::Testing
