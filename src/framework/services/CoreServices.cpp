/*
 * Creates the service objects at once, then starts a routine on the caller that loads the settings
 * asset, the loading overlay and the UI event dispatcher. The settings must be in place before the
 * overlay, because they name its template. IsLoaded reads the references the routine fills in, so
 * it turns true only near the routine's end.
 */
#include "framework/services/CoreServices.h"

#include "framework/audio/AudioController.h"
#include "framework/core/LogManager.h"
#include "framework/core/LumenoSettings.h"
#include "framework/core/SceneManager.h"
#include "framework/input/InputController.h"
#include "framework/persistence/DataManager.h"
#include "framework/ui/LoadingCanvas.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Errors.h"
#include "platform/core/Resources.h"
#include "platform/ui/UIEventSystem.h"

namespace Lumeno {
namespace {
template <class T>
void CreateService(const char* name) {
    Engine::GameObject::Create(name)->AddComponent<T>();
}
}  // namespace

void CoreServices::StartLoad(Engine::Component& caller) {
    // Order matters: logging first, the scene service before the overlay that subscribes to it.
    CreateService<LogManager>("LogManager");
    CreateService<DataManager>("DataManager");
    CreateService<SceneManager>("SceneManager");
    CreateService<AudioController>("AudioController");
    CreateService<InputController>("InputController");
    caller.StartRoutine(LoadRoutine(caller));
}

Engine::Routine CoreServices::LoadRoutine(Engine::Component&) {
    // Requested before the settings so that both loads can overlap; its result is awaited only
    // after the overlay exists.
    auto eventSystemRequest = Engine::Resources::LoadAsync(kEventSystemPath);
    Engine::EngineLog::Info("Load LumenoSettings");
    auto settingsRequest = Engine::Resources::LoadAsync(LumenoSettings::kResourceName);
    // Capturing the request by reference works because it lives in the coroutine's frame, which
    // survives the suspension.
    co_await Engine::WaitUntil{[&settingsRequest] { return settingsRequest->IsDone(); }};

    Engine::Object* asset = settingsRequest->Asset();
    auto* settings = dynamic_cast<LumenoSettings*>(asset);
    // Only an asset of the wrong type throws here; a null asset passes on to SetInstance.
    if (asset && !settings) throw Engine::InvalidCastError("\"LumenoSettings\" is not a settings asset");
    LumenoSettings::SetInstance(settings);

    const auto& overlayTemplate = LumenoSettings::Instance().LoadingCanvas();
    Engine::GameObject* overlay = Engine::GameObject::Instantiate(overlayTemplate->GetGameObject());
    _loadingCanvas = overlay->GetComponent<LoadingCanvas>();

    co_await Engine::WaitUntil{[&eventSystemRequest] { return eventSystemRequest->IsDone(); }};
    auto* eventSystemTemplate = dynamic_cast<Engine::GameObject*>(eventSystemRequest->Asset());
    if (!eventSystemTemplate)
        throw Engine::InvalidCastError(std::string("\"") + kEventSystemPath + "\" is not an object template");
    Engine::GameObject* eventSystem = Engine::GameObject::Instantiate(*eventSystemTemplate);
    _eventSystem = eventSystem->GetComponent<Engine::UIEventSystem>();
    Engine::GameObject::MarkPersistent(_eventSystem->GetGameObject());
}

// Meant to be polled, as it waits for nothing. It can turn false again if the overlay or the
// dispatcher is destroyed.
bool CoreServices::IsLoaded() { return SceneManager::Instance() != nullptr && _loadingCanvas && _eventSystem; }

}  // namespace Lumeno
