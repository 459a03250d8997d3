#include "platform/audio/BuiltInClips.h"

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/Resources.h"

namespace Engine {
namespace {

using Wave = ClipSynth::Wave;
using Note = ClipSynth::Note;
constexpr int kRate = AudioMixer::kSampleRate;
constexpr std::array<std::string_view, 14> kNames = {
    BuiltInClips::kCoin,     BuiltInClips::kPunch, BuiltInClips::kJump,   BuiltInClips::kKnockdown, BuiltInClips::kDeath,
    BuiltInClips::kSpeedUp,  BuiltInClips::kSlowDown, BuiltInClips::kRope, BuiltInClips::kFinish,   BuiltInClips::kWin,
    BuiltInClips::kLose,     BuiltInClips::kClick, BuiltInClips::kStart,  BuiltInClips::kMusic};

float Midi(int note) { return 440.f * std::pow(2.f, static_cast<float>(note - 69) / 12.f); }

std::vector<float> Coin() {
    ClipSynth s(kRate, 0.3f);
    s.Add({.wave = Wave::Square, .start = 0, .duration = 0.07f, .hz = Midi(83), .gain = 0.25f, .decay = 8});
    s.Add({.wave = Wave::Square, .start = 0.07f, .duration = 0.23f, .hz = Midi(88), .gain = 0.25f, .decay = 12});
    return s.Take();
}

std::vector<float> Punch() {
    ClipSynth s(kRate, 0.22f);
    s.Add({.wave = Wave::Sine, .duration = 0.22f, .hz = 160, .endHz = 45, .gain = 0.8f, .decay = 18, .attack = 0.002f});
    s.Add({.wave = Wave::Noise, .duration = 0.08f, .gain = 0.5f, .decay = 40, .attack = 0.001f});
    return s.LowPass(0.35f).Take();
}

std::vector<float> Jump() {
    ClipSynth s(kRate, 0.32f);
    s.Add({.wave = Wave::Triangle, .duration = 0.32f, .hz = 280, .endHz = 880, .gain = 0.45f, .decay = 6});
    return s.Take();
}

/// A thud with a short scuff: a runner hitting the ground.
std::vector<float> Knockdown() {
    ClipSynth s(kRate, 0.4f);
    s.Add({.wave = Wave::Sine, .duration = 0.3f, .hz = 120, .endHz = 40, .gain = 0.8f, .decay = 10, .attack = 0.002f});
    s.Add({.wave = Wave::Noise, .start = 0.02f, .duration = 0.2f, .gain = 0.35f, .decay = 18});
    return s.LowPass(0.3f).Take();
}

std::vector<float> Death() {
    ClipSynth s(kRate, 0.7f);
    s.Add({.wave = Wave::Noise, .duration = 0.7f, .gain = 0.7f, .decay = 6, .attack = 0.02f});
    s.Add({.wave = Wave::Sine, .duration = 0.25f, .hz = 220, .endHz = 90, .gain = 0.3f, .decay = 10});
    return s.LowPass(0.18f).Take();
}

/// A rising or falling glide, for the speed pads.
std::vector<float> Glide(float fromHz, float toHz) {
    ClipSynth s(kRate, 0.45f);
    s.Add({.wave = Wave::Square, .duration = 0.45f, .hz = fromHz, .endHz = toHz, .gain = 0.18f, .decay = 4});
    s.Add({.wave = Wave::Sine, .duration = 0.45f, .hz = fromHz / 2, .endHz = toHz / 2, .gain = 0.3f, .decay = 4});
    return s.Take();
}

std::vector<float> Rope() {
    ClipSynth s(kRate, 0.3f);
    s.Add({.wave = Wave::Noise, .duration = 0.12f, .gain = 0.4f, .decay = 25, .attack = 0.002f});
    s.Add({.wave = Wave::Triangle, .start = 0.04f, .duration = 0.26f, .hz = Midi(64), .endHz = Midi(71), .gain = 0.35f, .decay = 8});
    return s.LowPass(0.5f).Take();
}

/// Three bright notes in quick succession: crossing the line.
std::vector<float> Finish() {
    ClipSynth s(kRate, 0.7f);
    const int notes[] = {79, 84, 88};
    for (int i = 0; i < 3; ++i)
        s.Add({.wave = Wave::Square, .start = 0.09f * static_cast<float>(i), .duration = 0.7f - 0.09f * static_cast<float>(i),
               .hz = Midi(notes[i]), .gain = 0.15f, .decay = 5});
    return s.Take();
}

std::vector<float> Click() {
    ClipSynth s(kRate, 0.06f);
    s.Add({.wave = Wave::Sine, .duration = 0.06f, .hz = 1400, .endHz = 900, .gain = 0.4f, .decay = 60, .attack = 0.001f});
    return s.Take();
}

/// A starter's two beeps, low then high.
std::vector<float> Start() {
    ClipSynth s(kRate, 0.6f);
    s.Add({.wave = Wave::Square, .duration = 0.15f, .hz = Midi(69), .gain = 0.2f, .decay = 3});
    s.Add({.wave = Wave::Square, .start = 0.3f, .duration = 0.3f, .hz = Midi(81), .gain = 0.22f, .decay = 4});
    return s.Take();
}

std::vector<float> Win() {
    ClipSynth s(kRate, 1.3f);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const float start = 0.14f * static_cast<float>(i);
        const float length = i == 3 ? 1.3f - start : 0.16f;
        s.Add({.wave = Wave::Square, .start = start, .duration = length, .hz = Midi(notes[i]), .gain = 0.18f, .decay = 3});
        s.Add({.wave = Wave::Sine, .start = start, .duration = length, .hz = Midi(notes[i] - 12), .gain = 0.2f, .decay = 3});
    }
    return s.Take();
}

std::vector<float> Lose() {
    ClipSynth s(kRate, 1.4f);
    const int notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        const float start = 0.3f * static_cast<float>(i);
        const float length = i == 3 ? 1.4f - start : 0.28f;
        s.Add({.wave = Wave::Triangle, .start = start, .duration = length, .hz = Midi(notes[i]),
               .endHz = i == 3 ? Midi(notes[i] - 2) : 0.f, .gain = 0.4f, .decay = 2});
    }
    return s.Take();
}

/// Four bars at 120 beats a minute (C, Am, F, G): bass on the beats, an arpeggio in eighths, a kick
/// on beats one and three and a hat on the off-beats. Every note ends inside the loop.
std::vector<float> Music() {
    constexpr float kBeat = 0.5f;
    ClipSynth s(kRate, 16 * kBeat);
    const int roots[] = {48, 45, 41, 43};
    const int arpeggios[4][8] = {{72, 76, 79, 76, 72, 76, 79, 84},
                                 {69, 72, 76, 72, 69, 72, 76, 81},
                                 {65, 69, 72, 69, 65, 69, 72, 77},
                                 {67, 71, 74, 71, 67, 71, 74, 79}};
    for (int bar = 0; bar < 4; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            const float t = static_cast<float>(bar * 4 + beat) * kBeat;
            s.Add({.wave = Wave::Triangle, .start = t, .duration = kBeat * 0.9f, .hz = Midi(roots[bar]), .gain = 0.3f, .decay = 2});
            if (beat % 2 == 0)
                s.Add({.wave = Wave::Sine, .start = t, .duration = 0.16f, .hz = 140, .endHz = 50, .gain = 0.45f, .decay = 16});
            s.Add({.wave = Wave::Noise, .start = t + kBeat / 2, .duration = 0.05f, .gain = 0.07f, .decay = 60, .attack = 0.001f});
        }
        for (int step = 0; step < 8; ++step) {
            const float t = (static_cast<float>(bar) * 8 + static_cast<float>(step)) * kBeat / 2;
            s.Add({.wave = Wave::Square, .start = t, .duration = kBeat / 2 * 0.95f, .hz = Midi(arpeggios[bar][step]),
                   .gain = 0.09f, .decay = 5});
        }
    }
    return s.Take();
}

std::vector<float> Synthesise(std::string_view name) {
    if (name == BuiltInClips::kCoin) return Coin();
    if (name == BuiltInClips::kPunch) return Punch();
    if (name == BuiltInClips::kJump) return Jump();
    if (name == BuiltInClips::kKnockdown) return Knockdown();
    if (name == BuiltInClips::kDeath) return Death();
    if (name == BuiltInClips::kSpeedUp) return Glide(330, 990);
    if (name == BuiltInClips::kSlowDown) return Glide(660, 180);
    if (name == BuiltInClips::kRope) return Rope();
    if (name == BuiltInClips::kFinish) return Finish();
    if (name == BuiltInClips::kClick) return Click();
    if (name == BuiltInClips::kStart) return Start();
    if (name == BuiltInClips::kWin) return Win();
    if (name == BuiltInClips::kLose) return Lose();
    return Music();
}

std::string ResourceName(std::string_view name) { return "Audio/" + std::string(name); }

void RegisterOnce() {
    static const bool registered = [] {
        for (std::string_view name : kNames) {
            Resources::RegisterAsset(ResourceName(name), [name] {
                // The samples are made once per process; every load after a reset copies them.
                static std::map<std::string_view, std::vector<float>> cache;
                auto it = cache.find(name);
                if (it == cache.end()) it = cache.emplace(name, Synthesise(name)).first;
                return std::make_unique<AudioClip>(std::string(name), kRate, it->second);
            });
        }
        return true;
    }();
    (void)registered;
}

}  // namespace

std::span<const std::string_view> BuiltInClips::Names() { return kNames; }

AudioClip* BuiltInClips::Find(std::string_view name) {
    RegisterOnce();
    for (std::string_view known : kNames)
        if (known == name) return Resources::Load<AudioClip>(ResourceName(name));
    return nullptr;
}

void BuiltInClips::LoadAll() {
    for (std::string_view name : kNames) Find(name);
}

}  // namespace Engine
