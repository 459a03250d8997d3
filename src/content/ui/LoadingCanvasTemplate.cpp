/*
 * Assembles the overlay from back to front, background first and bar last, then gives the bar's
 * fill image to DefaultLoadingCanvas through its settings.
 */
#include "content/ui/LoadingCanvasTemplate.h"

#include "content/ui/UIBuilder.h"
#include "framework/ui/DefaultLoadingCanvas.h"
#include "platform/ui/UICanvas.h"

namespace Tarvex::Content::LoadingCanvasTemplate {

using namespace UIBuilder;

Engine::GameObject* Build() {
    auto* root = Engine::GameObject::CreateTemplate("DefaultLoadingCanvas");
    root->AddComponent<Engine::UICanvas>();
    auto& t = root->GetTransform();
    Image("Background", t, kFill, {0.09f, 0.08f, 0.16f, 1});
    Text("Title", t, {{0, 0.55f}, {1, 0.65f}}, "TARVEX", 120, {1, 0.78f, 0.25f, 1});
    Text("Caption", t, {{0, 0.45f}, {1, 0.5f}}, "Loading...", 48, {0.9f, 0.9f, 0.95f, 1});
    Layout bar{{0.15f, 0.38f}, {0.85f, 0.41f}};
    Image("BarBack", t, bar, {0.25f, 0.24f, 0.35f, 1});
    // Shares its layout with BarBack and is created after it, so the filled part covers the back,
    // starting from nothing at 0.
    auto* fill = Image("Bar", t, bar, {1, 0.55f, 0.15f, 1});
    fill->SetFillAmount(0);
    auto* overlay = root->AddComponent<Lumeno::DefaultLoadingCanvas>();
    overlay->settings.loadingBar = fill;
    return root;
}

}  // namespace Tarvex::Content::LoadingCanvasTemplate
