/*
 * Checks a trap that holds rocks in the air until a runner touches its plate. The fixture hangs
 * two kinematic rocks at y 6 and hands their bodies to the trap; the tests then bring a bot or a
 * crate to the plate and look at the rocks and at the trap's enabled flag.
 */
#include <gtest/gtest.h>

#include "game/track/FallingRocks.h"
#include "game/track/TrackWorld.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Vector3;

class FallingRocksTest : public Testing::TrackWorld {
protected:
    void SetUp() override {
        TrackWorld::SetUp();
        for (float x : {-1.f, 1.f}) {
            GameObject* rock = MakeBox("Rock", {x, 6, 20}, Vector3(0.8f));
            // Kinematic bodies ignore gravity, which keeps the rocks up until the trap clears the
            // flag.
            rocks.push_back(rock->AddComponent<Engine::Rigidbody>(Engine::Rigidbody::Settings{.isKinematic = true}));
        }
        GameObject* plate = MakeBox("Plate", {0, 0.5f, 20}, {4, 1, 0.5f});
        trap = plate->AddComponent<FallingRocks>(FallingRocks::Settings{.rocksRigedbodies = {rocks[0], rocks[1]}});
    }

    std::vector<Engine::Rigidbody*> rocks;
    FallingRocks* trap = nullptr;
};

TEST_F(FallingRocksTest, ARunnerTouchingTheTrapReleasesEveryRockOnce) {
    Step(3, kDt);
    MakeBot({0, 0, 19.7f});
    Step(3, kDt);
    for (Engine::Rigidbody* rock : rocks) EXPECT_FALSE(rock->IsKinematic());
    // The trap switches itself off after the release, which is what makes it work only once.
    EXPECT_FALSE(trap->Enabled());
    StepSeconds(0.5f, kDt);
    for (Engine::Rigidbody* rock : rocks) EXPECT_LT(rock->GetTransform().Position().y, 5.f) << "they fall";
}

TEST_F(FallingRocksTest, SomethingElseTouchingTheTrapLeavesTheRocksInPlace) {
    GameObject* crate = MakeBox("Crate", {0, 1.2f, 19.5f}, Vector3(0.5f));
    crate->AddComponent<Engine::Rigidbody>();
    StepSeconds(0.5f, kDt);
    for (Engine::Rigidbody* rock : rocks) {
        EXPECT_TRUE(rock->IsKinematic());
        // Compared exactly: a rock that was freed even briefly would have begun to fall.
        EXPECT_EQ(rock->GetTransform().Position().y, 6);
    }
    EXPECT_TRUE(trap->Enabled());
}

}  // namespace
}  // namespace Tarvex
