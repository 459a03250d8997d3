#pragma once
// A player of one clip at a time: volume, mute, loop, playback position and the playing flag.
// Positions advance in the mixer at the end of each frame (by the frame's real time when headless,
// by what the device was given when windowed), only while the source is enabled and alive. A clip
// that reaches its end stops and rewinds to 0 unless it loops.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace Engine {

class AudioSource final : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    AudioClip* Clip() const { return _clip.Get(); }
    /// A different clip stops playback and rewinds.
    void SetClip(AudioClip* clip);
    float Volume() const { return _volume; }
    /// Clamped to 0..1 (NaN counts as 0).
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    /// Playback position in seconds.
    float Time() const { return static_cast<float>(_time); }
    /// Clamped to the clip's length.
    void SetTime(float seconds);
    bool IsPlaying() const { return _playing; }

    /// Plays the clip from the start (nothing without a clip).
    void Play();
    /// Holds the position; UnPause carries on from it.
    void Pause();
    void UnPause();
    /// Stops and rewinds to 0.
    void Stop();

    /// Moves the position on by `seconds` of playback (the mixer's step).
    void Advance(double seconds);

    void OnEnabled() override;
    void OnDisabled() override;
    void VisitRefs(RefVisitor& v) override { v(_clip); }

private:
    Ref<AudioClip> _clip;
    float _volume = 1;
    bool _mute = false;
    bool _loop = false;
    bool _playing = false;
    bool _paused = false;
    double _time = 0;
};

}  // namespace Engine
