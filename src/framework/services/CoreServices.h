#pragma once
// The services the framework always creates, in a fixed order, plus the settings asset, the loading
// overlay and the UI event dispatcher they need.
#include "framework/core/ILoadableService.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace Engine {
class UIEventSystem;
}

namespace Lumeno {

class LoadingCanvas;

class CoreServices final : public ILoadableService {
public:
    /// Resource name of the template holding the UI event dispatcher.
    static constexpr const char* kEventSystemPath = "UI/EventSystem";

    void StartLoad(Engine::Component& caller) override;
    /// The scene service exists, and so do the overlay and the dispatcher.
    bool IsLoaded() override;

private:
    Engine::Routine LoadRoutine(Engine::Component& caller);

    Engine::Ref<Engine::UIEventSystem> _eventSystem;
    Engine::Ref<LoadingCanvas> _loadingCanvas;
};

}  // namespace Lumeno
