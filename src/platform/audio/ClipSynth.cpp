/*
 * Renders notes into a mono float buffer whose length is fixed at construction. Each added note is
 * summed onto what is there, a low-pass filters the whole mix so far, and taking the samples
 * clamps them and moves the buffer out. The order of calls therefore shapes the sound, and Take
 * comes last.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {
namespace {
// Short fade at both ends of every note, so notes never click.
constexpr float kEdgeSeconds = 0.004f;
}  // namespace

ClipSynth::ClipSynth(int frequency, float seconds)
    : _frequency(frequency), _samples(SampleCount(frequency, seconds), 0.f) {}

std::size_t ClipSynth::SampleCount(int frequency, float seconds) {
    // Negative lengths count as 0 and fractions of a sample are dropped.
    return static_cast<std::size_t>(std::max(0.f, seconds) * static_cast<float>(frequency));
}

float ClipSynth::NextNoise() {
    // xorshift32
    _noise ^= _noise << 13;
    _noise ^= _noise >> 17;
    _noise ^= _noise << 5;
    // Maps the 32-bit state onto -1..1. Xorshift never reaches 0 from a non-zero seed, so the
    // noise can't get stuck.
    return static_cast<float>(_noise) / 2147483648.f - 1.f;
}

ClipSynth& ClipSynth::Add(const Note& note) {
    const auto rate = static_cast<float>(_frequency);
    const auto first = static_cast<std::size_t>(std::max(0.f, note.start) * rate);
    const auto count = static_cast<std::size_t>(std::max(0.f, note.duration) * rate);
    // A note that starts past the clip's end gives an end below first, and the loop is skipped.
    const std::size_t end = std::min(_samples.size(), first + count);
    double phase = 0;
    for (std::size_t i = first; i < end; ++i) {
        const float t = static_cast<float>(i - first) / rate;
        const float progress = note.duration > 0 ? t / note.duration : 0.f;
        const float hz = note.endHz > 0 ? note.hz + (note.endHz - note.hz) * progress : note.hz;
        // Adding up the phase, rather than computing it from t, keeps the wave continuous while
        // the pitch glides.
        phase += hz / rate;
        phase -= std::floor(phase);
        const auto p = static_cast<float>(phase);
        float wave = 0;
        switch (note.wave) {
            case Wave::Sine: wave = std::sin(2 * std::numbers::pi_v<float> * p); break;
            case Wave::Square: wave = p < 0.5f ? 1.f : -1.f; break;
            case Wave::Triangle: wave = 4 * std::abs(p - 0.5f) - 1; break;
            case Wave::Noise: wave = NextNoise(); break;
        }
        const float remaining = note.duration - t;
        // The lowest ramp wins: with an attack of 0.005 s, the level at 0.0025 s is half.
        const float edge = std::min({1.f, note.attack > 0 ? t / note.attack : 1.f, remaining / kEdgeSeconds});
        _samples[i] += wave * note.gain * edge * std::exp(-note.decay * t);
    }
    return *this;
}

ClipSynth& ClipSynth::LowPass(float amount) {
    // At 1 the samples pass unchanged; at 0 the output is silence.
    const float a = std::clamp(amount, 0.f, 1.f);
    float y = 0;
    for (float& s : _samples) {
        y += a * (s - y);
        s = y;
    }
    return *this;
}

std::vector<float> ClipSynth::Take() {
    for (float& s : _samples) s = std::clamp(s, -1.f, 1.f);
    return std::move(_samples);
}

}  // namespace Engine
