#include "framework/ui/LoadingCanvas.h"

#include "framework/core/SceneManager.h"
#include "platform/core/EngineLog.h"

namespace Lumeno {

Engine::Ref<ILoadingCanvas>& LoadingCanvas::InstanceRef() {
    static Engine::Ref<ILoadingCanvas> instance;
    return instance;
}

ILoadingCanvas* LoadingCanvas::Instance() { return InstanceRef().Get(); }
void LoadingCanvas::SetInstance(ILoadingCanvas* canvas) { InstanceRef() = canvas; }

void LoadingCanvas::OnAwakeHandler() {
    if (Instance()) {
        Engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    SetInstance(this);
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
    OnSceneLoadStarted(sceneName);
    Show(true, false);
}

void LoadingCanvas::OnSceneLoadPercentChangedHandler(float percent) { OnSceneLoadPercentChanged(percent); }

void LoadingCanvas::OnSceneLoadEndedHandler(LoadSceneResult loadSceneResult, SceneName sceneName) {
    OnSceneLoadEnded(loadSceneResult, sceneName);
    Show(false, false);
}

}  // namespace Lumeno
