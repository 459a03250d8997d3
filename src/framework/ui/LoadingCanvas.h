#pragma once
// The loading overlay: shows itself when the scene service starts a scene change and hides when
// the change ends, however it ended. The first one made owns the scene events and survives scene
// changes; later ones destroy themselves while it lives. Concrete overlays fill in the hooks.
#include "framework/core/LoadSceneResult.h"
#include "framework/core/SceneName.h"
#include "framework/ui/ILoadingCanvas.h"
#include "framework/ui/UIElement.h"

namespace Lumeno {

class LoadingCanvas : public UIElement, public ILoadingCanvas {
    ENGINE_COMPONENT(LoadingCanvas)
public:
    /// The overlay that owns the scene events, or null. Nothing clears it, but it reads null once
    /// its overlay is destroyed (never a dangling overlay), so an overlay made after that takes over.
    static ILoadingCanvas* Instance();
    static void SetInstance(ILoadingCanvas* canvas);

    void OnSceneLoadStartedHandler(SceneName sceneName);
    void OnSceneLoadPercentChangedHandler(float percent);
    void OnSceneLoadEndedHandler(LoadSceneResult loadSceneResult, SceneName sceneName);

protected:
    void OnAwakeHandler() override;
    void OnDestroyHandler() override;

    virtual void OnSceneLoadStarted(SceneName) {}
    virtual void OnSceneLoadPercentChanged(float) {}
    virtual void OnSceneLoadEnded(LoadSceneResult, SceneName) {}

private:
};

}  // namespace Lumeno
