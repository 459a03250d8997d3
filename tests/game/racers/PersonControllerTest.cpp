/*
 * Checks a runner's movement, steering, punches, falls, death, win dance and reset. Most tests
 * make runners, set the game state, call the runner's operations and step the world, then read
 * back transforms, animator states, effects and ragdolls. Contacts are mostly built by hand and
 * passed to OnCollisionEnter, so side and timing are exact; one test lets the physics produce a
 * real bump. One step of kDt is 0.02 s, which makes 50 steps a second of game time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/racers/Punch.h"
#include "game/racers/RagdollController.h"
#include "game/racers/RunnerWorld.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Tarvex::GameState;
using Tarvex::PersonController;
using Tarvex::Punch;

class PersonControllerTest : public Tarvex::Testing::RunnerWorld {
protected:
    /// A first contact with `other` at `point`, as the physics hands it over.
    static Engine::Collision Bump(GameObject& other, Vector3 point) {
        // Fills in the other object, its transform and one contact point. The tests need nothing
        // else from the collision.
        Engine::Collision c;
        c.gameObject = &other;
        c.transform = &other.GetTransform();
        c.contacts.push_back({.point = point});
        return c;
    }
    static Punch& Fist(GameObject& runner, const char* name) { return *Child(runner, name).GetComponent<Punch>(); }
    static bool Ragdolled(GameObject& runner) { return runner.GetComponent<RagdollController>()->IsActive(); }
};

TEST_F(PersonControllerTest, EachMotionOperationAddsOnePhysicsStepOfMotion) {
    struct Case {
        const char* name;
        float yaw;  // heading of the runner before the step
        void (*apply)(PersonController&);
        Vector3 expected;  // horizontal displacement after one physics step
    };
    // Expected values are speed times 0.02 s. Running at 10 units per second gives 0.2, with a
    // bonus of 5 it gives 15 * 0.02 = 0.3, full sideways motion at 5 gives 0.1, and free motion at
    // -4 gives -0.08.
    const Case cases[] = {
        {"forward", 0, [](PersonController& p) { p.MoveForward(); }, {0, 0, 0.2f}},
        {"forward with bonus",
         0,
         [](PersonController& p) {
             p.SetAdditionalSpeed(5);
             p.MoveForward();
         },
         {0, 0, 0.3f}},
        {"forward follows the heading", 90, [](PersonController& p) { p.MoveForward(); }, {0.2f, 0, 0}},
        {"half sideways", 0, [](PersonController& p) { p.MoveByX(0.5f); }, {0.05f, 0, 0}},
        {"sideways is along world x whatever the heading",
         90,
         [](PersonController& p) { p.MoveByX(0.5f); },
         {0.05f, 0, 0}},
        {"sideways beyond full moves as full", 0, [](PersonController& p) { p.MoveByX(3); }, {0.1f, 0, 0}},
        {"sideways beyond full to the left", 0, [](PersonController& p) { p.MoveByX(-1.5f); }, {-0.1f, 0, 0}},
        {"free motion",
         0,
         [](PersonController& p) {
             p.Move({0, 0, -4});
         },
         {0, 0, -0.08f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& runner = *MakeRunner("Runner", {0, 0, 0});
        Step(5, kDt);  // settle on the ground
        // Set after settling and just before the operation, so the heading is exactly the one in
        // the table.
        runner.GetTransform().SetRotation(Engine::Math::AngleAxis(c.yaw, Engine::Math::kUp));
        const Vector3 start = runner.GetTransform().Position();
        c.apply(Person(runner));
        Step(1, kDt);
        const Vector3 moved = runner.GetTransform().Position() - start;
        // Only x and z are compared, because height belongs to gravity and the ground.
        EXPECT_NEAR(moved.x, c.expected.x, 2e-3f);
        EXPECT_NEAR(moved.z, c.expected.z, 2e-3f);
        // Removes the runner before the next one is made at the same place; otherwise the two
        // would collide and spoil the measured step.
        GameObject::DestroyImmediate(&runner);
    }
}

TEST_F(PersonControllerTest, AtSpeedZeroMoveForwardLeavesPositionAndMoveStateAlone) {
    PersonController::Settings settings = DefaultSettings();
    settings.speed = 0;
    GameObject& runner = *MakeRunner("Runner", {0, 0, 0}, settings);
    Step(5, kDt);
    // Some other value than the 1 that running sets, so that an overwrite is noticed.
    Animator(runner).SetInteger("MoveState", 2);  // as a rope sets it
    const Vector3 start = runner.GetTransform().Position();
    for (int i = 0; i < 10; ++i) {
        Person(runner).MoveForward();
        Step(1, kDt);
    }
    EXPECT_NEAR(runner.GetTransform().Position().z, start.z, 1e-4f);
    EXPECT_EQ(Animator(runner).GetInteger("MoveState"), 2);

    // The counterpart: with a speed again, the same call sets the state at once, before any step
    // runs.
    Person(runner).SetSpeed(10);
    Person(runner).MoveForward();
    EXPECT_EQ(Animator(runner).GetInteger("MoveState"), 1);
}

TEST_F(PersonControllerTest, NoRunnerEndsAFrameOutsideTheTrackWidth) {
    struct Case {
        float startX;
        float sideways;  // MoveByX input every step
        float expectedX;
    };
    // Two runners start outside and must be brought in; two start inside and push outward at 0.1 a
    // step, so 4 reaches the limit of 4.75 after eight steps. The last one shows that a runner
    // within the track is not moved.
    const Case cases[] = {{6, 0, 4.75f}, {-9, 0, -4.75f}, {4, 1, 4.75f}, {-4, -1, -4.75f}, {2, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        GameObject& runner = *MakeRunner("Runner", {c.startX, 0, 0});
        for (int i = 0; i < 60; ++i) {
            Person(runner).MoveByX(c.sideways);
            Step(1, kDt);
            // Checked after every frame, because a runner that crossed the edge and was pulled
            // back later would still pass a check at the end.
            ASSERT_LE(std::abs(runner.GetTransform().Position().x), 4.75f + 1e-5f) << "frame " << i;
        }
        EXPECT_NEAR(runner.GetTransform().Position().x, c.expectedX, 1e-4f);
        GameObject::DestroyImmediate(&runner);
    }
}

TEST_F(PersonControllerTest, TheBonusSpeedDecaysTowardZeroEveryFrame) {
    GameObject& runner = *MakeRunner("Runner", {0, 0, 0});
    Step(1, kDt);
    Person(runner).SetAdditionalSpeed(10);
    // One step keeps 1 - 1 * 0.02 = 0.98 of the bonus, so 10 becomes 9.8.
    Step(1, kDt);
    EXPECT_NEAR(Person(runner).AdditionalSpeed(), 9.8f, 1e-4f) << "rate 1 per second over 0.02 s";
    // Ten seconds at that rate leave about 0.0004, well below the tolerance. The bonus fades out
    // by shrinking, not by a fixed amount per frame.
    Step(500, kDt);
    EXPECT_NEAR(Person(runner).AdditionalSpeed(), 0, 1e-3f);
}

TEST_F(PersonControllerTest, TheTrailRunsOnlyWhileTheRunnerIsOnTheGround) {
    // Starts two units up, so the first frames are spent in the air.
    GameObject& runner = *MakeRunner("Runner", {0, 2, 0});
    Engine::ParticleSystem& trail = Effect(runner, "MoveParticle");
    Step(1, kDt);
    EXPECT_FALSE(trail.IsPlaying()) << "paused until the first touch of the ground";
    Step(60, kDt);
    EXPECT_TRUE(trail.IsPlaying()) << "landed";
    // VelocityChange ignores mass, so the runner leaves the ground at 8 units per second whatever
    // its body weighs.
    runner.GetComponent<Engine::Rigidbody>()->AddForce({0, 8, 0}, Engine::ForceMode::VelocityChange);
    Step(10, kDt);
    EXPECT_TRUE(trail.IsPaused()) << "in the air";
    Step(120, kDt);
    ASSERT_TRUE(trail.IsPlaying()) << "landed again";
    Person(runner).Death();
    Step(1, kDt);
    EXPECT_TRUE(trail.IsPaused()) << "a dead runner runs no more, wherever its ragdoll lies";
    // Gives the ragdoll time to come to rest on the ground, where a check for ground contact alone
    // would start the trail again.
    Step(60, kDt);
    EXPECT_TRUE(trail.IsPaused());
    Person(runner).ResetPerson();
    // The reset restarts the trail only at the end of a frame, so the result is read after
    // stepping.
    Step(2, kDt);
    EXPECT_TRUE(trail.IsPlaying()) << "reset on the ground";
}

TEST_F(PersonControllerTest, SteeringTurnsTowardAYawFromTheBaseOrientation) {
    struct Case {
        float delta;
        float yaw;  // degrees, the runner settles there
    };
    // The target yaw is the input, clamped to -1..1, times 30 degrees: 0.5 gives 15, and 3 is
    // treated as 1 and gives 30.
    const Case cases[] = {{0.5f, 15}, {-0.5f, -15}, {3, 30}, {-3, -30}, {0, 0}};
    GameObject& runner = *MakeRunner("Runner", {0, 0, 0});
    Step(1, kDt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        // Every case starts from a yaw of 50, outside the steering range. Settling at the expected
        // yaw proves that the target is measured from the base orientation, not from the current
        // heading.
        runner.GetTransform().SetRotation(Engine::Math::AngleAxis(50, Engine::Math::kUp));
        for (int i = 0; i < 300; ++i) {
            Person(runner).Rotate(c.delta);
            Step(1, kDt);
        }
        // Euler angles may come back as 345 for -15; DeltaAngle brings them to the signed form
        // used in the table.
        EXPECT_NEAR(Engine::Math::DeltaAngle(0, runner.GetTransform().EulerAngles().y), c.yaw, 0.05f);
        EXPECT_NEAR(runner.GetTransform().Up().y, 1, 1e-5f) << "yaw only";
    }
    runner.GetTransform().SetRotation(Engine::Math::AngleAxis(20, Engine::Math::kUp));
    // With no steering the runner must come back to the base orientation in full, so the whole
    // rotation is compared, not just the yaw.
    for (int i = 0; i < 300; ++i) {
        Person(runner).ReturnRotation();
        Step(1, kDt);
    }
    EXPECT_NEAR(Engine::Math::Angle(runner.GetTransform().Rotation(), Engine::Quaternion(1, 0, 0, 0)), 0, 0.05f);
}

TEST_F(PersonControllerTest, ReturnRotationTurnsAtTwiceTheSteeringRate) {
    GameObject& runner = *MakeRunner("Runner", {0, 0, 0});
    Step(1, kDt);
    runner.GetTransform().SetRotation(Engine::Math::AngleAxis(20, Engine::Math::kUp));
    Person(runner).ReturnRotation();  // factor 2 * 0.02 * 5 = 0.2 of the way
    // Read without a step in between, as the call itself turns the transform. A fifth of the way
    // from 20 degrees leaves 16.
    const float yaw = Engine::Math::DeltaAngle(0, runner.GetTransform().EulerAngles().y);
    EXPECT_NEAR(yaw, 16, 0.1f);
}

TEST_F(PersonControllerTest, BumpingPunchesBotsOnlyDuringARaceAfterTheRechargeTime) {
    GameObject& bumper = *MakeRunner("Bumper", {0, 0, 0});
    // The bot stands to the right of the bumper and the player to the left, so each contact would
    // use a different fist and the two cannot be confused.
    GameObject& bot = *MakeRunner("Bot", {1, 0, 1});
    GameObject& player = *MakePlayer({-1, 0, 1});
    SetState(GameState::InMenu);
    // 1.2 s is longer than the recharge time, which leaves the game state as the one thing that
    // can hold the punch back.
    Step(60, kDt);
    PersonController& p = Person(bumper);
    p.OnCollisionEnter(Bump(bot, {0.5f, 1, 0.5f}));
    EXPECT_FALSE(Fist(bumper, "RightFist").IsActive()) << "no punch outside a race";

    manager->SetCurrentGameState(GameState::Gameplay);
    Step(5, kDt);  // 0.1 s into the race, recharge 0.5 s
    p.OnCollisionEnter(Bump(bot, {0.5f, 1, 0.5f}));
    EXPECT_FALSE(Fist(bumper, "RightFist").IsActive()) << "the punch clock restarted with the race";

    // Together with the five steps before, 0.6 s have passed since the race began, which is more
    // than the recharge time of 0.5 s.
    Step(25, kDt);
    // Comes before the bot's contact on purpose: if bumping the player used up the recharge, the
    // punch right after it would fail.
    p.OnCollisionEnter(Bump(player, {-0.5f, 1, 0.5f}));
    EXPECT_FALSE(Fist(bumper, "LeftFist").IsActive()) << "bumping into the player's runner never punches";
    p.OnCollisionEnter(Bump(bot, {0.5f, 1, 0.5f}));
    EXPECT_TRUE(Fist(bumper, "RightFist").IsActive());
    EXPECT_FLOAT_EQ(p.LastPunchTime(), Engine::Time::Now());
    // A second contact in the same instant falls within the recharge time; the punch already
    // started must still play.
    p.OnCollisionEnter(Bump(bot, {0.5f, 1, 0.5f}));
    Step(1, kDt);
    EXPECT_EQ(Animator(bumper).CurrentStateName(), "RightPunch");

    PersonController::Settings peaceful = DefaultSettings();
    peaceful.isCanPunching = false;
    GameObject& calm = *MakeRunner("Calm", {3, 0, 0}, peaceful);
    // Waits out the recharge, so only the switch in the settings can keep this runner from
    // punching.
    Step(30, kDt);
    Person(calm).OnCollisionEnter(Bump(bot, {3.5f, 1, 0.5f}));
    EXPECT_FALSE(Fist(calm, "RightFist").IsActive()) << "a runner that may not punch never does";
}

TEST_F(PersonControllerTest, TheHandFollowsTheSideOfTheContact) {
    struct Case {
        float contactX;  // relative to the bumper's x
        const char* hand;
        const char* trigger;
    };
    // A contact exactly in the middle counts as left; the right hand needs a contact strictly to
    // the right of the runner.
    const Case cases[] = {
        {0.2f, "RightFist", "RightPunch"}, {0, "LeftFist", "LeftPunch"}, {-0.2f, "LeftFist", "LeftPunch"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        GameObject& bumper = *MakeRunner("Bumper", {1, 0, 0});
        GameObject& bot = *MakeRunner("Bot", {3, 0, 3});
        SetState(GameState::Gameplay);
        Step(30, kDt);
        // Read after settling, since the contact's side is judged against where the runner now
        // stands, not where it was placed.
        const float x = bumper.GetTransform().Position().x;
        Person(bumper).OnCollisionEnter(Bump(bot, {x + c.contactX, 1, 0.3f}));
        EXPECT_TRUE(Fist(bumper, c.hand).IsActive());
        EXPECT_TRUE(Child(bumper, c.hand).ActiveSelf()) << "the zone takes part in physics while active";
        Step(1, kDt);
        EXPECT_EQ(Animator(bumper).CurrentStateName(), c.trigger);
        // Both runners go before the next case, so the names and places can be used again without
        // old bodies in the way.
        GameObject::DestroyImmediate(&bumper);
        GameObject::DestroyImmediate(&bot);
    }
}

TEST_F(PersonControllerTest, EveryFifthPunchAndRockContactShowsAnEmojiAndTheCountsSurviveAReset) {
    GameObject& runner = *MakeRunner("Runner", {0, 0, 0});
    GameObject& bot = *MakeRunner("Bot", {2, 0, 2});
    GameObject& rock = *MakeRock({-3, 1, 5});
    SetState(GameState::Gameplay);
    Engine::ParticleSystem& angry = Effect(runner, "AngryEmojiParticle");
    Engine::ParticleSystem& cool = Effect(runner, "CoolEmojiParticle");
    Engine::ParticleSystem& spark = Effect(runner, "PunchParticle");
    // Every round has one rock contact and one punch, so the two counts run in step and both
    // emojis fall due at 5, 10 and 15.
    for (int contact = 1; contact <= 15; ++contact) {
        SCOPED_TRACE(contact);
        // The reset comes between two emojis. Had it cleared the counts, contact 8 would count as
        // the first again and the next emoji would come at 12, not at 10.
        if (contact == 8) Person(runner).ResetPerson();
        Step(30, kDt);  // past the recharge time
        // Stopped before the contacts, so an effect found playing was started by this round and
        // not left over from an earlier one.
        for (Engine::ParticleSystem* e : {&angry, &cool, &spark}) e->Stop();
        Person(runner).OnCollisionEnter(Bump(rock, {-3, 1, 4.5f}));
        // The punch follows the rock contact in the same instant and must still land, which shows
        // that hitting a rock does not use up the recharge time.
        Person(runner).OnCollisionEnter(Bump(bot, {0.5f, 1, 0.5f}));
        EXPECT_EQ(angry.IsPlaying(), contact % 5 == 0);
        EXPECT_EQ(cool.IsPlaying(), contact % 5 == 0);
        EXPECT_TRUE(spark.IsPlaying());
    }
}

TEST_F(PersonControllerTest, ARockSmashesInAnyStateAndWithoutPunching) {
    PersonController::Settings peaceful = DefaultSettings();
    peaceful.isCanPunching = false;
    GameObject& runner = *MakeRunner("Runner", {0, 0, 0}, peaceful);
    GameObject& rock = *MakeRock({0, 1, 3});
    SetState(GameState::InMenu);
    // Five contacts without any time between them all count, since rocks have no recharge. The
    // emoji also shows that neither the menu state nor the forbidden punching stops them.
    for (int i = 0; i < 5; ++i) Person(runner).OnCollisionEnter(Bump(rock, {0, 1, 2.5f}));
    EXPECT_TRUE(Effect(runner, "AngryEmojiParticle").IsPlaying());
    Step(1, kDt);
    EXPECT_EQ(Animator(runner).CurrentStateName(), "Smash");
}

TEST_F(PersonControllerTest, ARealBumpLandsAPunchThatKnocksTheOtherRunnerDown) {
    GameObject& bumper = *MakeRunner("Bumper", {0, 0, 0});
    // Just ahead and slightly to the left, within reach of a runner that covers 0.2 units per
    // step.
    GameObject& bot = *MakeRunner("Bot", {-0.3f, 0, 1.2f});
    SetState(GameState::Gameplay);
    // A punch is possible only once the recharge time since the start of the race is over.
    Step(30, kDt);
    // Ends as soon as the bot is down. The limit of 20 steps, 0.4 s, turns a punch that never
    // lands into a failure and not an endless loop.
    for (int i = 0; i < 20 && !Person(bot).IsFallen(); ++i) {
        Person(bumper).MoveForward();
        Step(1, kDt);
    }
    EXPECT_TRUE(Person(bot).IsFallen());
    EXPECT_TRUE(Ragdolled(bot));
    EXPECT_FALSE(Person(bumper).IsFallen()) << "a fist never knocks down its own runner";
}

TEST_F(PersonControllerTest, AKnockedDownOrKilledRunnerStaysWhereItFellAtEveryFrameRate) {
    // The pose must hold however frames and physics steps fall against each other, so several
    // frame times are tried, with a knock-down and a death for each.
    for (float dt : {1.f / 30, 1.f / 50, 1.f / 60, 1.f / 144, kDt}) {
        for (bool dies : {false, true}) {
            SCOPED_TRACE((dies ? "killed, frame time " : "knocked down, frame time ") + std::to_string(dt));
            GameObject& player = *MakePlayer({0, 0, 0});
            SetState(GameState::Gameplay);
            StepSeconds(1, dt);
            const float reached = player.GetTransform().Position().z;
            // The runner has to be well away from its start first, or a jump back to it would be
            // too small to see.
            ASSERT_GT(reached, 5.f) << "the runner ran";
            PersonController& p = Person(player);
            if (dies) p.Death();
            else p.FallDown();
            // Down, and (after a knock-down) up again: never back toward the start.
            const float start = Engine::Time::Now();
            // Two seconds cover the whole knock-down and the moment of getting up, when the
            // ragdoll hands over to the animated runner again.
            while (Engine::Time::Now() - start < 2) {
                Step(1, dt);
                // Half a unit allows for the fall itself. Checking each frame also catches a
                // runner that jumps back for a single frame.
                ASSERT_GT(player.GetTransform().Position().z, reached - 0.5f) << "at " << Engine::Time::Now() - start;
            }
            GameObject::DestroyImmediate(&player);
        }
    }
}

TEST_F(PersonControllerTest, AKnockDownLastsAndIsFollowedByInvulnerabilityThatDeathIgnores) {
    GameObject& player = *MakePlayer({0, 0, 0});
    SetState(GameState::Gameplay);
    PersonController& p = Person(player);
    p.FallDown();
    EXPECT_TRUE(p.IsFallen());
    EXPECT_TRUE(Ragdolled(player));
    // The two waits bracket the length of the knock-down: still down after 1.4 s, up again after
    // 1.6 s.
    StepSeconds(1.4f, kDt);
    EXPECT_TRUE(p.IsFallen());
    StepSeconds(0.2f, kDt);
    EXPECT_FALSE(p.IsFallen());
    EXPECT_TRUE(p.IsInvulnerable());
    EXPECT_FALSE(Ragdolled(player));
    EXPECT_NEAR(p.LastPunchTime(), Engine::Time::Now(), 0.1f) << "the punch clock restarts on getting up";

    // This call comes right after getting up, so it falls into the invulnerable time and must
    // leave both the state and the ragdoll as they are.
    p.FallDown();
    EXPECT_FALSE(p.IsFallen()) << "ignored while invulnerable";
    EXPECT_FALSE(Ragdolled(player));
    // Unlike a fall, death takes effect during invulnerability and ends the race for the player.
    p.Death();
    EXPECT_TRUE(Ragdolled(player));
    EXPECT_FALSE(p.IsFallen()) << "death is not a fall";
    EXPECT_EQ(manager->CurrentGameState(), GameState::Lose);

    // Invulnerability runs out on game time even though the runner died meanwhile.
    StepSeconds(2.1f, kDt);
    EXPECT_FALSE(p.IsInvulnerable());
    // The runner has not been reset and is still dead, yet the fall is registered; only
    // invulnerability blocks it.
    p.FallDown();
    EXPECT_TRUE(p.IsFallen());
}

TEST_F(PersonControllerTest, ARunnerThatDiesWhileDownStaysARagdollUntilItIsReset) {
    GameObject& player = *MakePlayer({0, 0, 0});
    SetState(GameState::Gameplay);
    PersonController& p = Person(player);
    p.FallDown();
    // Dies in the middle of the knock-down, while its recovery is still pending.
    StepSeconds(0.5f, kDt);
    p.Death();
    StepSeconds(1.5f, kDt);  // the knock-down's recovery has come and gone
    // The recovery still clears the fall state, but leaves the ragdoll on, so fallen and ragdolled
    // are two separate things.
    EXPECT_FALSE(p.IsFallen());
    EXPECT_TRUE(Ragdolled(player)) << "the dead runner does not get up";

    p.ResetPerson();
    EXPECT_FALSE(Ragdolled(player));
    // Waits until no invulnerability left from the earlier fall can swallow the next one.
    StepSeconds(2.1f, kDt);
    p.FallDown();
    StepSeconds(1.6f, kDt);
    // The reset has to clear death as well. If it did not, this recovery would leave the ragdoll
    // lying like the one before.
    EXPECT_FALSE(Ragdolled(player)) << "after the reset a knock-down ends in getting up again";
}

TEST_F(PersonControllerTest, AFallenRunnerNeitherMovesNorSteersAndTheRecoveryWaitsForGameTime) {
    GameObject& runner = *MakeRunner("Runner", {0, 0, 0});
    SetState(GameState::Gameplay);
    Step(10, kDt);
    Person(runner).FallDown();
    // Taken after the fall, so only motion caused by the calls below is measured.
    const Vector3 start = runner.GetTransform().Position();
    // These steps use up 0.4 s of the knock-down, which counts in the wait further down.
    for (int i = 0; i < 20; ++i) {
        Person(runner).MoveForward();
        Person(runner).Rotate(1);
        Step(1, kDt);
    }
    EXPECT_NEAR(glm::distance(runner.GetTransform().Position(), start), 0, 1e-3f);
    EXPECT_NEAR(Engine::Math::Angle(runner.GetTransform().Rotation(), Engine::Quaternion(1, 0, 0, 0)), 0, 1e-3f);

    Engine::Time::SetTimeScale(0);
    StepSeconds(3, kDt);
    EXPECT_TRUE(Person(runner).IsFallen()) << "stopped game time holds the runner down";
    Engine::Time::SetTimeScale(1);
    // 0.4 s before the pause and 1.2 s after it make 1.6 s of game time, enough to get up. The
    // three seconds at time scale 0 add nothing.
    StepSeconds(1.2f, kDt);
    EXPECT_FALSE(Person(runner).IsFallen());
}

TEST_F(PersonControllerTest, ADeadBotLosesNothingAndAPendingRecoveryDiesWithItsRunner) {
    GameObject& bot = *MakeRunner("Bot", {0, 0, 0});
    SetState(GameState::Gameplay);
    Person(bot).Death();
    EXPECT_TRUE(Ragdolled(bot));
    // The same call on the player's runner sets the state to Lose; a bot's death leaves the race
    // going.
    EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay);

    // Starts a recovery that is due later, so that one is pending when the runner is destroyed.
    Person(bot).FallDown();
    GameObject::Destroy(&bot);
    StepSeconds(2, kDt);  // the recovery would have run here
    // The recovery runs as a tween. None may be left over, since it would act on a runner that is
    // gone.
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
}

TEST_F(PersonControllerTest, TheWinDanceFacesTheCameraAboutTheVerticalAxisOnce) {
    GameObject& runner = *MakeRunner("Runner", {3, 0, 5});
    SetState(GameState::Win);
    Step(1, kDt);
    const Vector3 toCamera = camera->GetTransform().Position() - runner.GetTransform().Position();
    // The yaw comes from atan2(x, z), as forward is along z. The camera's height is left out, so
    // the runner turns upright and does not lean back to look up.
    const Engine::Quaternion expected =
        Engine::Math::AngleAxis(glm::degrees(std::atan2(toCamera.x, toCamera.z)), Engine::Math::kUp);
    EXPECT_NEAR(Engine::Math::Angle(runner.GetTransform().Rotation(), expected), 0, 0.01f);
    Step(30, kDt);
    EXPECT_EQ(Animator(runner).CurrentStateName(), "WinDance");
    // A trigger fired each frame would keep restarting the dance and its time would stay near
    // zero.
    EXPECT_GT(Animator(runner).CurrentStateTime(), 0.5f) << "fired once, not restarted every frame";

    Person(runner).ResetPerson();
    // Read without a step: the reset puts the animator and the orientation back at once.
    EXPECT_EQ(Animator(runner).CurrentStateName(), "Idle");
    EXPECT_NEAR(Engine::Math::Angle(runner.GetTransform().Rotation(), Engine::Quaternion(1, 0, 0, 0)), 0, 1e-3f);
    // The state is still Win, so the dance starting again shows that the reset also cleared the
    // mark that it had been danced.
    Step(2, kDt);
    EXPECT_EQ(Animator(runner).CurrentStateName(), "WinDance") << "the next level's win dances again";
}

TEST_F(PersonControllerTest, AFallenRunnerSkipsTheWinDance) {
    GameObject& runner = *MakeRunner("Runner", {3, 0, 5});
    SetState(GameState::Gameplay);
    Person(runner).FallDown();
    manager->SetCurrentGameState(GameState::Win);
    // 0.1 s is much shorter than a knock-down, so the runner is still lying when the win is
    // noticed.
    Step(5, kDt);
    EXPECT_NE(Animator(runner).CurrentStateName(), "WinDance");
}

TEST_F(PersonControllerTest, AResetHidesTheTrailForTheRestOfTheFrameAndRestartsItEmpty) {
    GameObject& runner = *MakeRunner("Runner", {0, 0, 0});
    SetState(GameState::Gameplay);
    Step(30, kDt);
    Engine::ParticleSystem& trail = Effect(runner, "MoveParticle");
    ASSERT_TRUE(trail.IsPlaying());
    // There must be old particles to remove, or finding the trail empty after the reset would mean
    // nothing.
    ASSERT_FALSE(trail.Particles().empty());
    Person(runner).FallDown();
    Person(runner).SetAdditionalSpeed(3);
    Person(runner).ResetPerson();
    // Hidden until the frame ends, so no trail is drawn from where the runner lay to where it is
    // put.
    EXPECT_FALSE(trail.GetGameObject().ActiveSelf());
    EXPECT_TRUE(trail.Particles().empty());
    EXPECT_FALSE(Ragdolled(runner));
    EXPECT_TRUE(Person(runner).IsFallen()) << "the fall state is left alone";
    // The bonus is kept as well; a caller that wants it gone has to clear it itself.
    EXPECT_FLOAT_EQ(Person(runner).AdditionalSpeed(), 3);
    Step(1, kDt);  // the end of the frame in which the restart was asked for
    EXPECT_TRUE(trail.GetGameObject().ActiveSelf());
    EXPECT_TRUE(trail.IsPlaying());
    // Playing again but still empty: the old particles have not come back with the object.
    EXPECT_TRUE(trail.Particles().empty());
}

TEST_F(PersonControllerTest, AnIncompleteRunnerIsReportedOnce) {
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<PersonController>(DefaultSettings());
    SetState(GameState::Gameplay);
    // These calls and the frames after them all meet the missing parts. Each must do without them,
    // and together they may log the message a single time.
    Person(*bare).MoveForward();
    Person(*bare).FallDown();
    Person(*bare).ResetPerson();
    Step(3, kDt);
    EXPECT_EQ(CountLines("PersonController on \"Bare\" needs a RagdollController, a Rigidbody, an Animator and a "
                         "move particle"),
              1);
}

}  // namespace
