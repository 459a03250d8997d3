/*
 * Sends runners through a finish arch and checks the effects, the delayed win and the progression
 * event sent with it. Pass() moves a runner into the trigger, and the tests then run time to
 * either side of the one-second wait. Wins are seen in two ways, through the game state and
 * through completions, which a subscription raises for every Complete event and which therefore
 * shows a double win that the state alone would hide.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/track/FinishArch.h"
#include "game/track/TrackWorld.h"
#include "platform/core/Time.h"
#include "platform/services/AnalyticsClient.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Vector3;

class FinishArchTest : public Testing::TrackWorld {
protected:
    void SetUp() override {
        TrackWorld::SetUp();
        _token = Engine::AnalyticsClient::Sent().Add([this](const Engine::AnalyticsClient::Progression& p) {
            if (p.status == Engine::AnalyticsClient::ProgressionStatus::Complete) ++completions;
        });
        // This local hides the member of the same name, which is why the component is stored
        // through this->arch below.
        GameObject* arch = MakeBox("FinishArch", {0, 1, 30}, {10, 2, 0.5f}, true);
        // Built inactive, so that the effects are created with their settings.
        arch->SetActive(false);
        FinishArch::Settings s;
        for (const char* name : {"LeftConfetti", "RightConfetti"}) {
            auto* effect = GameObject::Create(name, arch->GetTransform())->AddComponent<Engine::ParticleSystem>();
            effect->settings.loop = false;
            effect->settings.playOnAwake = false;
            effects.push_back(effect);
            s.particles.emplace_back(effect);
        }
        this->arch = arch->AddComponent<FinishArch>(std::move(s));
        arch->SetActive(true);
    }
    void TearDown() override {
        // The callback captures this fixture while Sent() is static, so a subscription left behind
        // would call into a destroyed object during a later test.
        Engine::AnalyticsClient::Sent().Remove(_token);
        TrackWorld::TearDown();
    }

    void Pass(GameObject& runner) {
        // Keeps the runner's x, so that runners in different lanes do not end up inside each
        // other.
        runner.GetTransform().SetPosition({runner.GetTransform().Position().x, 0, 30});
        Step(2, kDt);
    }
    bool EffectsPlaying() const {
        return std::all_of(effects.begin(), effects.end(), [](auto* e) { return e->IsPlaying(); });
    }
    bool AnyEffectPlaying() const {
        // Needed beside EffectsPlaying(), whose being false could still mean that one of the two
        // effects plays.
        return std::any_of(effects.begin(), effects.end(), [](auto* e) { return e->IsPlaying(); });
    }

    FinishArch* arch = nullptr;
    std::vector<Engine::ParticleSystem*> effects;
    int completions = 0;

private:
    Engine::EventToken _token = 0;
};

TEST_F(FinishArchTest, ThePlayerPassingWinsOneSecondLaterEvenAfterABotPassedFirst) {
    GameObject* bot = MakeBot({-2, 0, 0});
    GameObject* player = MakePlayer({2, 0, 0});
    SetState(GameState::Gameplay);
    ASSERT_FALSE(AnyEffectPlaying());
    Pass(*bot);
    EXPECT_TRUE(EffectsPlaying()) << "a bot sets off the effects";
    // Stopped so that the effects found playing after the player's pass must come from that pass.
    for (auto* e : effects) e->Stop();
    // Longer than the one-second wait, so a win started by the bot would have arrived by now.
    StepSeconds(1.2f, kDt);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay) << "a bot wins nothing";

    Pass(*player);
    EXPECT_TRUE(EffectsPlaying());
    // 0.9 s is still inside the wait; the next 0.15 s brings it to 1.05 s, just past the win.
    StepSeconds(0.9f, kDt);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay);
    EXPECT_EQ(completions, 0);
    StepSeconds(0.15f, kDt);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Win);
    EXPECT_EQ(completions, 1);
}

TEST_F(FinishArchTest, PassingOutsideARaceDoesNothingNotEvenTheEffects) {
    for (GameState state : {GameState::InMenu, GameState::Paused, GameState::Lose, GameState::Win}) {
        SCOPED_TRACE("state " + std::to_string(static_cast<int>(state)));
        GameObject* player = MakePlayer({0, 0, 0});
        SetState(state);
        ASSERT_FALSE(AnyEffectPlaying());
        Pass(*player);
        EXPECT_FALSE(AnyEffectPlaying());
        StepSeconds(1.5f, kDt);
        EXPECT_EQ(manager->CurrentGameState(), state);
        EXPECT_EQ(completions, 0);
        // Removed at once, so that each state is tried with a single player on the track.
        GameObject::DestroyImmediate(player);
    }
}

TEST_F(FinishArchTest, TheWinWaitsRealTimeWhileTheGameIsStopped) {
    GameObject* player = MakePlayer({0, 0, 0});
    SetState(GameState::Gameplay);
    Pass(*player);
    // Set only after the crossing has been reported; from here on scaled time stands still, so
    // only a wait on real time can end.
    Engine::Time::SetTimeScale(0);
    StepSeconds(1.05f, kDt);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Win);
}

TEST_F(FinishArchTest, CrossingTheArchAgainBeforeTheWinDoesNotWinTwice) {
    GameObject* player = MakePlayer({0, 0, 0});
    SetState(GameState::Gameplay);
    Pass(*player);
    // Two units before the arch and clear of its 0.5 deep trigger, so the next Pass() is a fresh
    // entry.
    player->GetTransform().SetPosition({0, 0, 28});
    Step(2, kDt);
    Pass(*player);
    // Long enough for a wait started by the second crossing to end as well, so a second win would
    // be counted.
    StepSeconds(2, kDt);
    EXPECT_EQ(completions, 1);
}

TEST_F(FinishArchTest, AnArchRemovedBeforeTheWinDoesNotWinTheNextLevel) {
    GameObject* player = MakePlayer({0, 0, 0});
    SetState(GameState::Gameplay);
    Pass(*player);
    GameObject::Destroy(&arch->GetGameObject());
    StepSeconds(1.5f, kDt);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay);
}

}  // namespace
}  // namespace Tarvex
