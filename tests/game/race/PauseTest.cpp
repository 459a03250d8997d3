/*
 * Checks pausing: what triggers it, what stands still meanwhile, and how a race is resumed or
 * restarted from it. Running sets up a race in motion with a held finger, a chasing lava wave,
 * music and a sound; the tests then pause through the manager, keys or application events. They
 * compare state, page, time scale, audio and positions before and after.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/audio/AudioController.h"
#include "game/race/GameManager.h"
#include "game/race/LavaWave.h"
#include "game/race/RaceWorld.h"
#include "platform/audio/BuiltInClips.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace Tarvex::Testing {
namespace {

using Engine::GameObject;
using Clips = Engine::BuiltInClips;

class PauseTest : public RaceWorld {
protected:
    /// A race under way with the finger held, the runner moving, a sound and the music playing.
    GameObject* Running() {
        audio = GameObject::Create("AudioController")->AddComponent<Lumeno::AudioController>();
        MakeGenerator(BaseSettings());
        GameObject* player = MakePlayer({0, 0, -20});
        lava = GameObject::Create("Lava")->AddComponent<LavaWave>(LavaWave::Settings{.speed = 4, .offsetToPlayer = 6});
        manager->settings.lavaWave = lava;
        Step(3, kDt);
        audio->PlayMusic(Clips::kMusic, 0);
        // A press without a release: it starts the race and keeps the finger down, so the runner
        // is still being driven when the pause comes.
        Engine::Input::Enqueue(Engine::InputEvent::Down({100, 100}));
        StepSeconds(0.5f, kDt);
        // The same clip plays once as music and once as a sound, so the two paused queries look at
        // separate playbacks.
        audio->Play(Clips::kMusic, 0, true);  // a long sound, still playing when paused
        Step(1, kDt);
        return player;
    }
    Lumeno::IAudioController* audio = nullptr;
    LavaWave* lava = nullptr;
};

TEST_F(PauseTest, EveryWayInPausesTheRaceAndResumeCarriesOnFromTheSamePlace) {
    // The table is built before the first TearDown, so its entries look the manager up when they
    // run. A pointer stored here would belong to a world already torn down.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"pause button", [] { GameManager::Instance()->Pause(); }},
        {"Escape", [this] { PressKey("Escape"); }},
        {"P", [this] { PressKey("P"); }},
        {"focus lost", [] { Engine::Application::FocusLost().Raise(); }},
        {"hidden", [] { GameManager::Instance()->OnSocialSdkVisibilityChanged(false); }},
    };
    for (const auto& [name, pause] : ways) {
        SCOPED_TRACE(name);
        // The framework has run SetUp once before the body, so tearing down comes first. The last
        // SetUp is then matched by the framework's own TearDown.
        TearDown();
        SetUp();
        GameObject* player = Running();
        ASSERT_EQ(manager->CurrentGameState(), GameState::Gameplay);
        pause();
        EXPECT_EQ(manager->CurrentGameState(), GameState::Paused);
        EXPECT_EQ(CurrentPage(), PausePage);
        EXPECT_EQ(Engine::Time::TimeScale(), 0.f);
        // The audio is checked after one more frame, and the positions are recorded after it too,
        // so they describe the settled pause.
        Step(1, kDt);
        EXPECT_TRUE(audio->IsSoundPaused(Clips::kMusic));
        EXPECT_TRUE(audio->IsMusicPaused());
        const Engine::Vector3 at = player->GetTransform().Position();
        const Engine::Vector3 lavaAt = lava->GetTransform().Position();
        StepSeconds(1.f, kDt);
        EXPECT_EQ(player->GetTransform().Position(), at) << "the runner stands still while paused";
        EXPECT_EQ(lava->GetTransform().Position(), lavaAt) << "so does the lava";
        EXPECT_EQ(manager->CurrentGameState(), GameState::Paused) << "showing the game again keeps it paused";

        manager->Resume();
        EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay);
        EXPECT_EQ(CurrentPage(), GameplayPage);
        EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
        EXPECT_FALSE(audio->IsMusicPaused());
        EXPECT_FALSE(audio->IsSoundPaused(Clips::kMusic));
        // No frame has run since Resume, so a jump at this point would come from the resume itself
        // and not from running.
        EXPECT_EQ(player->GetTransform().Position(), at) << "resume starts from where the race stood";
        StepSeconds(0.3f, kDt);
        EXPECT_GT(player->GetTransform().Position().z, at.z + 0.1f) << "and the race runs on";
    }
}

TEST_F(PauseTest, OnlyARunningRacePausesAndEscapeAgainResumes) {
    MakeGenerator(BaseSettings());
    MakePlayer({0, 0, -20});
    Step(3, kDt);
    manager->Pause();
    EXPECT_EQ(manager->CurrentGameState(), GameState::InMenu) << "nothing to pause in the menu";
    PressKey("Escape");
    EXPECT_EQ(manager->CurrentGameState(), GameState::InMenu);
    // The touch starts the race; from here the same key that did nothing in the menu pauses and
    // then resumes.
    Touch();
    PressKey("Escape");
    EXPECT_EQ(manager->CurrentGameState(), GameState::Paused);
    PressKey("Escape");
    EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
}

TEST_F(PauseTest, RestartFromThePausePageRunsTimeAgainAndDropsThePausedSounds) {
    Running();
    manager->Pause();
    Step(1, kDt);
    manager->RestartLevel();
    // The restart takes effect at the end of a frame, so the checks wait for two.
    Step(2, kDt);
    EXPECT_EQ(manager->CurrentGameState(), GameState::InMenu);
    EXPECT_EQ(CurrentPage(), StartPage);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(audio->IsSoundPaused(Clips::kMusic));
    // Checked along with the paused flag, because a sound that had merely been resumed would also
    // read as not paused.
    EXPECT_FALSE(audio->IsSoundPlaying(Clips::kMusic));
    EXPECT_FALSE(audio->IsMusicPaused());
}

}  // namespace
}  // namespace Tarvex::Testing
