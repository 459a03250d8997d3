/*
 * Puts killing boxes right on runners' bodies and checks who dies, who is only knocked down and
 * who is left alone. Every test runs twice, with a solid box carrying DeathOnCollision and with a
 * trigger box carrying DeathOnTrigger. The runners and the game state come first and the boxes
 * after them, so the contact arises in the three steps that follow.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/track/DeathOnCollision.h"
#include "game/track/DeathOnTrigger.h"
#include "game/track/TrackWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Vector3;

enum class Kind { Collision, Trigger };

/// Both contact kinds apply the same rule.
class DeathOnContactTest : public Testing::TrackWorld, public ::testing::WithParamInterface<Kind> {
protected:
    /// A killing box around the body of a runner standing at `position`, made now: the contact
    /// comes with the next physics step.
    DeathOnContact* PlaceObstacle(Vector3 position, bool isCanKill = true) {
        const bool trigger = GetParam() == Kind::Trigger;
        GameObject* box = MakeBox("Obstacle", position + Vector3(0, 1, 0), {1, 0.6f, 1}, trigger);
        // The branches yield two different pointer types, so one is cast to the shared base and
        // the other converts to it; without the cast the conditional has no common type.
        DeathOnContact* obstacle = trigger ? static_cast<DeathOnContact*>(box->AddComponent<DeathOnTrigger>())
                                           : box->AddComponent<DeathOnCollision>();
        obstacle->isCanKill = isCanKill;
        return obstacle;
    }
};

TEST_P(DeathOnContactTest, ThePlayersRunnerDiesAndLosesTheLevel) {
    GameObject* player = MakePlayer({0, 0, 5});
    SetState(GameState::Gameplay);
    PlaceObstacle({0, 0, 5});
    Step(3, kDt);
    EXPECT_TRUE(IsRagdoll(*player));
    EXPECT_EQ(manager->CurrentGameState(), GameState::Lose);
}

TEST_P(DeathOnContactTest, ABotAheadOfTheCameraIsKnockedDownAndGetsUpWhileOneLevelWithOrBehindItDies) {
    // The camera stands at z = -10.
    struct Case {
        float z;
        bool knockedDown;
    };
    const Case cases[] = {{-9, true}, {-10, false}, {-11, false}};
    GameObject* bots[3];
    // x is 3 * (i - 1), so the bots stand at -3, 0 and 3 and each meets only its own box, which is
    // 1 wide.
    for (int i = 0; i < 3; ++i) bots[i] = MakeBot({3.f * static_cast<float>(i - 1), 0, cases[i].z});
    SetState(GameState::Gameplay);
    for (int i = 0; i < 3; ++i) PlaceObstacle(bots[i]->GetTransform().Position());
    Step(3, kDt);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("bot at z " + std::to_string(cases[i].z));
        // A knock-down and a death both begin as a ragdoll; at this point only IsFallen() tells
        // them apart.
        EXPECT_TRUE(IsRagdoll(*bots[i]));
        EXPECT_EQ(Person(*bots[i]).IsFallen(), cases[i].knockedDown);
    }
    // 1.4 s after the contact steps is still short of 1.5 s; the further 0.2 s below goes past it.
    StepSeconds(1.4f, kDt);
    EXPECT_TRUE(Person(*bots[0]).IsFallen()) << "still down shortly before 1.5 s";
    StepSeconds(0.2f, kDt);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("bot at z " + std::to_string(cases[i].z));
        // Up again after the knock-down; a dead bot stays a ragdoll.
        EXPECT_EQ(IsRagdoll(*bots[i]), !cases[i].knockedDown);
        EXPECT_FALSE(Person(*bots[i]).IsFallen());
    }
    EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay) << "a bot never decides the race";
}

TEST_P(DeathOnContactTest, ThePlayersRunnerDiesEvenWhileInvulnerableAfterAKnockDown) {
    GameObject* player = MakePlayer({0, 0, 5});
    SetState(GameState::Gameplay);
    Person(*player).FallDown();
    StepSeconds(1.6f, kDt);
    // Asserted, because a runner still lying down or no longer invulnerable would make the death
    // below prove nothing.
    ASSERT_TRUE(Person(*player).IsInvulnerable());
    ASSERT_FALSE(IsRagdoll(*player));
    // Taken from the transform, since the runner need not be at its starting point after 1.6 s.
    PlaceObstacle(player->GetTransform().Position());
    Step(3, kDt);
    EXPECT_TRUE(IsRagdoll(*player));
    EXPECT_EQ(manager->CurrentGameState(), GameState::Lose);
}

TEST_P(DeathOnContactTest, AHarmlessObstacleOrAnObjectThatIsNoRunnerChangesNothing) {
    GameObject* player = MakePlayer({0, 0, 5});
    GameObject* bot = MakeBot({2, 0, 5});
    GameObject* crate = MakeBox("Crate", {-2, 0.5f, 5}, Vector3(0.5f));
    crate->AddComponent<Engine::Rigidbody>();
    SetState(GameState::Gameplay);
    PlaceObstacle({0, 0, 5}, false);
    PlaceObstacle({2, 0, 5}, false);
    // PlaceObstacle adds 1 to y, so -0.5 puts this deadly box at 0.5, the height of the crate's
    // centre.
    PlaceObstacle({-2, -0.5f, 5});
    Step(3, kDt);
    EXPECT_FALSE(IsRagdoll(*player));
    EXPECT_FALSE(IsRagdoll(*bot));
    EXPECT_FALSE(Person(*bot).IsFallen());
    EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeathOnContactTest, ::testing::Values(Kind::Collision, Kind::Trigger),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             // GoogleTest appends this to the test names, so the two results must
                             // differ and hold no spaces or punctuation.
                             return std::string(info.param == Kind::Trigger ? "Trigger" : "Collision");
                         });

}  // namespace
}  // namespace Tarvex
