/*
 * Builds the canvases, pages and UI controllers of the game scene, then passes the widgets the
 * race needs on to RaceScene. The build steps share one `Built` record: the UI step fills it with
 * pages, HUD references and race widgets, and the controller and race steps read it, so the UI
 * step has to run first. Click handlers for the settings page are bound here, while the race
 * buttons are only created here and get their actions in `RaceScene::Build`.
 */
#include "content/scenes/GameScene.h"

#include <memory>

#include "content/scenes/RaceScene.h"
#include "content/ui/ConsoleTemplate.h"
#include "content/ui/UIBuilder.h"
#include "framework/core/TimeManager.h"
#include "framework/ui/SettingSwitch.h"
#include "framework/ui/Page.h"
#include "framework/ui/UIController.h"
#include "game/race/UIManager.h"
#include "platform/ui/UICanvas.h"

namespace Tarvex::Content::GameScene {
namespace {

using namespace UIBuilder;

// Carries results from `BuildUI` to the later steps. `race{}` zeroes the raw pointers, so a widget
// that has not been built yet is null rather than indeterminate.
struct Built {
    std::vector<Engine::Ref<Lumeno::Page>> pages;
    Tarvex::UIManager::Settings hud;
    RaceScene::Ui race{};
};

const Engine::Color kWhite{1, 1, 1, 1};
const Engine::Color kGold{1.f, 0.82f, 0.25f, 1.f};

// Pairs a page with its caption, because the win and lose captions are also wired into the HUD
// settings.
struct MadePage {
    Lumeno::Page* page;
    Engine::UIText* caption;
};

// Adds the full-page image only when the background's alpha is above zero, so the start and
// gameplay pages get none. The caption takes the band from 70 to 80 percent of the page's height
// and exists before a caller adds its own widgets.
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

const Engine::Color kPanel{0.05f, 0.05f, 0.1f, 0.55f};
const Engine::Color kButtonBlue{0.2f, 0.4f, 0.75f, 1};

/// A dark see-through plate behind texts, so they read on every palette's sky and ground.
Engine::Transform& Panel(const char* name, Engine::Transform& parent, const Layout& layout) {
    Engine::UIImage* panel = Image(name, parent, layout, kPanel);
    // The plate is decoration and must not take presses meant for the controls around it.
    panel->raycastTarget = false;
    return panel->GetTransform();
}

/// A level badge: a rounded-looking plate wide enough for six digits, with the number in it.
Engine::UIText* LevelBadge(const char* name, Engine::Transform& parent, Engine::Vector2 position, Engine::Color color) {
    // Both anchors are the top centre of the parent, so the badge keeps its size and `position` is
    // an offset from that point. With centred pivots, a badge at 350 with width 190 reaches inward
    // to 255 and overlaps the end of the 560-wide progress bar, at 280, by 25.
    Engine::UIImage* badge = Image(name, parent, {{0.5f, 1}, {0.5f, 1}, position, {190, 96}}, color);
    return Text("Number", badge->GetTransform(), kFill, "1", 46, {0.1f, 0.1f, 0.15f, 1});
}

/// The hint's finger: a rounded tip and a palm block under it, in white with a dark rim.
Engine::UIImage* Finger(Engine::Transform& page) {
    const Engine::Color rim{0.1f, 0.1f, 0.15f, 0.9f}, skin{1, 1, 1, 1};
    // The parent image is fully transparent and only carries the position; the visible parts are
    // its children, so moving the returned image moves the whole finger.
    Engine::UIImage* finger = Image("Finger", page, {{0.5f, 0.125f}, {0.5f, 0.125f}, {0, 0}, {70, 200}}, {0, 0, 0, 0});
    finger->raycastTarget = false;
    Engine::Transform& f = finger->GetTransform();
    const auto part = [&](const char* name, Layout layout, Engine::Color color) {
        Image(name, f, layout, color)->raycastTarget = false;
    };
    // Parts are created from back to front, so a rim has to come before the shape it frames. The
    // palm's rim shows 6 units on each side, (134 - 122) / 2, and the finger parts follow so that
    // they cover the palm's upper edge.
    part("PalmRim", {{0.5f, 0}, {0.5f, 0}, {0, 40}, {134, 94}}, rim);
    part("Palm", {{0.5f, 0}, {0.5f, 0}, {0, 40}, {122, 82}}, skin);
    part("FingerRim", {{0.5f, 0}, {0.5f, 0}, {0, 120}, {58, 150}}, rim);
    part("FingerBody", {{0.5f, 0}, {0.5f, 0}, {0, 120}, {46, 140}}, skin);
    part("Nail", {{0.5f, 0}, {0.5f, 0}, {0, 168}, {28, 30}}, {0.9f, 0.75f, 0.7f, 1});
    return finger;
}

// Stores the level texts and the finger in `hud` for UIManager. Panels are created before the
// texts they back, except the caption's, which needs reordering at the end.
void BuildStartHud(Engine::Transform& page, Tarvex::UIManager::Settings& hud) {
    Engine::Transform& levelPanel = Panel("LevelPanel", page, {{0.25f, 0.81f}, {0.75f, 0.95f}});
    hud.currentLevelText = Text("LevelLabel", levelPanel, {{0, 0.7f}, {1, 1}}, "LEVEL", 56, kGold);
    hud.currentLevelMask = Text("LevelNumber", levelPanel, {{0, 0}, {1, 0.72f}}, "1", 120, kGold);
    // Low on the screen, under the runners' feet, so the hint never hides the player's runner.
    Panel("HintPanel", page, {{0.05f, 0.015f}, {0.95f, 0.2f}});
    hud.fingerImage = Finger(page);
    Text("Hint", page, {{0, 0.025f}, {1, 0.065f}}, "Hold and drag to steer", 48, kWhite);
    // `MakePage` has already created the caption, so its panel is moved to the first place among
    // the siblings; left last, it would be drawn over the words.
    Panel("CaptionPanel", page, {{0.1f, 0.715f}, {0.9f, 0.785f}}).SetSiblingIndex(0);
}

// Splits its widgets between the two consumers: progress, level badges and coin count go to `hud`,
// while the lava glow, lava marker and pause button go to `race`.
void BuildGameplayHud(Engine::Transform& page, Built& built) {
    Tarvex::UIManager::Settings& hud = built.hud;
    Image("ProgressBack", page, {{0.5f, 1}, {0.5f, 1}, {0, -160}, {560, 36}}, {0, 0, 0, 0.35f});
    // Uses the same rectangle as ProgressBack and is created after it, so the gold covers the dark
    // bar as far as the fill amount reaches. Keep the two layouts equal when moving the bar.
    Engine::UIImage* fill = Image("Progress", page, {{0.5f, 1}, {0.5f, 1}, {0, -160}, {560, 36}}, kGold);
    fill->SetFillAmount(0);
    hud.slider = fill;
    hud.currentLevel = LevelBadge("CurrentLevel", page, {-350, -160}, kGold);
    hud.nextLevel = LevelBadge("NextLevel", page, {350, -160}, kWhite);
    Engine::UIImage* coins = Image("Coins", page, {{1, 1}, {1, 1}, {-170, -60}, {300, 80}}, {0, 0, 0, 0.35f});
    // The coin icon: a gold disc-like plate with a darker rim and a shine, left of the count.
    Engine::Transform& icon =
        Image("CoinIcon", coins->GetTransform(), {{0, 0.5f}, {0, 0.5f}, {45, 0}, {58, 58}}, {0.75f, 0.5f, 0.1f, 1})
            ->GetTransform();
    Image("Face", icon, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {46, 46}}, kGold);
    Image("Shine", icon, {{0.5f, 0.5f}, {0.5f, 0.5f}, {-8, 8}, {10, 18}}, {1, 1, 0.85f, 1});
    hud.coinCounterText = Text("Count", coins->GetTransform(), {{0.25f, 0}, {1, 1}}, "0", 56, kGold);
    // Drawn under the rest of the HUD: the lava's glow along the bottom edge and its distance.
    built.race.lavaGlow = Image("LavaGlow", page, {{0, 0}, {1, 0.14f}}, {1, 0.3f, 0.05f, 0});
    // The glow spans the bottom 14 percent of the page but starts with alpha 0, so it is invisible
    // until its colour is changed. It must not take touches, since it lies across the whole width.
    built.race.lavaGlow->raycastTarget = false;
    built.race.lavaGlow->GetTransform().SetSiblingIndex(0);
    Engine::Transform& markerPanel = Panel("LavaMarkerPanel", page, {{0.3f, 0.02f}, {0.7f, 0.06f}});
    built.race.lavaMarker = Text("LavaMarker", markerPanel, kFill, "", 44, {1, 0.85f, 0.6f, 1});
    built.race.pauseButton =
        Button("PauseButton", page, {{0, 1}, {0, 1}, {80, -60}, {110, 90}}, "II", {0.15f, 0.15f, 0.2f, 0.8f});
}

/// Opens the settings page from the start or pause page; its Close goes back to where it came from.
void BuildSettings(Engine::Transform& canvas, Built& built, Engine::Transform& startPage,
                   Engine::Transform& pausePage) {
    const MadePage settings =
        MakePage(canvas, "SettingsPage", SettingsPage, 4, "Settings", {0.05f, 0.08f, 0.2f, 0.85f});
    // `BuildUI` assigns the page list before it calls this function; a page appended earlier would
    // be lost in that assignment.
    built.pages.push_back(settings.page);
    Engine::Transform& page = settings.page->GetTransform();
    const std::pair<Lumeno::SettingSwitch::Setting, const char*> switches[] = {
        {Lumeno::SettingSwitch::Setting::Sound, "Sound"},
        {Lumeno::SettingSwitch::Setting::Music, "Music"},
        {Lumeno::SettingSwitch::Setting::Haptics, "Haptics"}};
    float y = 0.58f;
    // The anchors step down by 0.13, which puts Sound at 0.58, Music at 0.45 and Haptics at 0.32
    // of the page's height, above the Close button at 0.15. A fourth switch would land at 0.19 and
    // collide with Close.
    for (const auto& [setting, caption] : switches) {
        Engine::UIButton* button = Button(std::string(caption) + "Switch", page,
                                          {{0.5f, y}, {0.5f, y}, {0, 0}, {560, 130}}, caption, kButtonBlue);
        auto* toggle = button->GetGameObject().AddComponent<Lumeno::SettingSwitch>();
        // `Button` returns only the button, so the label is looked up among its children.
        toggle->settings = {.setting = setting,
                            .caption = caption,
                            .label = button->GetGameObject().GetComponentInChildren<Engine::UIText>()};
        y -= 0.13f;
    }
    // The handlers outlive this function, so the remembered page is held in shared storage.
    // Opening from the pause page stores `PausePage`, and Close then reads it and returns there;
    // opening from the start page stores `StartPage` in the same way.
    auto origin = std::make_shared<PageType>(StartPage);
    const auto open = [origin](PageType from) {
        return [origin, from] {
            *origin = from;
            // The controller is looked up at the click, not now, because `BuildControllers`
            // creates it in a later step. Without a controller the click changes no page.
            if (Lumeno::UIController* ui = Lumeno::UIController::Instance()) ui->SetPage(SettingsPage);
        };
    };
    Button("SettingsButton", startPage, {{1, 1}, {1, 1}, {-190, -70}, {340, 100}}, "SETTINGS", kButtonBlue)
        ->Clicked()
        .Add(open(StartPage));
    Button("SettingsButton", pausePage, {{0.5f, 0.3f}, {0.5f, 0.3f}, {0, 0}, {520, 130}}, "SETTINGS", kButtonBlue)
        ->Clicked()
        .Add(open(PausePage));
    Button("CloseButton", page, {{0.5f, 0.15f}, {0.5f, 0.15f}, {0, 0}, {520, 130}}, "CLOSE", {0.5f, 0.5f, 0.55f, 1})
        ->Clicked()
        .Add([origin] {
            if (Lumeno::UIController* ui = Lumeno::UIController::Instance()) ui->SetPage(*origin);
        });
}

// Resume sits at 0.55 and Restart at 0.42 of the page's height; `BuildSettings` adds its own
// button to this page at 0.3, so keep that slot free.
void BuildPause(Engine::Transform& page, Built& built) {
    const Layout at{{0.5f, 0.55f}, {0.5f, 0.55f}, {0, 0}, {520, 130}};
    built.race.resumeButton = Button("ResumeButton", page, at, "RESUME", {0.2f, 0.65f, 0.3f, 1});
    Layout restart = at;
    // Both anchors move together, because a difference between them would stretch the button with
    // the page instead of keeping its fixed size.
    restart.anchorMin.y = restart.anchorMax.y = 0.42f;
    built.race.restartButton = Button("RestartButton", page, restart, "RESTART", {0.8f, 0.3f, 0.2f, 1});
}

/// The sky behind the track: an image the palettes give a material.
void BuildBackdrop(Built& built) {
    auto* canvas = Engine::GameObject::Create("BackdropCanvas");
    canvas->AddComponent<Engine::UICanvas>()->behindScene = true;
    // This one image is used twice by the race: PaletteManager receives it as its background, and
    // BackdropFog reads its material's colour for the camera.
    built.race.backdrop = Image("Backdrop", canvas->GetTransform(), kFill, kWhite);
    built.race.backdrop->raycastTarget = false;
}

// Creates the pages before the widgets, since the helpers below attach their widgets to finished
// pages. `BuildSettings` comes last because it needs both the start and pause pages and the page
// list.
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
    const MadePage pause = MakePage(t, "PausePage", PausePage, 5, "Paused", {0.05f, 0.05f, 0.1f, 0.7f});
    built.pages = {start.page, gameplay.page, lose.page, win.page, pause.page};
    // The captions made by `MakePage` double as the HUD's result texts, so UIManager holds the
    // same objects that the pages show.
    built.hud.completeLevelText = win.caption;
    built.hud.loseLevelText = lose.caption;
    Engine::Transform& winPage = win.page->GetTransform();
    Text("NextLabel", winPage, {{0, 0.6f}, {1, 0.64f}}, "NEXT LEVEL", 48, kWhite);
    built.hud.nextLevelMask = Text("NextLevelNumber", winPage, {{0, 0.53f}, {1, 0.6f}}, "2", 100, kGold);
    const Layout resultButton{{0.5f, 0.3f}, {0.5f, 0.3f}, {0, 0}, {520, 150}};
    built.race.nextLevelButton = Button("NextButton", winPage, resultButton, "NEXT", {0.2f, 0.65f, 0.3f, 1});
    built.race.retryButton =
        Button("RetryButton", lose.page->GetTransform(), resultButton, "RETRY", {0.8f, 0.3f, 0.2f, 1});
    BuildStartHud(start.page->GetTransform(), built.hud);
    BuildGameplayHud(gameplay.page->GetTransform(), built);
    BuildPause(pause.page->GetTransform(), built);
    BuildSettings(t, built, start.page->GetTransform(), pause.page->GetTransform());
}

// Copies the page list and HUD references out of `built`, which must already be filled.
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
    // Set while the host is inactive for the same reason as the controller's settings above.
    hudHost->AddComponent<Tarvex::UIManager>()->settings = built.hud;
    hudHost->SetActive(true);
}

}  // namespace

// Each of the first three steps holds a share of `built`, so the record outlives this call, even
// when the steps run in different frames, and is released with the last of them. The console step
// needs nothing from it.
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
