#include "content/scenes/GameScene.h"

#include <memory>

#include "content/scenes/RaceScene.h"
#include "content/ui/ConsoleTemplate.h"
#include "content/ui/UIBuilder.h"
#include "framework/core/TimeManager.h"
#include "framework/ui/Page.h"
#include "framework/ui/UIController.h"
#include "game/race/UIManager.h"
#include "platform/ui/UICanvas.h"

namespace Tarvex::Content::GameScene {
namespace {

using namespace UIBuilder;

struct Built {
    std::vector<Engine::Ref<Lumeno::Page>> pages;
    Tarvex::UIManager::Settings hud;
    RaceScene::Ui race{};
};

const Engine::Color kWhite{1, 1, 1, 1};
const Engine::Color kGold{1.f, 0.82f, 0.25f, 1.f};

struct MadePage {
    Lumeno::Page* page;
    Engine::UIText* caption;
};

MadePage MakePage(Engine::Transform& canvas, const char* name, PageType type, int order, const char* caption,
                  Engine::Color background) {
    auto* go = Element(name, canvas, kFill);
    if (background.a > 0) go->AddComponent<Engine::UIImage>()->color = background;
    Engine::UIText* text = Text("Caption", go->GetTransform(), {{0, 0.7f}, {1, 0.8f}}, caption, 96, kWhite);
    auto* page = go->AddComponent<Lumeno::Page>();
    page->settings.page = type;
    page->settings.order = order;
    return {page, text};
}

/// A level badge: a disc-like square with the number in it.
Engine::UIText* LevelBadge(const char* name, Engine::Transform& parent, Engine::Vector2 position, Engine::Color color) {
    Engine::UIImage* badge = Image(name, parent, {{0.5f, 1}, {0.5f, 1}, position, {110, 110}}, color);
    return Text("Number", badge->GetTransform(), kFill, "1", 60, {0.1f, 0.1f, 0.15f, 1});
}

void BuildStartHud(Engine::Transform& page, Tarvex::UIManager::Settings& hud) {
    hud.currentLevelText = Text("LevelLabel", page, {{0, 0.9f}, {1, 0.94f}}, "LEVEL", 56, kGold);
    hud.currentLevelMask = Text("LevelNumber", page, {{0, 0.82f}, {1, 0.9f}}, "1", 120, kGold);
    hud.fingerImage = Image("Finger", page, {{0.5f, 0.3f}, {0.5f, 0.3f}, {0, 0}, {110, 150}}, {1, 1, 1, 0.9f});
    Text("Hint", page, {{0, 0.2f}, {1, 0.25f}}, "Hold and drag to steer", 48, kWhite);
}

void BuildGameplayHud(Engine::Transform& page, Tarvex::UIManager::Settings& hud) {
    Image("ProgressBack", page, {{0.5f, 1}, {0.5f, 1}, {0, -160}, {560, 36}}, {0, 0, 0, 0.35f});
    Engine::UIImage* fill = Image("Progress", page, {{0.5f, 1}, {0.5f, 1}, {0, -160}, {560, 36}}, kGold);
    fill->SetFillAmount(0);
    hud.slider = fill;
    hud.currentLevel = LevelBadge("CurrentLevel", page, {-350, -160}, kGold);
    hud.nextLevel = LevelBadge("NextLevel", page, {350, -160}, kWhite);
    Engine::UIImage* coins = Image("Coins", page, {{1, 1}, {1, 1}, {-150, -60}, {240, 80}}, {0, 0, 0, 0.35f});
    hud.coinCounterText = Text("Count", coins->GetTransform(), kFill, "0", 56, kGold);
}

/// The sky behind the track: an image the palettes give a material.
void BuildBackdrop(Built& built) {
    auto* canvas = Engine::GameObject::Create("BackdropCanvas");
    canvas->AddComponent<Engine::UICanvas>()->behindScene = true;
    built.race.backdrop = Image("Backdrop", canvas->GetTransform(), kFill, kWhite);
    built.race.backdrop->raycastTarget = false;
}

void BuildUI(Built& built) {
    BuildBackdrop(built);
    auto* canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::UICanvas>();
    auto& t = canvas->GetTransform();
    // Order decides which switches count as forward: start -> gameplay -> result.
    const MadePage start = MakePage(t, "StartPage", StartPage, 0, "Tap to start", {0, 0, 0, 0});
    const MadePage gameplay = MakePage(t, "GameplayPage", GameplayPage, 1, "", {0, 0, 0, 0});
    const MadePage lose = MakePage(t, "LosePage", LosePage, 2, "Level 1 lose!", {0.3f, 0.05f, 0.05f, 0.6f});
    const MadePage win = MakePage(t, "WinPage", WinPage, 3, "Level 1 complete!", {0.05f, 0.3f, 0.1f, 0.6f});
    built.pages = {start.page, gameplay.page, lose.page, win.page};
    built.hud.completeLevelText = win.caption;
    built.hud.loseLevelText = lose.caption;
    Engine::Transform& winPage = win.page->GetTransform();
    Text("NextLabel", winPage, {{0, 0.6f}, {1, 0.64f}}, "NEXT LEVEL", 48, kWhite);
    built.hud.nextLevelMask = Text("NextLevelNumber", winPage, {{0, 0.53f}, {1, 0.6f}}, "2", 100, kGold);
    const Layout resultButton{{0.5f, 0.3f}, {0.5f, 0.3f}, {0, 0}, {520, 150}};
    built.race.nextLevelButton = Button("NextButton", winPage, resultButton, "NEXT", {0.2f, 0.65f, 0.3f, 1});
    built.race.retryButton = Button("RetryButton", lose.page->GetTransform(), resultButton, "RETRY", {0.8f, 0.3f, 0.2f, 1});
    BuildStartHud(start.page->GetTransform(), built.hud);
    BuildGameplayHud(gameplay.page->GetTransform(), built.hud);
}

void BuildControllers(const Built& built) {
    // Built inactive: the controller reads its settings when it is created on activation.
    Engine::GameObject* host = Engine::GameObject::Create("UIController");
    host->SetActive(false);
    auto* controller = host->AddComponent<Lumeno::UIController>();
    controller->settings.pageList = built.pages;
    controller->settings.currentPage = StartPage;
    host->SetActive(true);
    Engine::GameObject::Create("TimeManager")->AddComponent<Lumeno::TimeManager>();

    Engine::GameObject* hudHost = Engine::GameObject::Create("UIManager");
    hudHost->SetActive(false);
    hudHost->AddComponent<Tarvex::UIManager>()->settings = built.hud;
    hudHost->SetActive(true);
}

}  // namespace

std::vector<Engine::SceneBuildStep> Steps() {
    auto built = std::make_shared<Built>();
    return {
        [built] { BuildUI(*built); },
        [built] { BuildControllers(*built); },
        [built] { RaceScene::Build(built->race); },
        [] { ConsoleTemplate::Build(); },
    };
}

}  // namespace Tarvex::Content::GameScene
