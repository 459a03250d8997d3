/*
 * Mixes the registered sources into one mono signal and keeps an SDL device queue filled with it
 * at the end of each frame. With a device, sources advance by the amount of sound rendered;
 * without one, they advance by unscaled frame time, so playback still moves on in silence. The
 * source list, the device and the buffers sit in one state object, whose first use also hooks the
 * mixer into the frame loop.
 */
#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace Engine {
namespace {

constexpr int kChannels = 2;
// How far ahead of playback the device queue is kept: enough to ride out a slow frame.
constexpr double kMinLeadSeconds = 0.05;
constexpr double kLeadFrames = 2.5;

// A device of 0 means none is open. The buffers are kept between frames to reuse their memory.
struct State {
    std::vector<Ref<AudioSource>> sources;
    SDL_AudioDeviceID device = 0;
    std::vector<float> mono, stereo;
};

void EndOfFrame();

State& S() {
    static State state;
    static const bool installed = [] {
        Runtime::AddPhaseHandler(Phase::EndOfFrame, EndOfFrame);
        // A reset drops the sources but leaves the device open.
        Runtime::OnReset().Add([] { state.sources.clear(); });
        return true;
    }();
    (void)installed;
    return state;
}

/// Adds `frames` output samples of `source` into `out`, starting at its current position.
void MixSource(const AudioSource& source, float* out, std::size_t frames) {
    const AudioClip* clip = source.Clip();
    // Returns before Samples() is called, so a muted or silent source does not make its clip run a
    // recipe.
    if (!clip || !source.IsPlaying() || source.Mute() || source.Volume() <= 0) return;
    const auto& samples = clip->Samples();
    if (samples.empty()) return;
    // Clip samples per output sample: a clip at half the output rate steps by 0.5, so each of its
    // samples is used twice.
    const double step = static_cast<double>(clip->Frequency()) / AudioMixer::kSampleRate;
    const double count = static_cast<double>(samples.size());
    double position = static_cast<double>(source.Time()) * clip->Frequency();
    for (std::size_t i = 0; i < frames; ++i, position += step) {
        if (position >= count) {
            if (!source.Loop()) return;
            // fmod rather than zero keeps the fraction, so the loop stays in step: with 100
            // samples, position 100.5 becomes 0.5.
            position = std::fmod(position, count);
        }
        out[i] += samples[static_cast<std::size_t>(position)] * source.Volume();
    }
}

void FeedDevice(State& s) {
    // Bytes to frames: a stereo float frame takes 8 bytes, so 8000 queued bytes are 1000 frames.
    const double queued = static_cast<double>(SDL_GetQueuedAudioSize(s.device)) / (sizeof(float) * kChannels);
    // At 60 frames per second 2.5 frames last about 0.042 s, so the 0.05 s minimum applies; at 30
    // they last about 0.083 s and win.
    const double lead = AudioMixer::kSampleRate * std::max(kMinLeadSeconds, kLeadFrames * Time::UnscaledDeltaTime());
    // Nothing is rendered in such a frame, so the sources do not advance either.
    if (queued >= lead) return;
    const auto frames = static_cast<std::size_t>(lead - queued);
    s.mono.assign(frames, 0.f);
    AudioMixer::Render(s.mono.data(), frames);
    s.stereo.resize(frames * kChannels);
    for (std::size_t i = 0; i < frames; ++i) {
        // Sources are summed, so two at 0.8 reach 1.6 and are cut to 1.
        const float v = std::clamp(s.mono[i], -1.f, 1.f);
        s.stereo[2 * i] = s.stereo[2 * i + 1] = v;
    }
    // SDL copies the data, so the buffer can be refilled next time.
    SDL_QueueAudio(s.device, s.stereo.data(), static_cast<Uint32>(s.stereo.size() * sizeof(float)));
}

void EndOfFrame() {
    State& s = S();
    if (s.device != 0) {
        FeedDevice(s);
        // Render has already advanced the sources; going on would advance them twice.
        return;
    }
    const double seconds = Time::UnscaledDeltaTime();
    const auto sources = s.sources;  // a source may be destroyed while others advance
    for (const auto& source : sources)
        if (AudioSource* a = source.Get()) a->Advance(seconds);
}

}  // namespace

bool AudioMixer::OpenDevice() {
    State& s = S();
    if (s.device != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        EngineLog::Warning(std::string("No sound: the audio system did not start (") + SDL_GetError() + ")");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the main thread
    // With no changes allowed, SDL converts to the hardware's format itself, so the queue takes
    // exactly what `want` describes.
    s.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (s.device == 0) {
        EngineLog::Warning(std::string("No sound: no audio output device (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused.
    SDL_PauseAudioDevice(s.device, 0);
    return true;
}

void AudioMixer::CloseDevice() {
    State& s = S();
    if (s.device == 0) return;
    SDL_CloseAudioDevice(s.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // From here on EndOfFrame advances the sources by frame time again.
    s.device = 0;
}

bool AudioMixer::HasDevice() { return S().device != 0; }

// Adds to `out`, so the caller must clear it first; a null `out` only advances the sources. It
// walks a copy of the list, which lets Advance lead to Add or Remove without upsetting the loop.
void AudioMixer::Render(float* out, std::size_t frames) {
    const auto sources = S().sources;
    const double seconds = static_cast<double>(frames) / kSampleRate;
    for (const auto& source : sources) {
        AudioSource* a = source.Get();
        if (!a) continue;
        // Mixed before Advance, because MixSource reads the position the source has now.
        if (out) MixSource(*a, out, frames);
        a->Advance(seconds);
    }
}

// Clears out dead references but does not look for `source` itself: added twice, it would be mixed
// and advanced twice.
void AudioMixer::Add(AudioSource& source) {
    auto& list = S().sources;
    std::erase_if(list, [](const Ref<AudioSource>& r) { return !r; });
    list.emplace_back(&source);
}

void AudioMixer::Remove(AudioSource& source) {
    auto& list = S().sources;
    std::erase_if(list, [&](const Ref<AudioSource>& r) { return r.Get() == &source || !r; });
}

}  // namespace Engine
