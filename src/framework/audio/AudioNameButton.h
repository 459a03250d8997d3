#pragma once
// Restarts a sound, named by its clip's name, when its element is clicked.
#include <string>

#include "platform/core/Component.h"

namespace Lumeno {

class AudioNameButton final : public Engine::Component {
    ENGINE_COMPONENT(AudioNameButton)
public:
    struct Settings {
        std::string soundClipName;
    };
    Settings settings;

    void OnClick(const Engine::PointerEventData& eventData) override;
};

}  // namespace Lumeno
