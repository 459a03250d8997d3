/*
 * Sends runners onto a jump pad and checks when it throws them and how its platform and spring
 * move. The pad lifts for 0.5 s, throwing whoever enters, then returns for 0.5 s without throwing,
 * and is then ready again. Runners are moved in one at a time by Enter(), and the tests compare
 * their rise with the pad's phase.
 */
#include <gtest/gtest.h>

#include "game/track/JumpBonus.h"
#include "game/track/TrackWorld.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Vector3;

class JumpBonusTest : public Testing::TrackWorld {
protected:
    void SetUp() override {
        TrackWorld::SetUp();
        GameObject* pad = MakeBox("JumpPad", {0, 0.5f, 10}, {4, 1, 2}, true);
        platform = &GameObject::Create("Platform", pad->GetTransform())->GetTransform();
        platform->SetPosition({0, 0.1f, 10});
        spring = &GameObject::Create("Spring", pad->GetTransform())->GetTransform();
        jump = pad->AddComponent<JumpBonus>(JumpBonus::Settings{.platform = platform,
                                                                .spring = spring,
                                                                .force = 5,
                                                                .tossingTime = 0.5f,
                                                                .readyTime = 0.5f,
                                                                .climb = 0.25f});
        // One lane per runner, so each can enter the pad once, for the first time, without meeting
        // the others.
        for (float x : {-1.5f, -0.5f, 0.5f, 1.5f}) runners.push_back(MakeRunner("Runner", {x, 0, 0}));
        Step(2, kDt);
    }

    /// Puts runner `i` on the pad and runs the physics step that reports it.
    void Enter(int i) {
        Engine::Transform& t = runners[i]->GetTransform();
        t.SetPosition({t.Position().x, 0, 10});
        Step(1, kDt);
    }

    Engine::Transform* platform = nullptr;
    Engine::Transform* spring = nullptr;
    JumpBonus* jump = nullptr;
    std::vector<GameObject*> runners;
};

TEST_F(JumpBonusTest, ThrowsEveryRunnerWhileReadyIsInertWhileReturningAndIsReadyAgainAfterwards) {
    Enter(0);
    EXPECT_GT(Rise(*runners[0]), 4);
    StepSeconds(0.1f, kDt);
    Enter(1);
    EXPECT_GT(Rise(*runners[1]), 4) << "still lifting: thrown as well";
    EXPECT_TRUE(jump->SpringReady());

    // With the 0.1 s above and the steps of Enter(), this comes close to the 0.5 s of tossingTime.
    // The platform is then near 0.1 + 0.5 = 0.6 and the spring near 1 + 0.25 = 1.25.
    StepSeconds(0.36f, kDt);  // the end of the lift
    EXPECT_NEAR(platform->Position().y, 0.6f, 0.05f);
    EXPECT_NEAR(spring->LocalScale().y, 1.25f, 0.03f);
    StepSeconds(0.1f, kDt);
    EXPECT_FALSE(jump->SpringReady());
    Enter(2);
    EXPECT_LT(Rise(*runners[2]), 0.5f) << "returning: not thrown";

    // Together with the 0.1 s above this exceeds the 0.5 s of readyTime, so the return is over and
    // both parts are back at their starting values.
    StepSeconds(0.5f, kDt);
    EXPECT_TRUE(jump->SpringReady());
    EXPECT_NEAR(platform->Position().y, 0.1f, 1e-3f);
    EXPECT_NEAR(spring->LocalScale().y, 1, 1e-3f);
    Enter(3);
    EXPECT_GT(Rise(*runners[3]), 4);
    StepSeconds(0.2f, kDt);
    EXPECT_GT(platform->Position().y, 0.2f) << "a new lift";
}

TEST_F(JumpBonusTest, OneLiftForAllTheRunnersThrownDuringIt) {
    Enter(0);
    StepSeconds(0.2f, kDt);
    Enter(1);
    StepSeconds(0.2f, kDt);
    Enter(2);
    // All three thrown by one lift: it ends on the first runner's time, and its height is not stacked.
    StepSeconds(0.1f, kDt);
    // A lift begun anew from the current height by the second or third runner would go beyond 0.6.
    EXPECT_LE(platform->Position().y, 0.6f + 1e-3f);
    EXPECT_FALSE(jump->SpringReady());
}

TEST_F(JumpBonusTest, SomethingThatIsNoRunnerIsNotThrownAndMovesNothing) {
    GameObject* crate = MakeBox("Crate", {0, 0.5f, 10}, Vector3(0.4f));
    auto* body = crate->AddComponent<Engine::Rigidbody>();
    Step(3, kDt);
    // Gravity may pull the crate down, but any upward speed would mean that the pad had thrown it.
    EXPECT_LE(body->Velocity().y, 0);
    EXPECT_FLOAT_EQ(platform->Position().y, 0.1f);
    EXPECT_TRUE(jump->SpringReady());
}

}  // namespace
}  // namespace Tarvex
