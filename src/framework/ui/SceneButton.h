#pragma once
// Requests a background switch to a scene when clicked, so the loading overlay shows meanwhile.
#include "framework/core/SceneName.h"
#include "platform/core/Component.h"

namespace Lumeno {

class SceneButton final : public Engine::Component {
    ENGINE_COMPONENT(SceneButton)
public:
    struct Settings {
        SceneName sceneName = InitScene;
    };
    Settings settings;

    void OnClick(const Engine::PointerEventData& eventData) override;
};

}  // namespace Lumeno
