/*
 * Lets runners grab a rope that carries them 20 units along the track in one second, and checks
 * what they are like before, during and after the ride. While carried, a runner has no gravity, no
 * speed of its own and move state 2; on release it gets gravity, its default speed and state 1
 * back. Most tests use RunUntilGrabbed() to stop on the frame of the grab and time everything from
 * there. A rope works once, so each test gets a new one from SetUp().
 */
#include <gtest/gtest.h>

#include "game/racers/AIPersonController.h"
#include "game/track/Rope.h"
#include "game/track/TrackWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Vector3;

class RopeTest : public Testing::TrackWorld {
protected:
    void SetUp() override {
        TrackWorld::SetUp();
        GameObject* ropeObject = GameObject::Create("Rope");
        ropeObject->GetTransform().SetPosition({0, 4, 12});
        // Centred 3 below the rope's origin at y 4, the trigger reaches from y 0 to 2 and from x
        // -3 to 3, so it meets runners on the ground in any lane used here.
        ropeObject->AddComponent<Engine::BoxCollider>(
            Engine::BoxCollider::Settings{.center = {0, -3, 0}, .size = {6, 2, 1}, .isTrigger = true});
        GameObject* grip = GameObject::Create("Grip", ropeObject->GetTransform());
        grip->GetTransform().SetLocalPosition({0, -0.5f, 0});
        rope = ropeObject->AddComponent<Rope>(Rope::Settings{.point = &grip->GetTransform(), .time = 1});
    }

    /// Runs frames until the rope takes a runner; false when none did within `seconds`.
    bool RunUntilGrabbed(float seconds = 3) {
        for (float t = 0; t < seconds; t += kDt) {
            Step(1, kDt);
            // Tested after each single step, so the caller goes on right at the grab. A rope that
            // is already spent also gives true, so this only makes sense for the first grab.
            if (!rope->RopeReady()) return true;
        }
        return false;
    }
    static bool Gravity(GameObject& runner) { return runner.GetComponent<Engine::Rigidbody>()->UseGravity(); }

    Rope* rope = nullptr;
};

TEST_F(RopeTest, CarriesARunningRunnerTwentyUnitsAlongTheTrackAndLetsItRunOn) {
    GameObject* player = MakePlayer({1, 0, 0});
    GameObject* bot = MakeBot({-2, 0, 0});
    SetState(GameState::Gameplay);
    bot->GetComponent<AIPersonController>()->Activate();
    ASSERT_TRUE(RunUntilGrabbed());
    // Read on the frame of the grab, as the start from which the ride is measured.
    const Vector3 hang = player->GetTransform().Position();
    EXPECT_NEAR(hang.x, 0, 1e-4f) << "under the grip point";
    // The grip is at 4 - 0.5 = 3.5 and the runner hangs one unit below it.
    EXPECT_NEAR(hang.y, 2.5f, 1e-4f);
    EXPECT_FALSE(Gravity(*player));
    EXPECT_EQ(Person(*player).Speed(), 0);

    // Half the ride: 10 of the 20 units and 15 of the 30 degrees, so both advance evenly.
    StepSeconds(0.5f, kDt);
    EXPECT_EQ(MoveState(*player), 2);
    EXPECT_NEAR(player->GetTransform().Position().z, hang.z + 10, 0.5f);
    EXPECT_NEAR(player->GetTransform().Position().y, hang.y, 0.05f) << "held up, not falling";
    EXPECT_LT(AngleBetween(rope->GetTransform().Rotation(), Engine::Math::Euler({-15, 0, 0})), 1.5f);

    // 0.5 + 0.52 = 1.02 s, just past the end of the ride, so the runner has had hardly any time to
    // run on by itself.
    StepSeconds(0.52f, kDt);
    EXPECT_NEAR(player->GetTransform().Position().z, hang.z + 20, 0.3f);
    EXPECT_LT(AngleBetween(rope->GetTransform().Rotation(), Engine::Math::Euler({-30, 0, 0})), 0.1f);
    EXPECT_TRUE(Gravity(*player));
    EXPECT_EQ(Person(*player).Speed(), DefaultSettings().speed);
    EXPECT_EQ(MoveState(*player), 1);

    StepSeconds(1, kDt);
    EXPECT_GT(player->GetTransform().Position().z, hang.z + 25) << "running on";
    EXPECT_LT(player->GetTransform().Position().y, 0.1f) << "back on the ground";
    EXPECT_LT(AngleBetween(rope->GetTransform().Rotation(), Engine::Math::Euler({-30, 0, 0})), 0.1f) << "no swing back";
    EXPECT_TRUE(Gravity(*bot)) << "the bot behind found the rope spent";
}

TEST_F(RopeTest, ABotIsCarriedLikeThePlayersRunner) {
    GameObject* bot = MakeBot({0, 0, 12});
    SetState(GameState::Gameplay);
    bot->GetComponent<AIPersonController>()->Activate();
    ASSERT_TRUE(RunUntilGrabbed());
    EXPECT_EQ(Person(*bot).Speed(), 0);
    StepSeconds(1.02f, kDt);
    // It was grabbed at z 12, and 12 + 20 = 32.
    EXPECT_NEAR(bot->GetTransform().Position().z, 32, 0.3f);
    EXPECT_EQ(Person(*bot).Speed(), DefaultSettings().speed);
    EXPECT_TRUE(Gravity(*bot));
}

TEST_F(RopeTest, ARunnerThrownIntoTheRopeLeavesItWithoutItsOldMomentum) {
    GameObject* runner = MakeRunner("Runner", {0, 0, 0});
    Step(1, kDt);
    runner->GetTransform().SetPosition({0, 0.5f, 12});
    // An upward speed of 8 that the grab has to clear: if it survived the ride, the rise after
    // release would be far above 1.
    runner->GetComponent<Engine::Rigidbody>()->SetVelocity({0, 8, 0});
    ASSERT_TRUE(RunUntilGrabbed());
    StepSeconds(0.5f, kDt);
    EXPECT_NEAR(runner->GetTransform().Position().y, 2.5f, 0.05f);
    StepSeconds(0.52f, kDt);
    EXPECT_LT(Rise(*runner), 1) << "released from a standstill";
}

TEST_F(RopeTest, ASecondRunnerGrabbingAUsedRopeDoesNothing) {
    GameObject* first = MakeRunner("First", {0, 0, 0});
    GameObject* second = MakeRunner("Second", {2, 0, 0});
    Step(1, kDt);
    first->GetTransform().SetPosition({0, 0, 12});
    ASSERT_TRUE(RunUntilGrabbed());
    StepSeconds(1.1f, kDt);
    // x 2 is inside the trigger, so the second runner does touch the rope and is ignored only
    // because the rope is spent.
    second->GetTransform().SetPosition({2, 0, 12});
    StepSeconds(0.5f, kDt);
    EXPECT_NEAR(second->GetTransform().Position().z, 12, 0.01f);
    EXPECT_NEAR(second->GetTransform().Position().x, 2, 0.01f);
    EXPECT_TRUE(Gravity(*second));
    EXPECT_EQ(Person(*second).Speed(), DefaultSettings().speed);
}

TEST_F(RopeTest, ARopeDestroyedMidSwingGivesTheRunnerBack) {
    GameObject* runner = MakeRunner("Runner", {0, 0, 12});
    ASSERT_TRUE(RunUntilGrabbed());
    StepSeconds(0.3f, kDt);
    const float z = runner->GetTransform().Position().z;
    GameObject::Destroy(&rope->GetGameObject());
    // One frame is enough for the destruction to take effect and for the rope to hand back
    // gravity, speed and move state.
    Step(1, kDt);
    EXPECT_TRUE(Gravity(*runner));
    EXPECT_EQ(Person(*runner).Speed(), DefaultSettings().speed);
    EXPECT_EQ(MoveState(*runner), 1);
    StepSeconds(0.5f, kDt);
    // The ride covers 20 units a second, so a runner still carried would be about 10 units further
    // on.
    EXPECT_LT(runner->GetTransform().Position().z, z + 1) << "no longer carried";
}

}  // namespace
}  // namespace Tarvex
