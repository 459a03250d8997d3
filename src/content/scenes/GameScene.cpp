#include "content/scenes/GameScene.h"

#include <memory>

#include "content/ui/ConsoleTemplate.h"
#include "content/ui/UIBuilder.h"
#include "framework/core/TimeManager.h"
#include "framework/ui/Page.h"
#include "framework/ui/UIController.h"
#include "platform/ui/UICanvas.h"

namespace Tarvex::Content::GameScene {
namespace {

using namespace UIBuilder;

struct Built {
    std::vector<Engine::Ref<Lumeno::Page>> pages;
};

Lumeno::Page* MakePage(Engine::Transform& canvas, const char* name, PageType type, int order, const char* caption,
                       Engine::Color background) {
    auto* go = Element(name, canvas, kFill);
    if (background.a > 0) go->AddComponent<Engine::UIImage>()->color = background;
    Text("Caption", go->GetTransform(), {{0, 0.7f}, {1, 0.8f}}, caption, 96, {1, 1, 1, 1});
    auto* page = go->AddComponent<Lumeno::Page>();
    page->settings.page = type;
    page->settings.order = order;
    return page;
}

void BuildUI(Built& built) {
    auto* canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::UICanvas>();
    auto& t = canvas->GetTransform();
    // Order decides which switches count as forward: start -> gameplay -> result.
    built.pages = {
        MakePage(t, "StartPage", StartPage, 0, "Tap to start", {0, 0, 0, 0}),
        MakePage(t, "GameplayPage", GameplayPage, 1, "", {0, 0, 0, 0}),
        MakePage(t, "LosePage", LosePage, 2, "You lost", {0.3f, 0.05f, 0.05f, 0.6f}),
        MakePage(t, "WinPage", WinPage, 3, "Level complete", {0.05f, 0.3f, 0.1f, 0.6f}),
    };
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
}

}  // namespace

std::vector<Engine::SceneBuildStep> Steps() {
    auto built = std::make_shared<Built>();
    return {
        [built] { BuildUI(*built); },
        [built] { BuildControllers(*built); },
        [] { ConsoleTemplate::Build(); },
    };
}

}  // namespace Tarvex::Content::GameScene
