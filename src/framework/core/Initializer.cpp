/*
 * Runs start-up once: OnStart turns away any later initializer, then a routine starts the services
 * and waits for them phase by phase. When all report loaded, it requests the next scene, sets the
 * completion flag and destroys its own object.
 */
#include "framework/core/Initializer.h"

#include "framework/core/SceneManager.h"
#include "framework/services/CoreServices.h"
#include "platform/core/Runtime.h"

namespace Lumeno {

Initializer::Initializer() : _loadableCoreServices{std::make_shared<CoreServices>()} {}

// The service pointers are not taken from the source, since sharing them would let two
// initializers start the same services.
Initializer::Initializer(const Initializer& other)
    : Engine::Component(other), settings(other.settings), _loadableCoreServices{std::make_shared<CoreServices>()} {}

namespace {
// Process-wide start-up flags; a runtime reset starts a fresh application.
struct StartupFlags {
    bool complete = false;
    bool used = false;
};
StartupFlags& Flags() {
    // Registering inside the static's initializer adds the handler once. The handler calls Flags()
    // only on a later reset; calling it during this initialization would be recursive.
    static StartupFlags flags = [] {
        Engine::Runtime::OnReset().Add([] { Flags() = StartupFlags{}; });
        return StartupFlags{};
    }();
    return flags;
}
}  // namespace

bool& Initializer::InitializationCompleteFlag() { return Flags().complete; }

bool& Initializer::WasInitializerUsed() { return Flags().used; }

void Initializer::OnStart() {
    if (InitializedAlreadyCheck()) return;
    InitApp();
}

bool Initializer::InitializedAlreadyCheck() {
    if (WasInitializerUsed()) {
        Engine::GameObject::Destroy(&GetGameObject());
        return true;
    }
    // Set before loading begins, so a second initializer is also turned away while services are
    // still loading.
    WasInitializerUsed() = true;
    return false;
}

void Initializer::InitApp() {
    Engine::Application::SetTargetFrameRate(60);
    StartRoutine(LoadServicesRoutine());
}

Engine::Routine Initializer::LoadServicesRoutine() {
    // All are started before the first wait, so loads can overlap: 2 s and 3 s can finish in about
    // 3 s, not 5.
    for (auto& service : _loadableCoreServices) service->StartLoad(*this);
    // The condition refers to the vector's own element, so the service lists must not change while
    // a wait is pending.
    for (auto& service : _loadableCoreServices) co_await Engine::WaitUntil{[&service] { return service->IsLoaded(); }};

    // Phase 2: a missing entry is a broken editor list; it throws and ends start-up here.
    for (auto& service : settings.asyncLoadableServiceTemplates) service->StartLoad(*this);
    for (auto& service : settings.asyncLoadableServiceTemplates)
        co_await Engine::WaitUntil{[&service] { return service->IsLoaded(); }};

    // Each service starts only after the one before it has loaded, so list order can express
    // dependencies.
    for (auto& service : settings.orderedLoadableServices) {
        service->StartLoad(*this);
        co_await Engine::WaitUntil{[&service] { return service->IsLoaded(); }};
    }
    OnAllServicesLoaded();
}

void Initializer::OnAllServicesLoaded() {
    ISceneManager* scenes = SceneManager::Instance();
    if (!scenes) throw Engine::NullReferenceError("the scene service does not exist");
    scenes->ChangeScene(settings.sceneToLoad, true);
    InitializationCompleteFlag() = true;
    Engine::GameObject::Destroy(&GetGameObject());
}

}  // namespace Lumeno
