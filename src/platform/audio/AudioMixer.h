#pragma once
// Our mixer. Every enabled audio source is advanced once per frame, at the end of the frame, after
// the frame's volume changes and fades. Headless (no device), positions advance by the frame's
// real time. With a device open, the mixer renders just enough audio to keep the device's queue a
// little ahead of playback and advances the sources by exactly what it rendered, so what is heard
// and what the sources report stay in step. Mixing happens on the main thread: the device is fed
// through SDL's queue, never from a callback, so no state is shared with the audio thread.
#include <cstddef>

namespace Engine {

class AudioSource;

class AudioMixer {
public:
    AudioMixer() = delete;

    static constexpr int kSampleRate = 44100;

    /// Opens the default output device; false (with one warning line) when there is none, and the
    /// mixer goes on without a device.
    static bool OpenDevice();
    static void CloseDevice();
    static bool HasDevice();

    /// Adds the sample frames (mono, kSampleRate) of every playing, unmuted source into `out`
    /// and advances the sources by `frames` samples. `out` may be null to advance only.
    static void Render(float* out, std::size_t frames);

private:
    friend class AudioSource;
    static void Add(AudioSource& source);
    static void Remove(AudioSource& source);
};

}  // namespace Engine
