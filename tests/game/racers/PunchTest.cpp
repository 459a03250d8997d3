/*
 * Checks the punch zones on a runner's fists: how long an activation lasts, whom an active zone
 * knocks down, and that a copied runner uses its own fists. A zone is started by Activate, or by
 * the runner itself when it bumps into another, and then runs out with game time as the world is
 * stepped. Hits come from trigger overlaps found by physics, except in one test that calls the
 * handler directly.
 */
#include <gtest/gtest.h>

#include "game/racers/Punch.h"
#include "game/racers/RunnerWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Tarvex::GameState;
using Tarvex::Punch;

class PunchTest : public Tarvex::Testing::RunnerWorld {
protected:
    static Punch& Fist(GameObject& runner, const char* name) { return *Child(runner, name).GetComponent<Punch>(); }
};

TEST_F(PunchTest, AZoneStaysActiveForItsDurationOfGameTime) {
    struct Case {
        float duration;
        int activeFrames;  // frames of 1/16 s after which the zone is still active
    };
    // 0.25 reaches exactly 0 after four frames: a zone with no time left is inactive.
    const Case cases[] = {{0.2f, 3}, {0.25f, 3}, {0.3f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        GameObject& runner = *MakeRunner("Runner", {0, 0, 0});
        Punch& fist = Fist(runner, "LeftFist");
        fist.settings.activeDuration = c.duration;
        fist.Activate();
        for (int frame = 1; frame <= c.activeFrames; ++frame) {
            // A sixteenth of a second is exact in binary, so the remaining time has no rounding
            // drift from the step. With 0.2 s, three frames use 0.1875 and leave 0.0125; the
            // fourth ends the zone.
            Step(1, 1.f / 16);
            EXPECT_TRUE(fist.IsActive()) << "frame " << frame;
        }
        Step(1, 1.f / 16);
        EXPECT_FALSE(fist.IsActive());
        EXPECT_FALSE(fist.GetGameObject().ActiveSelf()) << "a fist at rest takes no part in physics";
        GameObject::DestroyImmediate(&runner);
    }
}

TEST_F(PunchTest, AnActivationWhileActiveRestartsTheFullDuration) {
    GameObject& runner = *MakeRunner("Runner", {0, 0, 0});
    Punch& fist = Fist(runner, "RightFist");
    fist.Activate();
    Step(3, 1.f / 16);
    fist.Activate();
    // Six frames have passed since the first activation, and the zone is still active only because
    // the second one restarted the time; it then ends four frames after that restart.
    Step(3, 1.f / 16);
    EXPECT_TRUE(fist.IsActive());
    Step(1, 1.f / 16);
    EXPECT_FALSE(fist.IsActive());
}

TEST_F(PunchTest, AnActiveZoneKnocksDownAnotherRunnerInItButNeverItsOwn) {
    for (bool invulnerable : {false, true}) {
        SCOPED_TRACE(invulnerable ? "invulnerable target" : "target");
        GameObject& puncher = *MakeRunner("Puncher", {0, 0, 0});
        GameObject& target = *MakeRunner("Target", {-0.4f, 0, 0.8f});
        GameObject& rock = *MakeRock({-0.6f, 1, 0.9f});  // not a runner: ignored
        SetState(GameState::Gameplay);
        if (invulnerable) {
            Person(target).FallDown();
            StepSeconds(1.6f, kDt);  // up again, and invulnerable for 2 s
            ASSERT_TRUE(Person(target).IsInvulnerable());
            const Vector3 at = puncher.GetTransform().Position();
            // The offset is taken from where the puncher is now, so the target stands in the same
            // place relative to the fist as in the first pass, whatever moved during the wait.
            target.GetTransform().SetPosition(at + Vector3(-0.4f, 0, 0.8f));
        }
        Fist(puncher, "LeftFist").Activate();
        Step(3, kDt);
        EXPECT_EQ(Person(target).IsFallen(), !invulnerable);
        EXPECT_FALSE(Person(puncher).IsFallen()) << "the zone overlaps its own runner's body";
        for (GameObject* g : {&puncher, &target, &rock}) GameObject::DestroyImmediate(g);
    }
}

TEST_F(PunchTest, AZoneWithoutARunnerAboveItHitsAnyRunner) {
    GameObject& runner = *MakeRunner("Runner", {0, 0, 0});
    GameObject* loose = GameObject::Create("Loose");
    Punch* zone = loose->AddComponent<Punch>(Punch::Settings{.activeDuration = 1});
    Step(1, kDt);
    zone->Activate();
    Engine::Collider* body = runner.GetComponent<Engine::Collider>();
    // The handler is called by hand because this object has no collider of its own to overlap the
    // runner.
    zone->OnTriggerEnter(*body);
    EXPECT_TRUE(Person(runner).IsFallen());
}

TEST_F(PunchTest, ACopiedRunnerPunchesWithItsOwnFists) {
    GameObject& original = *MakeRunner("Runner", {0, 0, 0});
    GameObject& bot = *MakeRunner("Bot", {3, 0, 3});
    GameObject& copy = *GameObject::Instantiate(original);
    copy.GetTransform().SetPosition({-3, 0, 0});
    SetState(GameState::Gameplay);
    Step(30, kDt);
    Engine::Collision bump;
    bump.gameObject = &bot;
    // The contact lies one unit to the negative x side of the copy at x = -3, which makes the left
    // fist the one to strike.
    bump.contacts.push_back({.point = {-4, 1, 0.3f}});
    Person(copy).OnCollisionEnter(bump);
    EXPECT_TRUE(Fist(copy, "LeftFist").IsActive());
    EXPECT_FALSE(Fist(original, "LeftFist").IsActive());
    // One physics step with the fist active lets it overlap the copy's own body. A copy still
    // treating the original as its owner would knock itself down here.
    Step(1, kDt);
    EXPECT_FALSE(Person(copy).IsFallen());
}

}  // namespace
