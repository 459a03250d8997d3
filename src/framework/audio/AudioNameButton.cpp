/*
 * Restarts the clip by stopping its oldest listed source without a fade and playing it on a new
 * source.
 */
#include "framework/audio/AudioNameButton.h"

#include "framework/audio/AudioController.h"

namespace Lumeno {

void AudioNameButton::OnClick(const Engine::PointerEventData&) {
    IAudioController* audio = AudioController::Instance();
    if (!audio) return;
    audio->Stop(settings.soundClipName, 0);
    audio->Play(settings.soundClipName, 0, false);
}

}  // namespace Lumeno
