#pragma once
// Restarts a sound when its element is clicked.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace Lumeno {

class SoundClipButton final : public Engine::Component {
    ENGINE_COMPONENT(SoundClipButton)
public:
    struct Settings {
        Engine::Ref<Engine::AudioClip> soundClip;
    };
    Settings settings;

    void OnClick(const Engine::PointerEventData& eventData) override;
};

}  // namespace Lumeno
