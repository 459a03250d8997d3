/*
 * Ties the overlay's visibility to the scene service's events. On awake it claims the single
 * instance, makes its object persistent and subscribes; each event then passes through a handler
 * that calls the derived class's hook and, at the start and the end, shows or hides the overlay.
 * The scene service must exist before the overlay awakes, as the subscription is not tried again.
 */
#include "framework/ui/LoadingCanvas.h"

#include "framework/core/SingleInstance.h"
#include "framework/core/SceneManager.h"
#include "platform/core/EngineLog.h"

namespace Lumeno {

ILoadingCanvas* LoadingCanvas::Instance() { return SingleInstance<ILoadingCanvas>::Get(); }
void LoadingCanvas::SetInstance(ILoadingCanvas* canvas) { SingleInstance<ILoadingCanvas>::Set(canvas); }

void LoadingCanvas::OnAwakeHandler() {
    // An overlay that loses the claim stops here, neither persistent nor subscribed, so it never
    // reacts to a load.
    if (!SingleInstance<ILoadingCanvas>::Claim(*this, this)) return;
    Engine::GameObject::MarkPersistent(GetGameObject());
    ISceneManager* scenes = SceneManager::Instance();
    if (!scenes) {
        Engine::EngineLog::Error("LoadingCanvas '" + Name() + "' found no scene service to follow");
        return;
    }
    scenes->OnSceneLoadStartedEvent().Add(this, &LoadingCanvas::OnSceneLoadStartedHandler);
    scenes->OnSceneLoadPercentChangedEvent().Add(this, &LoadingCanvas::OnSceneLoadPercentChangedHandler);
    scenes->OnSceneLoadEndedEvent().Add(this, &LoadingCanvas::OnSceneLoadEndedHandler);
}

void LoadingCanvas::OnDestroyHandler() {
    ISceneManager* scenes = SceneManager::Instance();
    if (!scenes) return;
    scenes->OnSceneLoadStartedEvent().Remove(this, &LoadingCanvas::OnSceneLoadStartedHandler);
    scenes->OnSceneLoadPercentChangedEvent().Remove(this, &LoadingCanvas::OnSceneLoadPercentChangedHandler);
    scenes->OnSceneLoadEndedEvent().Remove(this, &LoadingCanvas::OnSceneLoadEndedHandler);
}

void LoadingCanvas::OnSceneLoadStartedHandler(SceneName sceneName) {
    // The hook runs before Show so that a derived overlay can reset itself first, as
    // DefaultLoadingCanvas does by emptying its bar.
    OnSceneLoadStarted(sceneName);
    Show(true, false);
}

void LoadingCanvas::OnSceneLoadPercentChangedHandler(float percent) { OnSceneLoadPercentChanged(percent); }

void LoadingCanvas::OnSceneLoadEndedHandler(LoadSceneResult loadSceneResult, SceneName sceneName) {
    OnSceneLoadEnded(loadSceneResult, sceneName);
    Show(false, false);
}

}  // namespace Lumeno
