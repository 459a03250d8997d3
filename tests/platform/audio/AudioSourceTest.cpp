/*
 * Exercises audio sources in two ways: by stepping frames, which moves the playback clock, and by
 * rendering straight into a buffer, which moves it by the samples mixed. The fixture makes
 * constant-level clips, so an expected mix is plain arithmetic on levels and volumes. The last
 * test looks up the built-in clips by name and checks their peaks and the end of the music loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/BuiltInClips.h"
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

class AudioSourceTest : public Testing::TestWorld {
protected:
    /// A clip of `seconds` whose every sample is `level`.
    AudioClip* Clip(float seconds, float level = 0.5f) {
        // The product is truncated to a whole sample count. Holding clips by unique_ptr keeps the
        // returned pointers valid when the vector grows.
        clips.push_back(std::make_unique<AudioClip>(
            "c", AudioMixer::kSampleRate,
            std::vector<float>(static_cast<std::size_t>(seconds * AudioMixer::kSampleRate), level)));
        return clips.back().get();
    }
    AudioSource* Source(AudioClip* clip) {
        auto* s = GameObject::Create("S")->AddComponent<AudioSource>();
        s->SetClip(clip);
        return s;
    }
    // Owns the clips, since sources are given only raw pointers to them.
    std::vector<std::unique_ptr<AudioClip>> clips;
};

}  // namespace

TEST_F(AudioSourceTest, PlaybackAdvancesByFrameTimeAndEndsOrLoops) {
    AudioSource* once = Source(Clip(0.5f));
    AudioSource* looped = Source(Clip(0.5f));
    looped->SetLoop(true);
    once->Play();
    looped->Play();
    Step(15);  // 0.25 s
    EXPECT_NEAR(once->Time(), 0.25f, 1e-4f);
    EXPECT_TRUE(once->IsPlaying());
    // 33 frames in total: the single playback passed its end at 0.5 s, while the looped one
    // wrapped and stands at 0.55 - 0.5 = 0.05 s.
    Step(18);  // 0.55 s
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_EQ(once->Time(), 0.f) << "a finished clip rewinds";
    EXPECT_TRUE(looped->IsPlaying());
    EXPECT_NEAR(looped->Time(), 0.05f, 1e-4f);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionUnPauseCarriesOnStopRewinds) {
    AudioSource* s = Source(Clip(2));
    s->Play();
    Step(30);
    s->Pause();
    // These 30 frames pass while paused and must not count: the position stays at 0.5 s, and six
    // more frames after resuming give 0.6 s.
    Step(30);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.5f, 1e-4f);
    s->UnPause();
    Step(6);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.6f, 1e-4f);
    s->Stop();
    EXPECT_EQ(s->Time(), 0.f);
    // Stopping also ends the paused state, so there is nothing left to resume here.
    s->UnPause();
    EXPECT_FALSE(s->IsPlaying()) << "only a paused source resumes";
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipAndAnotherClipStopsPlayback) {
    AudioSource* s = Source(nullptr);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    s->SetClip(Clip(1));
    s->Play();
    Step(6);
    s->SetClip(s->Clip());
    EXPECT_TRUE(s->IsPlaying()) << "the same clip again changes nothing";
    s->SetClip(Clip(1));
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.f);
}

TEST_F(AudioSourceTest, VolumeIsClampedToZeroToOne) {
    AudioSource* s = Source(nullptr);
    // NaN fails every ordered comparison, so it needs its own case; it must end up as 0.
    const std::pair<float, float> cases[] = {
        {0.3f, 0.3f}, {1.5f, 1.f}, {-0.2f, 0.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    for (auto [given, kept] : cases) {
        s->SetVolume(given);
        EXPECT_EQ(s->Volume(), kept) << given;
    }
}

TEST_F(AudioSourceTest, DisabledOrDestroyedSourcesDoNotAdvance) {
    AudioSource* s = Source(Clip(2));
    s->Play();
    s->SetEnabled(false);
    Step(30);
    EXPECT_EQ(s->Time(), 0.f);
    // Play is not called again: disabling froze the clock without ending playback, so only the 30
    // frames after this count, giving 0.5 s.
    s->SetEnabled(true);
    Step(30);
    EXPECT_NEAR(s->Time(), 0.5f, 1e-4f);
    GameObject::DestroyImmediate(&s->GetGameObject());
    Step();  // the mixer must not touch the destroyed source
}

TEST_F(AudioSourceTest, RenderMixesPlayingSourcesByVolumeSkipsMutedAndWrapsLoops) {
    const std::size_t frames = 100;
    AudioSource* a = Source(Clip(1, 0.5f));
    AudioSource* b = Source(Clip(1, 0.2f));
    AudioSource* muted = Source(Clip(1, 0.9f));
    Source(Clip(1, 0.9f));  // never played: adds nothing
    a->SetVolume(0.5f);
    muted->SetMute(true);
    a->Play();
    b->Play();
    muted->Play();
    std::vector<float> out(frames, 0.f);
    AudioMixer::Render(out.data(), frames);
    // Source a gives 0.5 * 0.5 = 0.25 and b gives 0.2 at its default volume, 0.45 together. Either
    // 0.9 clip leaking in would push the sum to 1.35.
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.5f * 0.5f + 0.2f);
    // No frame has been stepped, so the position comes from rendering alone: 100 samples divided
    // by the sample rate.
    EXPECT_NEAR(a->Time(), static_cast<float>(frames) / AudioMixer::kSampleRate, 1e-6f);
    EXPECT_NEAR(muted->Time(), a->Time(), 1e-6f) << "a muted source keeps time";

    // A looping clip of 60 samples rendered over 100: the whole output is covered.
    clips.push_back(std::make_unique<AudioClip>("short", AudioMixer::kSampleRate, std::vector<float>(60, 0.25f)));
    AudioSource* loop = Source(clips.back().get());
    a->Stop();
    b->Stop();
    loop->SetLoop(true);
    loop->Play();
    // Clears the earlier mix so that each 0.25 checked below comes from this render. The muted
    // source is still playing, but adds nothing. The loop supplies 60 samples, then its first 40
    // again.
    std::fill(out.begin(), out.end(), 0.f);
    AudioMixer::Render(out.data(), frames);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.25f; }));
}

TEST_F(AudioSourceTest, BuiltInClipsAreFoundByNameAudibleAndWithinRange) {
    for (std::string_view name : BuiltInClips::Names()) {
        SCOPED_TRACE(name);
        AudioClip* clip = BuiltInClips::Find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(BuiltInClips::Find(name), clip) << "shared, not rebuilt";
        const auto& s = clip->Samples();
        // Must stop the test when there are no samples, because the peak search below dereferences
        // the iterator it gets.
        ASSERT_FALSE(s.empty());
        // Compares magnitudes, so a trough of -0.8 outranks a crest of 0.5 and the range check
        // covers both signs.
        const float peak =
            std::abs(*std::max_element(s.begin(), s.end(), [](float x, float y) { return std::abs(x) < std::abs(y); }));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.f);
    }
    AudioClip* music = BuiltInClips::Find(BuiltInClips::kMusic);
    EXPECT_GE(music->Length(), 8.f);
    EXPECT_NEAR(music->Samples().back(), 0.f, 0.02f) << "every note ends inside the loop";
    EXPECT_EQ(BuiltInClips::Find("Nope"), nullptr);
}
