#pragma once
// The loading overlay with a progress bar: empty when a load starts, following the load's
// progress, full when it ends.
#include "framework/ui/LoadingCanvas.h"
#include "platform/ui/UIImage.h"

namespace Lumeno {

class DefaultLoadingCanvas final : public LoadingCanvas {
    ENGINE_COMPONENT(DefaultLoadingCanvas)
public:
    struct Settings {
        Engine::Ref<Engine::UIImage> loadingBar;  // filled horizontally by the progress
    };
    Settings settings;

    void VisitRefs(Engine::RefVisitor& v) override {
        LoadingCanvas::VisitRefs(v);
        v(settings.loadingBar);
    }

protected:
    void OnSceneLoadStarted(SceneName sceneName) override;
    void OnSceneLoadPercentChanged(float percent) override;
    void OnSceneLoadEnded(LoadSceneResult loadSceneResult, SceneName sceneName) override;

private:
    void SetFill(float amount);
};

}  // namespace Lumeno
