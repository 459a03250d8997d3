// The race's sounds and haptics, driven by race moments raised directly.
#include <gtest/gtest.h>

#include <vector>

#include "framework/audio/AudioController.h"
#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "game/race/GameManager.h"
#include "game/race/RaceEvents.h"
#include "game/race/RaceHaptics.h"
#include "game/race/RaceSounds.h"
#include "game/race/RaceWorld.h"
#include "platform/audio/BuiltInClips.h"
#include "platform/core/GameObject.h"
#include "platform/services/Haptics.h"

namespace Tarvex::Testing {
namespace {

using Engine::GameObject;
using Clips = Engine::BuiltInClips;
using Kind = RaceEventKind;

// Moments are raised straight through RaceEvents instead of by running a race, so a test picks the
// kind, the runner and the value itself. Sounds are judged by asking the audio controller, haptics
// by the requests collected in `felt`.
class RaceFeedbackTest : public RaceWorld {
protected:
    void SetUp() override {
        RaceWorld::SetUp();
        // The handler captures this fixture, so the token has to be kept and handed back in
        // TearDown.
        token = Engine::Haptics::Played().Add([this](Engine::Haptics::Request r) { felt.push_back(r); });
        audio = GameObject::Create("AudioController")->AddComponent<Lumeno::AudioController>();
        // The generator is given to the manager before the first frame runs, as MakeGenerator
        // writes into the manager's settings.
        MakeGenerator(BaseSettings());
        player = MakePlayer({0, 0, -20});
        manager->GetGameObject().AddComponent<RaceSounds>();
        manager->GetGameObject().AddComponent<RaceHaptics>();
        // These frames run before each test body, which lets the music test expect its clip
        // without stepping first.
        Step(3, kDt);
    }
    void TearDown() override {
        // Removed before the world comes down, so a late request cannot reach `felt` through a
        // dead fixture.
        Engine::Haptics::Played().Remove(token);
        RaceWorld::TearDown();
    }
    // A null runner marks a moment that belongs to the whole race and gets position zero.
    // Otherwise the position is read at the call, so place a runner before raising its moment.
    void Raise(Kind kind, const GameObject* runner, float value = 0) {
        RaceEvents::Raise({kind, runner, runner ? runner->GetTransform().Position() : Engine::Vector3{0}, value});
    }

    Lumeno::IAudioController* audio = nullptr;
    GameObject* player = nullptr;
    Engine::EventToken token = 0;
    std::vector<Engine::Haptics::Request> felt;
};

TEST_F(RaceFeedbackTest, EachMomentOfThePlayersRunnerPlaysItsClip) {
    // Speed is listed twice because its clip depends on the value: 1.5 gives the speed-up clip and
    // 0.5 the slow-down one.
    const struct {
        Kind kind;
        float value;
        std::string_view clip;
    } cases[] = {
        {Kind::Start, 0, Clips::kStart},         {Kind::Coin, 0, Clips::kCoin},         {Kind::Punch, 0, Clips::kPunch},
        {Kind::Knockdown, 0, Clips::kKnockdown}, {Kind::Death, 0, Clips::kDeath},       {Kind::Jump, 0, Clips::kJump},
        {Kind::Speed, 1.5f, Clips::kSpeedUp},    {Kind::Speed, 0.5f, Clips::kSlowDown}, {Kind::Rope, 0, Clips::kRope},
        {Kind::Finish, 0, Clips::kFinish},       {Kind::Win, 0, Clips::kWin},           {Kind::Lose, 0, Clips::kLose},
    };
    for (const auto& c : cases) {
        const bool raceWide = c.kind == Kind::Start || c.kind == Kind::Win || c.kind == Kind::Lose;
        Raise(c.kind, raceWide ? nullptr : player, c.value);
        // No frame is stepped after the raise, so the clip has to start within the raise itself.
        EXPECT_TRUE(audio->IsSoundPlaying(c.clip)) << c.clip;
    }
    // Getup and a speed value of exactly 1 have no clip. Both are raised as well, so the listener
    // also goes through a moment without a sound.
    Raise(Kind::Getup, player);
    Raise(Kind::Speed, player, 1);
    EXPECT_EQ(RaceSounds::ClipFor({Kind::Getup}), "");
    EXPECT_EQ(RaceSounds::ClipFor({Kind::Speed, nullptr, {}, 1}), "") << "no change of speed, no sound";
}

TEST_F(RaceFeedbackTest, OtherRunnersAreHeardOnlyFightingOrFallingNearby) {
    GameObject* near = GameObject::Create("Near");
    // The limit of hearing lies between the two distances, 3 and 40 units from the player's
    // runner.
    near->GetTransform().SetPosition(player->GetTransform().Position() + Engine::Vector3{3, 0, 0});
    GameObject* far = GameObject::Create("Far");
    far->GetTransform().SetPosition(player->GetTransform().Position() + Engine::Vector3{0, 0, 40});
    Raise(Kind::Coin, near);
    EXPECT_FALSE(audio->IsSoundPlaying(Clips::kCoin)) << "another runner's coin is not the player's";
    // The far fall has to come first: once the near one has started the clip, the check for
    // silence could no longer tell them apart.
    Raise(Kind::Knockdown, far);
    EXPECT_FALSE(audio->IsSoundPlaying(Clips::kKnockdown));
    Raise(Kind::Knockdown, near);
    EXPECT_TRUE(audio->IsSoundPlaying(Clips::kKnockdown));
}

TEST_F(RaceFeedbackTest, SoundsPlayAtTheSavedVolumeAndNotAtAllWhenItIsOff) {
    Lumeno::DataManager::Instance()->DataContainer().SetVolumeSound(0.4f);
    Raise(Kind::Coin, player);
    EXPECT_FLOAT_EQ(audio->GetSourceVolume(Clips::kCoin), 0.4f);
    // The volume changes after the clip's source exists, so the source itself has to pick up the
    // mute within one frame.
    Lumeno::DataManager::Instance()->DataContainer().SetVolumeSound(0);
    Step(1, kDt);
    EXPECT_TRUE(audio->FindSource(Clips::kCoin)->Mute());
}

TEST_F(RaceFeedbackTest, MusicPlaysFromTheMenuFadesOutAtTheEndAndComesBackAfterRetry) {
    EXPECT_TRUE(audio->IsMusicPlaying(Clips::kMusic)) << "from the start page";
    Touch();
    StepSeconds(0.5f, kDt);
    EXPECT_TRUE(audio->IsMusicPlaying(Clips::kMusic)) << "through the race";
    manager->LoseLevel();
    // The extra 0.1 s leaves room for the frames in which the fade begins and ends.
    StepSeconds(RaceSounds::kMusicFade + 0.1f, kDt);
    EXPECT_FALSE(audio->IsMusicPlaying()) << "faded out on the loss";
    manager->RestartLevel();
    Step(2, kDt);
    EXPECT_TRUE(audio->IsMusicPlaying(Clips::kMusic)) << "back after RETRY";
    // The clip is back within two frames, but its volume is compared with the saved one only after
    // a whole fade length.
    StepSeconds(RaceSounds::kMusicFade + 0.1f, kDt);
    EXPECT_FLOAT_EQ(audio->GetMusicSourceVolume(), Lumeno::DataManager::Instance()->DataContainer().VolumeMusic());
}

TEST_F(RaceFeedbackTest, HapticsFollowThePlayersFallsAndTheResultUnlessSwitchedOff) {
    using Request = Engine::Haptics::Request;
    using HKind = Engine::Haptics::Kind;
    GameObject* bot = GameObject::Create("Bot");
    Raise(Kind::Knockdown, bot);
    Raise(Kind::Coin, player);
    EXPECT_TRUE(felt.empty()) << "a bot's fall and a coin are not felt";
    Raise(Kind::Knockdown, player);
    Raise(Kind::Death, player);
    Raise(Kind::Win, nullptr);
    Raise(Kind::Lose, nullptr);
    // Comparing the whole list checks order and count too: one request for each of the four
    // moments and nothing in between.
    EXPECT_EQ(felt, (std::vector<Request>{
                        {HKind::Impact, 1}, {HKind::Impact, 2}, {HKind::Notification, 0}, {HKind::Notification, 2}}));
    felt.clear();
    // No frame passes between the switch and the next death, so the setting has to be looked up
    // when the moment arrives.
    Lumeno::DataManager::Instance()->DataContainer().SetHapticsEnabled(false);
    Raise(Kind::Death, player);
    EXPECT_TRUE(felt.empty()) << "haptics switched off";
}

}  // namespace
}  // namespace Tarvex::Testing
