/*
 * Builds a set of short sounds and one music loop from notes, and hands them out by name as shared
 * audio resources. One table ties each name to a length and a build function, and both the name
 * list and the registration are derived from it. A lookup registers all the recipes on first use,
 * then loads the clip asked for. A build function runs only when its clip's samples are wanted,
 * and the result is kept for later clips of the same name.
 */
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

// Equal temperament around note 69 at 440 Hz: 12 steps double the pitch, so 81 gives 880 Hz and 57
// gives 220 Hz.
float Midi(int note) { return 440.f * std::pow(2.f, static_cast<float>(note - 69) / 12.f); }

void Coin(ClipSynth& s) {
    s.Add({.wave = Wave::Square, .start = 0, .duration = 0.07f, .hz = Midi(83), .gain = 0.25f, .decay = 8});
    // Starts just as the first note ends; 0.07 + 0.23 fills the clip's 0.3 s exactly.
    s.Add({.wave = Wave::Square, .start = 0.07f, .duration = 0.23f, .hz = Midi(88), .gain = 0.25f, .decay = 12});
}

void Punch(ClipSynth& s) {
    s.Add({.wave = Wave::Sine, .duration = 0.22f, .hz = 160, .endHz = 45, .gain = 0.8f, .decay = 18, .attack = 0.002f});
    s.Add({.wave = Wave::Noise, .duration = 0.08f, .gain = 0.5f, .decay = 40, .attack = 0.001f});
    // The filter works on what is already in the buffer, so it has to follow both notes; a note
    // added after it would stay bright.
    s.LowPass(0.35f);
}

void Jump(ClipSynth& s) {
    s.Add({.wave = Wave::Triangle, .duration = 0.32f, .hz = 280, .endHz = 880, .gain = 0.45f, .decay = 6});
}

/// A thud with a short scuff: a runner hitting the ground.
void Knockdown(ClipSynth& s) {
    s.Add({.wave = Wave::Sine, .duration = 0.3f, .hz = 120, .endHz = 40, .gain = 0.8f, .decay = 10, .attack = 0.002f});
    s.Add({.wave = Wave::Noise, .start = 0.02f, .duration = 0.2f, .gain = 0.35f, .decay = 18});
    s.LowPass(0.3f);
}

void Death(ClipSynth& s) {
    s.Add({.wave = Wave::Noise, .duration = 0.7f, .gain = 0.7f, .decay = 6, .attack = 0.02f});
    s.Add({.wave = Wave::Sine, .duration = 0.25f, .hz = 220, .endHz = 90, .gain = 0.3f, .decay = 10});
    s.LowPass(0.18f);
}

/// A rising or falling glide, for the speed pads.
void Glide(ClipSynth& s, float fromHz, float toHz) {
    s.Add({.wave = Wave::Square, .duration = 0.45f, .hz = fromHz, .endHz = toHz, .gain = 0.18f, .decay = 4});
    // The same glide an octave lower, since half the frequency at both ends keeps the two waves an
    // octave apart all the way.
    s.Add({.wave = Wave::Sine, .duration = 0.45f, .hz = fromHz / 2, .endHz = toHz / 2, .gain = 0.3f, .decay = 4});
}

void Rope(ClipSynth& s) {
    s.Add({.wave = Wave::Noise, .duration = 0.12f, .gain = 0.4f, .decay = 25, .attack = 0.002f});
    s.Add({.wave = Wave::Triangle,
           .start = 0.04f,
           .duration = 0.26f,
           .hz = Midi(64),
           .endHz = Midi(71),
           .gain = 0.35f,
           .decay = 8});
    s.LowPass(0.5f);
}

/// Three bright notes in quick succession: crossing the line.
void Finish(ClipSynth& s) {
    const int notes[] = {79, 84, 88};
    // The notes start 0.09 s apart but all end at 0.7 s, lasting 0.7, 0.61 and 0.52 s, so they
    // pile up into a chord. Together their gains reach 0.45, well under the clamp at 1.
    for (int i = 0; i < 3; ++i)
        s.Add({.wave = Wave::Square,
               .start = 0.09f * static_cast<float>(i),
               .duration = 0.7f - 0.09f * static_cast<float>(i),
               .hz = Midi(notes[i]),
               .gain = 0.15f,
               .decay = 5});
}

void Click(ClipSynth& s) {
    s.Add(
        {.wave = Wave::Sine, .duration = 0.06f, .hz = 1400, .endHz = 900, .gain = 0.4f, .decay = 60, .attack = 0.001f});
}

/// A starter's two beeps, low then high.
void Start(ClipSynth& s) {
    s.Add({.wave = Wave::Square, .duration = 0.15f, .hz = Midi(69), .gain = 0.2f, .decay = 3});
    s.Add({.wave = Wave::Square, .start = 0.3f, .duration = 0.3f, .hz = Midi(81), .gain = 0.22f, .decay = 4});
}

void Win(ClipSynth& s) {
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const float start = 0.14f * static_cast<float>(i);
        // The first three notes last 0.16 s in steps of 0.14 s, so each overlaps the next by 0.02
        // s. The last starts at 0.42 s and rings for 0.88 s, up to the clip's end at 1.3 s.
        const float length = i == 3 ? 1.3f - start : 0.16f;
        s.Add({.wave = Wave::Square,
               .start = start,
               .duration = length,
               .hz = Midi(notes[i]),
               .gain = 0.18f,
               .decay = 3});
        // Doubles the melody an octave (12 steps) lower to give it body.
        s.Add({.wave = Wave::Sine,
               .start = start,
               .duration = length,
               .hz = Midi(notes[i] - 12),
               .gain = 0.2f,
               .decay = 3});
    }
}

void Lose(ClipSynth& s) {
    const int notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        const float start = 0.3f * static_cast<float>(i);
        // Here the notes are shorter than their 0.3 s step, which leaves a gap of 0.02 s between
        // them. The last starts at 0.9 s and is held for 0.5 s, to the clip's end at 1.4 s.
        const float length = i == 3 ? 1.4f - start : 0.28f;
        // Only the last note slides, two semitones down from 64 to 62; an endHz of 0 means a
        // steady pitch for the others.
        s.Add({.wave = Wave::Triangle,
               .start = start,
               .duration = length,
               .hz = Midi(notes[i]),
               .endHz = i == 3 ? Midi(notes[i] - 2) : 0.f,
               .gain = 0.4f,
               .decay = 2});
    }
}

/// Four bars at 120 beats a minute (C, Am, F, G): bass on the beats, an arpeggio in eighths, a kick
/// on beats one and three and a hat on the off-beats. Every note ends inside the loop.
constexpr float kBeat = 0.5f;
// The last notes decide whether the loop joins cleanly: the final bass note ends at 7.95 s, the
// final arpeggio note at 7.9875 s and the final hat at 7.8 s, all before the 8 s end. Lengthening
// a note past its slot would have it cut off there without its fade.
void Music(ClipSynth& s) {
    const int roots[] = {48, 45, 41, 43};
    const int arpeggios[4][8] = {{72, 76, 79, 76, 72, 76, 79, 84},
                                 {69, 72, 76, 72, 69, 72, 76, 81},
                                 {65, 69, 72, 69, 65, 69, 72, 77},
                                 {67, 71, 74, 71, 67, 71, 74, 79}};
    for (int bar = 0; bar < 4; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            // Beats count from the start of the loop: bar 1, beat 2 is beat 6, at 3 s.
            const float t = static_cast<float>(bar * 4 + beat) * kBeat;
            s.Add({.wave = Wave::Triangle,
                   .start = t,
                   .duration = kBeat * 0.9f,
                   .hz = Midi(roots[bar]),
                   .gain = 0.3f,
                   .decay = 2});
            if (beat % 2 == 0)
                s.Add({.wave = Wave::Sine,
                       .start = t,
                       .duration = 0.16f,
                       .hz = 140,
                       .endHz = 50,
                       .gain = 0.45f,
                       .decay = 16});
            s.Add({.wave = Wave::Noise,
                   .start = t + kBeat / 2,
                   .duration = 0.05f,
                   .gain = 0.07f,
                   .decay = 60,
                   .attack = 0.001f});
        }
        for (int step = 0; step < 8; ++step) {
            // Eighths are half a beat, 0.25 s, and eight of them make a bar: bar 1, step 2 is step
            // 10, at 2.5 s.
            const float t = (static_cast<float>(bar) * 8 + static_cast<float>(step)) * kBeat / 2;
            s.Add({.wave = Wave::Square,
                   .start = t,
                   .duration = kBeat / 2 * 0.95f,
                   .hz = Midi(arpeggios[bar][step]),
                   .gain = 0.09f,
                   .decay = 5});
        }
    }
}

// Every clip: its name, its length in seconds and how to build it.
struct ClipRecipe {
    std::string_view name;
    float seconds;
    // A plain function pointer, which keeps the table constexpr; a lambda fits here only if it
    // captures nothing.
    void (*build)(ClipSynth&);
};
// The seconds must cover the latest note end in the build function, because whatever lies beyond
// is cut off. Start, for example, ends at 0.3 + 0.3 = 0.6 s. A longer value only adds a quiet
// tail, as in Knockdown, whose notes are over by 0.3 s of its 0.4 s.
constexpr ClipRecipe kRecipes[] = {
    {BuiltInClips::kCoin, 0.3f, Coin},
    {BuiltInClips::kPunch, 0.22f, Punch},
    {BuiltInClips::kJump, 0.32f, Jump},
    {BuiltInClips::kKnockdown, 0.4f, Knockdown},
    {BuiltInClips::kDeath, 0.7f, Death},
    {BuiltInClips::kSpeedUp, 0.45f, [](ClipSynth& s) { Glide(s, 330, 990); }},
    {BuiltInClips::kSlowDown, 0.45f, [](ClipSynth& s) { Glide(s, 660, 180); }},
    {BuiltInClips::kRope, 0.3f, Rope},
    {BuiltInClips::kFinish, 0.7f, Finish},
    {BuiltInClips::kWin, 1.3f, Win},
    {BuiltInClips::kLose, 1.4f, Lose},
    {BuiltInClips::kClick, 0.06f, Click},
    {BuiltInClips::kStart, 0.6f, Start},
    {BuiltInClips::kMusic, 16 * kBeat, Music},
};
// Worked out at compile time from the table, in its order, so a new recipe is listed and found
// without a second edit.
constexpr auto kNames = [] {
    std::array<std::string_view, std::size(kRecipes)> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kRecipes[i].name;
    return names;
}();

std::string ResourceName(std::string_view name) { return "Audio/" + std::string(name); }

void RegisterOnce() {
    // The initialiser of a local static runs once, so later calls cost only a check and register
    // nothing again.
    static const bool registered = [] {
        for (const ClipRecipe& recipe : kRecipes) {
            // Capturing the recipe by reference works because the table has static storage and
            // outlives the registered function.
            Resources::RegisterAsset(ResourceName(recipe.name), [&recipe] {
                // The samples are made when first read, once per process; every clip after a
                // reset shares them.
                auto make = [&recipe] {
                    // One map serves all the recipes, hence the key by name. The keys are views
                    // into the names' string literals, so they stay valid for the whole process.
                    static std::map<std::string_view, AudioClip::SampleBuffer> made;
                    AudioClip::SampleBuffer& samples = made[recipe.name];
                    if (!samples) {
                        ClipSynth s(kRate, recipe.seconds);
                        recipe.build(s);
                        samples = std::make_shared<const std::vector<float>>(s.Take());
                    }
                    return samples;
                };
                // The sample count comes from the same function that sizes the synthesiser's
                // buffer, so the two agree, and it is known without building any samples.
                return std::make_unique<AudioClip>(std::string(recipe.name), kRate,
                                                   ClipSynth::SampleCount(kRate, recipe.seconds), make);
            });
        }
        return true;
    }();
    (void)registered;
}

}  // namespace

std::span<const std::string_view> BuiltInClips::Names() { return kNames; }

AudioClip* BuiltInClips::Find(std::string_view name) {
    // Has to come before the load, which relies on the names being registered.
    RegisterOnce();
    for (std::string_view known : kNames)
        if (known == name) return Resources::Load<AudioClip>(ResourceName(name));
    // An unknown name ends here and never reaches Resources.
    return nullptr;
}

void BuiltInClips::LoadAll() {
    // The pointers are dropped on purpose, as the call is made for the loading alone.
    for (std::string_view name : kNames) Find(name);
}

}  // namespace Engine
