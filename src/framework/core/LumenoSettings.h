#pragma once
// The framework's settings asset, stored under the resource name "LumenoSettings".
#include "platform/core/Asset.h"
#include "platform/core/Ref.h"

namespace Lumeno {

class LoadingCanvas;

class LumenoSettings final : public Engine::Asset {
public:
    static constexpr const char* kResourceName = "LumenoSettings";

    LumenoSettings() : Engine::Asset(kResourceName) {}

    /// The loading overlay template (its LoadingCanvas component).
    const Engine::Ref<Lumeno::LoadingCanvas>& LoadingCanvas() const { return _loadingCanvas; }
    void SetLoadingCanvas(Engine::Ref<Lumeno::LoadingCanvas> canvas) { _loadingCanvas = canvas; }

    /// The settings in use; loads the asset on demand and throws NullReferenceError
    /// ("LumenoSettings not found!") when there is none.
    static LumenoSettings& Instance();
    /// Logs "Set LumenoSettings", then stores the value as given (null included).
    static void SetInstance(LumenoSettings* settings);

    void Init() {}

private:
    Engine::Ref<Lumeno::LoadingCanvas> _loadingCanvas;
};

}  // namespace Lumeno
