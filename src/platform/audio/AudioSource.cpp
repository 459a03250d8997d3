/*
 * Keeps one source's playback state: the position and the playing and paused flags, which are
 * never both set. The control calls only change that state, while Advance moves the position and
 * ends or loops the clip. Enabling the source adds it to the mixer and disabling removes it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"

namespace Engine {

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == _clip.Get()) return;
    _clip = clip;
    Stop();
}

void AudioSource::SetVolume(float volume) { _volume = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f); }

void AudioSource::SetTime(float seconds) {
    const float length = _clip ? _clip->Length() : 0.f;
    _time = std::isnan(seconds) ? 0.0 : std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(length));
}

void AudioSource::Play() {
    _time = 0;
    _paused = false;
    _playing = _clip && _clip->Length() > 0;
}

void AudioSource::Pause() {
    if (!_playing) return;
    _playing = false;
    _paused = true;
}

void AudioSource::UnPause() {
    // Only a paused source resumes; one that was stopped needs Play.
    if (!_paused) return;
    _paused = false;
    _playing = _clip.Get() != nullptr;
}

void AudioSource::Stop() {
    _playing = _paused = false;
    _time = 0;
}

void AudioSource::Advance(double seconds) {
    AudioClip* clip = _clip.Get();
    if (!_playing || !clip) {
        _playing = false;
        return;
    }
    const double length = clip->Length();
    _time += seconds;
    if (_time < length) return;
    if (_loop && length > 0) {
        // Keeps the overshoot so that a loop stays in time: 8.01 s into an 8 s clip becomes 0.01
        // s.
        _time = std::fmod(_time, length);
    } else {
        Stop();
    }
}

void AudioSource::OnEnabled() { AudioMixer::Add(*this); }
void AudioSource::OnDisabled() { AudioMixer::Remove(*this); }

}  // namespace Engine
