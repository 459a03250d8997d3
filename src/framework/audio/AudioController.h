#pragma once
// The audio service object. Playback (sounds, music, fades) is built on the mixer; until then the
// service holds its place in start-up as the single persistent instance.
#include "platform/core/Component.h"

namespace Lumeno {

class AudioController final : public Engine::Component {
    ENGINE_COMPONENT(AudioController)
public:
    static AudioController* Instance();
    void OnCreated() override;
};

}  // namespace Lumeno
