/*
 * Checks that a clip's length is known without its samples, and that samples made by a recipe are
 * produced on first read and then kept. A counter raised inside the recipe shows when it runs,
 * while playback is driven through the test world's frames. The built-in clips are then read on
 * both sides of a runtime reset to show that they share one sample buffer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/BuiltInClips.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
class AudioClipTest : public Testing::TestWorld {};

/// A recipe for `count` samples of 0.5 that counts how often it ran.
AudioClip::Recipe CountingRecipe(std::size_t count, int& runs) {
    // The counter is captured by reference, so the caller's variable must outlive each clip that
    // may still run the recipe.
    return [count, &runs] {
        ++runs;
        return std::make_shared<const std::vector<float>>(count, 0.5f);
    };
}
}  // namespace

TEST_F(AudioClipTest, AClipFromARecipeKnowsItsLengthAndMakesItsSamplesOnceWhenFirstRead) {
    int runs = 0;
    AudioClip clip("lazy", AudioMixer::kSampleRate, AudioMixer::kSampleRate / 2,
                   CountingRecipe(AudioMixer::kSampleRate / 2, runs));
    EXPECT_FLOAT_EQ(clip.Length(), 0.5f);

    // Playing it headless runs the playback clock on the length alone.
    auto* source = GameObject::Create("S")->AddComponent<AudioSource>();
    source->SetClip(&clip);
    source->Play();
    // Twelve frames at 60 per second make 0.2 s; the 30 after them bring the total to 0.7 s, past
    // the 0.5 s length.
    Step(12);
    EXPECT_NEAR(source->Time(), 0.2f, 1e-3f);
    Step(30);
    EXPECT_FALSE(source->IsPlaying()) << "it ended at its length";
    EXPECT_EQ(runs, 0) << "nothing read the samples";

    const std::vector<float>& samples = clip.Samples();
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(AudioMixer::kSampleRate / 2));
    EXPECT_EQ(&clip.Samples(), &samples);
    EXPECT_EQ(runs, 1);
}

TEST_F(AudioClipTest, ARecipeThatMakesAnotherCountIsRefusedEachTime) {
    int runs = 0;
    // The clip declares 100 samples but its recipe yields 99, so each read runs the recipe again
    // and throws.
    AudioClip clip("broken", AudioMixer::kSampleRate, 100, CountingRecipe(99, runs));
    EXPECT_THROW(clip.Samples(), GeneralError);
    EXPECT_THROW(clip.Samples(), GeneralError) << "the wrong samples were not kept";
    EXPECT_EQ(runs, 2);
    EXPECT_THROW(AudioClip("none", AudioMixer::kSampleRate, 10, AudioClip::Recipe{}), ArgumentError);
}

TEST_F(AudioClipTest, BuiltInClipsKeepTheirPromisedLengthAndShareTheirSamplesAcrossResets) {
    for (std::string_view name : BuiltInClips::Names()) {
        SCOPED_TRACE(name);
        AudioClip* clip = BuiltInClips::Find(name);
        ASSERT_NE(clip, nullptr);
        const std::size_t promised = clip->SampleCount();
        const float length = clip->Length();
        const float* data = clip->Samples().data();
        EXPECT_EQ(clip->Samples().size(), promised);
        // Count, length and buffer address are taken before the reset, so the old clip pointer is
        // not needed after it.
        Runtime::Reset();
        AudioClip* again = BuiltInClips::Find(name);
        ASSERT_NE(again, nullptr);
        EXPECT_FLOAT_EQ(again->Length(), length);
        EXPECT_EQ(again->Samples().data(), data) << "synthesised once per process, not once per reset";
    }
}
