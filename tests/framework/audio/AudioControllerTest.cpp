/*
 * Plays sounds and music through the audio controller and reads the outcome from the sources
 * themselves. Sounds get a source each on a shared container object, while music runs on sources
 * of the controller's own object and cross-fades between tracks. The saved volumes live in the
 * data manager, which the fixture creates first. As frames pass, the controller's sweep brings
 * listed sounds to the saved volume and removes those that ended, so many checks need a step
 * before them, and checks of a volume set by hand must come before that step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../persistence/PrefsFixture.h"
#include "framework/audio/AudioController.h"
#include "framework/audio/AudioNameButton.h"
#include "framework/audio/SoundClipButton.h"
#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/BuiltInClips.h"
#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/PointerEventData.h"

using namespace Engine;
using Lumeno::AudioController;

namespace {

constexpr float kDt = 1.f / 60.f;

// Gives each test a data manager and a running controller, with sound saved at 1 and music at 0.8.
// The two differ so that a check can tell which of them a source took.
class AudioControllerTest : public Lumeno::Testing::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        GameObject::Create("DataManager")->AddComponent<Lumeno::DataManager>();
        // Saved before the controller is added, because its music source takes the saved volume at
        // start-up, before any step.
        Data().SetVolumeSound(1);
        Data().SetVolumeMusic(0.8f);
        audio = GameObject::Create("AudioController")->AddComponent<AudioController>();
    }

    static DataContainer& Data() { return Lumeno::DataManager::Instance()->DataContainer(); }

    /// A clip of `seconds` at 100 samples per second.
    AudioClip* Clip(const char* name, float seconds) {
        // The fixture owns the clips, so a returned pointer stays good for the whole test. When
        // the vector grows, the unique_ptrs move but the clips stay where they are. A clip of 2
        // seconds gets 200 samples.
        clips.push_back(
            std::make_unique<AudioClip>(name, 100, std::vector<float>(static_cast<std::size_t>(seconds * 100), 0.5f)));
        return clips.back().get();
    }
    /// The sound sources on the sound container.
    std::vector<AudioSource*> Sounds() const {
        return GameObject::Find(AudioController::kSoundsObjectName)->GetComponents<AudioSource>();
    }
    // The last source is the newest one. During a cross-fade the old track's source is still on
    // the object, ahead of it.
    AudioSource* Music() const { return GameObject::Find("AudioController")->GetComponents<AudioSource>().back(); }

    AudioController* audio = nullptr;
    std::vector<std::unique_ptr<AudioClip>> clips;
};

}  // namespace

TEST_F(AudioControllerTest, StartUpMakesALoopingMusicSourceAtTheSavedVolumeAndAPersistentSoundContainer) {
    EXPECT_EQ(AudioController::Instance(), audio);
    GameObject* sounds = GameObject::Find(AudioController::kSoundsObjectName);
    ASSERT_NE(sounds, nullptr);
    EXPECT_TRUE(sounds->IsPersistent());
    EXPECT_TRUE(audio->GetGameObject().IsPersistent());
    EXPECT_TRUE(Music()->Loop());
    EXPECT_FLOAT_EQ(Music()->Volume(), 0.8f);
    EXPECT_FLOAT_EQ(audio->GetMusicVolume(), 0.8f);

    // The second controller finds an instance in place and removes its own object. The Ref tests
    // false once that object is gone, which a plain pointer could not show.
    Ref<GameObject> second = GameObject::Create("AudioController2");
    second->AddComponent<AudioController>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(AudioController::Instance(), audio);
}

TEST_F(AudioControllerTest, FreshInstallationVolumesOfZeroMuteMusicAndSounds) {
    Data().SetVolumeSound(0);
    Data().SetVolumeMusic(0);
    audio->Play(Clip("a", 2), 0, false);
    Step();
    EXPECT_TRUE(Music()->Mute());
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_TRUE(Sounds()[0]->Mute());
    // Raising the volumes has to lift the mute as well as set the level; otherwise the sources
    // would stay silent at the right volume.
    Data().SetVolumeSound(0.5f);
    Data().SetVolumeMusic(0.25f);
    Step();
    EXPECT_FALSE(Music()->Mute());
    EXPECT_FALSE(Sounds()[0]->Mute());
    EXPECT_FLOAT_EQ(Sounds()[0]->Volume(), 0.5f) << "the sweep sets every sound to the saved volume";
    EXPECT_FLOAT_EQ(audio->GetMusicVolume(), 0.25f);
}

TEST_F(AudioControllerTest, PlayReturnsTheLengthAndTheSweepRemovesTheSourceOnceTheClipEnded) {
    AudioClip* clip = Clip("two", 2);
    EXPECT_FLOAT_EQ(audio->Play(clip, 0, false), 2);
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_TRUE(audio->IsSoundPlaying(clip));
    // 1.9 s is just short of the clip's 2 s, and the next 0.2 s takes it just past the end.
    StepSeconds(1.9f);
    EXPECT_EQ(Sounds().size(), 1u);
    StepSeconds(0.2f);
    EXPECT_FALSE(audio->IsSoundPlaying());
    // The sound counts as over as soon as its clip ends, but its source stays until the sweep has
    // removed it and the removal has taken effect, hence the extra frames.
    Step(2);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(audio->FindSource(clip), nullptr);
}

TEST_F(AudioControllerTest, LoopedSoundKeepsPlayingUntilStopped) {
    AudioClip* clip = Clip("loop", 0.5f);
    audio->Play(clip, 0, true);
    // Four times the clip's length, so without looping it would have ended long ago.
    StepSeconds(2);
    EXPECT_TRUE(audio->IsSoundPlaying(clip));
    // The fade lasts 0.25 s: at 0.2 s the source must still be there, and at 0.3 s the fade is
    // over. One more frame lets the source go.
    EXPECT_TRUE(audio->Stop(clip, 0.25f));
    StepSeconds(0.2f);
    EXPECT_EQ(Sounds().size(), 1u) << "still fading out";
    StepSeconds(0.1f);
    Step();
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(AudioControllerTest, TwoSoundsEndingInTheSameFrameAreBothRemovedByOneSweep) {
    // The two short sounds are neighbours in the order of playing, with the long one after them. A
    // sweep that skips the entry following one it removes would leave the second behind.
    AudioClip* keep = Clip("keep", 5);
    audio->Play(Clip("a", 1), 0, false);
    audio->Play(Clip("b", 1), 0, false);
    audio->Play(keep, 0, false);
    StepSeconds(1.05f);  // both ended at the end of the last frame
    Step();
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(Sounds()[0]->Clip(), keep);
}

TEST_F(AudioControllerTest, StopThenPlayRestartsTheSoundOnANewSource) {
    AudioClip* clip = Clip("click", 2);
    audio->Play(clip, 0, false);
    StepSeconds(0.5f);
    AudioSource* old = audio->FindSource(clip);
    auto* button = GameObject::Create("Button")->AddComponent<Lumeno::SoundClipButton>();
    button->settings.soundClip = clip;
    // The click silences the old source and starts the clip on a new one. The old source may be
    // read only until the next step, which destroys it; after that its pointer serves just for
    // comparison.
    button->OnClick(PointerEventData{});
    EXPECT_FLOAT_EQ(old->Volume(), 0) << "silenced at once";
    Step();
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_NE(Sounds()[0], old);
    EXPECT_TRUE(Sounds()[0]->IsPlaying());
    // The old source had reached 0.5 s, so a time this small shows a start from the beginning.
    EXPECT_LT(Sounds()[0]->Time(), 0.1f);
}

TEST_F(AudioControllerTest, PausedSoundStaysListedAndResumesWhereItWas) {
    AudioClip* clip = Clip("p", 3);
    audio->Play(clip, 0, false);
    StepSeconds(1);
    EXPECT_TRUE(audio->Pause(clip, 0.5f));
    StepSeconds(0.6f);
    AudioSource* source = audio->FindSource(clip);
    ASSERT_NE(source, nullptr) << "the sweep keeps a paused sound";
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(audio->IsSoundPaused(clip));
    // 0.6 s is past the 0.5 s pause fade, so the source now stands still and its time must not
    // move in the following second.
    const float at = source->Time();
    StepSeconds(1);
    EXPECT_FLOAT_EQ(source->Time(), at);

    EXPECT_TRUE(audio->UnPause(clip, 0.5f, true));
    EXPECT_FALSE(audio->IsSoundPaused(clip));
    EXPECT_TRUE(source->IsPlaying());
    // One frame is far shorter than the 0.5 s resume fade, so a volume of 0.4 right after it can
    // come only from the sweep.
    Data().SetVolumeSound(0.4f);
    Step();
    EXPECT_FLOAT_EQ(source->Volume(), 0.4f) << "the sweep overrides the resume fade";
    EXPECT_GT(source->Time(), at);

    EXPECT_FALSE(audio->Pause(Clip("none", 1), 0)) << "no source plays that clip";
    EXPECT_FALSE(audio->UnPause("none", 0, false));
    EXPECT_FALSE(audio->Stop("none", 0));
}

TEST_F(AudioControllerTest, ASoundAnswersAlikeToItsClipAndToItsName) {
    // The clip is not a built-in one: by name, a sound is found by its clip's name alone.
    for (const bool byName : {false, true}) {
        SCOPED_TRACE(byName ? "by name" : "by clip");
        // Each round uses its own clip name, so a sound left over from the first could not answer
        // for the second.
        AudioClip* clip = Clip(byName ? "by-name" : "by-clip", 3);
        const std::string name = clip->Name();
        audio->Play(clip, 0, false);
        Step();
        // Hands either the name or the clip to the generic call. Overload resolution then picks
        // the controller's method for that type, so one sequence of steps covers both sets of
        // methods.
        const auto named = [&](auto&& call) { return byName ? call(std::string_view(name)) : call(clip); };
        EXPECT_TRUE(named([&](auto key) { return audio->IsSoundPlaying(key); }));
        EXPECT_TRUE(named([&](auto key) { return audio->Pause(key, 0); }));
        Step();
        EXPECT_TRUE(named([&](auto key) { return audio->IsSoundPaused(key); }));
        named([&](auto key) {
            audio->PlayOrUnPause(key, 0, false);
            return true;
        });
        EXPECT_EQ(Sounds().size(), 1u) << "a paused sound resumes instead of starting again";
        EXPECT_FALSE(named([&](auto key) { return audio->IsSoundPaused(key); }));
        named([&](auto key) {
            audio->PlayIfNotPlaying(key, 0, false);
            return true;
        });
        EXPECT_EQ(Sounds().size(), 1u) << "a playing sound is not started twice";
        Step();  // the resume fade lands
        // Read back before a step, because the sweep returns listed sounds to the saved volume.
        named([&](auto key) { return audio->SetVolume(key, 0.25f, 0); });
        EXPECT_FLOAT_EQ(named([&](auto key) { return audio->GetSourceVolume(key); }), 0.25f);
        EXPECT_TRUE(named([&](auto key) { return audio->Stop(key, 0); }));
        Step();
        EXPECT_TRUE(Sounds().empty());
        EXPECT_FALSE(named([&](auto key) { return audio->IsSoundPlaying(key); }));
    }
}

TEST_F(AudioControllerTest, ResumingDuringAPauseFadeDoesNotEndPaused) {
    AudioClip* clip = Clip("p", 3);
    audio->Play(clip, 0, false);
    Step();
    audio->Pause(clip, 1);
    StepSeconds(0.2f);
    audio->UnPause(clip, 0, false);
    // 1.7 s after the pause began, its 1 s fade would long be over, so a pause still waiting at
    // the end of that fade would have struck by now. The 3 s clip has not run out either.
    StepSeconds(1.5f);
    EXPECT_TRUE(audio->IsSoundPlaying(clip));
}

TEST_F(AudioControllerTest, PauseUnPauseStopAndSetVolumeReachEverySound) {
    AudioClip* a = Clip("a", 3);
    AudioClip* b = Clip("b", 3);
    audio->Play(a, 0, false);
    audio->Play(b, 0, false);
    // Without a clip or name, the call goes to all listed sounds.
    audio->Pause(0);
    Step();
    EXPECT_TRUE(audio->IsSoundPaused(a) && audio->IsSoundPaused(b));
    EXPECT_FALSE(audio->IsSoundPlaying());
    audio->UnPause(0, false);
    Step();
    EXPECT_TRUE(audio->IsSoundPlaying(a) && audio->IsSoundPlaying(b));
    audio->SetVolume(0.3f, 0);
    EXPECT_FLOAT_EQ(audio->GetSourceVolume(a), 0.3f);
    EXPECT_FLOAT_EQ(audio->GetSourceVolume("b"), 0.3f);
    audio->Stop(0);
    Step();
    EXPECT_TRUE(Sounds().empty());
    // Without a source for the clip, the volume reads 0 and not the 0.3 it had last.
    EXPECT_FLOAT_EQ(audio->GetSourceVolume(a), 0);
}

TEST_F(AudioControllerTest, SetVolumeSourceCompletesARunningStopFadeFirst) {
    AudioClip* clip = Clip("s", 3);
    audio->Play(clip, 0, false);
    Step();
    AudioSource* source = audio->FindSource(clip);
    audio->StopSource(source, 1);
    StepSeconds(0.2f);
    // A new fade first brings the running one to its end. Here that end is a stop, so the source
    // leaves the list at once and is destroyed by the next step. Were the old fade simply dropped,
    // the stop would be lost and the sound would play on at 0.3.
    audio->SetVolumeSource(source, 0.3f, 0);
    EXPECT_EQ(audio->FindSource(clip), nullptr) << "the stop landed: removed from the list";
    Step();
    EXPECT_TRUE(Sounds().empty()) << "and destroyed";
}

TEST_F(AudioControllerTest, FadesEndClampedAndAMissingSourceWritesOneError) {
    // A source the controller does not list, so the sweep leaves its volume alone.
    auto* source = GameObject::Create("Free")->AddComponent<AudioSource>();
    EXPECT_FLOAT_EQ(audio->PlaySource(Clip("v", 5), source, 0, 0.2f, false), 5);
    EXPECT_FLOAT_EQ(source->Volume(), 0.2f) << "a zero-length fade sets the volume at once";
    // The target lies above the range. After 0.05 s of the 0.1 s fade the volume must be on its
    // way, and 0.1 s later it must have ended at 1.
    audio->SetVolumeSource(source, 1.7f, 0.1f);
    StepSeconds(0.05f);
    EXPECT_GT(source->Volume(), 0.2f);
    EXPECT_LT(source->Volume(), 1);
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(source->Volume(), 1) << "1.7 ends at 1";
    audio->SetVolumeSource(source, -3, 0);
    Step();
    EXPECT_FLOAT_EQ(source->Volume(), 0);

    EXPECT_FALSE(audio->SetVolume("missing", 0.5f, 0)) << "no handle";
    EXPECT_EQ(CountLines("No clip received"), 1);
    // A null clip yields a length of 0 and one more error, which takes the count from 1 to 2.
    EXPECT_FLOAT_EQ(audio->PlaySource(static_cast<AudioClip*>(nullptr), source, 0, 1, false), 0);
    EXPECT_EQ(CountLines("No clip received"), 2);
}

TEST_F(AudioControllerTest, RemoveSourceAtOutsideTheListWritesOneErrorAndKeepsEverySound) {
    AudioClip* clip = Clip("kept", 3);
    audio->Play(clip, 0, false);
    // One sound is listed, so 0 is the sole valid index: -1 lies below it, 1 is the first past the
    // end and 7 is far beyond.
    for (int index : {-1, 1, 7}) audio->RemoveSourceAt(index);
    EXPECT_EQ(LinesOf(LogType::Error).size(), 3u);
    EXPECT_EQ(CountLines("No sound source at index 1"), 1);
    Step();
    EXPECT_TRUE(audio->IsSoundPlaying(clip));
    audio->RemoveSourceAt(0);
    EXPECT_EQ(audio->FindSource(clip), nullptr);
}

TEST_F(AudioControllerTest, CrossFadeFadesTheOldTrackOutAndDestroysItAfterTheFade) {
    AudioClip* a = Clip("a", 4);
    AudioClip* b = Clip("b", 4);
    audio->PlayMusic(a, 0);
    Step();
    // Held in a Ref because this source is destroyed later in the test; the Ref then tests false
    // where a plain pointer would dangle.
    Ref<AudioSource> first = Music();
    EXPECT_TRUE(audio->IsMusicPlaying(a));
    EXPECT_FLOAT_EQ(first->Volume(), 0.8f);

    audio->PlayMusic(b, 1);
    Ref<AudioSource> second = Music();
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_TRUE(audio->IsMusicClip(b));
    EXPECT_FLOAT_EQ(second->Volume(), 0);
    // Halfway through the 1 s fade both volumes must lie strictly between 0 and the saved 0.8. The
    // 0.55 s that follow take the total to 1.05 s, just past the end.
    StepSeconds(0.5f);
    ASSERT_TRUE(first);
    EXPECT_GT(first->Volume(), 0);
    EXPECT_LT(first->Volume(), 0.8f);
    EXPECT_GT(second->Volume(), 0);
    EXPECT_LT(second->Volume(), 0.8f);
    StepSeconds(0.55f);
    EXPECT_FALSE(first) << "destroyed after the fade";
    ASSERT_TRUE(second);
    EXPECT_FLOAT_EQ(second->Volume(), 0.8f);
    EXPECT_TRUE(second->Loop());
}

TEST_F(AudioControllerTest, OldTrackIsDestroyedAfterTheFadeInGameTime) {
    audio->PlayMusic(Clip("a", 4), 0);
    Step();
    Ref<AudioSource> first = Music();
    audio->PlayMusic(Clip("b", 4), 1);
    // Half speed sets game time apart from the stepped time. After 1.2 s a timer running on
    // unscaled time would already have destroyed the old track.
    Time::SetTimeScale(0.5f);
    StepSeconds(1.2f);  // 0.6 s of game time
    EXPECT_TRUE(first);
    // Now 2.2 s have been stepped, which is 1.1 s of game time and so past the 1 s fade.
    StepSeconds(1);
    EXPECT_FALSE(first);
}

TEST_F(AudioControllerTest, PausedMusicResumesInsteadOfRestarting) {
    AudioClip* a = Clip("a", 4);
    audio->PlayMusic(a, 0);
    StepSeconds(1);
    audio->PauseMusic(0);
    Step();
    EXPECT_TRUE(audio->IsMusicPaused());
    EXPECT_TRUE(audio->IsMusicPaused(a));
    EXPECT_TRUE(audio->IsMusicPaused("a"));
    EXPECT_FALSE(audio->IsMusicPlaying());
    AudioSource* source = Music();
    // About 1 s into the clip. A restarted track would be back near 0, so a later time beyond this
    // value shows that it resumed.
    const float at = source->Time();

    audio->PlayOrUnPauseMusic(a, 0);
    EXPECT_EQ(Music(), source) << "same source, not a new track";
    EXPECT_FALSE(audio->IsMusicPaused());
    Step();
    EXPECT_TRUE(audio->IsMusicPlaying("a"));
    EXPECT_GT(source->Time(), at);
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);

    audio->StopMusic(0);
    Step();
    EXPECT_FALSE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->GetMusicClip(), a) << "stopped, not destroyed";
}

TEST_F(AudioControllerTest, ZeroMusicVolumeMutesAndSetMusicVolumeSavesAndFades) {
    audio->PlayMusic(Clip("a", 4), 0);
    Step();
    audio->SetMusicVolume(0, 0.5f);
    // The saved value changes with the call itself, while the source is still to fade. The mute is
    // checked after 0.6 s, when the 0.5 s fade is over.
    EXPECT_FLOAT_EQ(Data().VolumeMusic(), 0);
    StepSeconds(0.6f);
    EXPECT_TRUE(Music()->Mute());
    EXPECT_FLOAT_EQ(audio->GetMusicSourceVolume(), 0);
    audio->SetMusicVolume(2, 0.1f);
    StepSeconds(0.2f);
    EXPECT_FALSE(Music()->Mute());
    EXPECT_FLOAT_EQ(audio->GetMusicSourceVolume(), 1) << "the fade ends clamped";
}

TEST_F(AudioControllerTest, NamesResolveToTheBuiltInClipsAndUnknownNamesAreMissingClips) {
    const float length = audio->Play(BuiltInClips::kCoin, 0, false);
    EXPECT_GT(length, 0);
    EXPECT_TRUE(audio->IsSoundPlaying(BuiltInClips::kCoin));

    // An unknown name still gets as far as making a source, but one without a clip. The length is
    // 0, an error is written, and the next sweep takes the source away, leaving just the coin's.
    EXPECT_FLOAT_EQ(audio->Play("NoSuchClip", 0, false), 0);
    EXPECT_EQ(CountLines("No clip received"), 1);
    Step();
    EXPECT_EQ(Sounds().size(), 1u) << "the empty source is swept";

    audio->PlayMusic(BuiltInClips::kMusic, 0);
    EXPECT_TRUE(audio->IsMusicClip(BuiltInClips::kMusic));
    EXPECT_FLOAT_EQ(audio->PlayMusicIfNotPlaying(BuiltInClips::kMusic, 0), 0) << "already playing";

    auto* button = GameObject::Create("Button")->AddComponent<Lumeno::AudioNameButton>();
    button->settings.soundClipName = std::string(BuiltInClips::kJump);
    button->OnClick(PointerEventData{});
    EXPECT_TRUE(audio->IsSoundPlaying(BuiltInClips::kJump));
}

TEST_F(AudioControllerTest, SceneLoadStartStopsAndForgetsEverySound) {
    AudioClip* clip = Clip("a", 4);
    audio->Play(clip, 0, false);
    audio->OnSceneLoadStartedHandler(Game);
    // The list is emptied by the handler itself; the sources disappear with the next step.
    EXPECT_EQ(audio->FindSource(clip), nullptr);
    Step();
    EXPECT_TRUE(Sounds().empty());
    audio->OnSceneLoadEndedHandler(Lumeno::LoadSceneResult::Success, Game);
    // Playing the same clip again shows that the stop at the start of loading does not carry over
    // to later sounds.
    audio->Play(clip, 0, false);
    EXPECT_TRUE(audio->IsSoundPlaying(clip));
}

TEST_F(AudioControllerTest, TheTracePrintsEveryCallThatReachesASourceWithAClip) {
    AudioController::SetTraceAudio(true);
    testing::internal::CaptureStdout();
    // No step runs between the calls below, so the traced lines all carry this one frame number.
    const int frame = Time::FrameCount();
    audio->PlayMusic(BuiltInClips::kMusic, 0);
    audio->Play(BuiltInClips::kCoin, 0, false);
    audio->Pause(BuiltInClips::kCoin, 0);
    audio->UnPause(BuiltInClips::kCoin, 0, false);
    audio->Stop(BuiltInClips::kCoin, 0);
    audio->PauseMusic(0);
    audio->UnPauseMusic(0);
    audio->StopMusic(0);
    // Nothing is traced for this call, since its source has no clip: nine calls give eight lines.
    audio->Play("NoSuchClip", 0, false);
    const std::string out = testing::internal::GetCapturedStdout();
    // The switch is static and belongs to no single controller, so left on it would carry over
    // into later tests.
    AudioController::SetTraceAudio(false);
    const std::string f = std::to_string(frame);
    EXPECT_EQ(out, "audio " + f + " music play Music\n" + "audio " + f + " sound play Coin\n" + "audio " + f +
                       " sound pause Coin\n" + "audio " + f + " sound resume Coin\n" + "audio " + f +
                       " sound stop Coin\n" + "audio " + f + " music pause Music\n" + "audio " + f +
                       " music resume Music\n" + "audio " + f + " music stop Music\n");
    testing::internal::CaptureStdout();
    audio->Play(BuiltInClips::kCoin, 0, false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "off again";
}

TEST_F(AudioControllerTest, AFreshInstallationStartsWithBothVolumesAtOneAndSoundsStartAtTheSavedVolume) {
    Data().SetVolumeSound(0.3f);
    audio->Play(BuiltInClips::kCoin, 0, false);
    // Read without a step in between, so the sweep has had no chance to correct a wrong starting
    // volume.
    EXPECT_FLOAT_EQ(audio->GetSourceVolume(BuiltInClips::kCoin), 0.3f)
        << "from the first frame, not only after the sweep";

    // The old controller must be gone before another is added, or the new one would find an
    // instance and remove itself.
    GameObject::DestroyImmediate(&audio->GetGameObject());
    auto store = Lumeno::DataManager::Instance()->DefaultPrefsManager();
    store->DeleteKey(PrefsKey::VolumeSound_d_float);
    store->DeleteKey(PrefsKey::VolumeMusic_d_float);
    GameObject::Create("AudioController")->AddComponent<AudioController>();
    // A missing key reads as 0, as the deleted-key case of the last test shows. The 1 therefore
    // comes from the new controller's start-up, which fills in what is missing.
    EXPECT_FLOAT_EQ(Data().VolumeSound(), 1.f);
    EXPECT_FLOAT_EQ(Data().VolumeMusic(), 1.f);
    // A saved 0 reads the same as a missing key, so start-up has to ask whether the key exists;
    // going by the value would turn a muted player's music back on.
    Data().SetVolumeMusic(0);
    GameObject::DestroyImmediate(GameObject::Find("AudioController"));
    GameObject::Create("AudioController")->AddComponent<AudioController>();
    EXPECT_FLOAT_EQ(Data().VolumeMusic(), 0.f) << "a saved choice is kept";
}

// Every way the saved volumes can change reaches the sounds and the music in the next frame, after
// frames in which they stayed put.
TEST_F(AudioControllerTest, AnyChangeToTheSavedVolumesReachesTheSourcesInTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void()> change;
        // The expected volumes after the change. A value of 0 also means that the source must be
        // muted.
        float sound;
        float music;
    };
    // A case that touches one volume expects the other at its starting value: sound stays at 1
    // when the music key is deleted. Volumes whose keys are gone are expected as 0.
    const Case cases[] = {
        {"the settings", [] { Data().SetVolumeSound(0.4f), Data().SetVolumeMusic(0.6f); }, 0.4f, 0.6f},
        {"the store under the key's name", [] { Prefs::SetFloat("VolumeSound_d_float", 0.7f); }, 0.7f, 0.8f},
        {"a deleted key", [] { Prefs::DeleteKey("VolumeMusic_d_float"); }, 1.f, 0.f},
        {"a cleared store", [] { Prefs::DeleteAll(); }, 0.f, 0.f},
        {"a store opened afresh", [] { Prefs::OpenInMemory(); }, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Saved afresh for each case, because the one before may have changed, emptied or replaced
        // the store.
        Data().SetVolumeSound(1);
        Data().SetVolumeMusic(0.8f);
        // Looped, so that the 1 s clip cannot end while the case is still looking at its source.
        audio->Play(Clip("loop", 1), 0, true);
        // Three frames with steady volumes, so that a value the controller may remember has
        // settled before the change.
        Step(3);
        ASSERT_FALSE(Sounds().empty());
        AudioSource* sound = Sounds().back();
        ASSERT_FLOAT_EQ(sound->Volume(), 1.f);
        c.change();
        Step();
        EXPECT_FLOAT_EQ(sound->Volume(), c.sound);
        EXPECT_EQ(sound->Mute(), c.sound == 0.f);
        EXPECT_FLOAT_EQ(audio->GetMusicVolume(), c.music);
        EXPECT_EQ(Music()->Mute(), c.music == 0.f);
        // Clears the sound away and gives its source time to go, so the next case starts with its
        // own source at the back of the list.
        audio->Stop(0);
        Step(2);
    }
}
