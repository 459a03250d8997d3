/*
 * A click looks up the audio controller, stops the configured clip and then plays it; without a
 * controller nothing happens.
 */
#include "framework/audio/SoundClipButton.h"

#include "framework/audio/AudioController.h"

namespace Lumeno {

void SoundClipButton::OnClick(const Engine::PointerEventData&) {
    IAudioController* audio = AudioController::Instance();
    if (!audio) return;
    audio->Stop(settings.soundClip.Get(), 0);
    audio->Play(settings.soundClip.Get(), 0, false);
}

}  // namespace Lumeno
