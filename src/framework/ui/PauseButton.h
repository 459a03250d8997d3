#pragma once
// Writes its configured pause flag when clicked: a pause button holds true, a resume button false.
#include "platform/core/Component.h"

namespace Lumeno {

class PauseButton final : public Engine::Component {
    ENGINE_COMPONENT(PauseButton)
public:
    struct Settings {
        bool isPaused = false;
    };
    Settings settings;

    void OnClick(const Engine::PointerEventData& eventData) override;
};

}  // namespace Lumeno
