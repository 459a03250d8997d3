/*
 * Assembles a canvas, a list with its line pool and a status toggle, then wires the pool into the
 * logger controller on the root. The start flag is read only during `Build`, so `SetStartOn` has
 * to be called before it; the flag decides both whether the toggle is visible and whether the
 * controller subscribes.
 */
#include "content/ui/ConsoleTemplate.h"

#include "content/ui/ConsoleLineLayout.h"
#include "content/ui/UIBuilder.h"
#include "framework/console/LogSubscriptionToggleButton.h"
#include "framework/console/UILogElement.h"
#include "framework/console/UILoggerController.h"
#include "framework/pooling/Pool.h"
#include "platform/ui/UICanvas.h"

namespace Tarvex::Content::ConsoleTemplate {
namespace {

using namespace UIBuilder;

constexpr float kLineHeight = 40;
constexpr float kShowSeconds = 8;
constexpr int kInitialLines = 8;

bool g_startOn = false;

// Makes the pattern line for the pool, with the timestamp in the left fifth and the message beside
// it. The element refers to the texts of its own line.
Engine::GameObject* LineTemplate() {
    auto* line = Engine::GameObject::CreateTemplate("ConsoleLine");
    line->AddComponent<Engine::UIRect>();
    auto& t = line->GetTransform();
    auto* stamp = Text("Timestamp", t, {{0, 0}, {0.2f, 1}}, "", 28, {1, 1, 1, 1});
    auto* message = Text("Message", t, {{0.21f, 0}, {1, 1}}, "", 28, {1, 1, 1, 1});
    stamp->horizontalAlignment = message->horizontalAlignment = Engine::UIText::HorizontalAlignment::Left;
    auto* element = line->AddComponent<Lumeno::UILogElement>();
    element->settings.logText = message;
    element->settings.timestampText = stamp;
    return line;
}

}  // namespace

void SetStartOn(bool on) { g_startOn = on; }

Engine::GameObject* Build() {
    auto* root = Engine::GameObject::Create("Console");
    root->AddComponent<Engine::UICanvas>();
    auto& t = root->GetTransform();

    auto* list = Element("Lines", t, {{0.02f, 0.35f}, {0.98f, 0.9f}});
    list->AddComponent<ConsoleLineLayout>()->lineHeight = kLineHeight;
    auto* pool =
        list->AddComponent<Lumeno::Pooling::Pool>(Lumeno::Pooling::Pool::Settings{LineTemplate(), kInitialLines});

    // Anchor and pivot are both the bottom left corner, so the box starts 20 units in from the
    // left and bottom edges.
    auto* toggle = Image("LogToggle", t, {{0, 0}, {0, 0}, {20, 20}, {260, 64}, {0, 0}}, {0, 0, 0, 0.5f});
    auto* status =
        Text("Status", toggle->GetTransform(), kFill, Lumeno::LogSubscriptionToggleButton::kOffText, 28, {1, 1, 1, 1});
    toggle->GetGameObject().AddComponent<Lumeno::LogSubscriptionToggleButton>()->settings.statusText = status;
    // A debugging aid: players never see the toggle unless the game was started with the console.
    toggle->GetGameObject().SetActive(g_startOn);

    auto* console = root->AddComponent<Lumeno::UILoggerController>();
    console->settings.uiTextsPool = pool;
    console->settings.defaultShowDelay = kShowSeconds;
    // Subscribing comes after the pool and delay are set, so a message that arrives at once finds
    // both in place.
    if (g_startOn) console->SetIsSubscribed(true);
    return root;
}

}  // namespace Tarvex::Content::ConsoleTemplate
