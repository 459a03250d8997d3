/*
 * Follows a swinging hammer along its timeline and checks when its head can kill. With a start
 * delay of 2 s and a swing of 1 s, it goes out from 2 to 3 s, back from 3 to 4 and out again from
 * 4 to 5. The tests stop about 0.1 s to either side of these turning points and read the rotation,
 * the head's isCanKill and the number of impact effects in the scene.
 */
#include <gtest/gtest.h>

#include "game/track/HammerObstacle.h"
#include "game/track/TrackWorld.h"
#include "platform/core/SceneLoader.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Vector3;

class HammerObstacleTest : public Testing::TrackWorld {
protected:
    void SetUp() override {
        TrackWorld::SetUp();
        // Kept as a template, which RootsNamed("Impact") does not find: it must be empty before
        // the first arrival, so every object counted is a spawned copy.
        GameObject* effect = GameObject::CreateTemplate("Impact");
        // A burst that stands still, so that it shows where the effect started.
        effect->AddComponent<Engine::ParticleSystem>()->settings =
            Engine::ParticleSystem::Settings{.loop = false, .rateOverTime = 0, .burstCount = 4, .startSpeed = 0};
        GameObject* pivot = GameObject::Create("Hammer");
        pivot->GetTransform().SetPosition({0, 4, 20});
        GameObject* head = MakeBox("Head", {0, 1, 20}, {1, 1, 1});
        // The pivot is at y 4 and the head at y 1, so turning the pivot swings the head on an arm
        // of 3 units.
        head->GetTransform().SetParent(&pivot->GetTransform());
        GameObject* point = GameObject::Create("ImpactPoint");
        point->GetTransform().SetPosition({0, 0.1f, 21});
        hammer = &pivot->GetTransform();
        this->head = head->AddComponent<DeathOnCollision>();
        pivot->AddComponent<HammerObstacle>(
            HammerObstacle::Settings{.rotatingTransform = hammer,
                                     .startDelay = 2,
                                     .rotationAngle = 60,
                                     .duration = 1,
                                     .particleTemplate = effect->GetComponent<Engine::ParticleSystem>(),
                                     .particlePoint = &point->GetTransform(),
                                     .deathOnCollision = this->head});
    }

    /// Runs frames up to `seconds` of game time since the start of the test.
    void RunUntil(float seconds) { StepSeconds(seconds - elapsed, kDt), elapsed = seconds; }

    Engine::Transform* hammer = nullptr;
    DeathOnCollision* head = nullptr;
    // Counts only the time run through RunUntil(); frames run by a direct Step() are not included,
    // so after those the real time is slightly ahead of this value.
    float elapsed = 0;
};

TEST_F(HammerObstacleTest, KillsUntilItsFirstArrivalIsHarmlessOnTheWayBackAndDeadlyOnTheWayOut) {
    const Engine::Quaternion start = hammer->Rotation();
    const Engine::Quaternion target = Engine::Math::Euler({60, 0, 0});
    RunUntil(1.9f);
    EXPECT_LT(AngleBetween(hammer->Rotation(), start), 0.01f) << "the start delay holds the hammer";
    EXPECT_TRUE(head->isCanKill);
    RunUntil(2.9f);
    EXPECT_LT(AngleBetween(hammer->Rotation(), target), 5.f) << "the flash ease is nearly there";
    EXPECT_TRUE(head->isCanKill);
    EXPECT_TRUE(RootsNamed("Impact").empty());

    RunUntil(3.1f);
    EXPECT_FALSE(head->isCanKill);
    const auto impacts = RootsNamed("Impact");
    // Asserted because the lines below index the first element.
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_EQ(impacts[0]->GetTransform().Position(), Vector3(0, 0.1f, 21));
    const auto& burst = impacts[0]->GetComponent<Engine::ParticleSystem>()->Particles();
    ASSERT_EQ(burst.size(), 4u);
    for (const auto& p : burst)
        EXPECT_LT(glm::distance(p.position, Vector3(0, 0.1f, 21)), 1e-4f) << "bursts at the impact";
    RunUntil(3.5f);
    // A reference for 3.9 s: the angle to the start must have shrunk by then, which shows the
    // direction and not just that the hammer moves.
    const float halfWayBack = AngleBetween(hammer->Rotation(), start);
    RunUntil(3.9f);
    EXPECT_FALSE(head->isCanKill);
    EXPECT_LT(AngleBetween(hammer->Rotation(), start), halfWayBack) << "on its way back";

    RunUntil(4.1f);
    EXPECT_TRUE(head->isCanKill);
    RunUntil(4.9f);
    EXPECT_TRUE(head->isCanKill);
    // Still one after the turn at 4 s: coming back to the start spawns no effect, only reaching
    // the target does.
    EXPECT_EQ(RootsNamed("Impact").size(), 1u);

    RunUntil(5.1f);
    EXPECT_FALSE(head->isCanKill);
    // The first effect, spawned at about 3 s, is still there and counted with the new one.
    EXPECT_EQ(RootsNamed("Impact").size(), 2u) << "every arrival leaves an effect";
}

TEST_F(HammerObstacleTest, TheHeadOnlyKillsWhileTheHammerSwingsOut) {
    SetState(GameState::Gameplay);
    // A bot caught by the head while it is harmless, another once it is deadly again.
    auto underTheHead = [this] { return MakeBot(head->GetTransform().Position() - Vector3(0, 1, 0)); };
    RunUntil(3.5f);
    GameObject* early = underTheHead();
    Step(2, kDt);
    EXPECT_FALSE(IsRagdoll(*early));
    // Removed before the hammer turns deadly again, so that only the second bot can be caught
    // then.
    GameObject::DestroyImmediate(early);
    // The middle of the second swing out, far enough from its end at 5 s for the two extra steps
    // of each probe.
    RunUntil(4.5f);
    GameObject* late = underTheHead();
    Step(2, kDt);
    EXPECT_TRUE(IsRagdoll(*late));
}

TEST_F(HammerObstacleTest, AHammerWithoutItsPartsSaysSoAndDoesNotSwing) {
    GameObject* bare = GameObject::Create("BareHammer");
    bare->AddComponent<HammerObstacle>();
    Step(2, kDt);
    EXPECT_EQ(CountLines("HammerObstacle on \"BareHammer\" needs a rotating transform, a DeathOnCollision, a "
                         "particle template and a particle point"),
              1);
    RunUntil(4);
    // Quaternion(1, 0, 0, 0) is no rotation, which is what a newly created object has.
    EXPECT_LT(AngleBetween(bare->GetTransform().Rotation(), Engine::Quaternion(1, 0, 0, 0)), 0.01f);
}

}  // namespace
}  // namespace Tarvex
