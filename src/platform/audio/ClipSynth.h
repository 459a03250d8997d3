#pragma once
// Builds clip samples from notes: simple waves with an attack and an exponential decay, mixed into
// a buffer of fixed length. Noise comes from our own generator, so every build is identical.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class ClipSynth {
public:
    enum class Wave { Sine, Square, Triangle, Noise };

    struct Note {
        Wave wave = Wave::Sine;
        float start = 0;     // seconds into the clip
        float duration = 0;  // seconds
        float hz = 440;
        float endHz = 0;  // > 0: the pitch glides to this by the end of the note
        float gain = 0.5f;
        float decay = 0;  // per second; 0 holds the level
        float attack = 0.005f;
    };

    ClipSynth(int frequency, float seconds);
    /// How many samples a clip of `seconds` holds at `frequency`.
    static std::size_t SampleCount(int frequency, float seconds);

    /// Mixes a note in; the part beyond the clip's end is cut off.
    ClipSynth& Add(const Note& note);
    /// Smooths everything added so far with a one-pole low-pass filter (0..1, lower is darker).
    ClipSynth& LowPass(float amount);
    /// The samples, clamped to -1..1.
    std::vector<float> Take();

private:
    float NextNoise();

    int _frequency;
    std::vector<float> _samples;
    std::uint32_t _noise = 0x9E3779B9u;
};

}  // namespace Engine
