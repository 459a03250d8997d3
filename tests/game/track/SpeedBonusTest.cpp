/*
 * Checks what a SpeedBonus trigger zone does to a runner's additional speed and flames in entry
 * mode, in stay mode and with neither set. The fixture places the zone at z = 20; a test moves a
 * runner in and out by setting its position and stepping physics, then reads the speed. Runners
 * are made without decay, so exact values can be compared however many steps have run.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/track/SpeedBonus.h"
#include "game/track/TrackWorld.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Vector3;

class SpeedBonusTest : public Testing::TrackWorld {
protected:
    SpeedBonus* MakeZone(SpeedBonus::Settings s) {
        // The box is centred on the z that EnterZone moves to, and its width of 4 takes in the
        // runners' x of -1 to 1.
        return MakeBox("SpeedZone", {0, 0.5f, 20}, {4, 1, 4}, true)->AddComponent<SpeedBonus>(s);
    }
    /// A runner whose bonus does not decay and whose flames are out.
    GameObject* MakeTestRunner(float x) {
        PersonController::Settings s = DefaultSettings();
        s.additionalSpeedDecreaseRate = 0;
        GameObject* runner = MakeRunner("Runner", {x, 0, 0}, s);
        // Stopped here, so a flame found playing later was started after this point.
        Effect(*runner, "FireParticle").Stop();
        return runner;
    }
    void Teleport(GameObject& runner, float z) {
        runner.GetTransform().SetPosition({runner.GetTransform().Position().x, 0, z});
        // The zone notices a moved runner only when physics steps, so the checks after a teleport
        // rely on these steps.
        Step(2, kDt);
    }
    void EnterZone(GameObject& runner) { Teleport(runner, 20); }
    void LeaveZone(GameObject& runner) { Teleport(runner, 0); }
};

TEST_F(SpeedBonusTest, EntryModeAddsTheBonusOncePerRunnerAndLeavingChangesNothing) {
    MakeZone({.additionalSpeed = 3, .triggerEnter = true});
    GameObject* first = MakeTestRunner(-1);
    GameObject* second = MakeTestRunner(1);
    Person(*first).SetAdditionalSpeed(1);
    Step(1, kDt);
    EnterZone(*first);
    EXPECT_FLOAT_EQ(Person(*first).AdditionalSpeed(), 4) << "added to what the runner had";
    LeaveZone(*first);
    EXPECT_FLOAT_EQ(Person(*first).AdditionalSpeed(), 4);
    EnterZone(*first);
    EXPECT_FLOAT_EQ(Person(*first).AdditionalSpeed(), 4) << "a second entry gives nothing";
    // The first runner is still inside, so 0 + 3 = 3 here shows that the once-only rule is kept
    // per runner, not per zone.
    EnterZone(*second);
    EXPECT_FLOAT_EQ(Person(*second).AdditionalSpeed(), 3) << "every runner gets its own bonus";
    EXPECT_FALSE(Effect(*first, "FireParticle").IsPlaying());
}

TEST_F(SpeedBonusTest, StayModeHoldsTheBonusInsideShowsFlamesOnlyForABoostAndClearsItOnLeaving) {
    struct Case {
        float bonus;
        bool flames;
    };
    for (Case c : {Case{4, true}, Case{-2, false}}) {
        SCOPED_TRACE("bonus " + std::to_string(c.bonus));
        SpeedBonus* zone = MakeZone({.additionalSpeed = c.bonus, .triggerStay = true});
        GameObject* runner = MakeTestRunner(0);
        Step(1, kDt);
        EnterZone(*runner);
        EXPECT_FLOAT_EQ(Person(*runner).AdditionalSpeed(), c.bonus);
        // Wiping the speed tells a bonus kept since entry from one set anew: only a zone that acts
        // on each step brings it back.
        Person(*runner).SetAdditionalSpeed(0);
        Step(1, kDt);
        EXPECT_FLOAT_EQ(Person(*runner).AdditionalSpeed(), c.bonus) << "set again every physics step inside";
        EXPECT_EQ(Effect(*runner, "FireParticle").IsPlaying(), c.flames);
        LeaveZone(*runner);
        EXPECT_EQ(Person(*runner).AdditionalSpeed(), 0);
        EXPECT_FALSE(Effect(*runner, "FireParticle").IsPlaying());
        // Both go before the next case, or the old zone would act on the next runner at the same
        // spot.
        GameObject::DestroyImmediate(&zone->GetGameObject());
        GameObject::DestroyImmediate(runner);
    }
}

TEST_F(SpeedBonusTest, StayModeGivesNothingToWhatIsNoRunnerAndStillServesRunnersBesideIt) {
    SpeedBonus* zone = MakeZone({.additionalSpeed = 4, .triggerStay = true});
    GameObject* crate = MakeBox("Crate", {1.5f, 0.5f, 20}, Vector3(1));
    crate->AddComponent<Engine::Rigidbody>(Engine::Rigidbody::Settings{.isKinematic = true});
    GameObject* runner = MakeTestRunner(0);
    Step(3, kDt);  // the crate stays inside
    EnterZone(*runner);
    EXPECT_FLOAT_EQ(Person(*runner).AdditionalSpeed(), 4);
    // Now something that is no runner leaves the zone, which must not end the bonus of the runner
    // still inside.
    crate->GetTransform().SetPosition({1.5f, 0.5f, 40});
    Step(2, kDt);
    Person(*runner).SetAdditionalSpeed(0);
    Step(1, kDt);
    EXPECT_FLOAT_EQ(Person(*runner).AdditionalSpeed(), 4) << "still set every step inside";
    // Switched off, the zone hears nothing; on again, it serves whoever is inside.
    zone->SetEnabled(false);
    Person(*runner).SetAdditionalSpeed(0);
    Step(1, kDt);
    EXPECT_EQ(Person(*runner).AdditionalSpeed(), 0);
    zone->SetEnabled(true);
    // The runner never left, so the 4 comes back without a new move into the zone.
    Step(1, kDt);
    EXPECT_FLOAT_EQ(Person(*runner).AdditionalSpeed(), 4);
    LeaveZone(*runner);
    EXPECT_EQ(Person(*runner).AdditionalSpeed(), 0);
    EXPECT_FALSE(Effect(*runner, "FireParticle").IsPlaying());
}

TEST_F(SpeedBonusTest, StayModeWorksForARunnerWithoutFlames) {
    MakeZone({.additionalSpeed = 4, .triggerStay = true});
    GameObject* runner = MakeTestRunner(0);
    // With no effect to start or stop, entering and leaving must still set and clear the speed.
    Person(*runner).settings.fireParticle = nullptr;
    Step(1, kDt);
    EnterZone(*runner);
    EXPECT_FLOAT_EQ(Person(*runner).AdditionalSpeed(), 4);
    LeaveZone(*runner);
    EXPECT_EQ(Person(*runner).AdditionalSpeed(), 0);
}

TEST_F(SpeedBonusTest, AZoneWithoutAModeGivesNothing) {
    MakeZone({.additionalSpeed = 4});
    GameObject* runner = MakeTestRunner(0);
    Step(1, kDt);
    EnterZone(*runner);
    EXPECT_EQ(Person(*runner).AdditionalSpeed(), 0);
    LeaveZone(*runner);
    EXPECT_EQ(Person(*runner).AdditionalSpeed(), 0);
}

}  // namespace
}  // namespace Tarvex
