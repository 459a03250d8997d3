/*
 * Drives Animator components through small state machines and checks the states they enter, the
 * frame they enter them in and the poses they write to limbs. Most tests share the controller the
 * fixture builds from RunnerDefinition: they make a runner, set parameters by name, advance whole
 * frames and compare the state name, the state time or a limb's transform. Later tests compare
 * poses bit for bit with the clip sampled directly, using Stored and SameBits. Frame counts matter
 * throughout: a transition enters its state at time 0, and each later frame adds 1/16 s.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
// A power of two, so clip times add up exactly.
constexpr float kDt = 1.f / 16.f;

using Mode = AnimatorConditionMode;

// Interpolation is left at its default, which the tests rely on being linear: halfway between keys
// of 0 and 90 degrees they expect 45.
LimbTrack Rotation(std::string limb, std::vector<Keyframe> keys) {
    return {.limb = std::move(limb), .channel = LimbChannel::Rotation, .keys = std::move(keys)};
}

// A runner-like machine:
//   Idle --MoveState>0--> Run --Punch--> Punch --(end)--> Run --MoveState==0--> Idle
//   any --Smash (restarts itself)--> Smash --(end)--> Idle
//   any --MoveState==2 (0.25 s crossfade)--> Hang --MoveState!=2--> Idle
//   any --WinDance--> Win
AnimatorController::Definition RunnerDefinition() {
    // The order of the states matters: a later test reaches the Run clip as states[1] and changes
    // its middle key. Exit times are fractions of the clip, so an exit time of 1 means 0.25 s for
    // Punch and 0.5 s for Smash. MoveState gets no type here and is used as an integer.
    return {
        .parameters = {{.name = "MoveState"},
                       {.name = "Punch", .type = AnimatorParameterType::Trigger},
                       {.name = "Smash", .type = AnimatorParameterType::Trigger},
                       {.name = "WinDance", .type = AnimatorParameterType::Trigger}},
        .states =
            {
                {.name = "Idle", .clip = {.name = "idle", .tracks = {Rotation("ArmL", {{0, {0, 0, 0}}})}}},
                {.name = "Run",
                 .clip = {.name = "run",
                          .loop = true,
                          .tracks = {Rotation("ArmL", {{0, {0, 0, 0}}, {0.5f, {90, 0, 0}}, {1, {0, 0, 0}}})}}},
                {.name = "Punch",
                 .clip = {.name = "punch", .tracks = {Rotation("ArmR", {{0, {0, 0, 0}}, {0.25f, {-90, 0, 0}}})}}},
                {.name = "Smash",
                 .clip = {.name = "smash", .tracks = {Rotation("ArmL", {{0, {0, 0, 0}}, {0.5f, {0, 0, 30}}})}}},
                {.name = "Hang", .clip = {.name = "hang", .tracks = {Rotation("ArmL", {{0, {80, 0, 0}}})}}},
                {.name = "Win",
                 .clip = {.name = "win",
                          .tracks = {{.limb = "ArmR",
                                      .channel = LimbChannel::Position,
                                      .interpolation = Interpolation::Smooth,
                                      .keys = {{0.5f, {0, 1, 0}}, {0, {0, 0, 0}}}}}}},  // unsorted on purpose
            },
        .transitions =
            {
                {.from = "Idle", .to = "Run", .conditions = {{"MoveState", Mode::Greater, 0}}},
                {.from = "Run", .to = "Idle", .conditions = {{"MoveState", Mode::Equals, 0}}},
                {.from = "Run", .to = "Punch", .conditions = {{"Punch"}}},
                {.from = "Punch", .to = "Run", .hasExitTime = true, .exitTime = 1},
                {.from = kAnyState, .to = "Smash", .conditions = {{"Smash"}}, .canTransitionToSelf = true},
                {.from = "Smash", .to = "Idle", .hasExitTime = true, .exitTime = 1},
                {.from = kAnyState, .to = "Hang", .conditions = {{"MoveState", Mode::Equals, 2}}, .duration = 0.25f},
                {.from = "Hang", .to = "Idle", .conditions = {{"MoveState", Mode::NotEqual, 2}}},
                {.from = kAnyState, .to = "Win", .conditions = {{"WinDance"}}},
            },
        .defaultState = "Idle",
    };
}

// Angle between two rotations small enough to call them equal (0.2 degrees).
::testing::AssertionResult SameRotation(Quaternion actual, Vector3 expectedEuler) {
    // The absolute value accepts a quaternion and its negative as the same rotation. The limit
    // follows from dot = cos(angle / 2): at 1 - 2e-6 the half angle is about 0.002 rad, so the
    // angle is about 0.004 rad. A NaN fails the comparison and is reported as a mismatch.
    float dot = std::abs(glm::dot(glm::normalize(actual), Math::Euler(expectedEuler)));
    if (dot > 1 - 2e-6f) return ::testing::AssertionSuccess();
    Vector3 e = Math::ToEuler(actual);
    return ::testing::AssertionFailure() << "rotation (" << e.x << ", " << e.y << ", " << e.z << ") expected ("
                                         << expectedEuler.x << ", " << expectedEuler.y << ", " << expectedEuler.z
                                         << ")";
}

// Gives each test its own controller, so a test may replace or destroy it without touching the
// others. MakeRunner hands the animator a plain pointer to whatever the controller member holds at
// that moment, so a test that wants another machine assigns it first or calls SetController later.
class AnimatorTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        controller = std::make_unique<AnimatorController>("Runner", RunnerDefinition());
    }

    // Runner -> Body -> ArmL, ArmR: limbs sit deeper than direct children.
    GameObject* MakeRunner(bool asTemplate = false) {
        GameObject* root = asTemplate ? GameObject::CreateTemplate("Runner") : GameObject::Create("Runner");
        GameObject* body = GameObject::Create("Body", root->GetTransform());
        GameObject::Create("ArmL", body->GetTransform());
        GameObject::Create("ArmR", body->GetTransform());
        root->AddComponent<Animator>(controller.get());
        return root;
    }
    // Looks the limb up under Body on each call and dereferences the result. Once a limb has been
    // moved elsewhere or its Body destroyed, this no longer finds it, so tests that do that take
    // the reference beforehand.
    static Transform& Limb(GameObject& runner, const char* name) {
        return *runner.GetTransform().Find("Body")->Find(name);
    }
    void Frames(int n) { Step(n, kDt); }

    std::unique_ptr<AnimatorController> controller;
};
}  // namespace

TEST_F(AnimatorTest, ControllerDefinitionIsCleanAndStartsInDefaultState) {
    EXPECT_TRUE(LinesOf(LogType::Error).empty());
    // Each limb is listed once, although several clips move ArmL and two move ArmR.
    EXPECT_EQ(controller->Limbs(), (std::vector<std::string>{"ArmL", "ArmR"}));
    GameObject* runner = MakeRunner();
    // No frame has run yet: the default state is entered as soon as the animator is there.
    EXPECT_EQ(runner->GetComponent<Animator>()->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionConsumesIt) {
    GameObject* runner = MakeRunner();
    auto* animator = runner->GetComponent<Animator>();
    animator->SetTrigger("Punch");
    Frames(10);  // Idle has no transition on "Punch": the trigger waits
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    animator->SetInteger("MoveState", 1);
    // Only one transition is taken per frame. The punch trigger is already waiting, yet this frame
    // gets no further than Run, and Punch follows in the next one.
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Punch");

    // Punch was entered at time 0, so three frames reach 0.1875 s, still short of 0.25 s; the
    // fourth reaches it and leaves.
    Frames(3);  // the punch clip lasts 0.25 s = 4 frames; its exit time is the clip's end
    EXPECT_EQ(animator->CurrentStateName(), "Punch");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    Frames(8);  // consumed: no second punch
    EXPECT_EQ(animator->CurrentStateName(), "Run");
}

TEST_F(AnimatorTest, ResetTriggerClearsAPendingTrigger) {
    GameObject* runner = MakeRunner();
    auto* animator = runner->GetComponent<Animator>();
    animator->SetTrigger("Punch");
    animator->ResetTrigger("Punch");
    animator->SetInteger("MoveState", 1);
    Frames(6);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
}

TEST_F(AnimatorTest, OneTriggerFiresOneTransitionEvenWhenItCouldRestartItsState) {
    GameObject* runner = MakeRunner();
    auto* animator = runner->GetComponent<Animator>();
    // Smash can be entered from itself, so only the consumed trigger keeps it from restarting on
    // each frame. Entered at time 0 in the first frame, it must stand at 3/16 s after three more.
    animator->SetTrigger("Smash");
    Frames(1);
    ASSERT_EQ(animator->CurrentStateName(), "Smash");
    Frames(3);
    EXPECT_EQ(animator->CurrentStateName(), "Smash");
    EXPECT_FLOAT_EQ(animator->CurrentStateTime(), 3 * kDt);  // not restarted every frame

    animator->SetTrigger("Smash");  // a second bump restarts the reaction once
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Smash");
    EXPECT_FLOAT_EQ(animator->CurrentStateTime(), 0);
    // Restarted at time 0, the clip reaches 8/16 = 0.5 s in exactly the eighth frame, and the exit
    // time leads to Idle.
    Frames(8);  // 0.5 s clip played out
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, IntegerConditionsCompareWithTheirThreshold) {
    struct Case {
        Mode mode;
        int value;
        bool fires;
    };
    const Case cases[] = {
        {Mode::Equals, 2, true},  {Mode::Equals, 3, false},  {Mode::NotEqual, 3, true}, {Mode::NotEqual, 2, false},
        {Mode::Greater, 3, true}, {Mode::Greater, 2, false}, {Mode::Less, 1, true},     {Mode::Less, 2, false},
    };
    // Each case compares N with a threshold of 2, covering both outcomes of each mode. Gate holds
    // from its default value alone, so the result depends on N only, and a default that was not
    // applied would keep the machine in A.
    for (const Case& c : cases) {
        AnimatorController machine(
            "Compare",
            {
                .parameters = {{.name = "N", .defaultValue = 2}, {.name = "Gate", .defaultValue = 1}},
                .states = {{.name = "A"}, {.name = "B"}},
                .transitions = {{.from = "A", .to = "B", .conditions = {{"N", c.mode, 2}, {"Gate", Mode::Equals, 1}}}},
            });
        auto* animator = GameObject::Create("M")->AddComponent<Animator>(&machine);
        animator->SetInteger("N", c.value);
        Frames(1);
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " value " << c.value);
        EXPECT_EQ(animator->CurrentStateName(), c.fires ? "B" : "A");
        EXPECT_EQ(animator->GetInteger("N"), c.value);
        // The animator goes before its controller, which ends with this pass of the loop.
        GameObject::DestroyImmediate(&animator->GetGameObject());
    }

    // Every condition of a transition must hold.
    AnimatorController machine("Both",
                               {
                                   .parameters = {{.name = "N"}, {.name = "Gate"}},
                                   .states = {{.name = "A"}, {.name = "B"}},
                                   .transitions = {{.from = "A",
                                                    .to = "B",
                                                    .conditions = {{"N", Mode::Equals, 1}, {"Gate", Mode::Equals, 1}}}},
                               });
    auto* animator = GameObject::Create("M")->AddComponent<Animator>(&machine);
    animator->SetInteger("N", 1);
    // N holds but Gate is still 0, so even a second frame must not leave A.
    Frames(2);
    EXPECT_EQ(animator->CurrentStateName(), "A");
    animator->SetInteger("Gate", 1);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "B");
    EXPECT_TRUE(LinesOf(LogType::Error).empty());
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndRestartsTheClip) {
    GameObject* runner = MakeRunner();
    auto* animator = runner->GetComponent<Animator>();
    // Win has no transition of its own, so the machine stays there until an any-state transition
    // or Play takes it out.
    animator->SetTrigger("WinDance");
    Frames(5);
    ASSERT_EQ(animator->CurrentStateName(), "Win");

    // What a runner reset does: drop a pending win dance, go to "Idle" now.
    animator->SetTrigger("WinDance");
    animator->ResetTrigger("WinDance");
    animator->Play("Idle");
    // Play takes effect inside the call: the name and the time have changed before the next frame
    // runs.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->CurrentStateTime(), 0);
    // Had the reset trigger survived, the any-state transition would lead back to Win within these
    // frames.
    Frames(3);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    animator->SetInteger("MoveState", 1);  // else Run's own transition leads straight back to Idle
    animator->Play("Run");
    Frames(4);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    // Play starts Run at time 0, so four frames reach 0.25 s, halfway to the key of 90 degrees at
    // 0.5 s.
    EXPECT_TRUE(SameRotation(Limb(*runner, "ArmL").LocalRotation(), {45, 0, 0}));
}

TEST_F(AnimatorTest, LoopingClipSwingsTheLimbAndWrapsAround) {
    GameObject* runner = MakeRunner();
    auto* animator = runner->GetComponent<Animator>();
    Transform& arm = Limb(*runner, "ArmL");
    animator->SetInteger("MoveState", 1);
    Frames(1);  // enters Run at clip time 0
    ASSERT_EQ(animator->CurrentStateName(), "Run");
    struct Check {
        int frames;
        float degrees;
    };
    // Cumulative clip times 0.25, 0.5, 0.75, 1.0 (wraps to 0), 1.25, 1.625.
    for (Check c : {Check{4, 45}, {4, 90}, {4, 45}, {4, 0}, {4, 45}, {6, 67.5f}}) {
        Frames(c.frames);
        EXPECT_TRUE(SameRotation(arm.LocalRotation(), {c.degrees, 0, 0})) << "at " << animator->CurrentStateTime();
    }
    EXPECT_TRUE(SameRotation(Limb(*runner, "ArmR").LocalRotation(), {0, 0, 0}));  // not in the clip
}

TEST_F(AnimatorTest, OnceClipEasesAndHoldsItsLastKey) {
    GameObject* runner = MakeRunner();
    auto* animator = runner->GetComponent<Animator>();
    Transform& arm = Limb(*runner, "ArmR");
    // The win clip's keys are written last one first, so the rising values below also show that
    // keys are put in time order.
    animator->SetTrigger("WinDance");
    Frames(1);
    ASSERT_EQ(animator->CurrentStateName(), "Win");
    struct Check {
        int frames;
        float y;
    };
    // Smooth keys 0 -> 1 over 0.5 s: a quarter of the way in is 0.15625 (linear would be 0.25).
    for (Check c : {Check{2, 0.15625f}, {2, 0.5f}, {2, 0.84375f}, {2, 1}, {12, 1}}) {
        Frames(c.frames);
        EXPECT_NEAR(arm.LocalPosition().y, c.y, 1e-5f) << "at " << animator->CurrentStateTime();
    }
}

TEST_F(AnimatorTest, CrossfadeBlendsFromThePoseAtTheSwitch) {
    GameObject* runner = MakeRunner();
    auto* animator = runner->GetComponent<Animator>();
    Transform& arm = Limb(*runner, "ArmL");
    Frames(1);
    // A value of 2 also satisfies Idle's own transition to Run, which asks for more than 0. Ending
    // up in Hang shows that any-state transitions come first.
    animator->SetInteger("MoveState", 2);
    Frames(1);
    ASSERT_EQ(animator->CurrentStateName(), "Hang");
    EXPECT_TRUE(animator->IsInTransition());
    // The frame that switches has blend weight 0, so the arm still shows the Idle pose; two frames
    // later the weight is 0.125 / 0.25 = 0.5 and the angle 40.
    EXPECT_TRUE(SameRotation(arm.LocalRotation(), {0, 0, 0}));
    Frames(2);  // half of the 0.25 s crossfade
    EXPECT_TRUE(SameRotation(arm.LocalRotation(), {40, 0, 0}));
    Frames(2);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_TRUE(SameRotation(arm.LocalRotation(), {80, 0, 0}));
    // MoveState is still 2, so the condition keeps holding; without canTransitionToSelf it must
    // not lead from Hang to Hang.
    Frames(10);  // the any-state transition does not restart the state it leads to
    EXPECT_EQ(animator->CurrentStateName(), "Hang");
    EXPECT_TRUE(SameRotation(arm.LocalRotation(), {80, 0, 0}));

    animator->SetInteger("MoveState", 1);
    // Hang can only leave for Idle. The value 1 would lead on to Run, but not before the next
    // frame.
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, DisabledMachineLeavesTheLimbsAlone) {
    GameObject* runner = MakeRunner();
    auto* animator = runner->GetComponent<Animator>();
    Transform& arm = Limb(*runner, "ArmL");
    animator->SetInteger("MoveState", 1);
    Frames(3);
    animator->SetEnabled(false);
    // Kept to show that a disabled animator does not count time: ten frames later it must still be
    // the same.
    const float time = animator->CurrentStateTime();
    // A ragdoll takes over the limb.
    arm.SetLocalRotation(Math::Euler({10, 20, 30}));
    arm.SetLocalPosition({0.5f, 0, 0});
    animator->SetTrigger("Smash");  // parameters still take values while disabled
    Frames(10);
    EXPECT_TRUE(SameRotation(arm.LocalRotation(), {10, 20, 30}));
    EXPECT_EQ(arm.LocalPosition(), Vector3(0.5f, 0, 0));
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    EXPECT_FLOAT_EQ(animator->CurrentStateTime(), time);

    animator->SetEnabled(true);
    // The trigger set while disabled was kept and fires in the first enabled frame, which enters
    // Smash at time 0.
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Smash");
    EXPECT_TRUE(SameRotation(arm.LocalRotation(), {0, 0, 0}));  // the smash clip's first key
}

TEST_F(AnimatorTest, UnknownNamesAreReportedOncePerNameAndChangeNothing) {
    GameObject* runner = MakeRunner();
    auto* animator = runner->GetComponent<Animator>();
    animator->SetInteger("MoveState", 1);
    Frames(1);
    // Three rounds of the same mistakes must leave one warning per name, in the order of first
    // use. Jump is misused by two different calls and still yields a single line.
    for (int i = 0; i < 3; ++i) {
        animator->SetInteger("Speed", 4);
        EXPECT_EQ(animator->GetInteger("Speed"), 0);
        animator->SetTrigger("Jump");
        animator->ResetTrigger("Jump");
        animator->Play("Fly");
        animator->SetInteger("Punch", 1);   // a trigger, not an integer
        animator->SetTrigger("MoveState");  // an integer, not a trigger
    }
    // Run leaves for Punch when that trigger is set, so staying in Run shows that SetInteger did
    // not set it.
    Frames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    EXPECT_EQ(animator->GetInteger("MoveState"), 1);
    EXPECT_EQ(LinesOf(LogType::Warning),
              (std::vector<std::string>{"Animator on 'Runner': parameter 'Speed' does not exist",
                                        "Animator on 'Runner': parameter 'Jump' does not exist",
                                        "Animator on 'Runner': state 'Fly' does not exist",
                                        "Animator on 'Runner': parameter 'Punch' is not an integer",
                                        "Animator on 'Runner': parameter 'MoveState' is not a trigger"}));
}

TEST_F(AnimatorTest, MissingLimbIsReportedOnceAndTheOthersStillMove) {
    // No default state is named, so the machine starts in its only state, Wag. The Tail track
    // comes first: a limb that isn't there must not stop the tracks after it.
    AnimatorController machine(
        "Tailed", {
                      .states = {{.name = "Wag",
                                  .clip = {.loop = true,
                                           .tracks = {Rotation("Tail", {{0, {0, 0, 0}}, {1, {0, 90, 0}}}),
                                                      Rotation("ArmL", {{0, {0, 0, 0}}, {1, {90, 0, 0}}})}}}},
                  });
    GameObject* runner = MakeRunner();
    // The new controller starts at time 0 without using up a frame: eight frames give 0.5 s, half
    // of the swing to 90 degrees.
    runner->GetComponent<Animator>()->SetController(&machine);
    Frames(8);
    EXPECT_TRUE(SameRotation(Limb(*runner, "ArmL").LocalRotation(), {45, 0, 0}));
    EXPECT_EQ(LinesOf(LogType::Warning), (std::vector<std::string>{"Animator on 'Runner': limb 'Tail' not found"}));
}

TEST_F(AnimatorTest, BrokenDefinitionEntriesAreReportedAndLeftOut) {
    // Drops lines logged so far, so that the counts below cover only the broken definition.
    log.clear();
    AnimatorController machine(
        "Broken",
        {
            .parameters = {{.name = "N"}, {.name = "N"}, {.name = "T", .type = AnimatorParameterType::Trigger}},
            .states = {{.name = "A"},
                       {.name = "B"},
                       {.name = "A"},
                       {.name = "C", .clip = {.name = "c", .tracks = {{.limb = "ArmL"}}}}},
            .transitions =
                {
                    {.from = "Nowhere", .to = "B", .conditions = {{"N", Mode::Equals, 1}}},
                    {.from = "A", .to = "Nowhere", .conditions = {{"N", Mode::Equals, 1}}},
                    {.from = "A", .to = "B", .conditions = {{"Missing", Mode::Equals, 1}}},
                    {.from = "A", .to = "B", .conditions = {{"T", Mode::Equals, 1}}},
                    {.from = "A", .to = "B", .conditions = {{"N"}}},
                    {.from = "A", .to = "B"},
                    {.from = "A", .to = "C", .conditions = {{"N", Mode::Equals, 1}}},
                },
            .defaultState = "Z",
        });
    // The ten are the second N, the second A, the track without keys, the transition from Nowhere,
    // the one to Nowhere, the missing parameter, the comparison on a trigger, the integer without
    // a comparison, the transition with neither condition nor exit time, and the unknown default
    // state.
    EXPECT_EQ(LinesOf(LogType::Error).size(), 10u);  // one per broken entry
    EXPECT_EQ(machine.Parameters().size(), 2u);
    // A, B and C remain, the second A being dropped, so index 2 is C. C itself stays although its
    // only track is left out, which is also why no limb is listed.
    EXPECT_EQ(machine.States().size(), 3u);
    EXPECT_TRUE(machine.States()[2].description.clip.tracks.empty());
    EXPECT_TRUE(machine.Limbs().empty());
    EXPECT_EQ(machine.States()[0].transitions.size(), 1u);
    EXPECT_EQ(
        CountLines(
            "Animator controller 'Broken': transition 'A' -> 'B': neither a condition nor an exit time; left out"),
        1);

    auto* animator = GameObject::Create("M")->AddComponent<Animator>(&machine);
    EXPECT_EQ(animator->CurrentStateName(), "A");  // the unknown default falls back to the first state
    animator->SetInteger("N", 1);
    // T and N are both set, so any of the broken transitions to B, if kept in some weakened form,
    // could win over the sound one to C, which is listed last.
    animator->SetTrigger("T");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "C");  // only the sound transition remains
}

TEST_F(AnimatorTest, CopiesAnimateTheirOwnLimbsAndShareTheController) {
    GameObject* prefab = MakeRunner(/*asTemplate=*/true);
    GameObject* a = GameObject::Instantiate(*prefab);
    GameObject* b = GameObject::Instantiate(*prefab);
    auto* animA = a->GetComponent<Animator>();
    auto* animB = b->GetComponent<Animator>();
    EXPECT_EQ(animA->Controller(), controller.get());
    animA->SetInteger("MoveState", 1);
    // One frame enters Run and four more reach 0.25 s, so copy a shows 45 degrees. Copy b has its
    // own parameters and stays in Idle, and the template is not animated at all.
    Frames(5);
    EXPECT_TRUE(SameRotation(Limb(*a, "ArmL").LocalRotation(), {45, 0, 0}));
    EXPECT_TRUE(SameRotation(Limb(*b, "ArmL").LocalRotation(), {0, 0, 0}));
    EXPECT_TRUE(SameRotation(Limb(*prefab, "ArmL").LocalRotation(), {0, 0, 0}));
    EXPECT_EQ(animB->CurrentStateName(), "Idle");

    // A copy of a live, already bound runner drives its own limbs, not the original's.
    animA->SetEnabled(false);
    // The source is disabled first, so its arm stays at 45 degrees while the copy moves, and the
    // copy has to be switched on separately.
    GameObject* c = GameObject::Instantiate(*a);
    auto* animC = c->GetComponent<Animator>();
    animC->SetEnabled(true);
    EXPECT_EQ(animC->CurrentStateName(), "Run");
    // The copy took over the state, the time of 0.25 s and MoveState: four more frames reach 0.5 s
    // and the 90-degree key. With MoveState at 0 it would have gone to Idle instead.
    Frames(4);
    EXPECT_TRUE(SameRotation(Limb(*c, "ArmL").LocalRotation(), {90, 0, 0}));
    EXPECT_TRUE(SameRotation(Limb(*a, "ArmL").LocalRotation(), {45, 0, 0}));
}

TEST_F(AnimatorTest, DestroyedControllerLeavesTheAnimatorInert) {
    GameObject* runner = MakeRunner();
    auto* animator = runner->GetComponent<Animator>();
    animator->SetInteger("MoveState", 1);
    Frames(5);
    const Quaternion pose = Limb(*runner, "ArmL").LocalRotation();
    // The animator still refers to this controller. From here on it must neither use it nor touch
    // the limbs, so the pose is compared exactly.
    controller.reset();
    Frames(5);
    EXPECT_EQ(animator->CurrentStateName(), "");
    EXPECT_EQ(Limb(*runner, "ArmL").LocalRotation(), pose);
}

namespace {
// What a limb stores when the clip's value is turned and written the plain way.
Quaternion Stored(Quaternion q) {
    GameObject* reference = GameObject::Create("Reference");
    reference->GetTransform().SetLocalRotation(q);
    const Quaternion stored = reference->GetTransform().LocalRotation();
    GameObject::DestroyImmediate(reference);
    return stored;
}

::testing::AssertionResult SameBits(Quaternion actual, Quaternion expected) {
    if (std::memcmp(&actual, &expected, sizeof actual) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") expected (" << expected.w << ", " << expected.x << ", " << expected.y
                                         << ", " << expected.z << ")";
}
}  // namespace

TEST_F(AnimatorTest, PoseIsExactlyTheClipSampledAndTurned) {
    GameObject* runner = MakeRunner();
    auto* animator = runner->GetComponent<Animator>();
    Transform& arm = Limb(*runner, "ArmL");
    const auto& states = controller->States();
    // Reads the state and time at the moment of the call, so it must be called after the frame it
    // checks. It samples only the first track, which is the one each of the three states used here
    // has.
    auto sample = [&] {
        const auto& state = states[static_cast<std::size_t>(controller->StateIndex(animator->CurrentStateName()))];
        const AnimationClip& clip = state.description.clip;
        return clip.tracks[0].Sample(clip.LocalTime(animator->CurrentStateTime()));
    };
    animator->SetInteger("MoveState", 1);
    Frames(1);
    // Run loops through its keys (a frame of 1/16 s meets them) and wraps around; the smash
    // clip eases through its stretch; the win clip's position stays on its last key.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        ASSERT_EQ(animator->CurrentStateName(), "Run");
        EXPECT_TRUE(SameBits(arm.LocalRotation(), Stored(Math::Euler(sample()))))
            << "at " << animator->CurrentStateTime();
    }
    animator->SetTrigger("Smash");
    // The first pass enters Smash at time 0 and the seventh stands at 6/16 s. Two more would reach
    // the exit time at 0.5 s and leave the state.
    for (int i = 0; i < 7; ++i) {
        Frames(1);
        ASSERT_EQ(animator->CurrentStateName(), "Smash");
        EXPECT_TRUE(SameBits(arm.LocalRotation(), Stored(Math::Euler(sample()))))
            << "at " << animator->CurrentStateTime();
    }
    animator->SetTrigger("WinDance");
    // The last pass is at 11/16 s, past the last key at 0.5 s, so both the eased stretch and the
    // held end are compared. Positions are compared with the sample itself, without a detour
    // through Stored.
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        ASSERT_EQ(animator->CurrentStateName(), "Win");
        const Vector3 p = Limb(*runner, "ArmR").LocalPosition();
        const Vector3 expected = sample();
        EXPECT_EQ(std::memcmp(&p, &expected, sizeof p), 0) << "at " << animator->CurrentStateTime();
    }
}

TEST_F(AnimatorTest, LimbHeldStillIsPosedAgainAfterSomethingElseMovedIt) {
    GameObject* runner = MakeRunner();
    auto* animator = runner->GetComponent<Animator>();
    Transform& arm = Limb(*runner, "ArmL");
    const Quaternion hang = Stored(Math::Euler({80, 0, 0}));
    animator->Play("Hang");
    // Play entered Hang without a crossfade, so the full pose is there from the first frame. With
    // MoveState left at 0, Hang would go on to Idle.
    animator->SetInteger("MoveState", 2);
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_TRUE(SameBits(arm.LocalRotation(), hang));
    }
    // Written by someone else between frames: the next frame puts the clip's pose back.
    arm.SetLocalRotation(Math::Euler({0, 30, 0}));
    Frames(1);
    EXPECT_TRUE(SameBits(arm.LocalRotation(), hang));
    animator->SetEnabled(false);
    arm.SetLocalRotation(Math::Euler({5, 0, 0}));
    // While disabled, the foreign pose is left alone. It is replaced in the first frame after
    // switching on, although the state and the clip's value are still the same.
    Frames(2);
    animator->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(SameBits(arm.LocalRotation(), hang));
    EXPECT_EQ(animator->CurrentStateName(), "Hang");
}

TEST_F(AnimatorTest, LimbMovedBetweenFramesGetsItsPositionBackWhileItTurns) {
    const Vector3 shoulder{0.25f, 1.5f, 0};
    // Assigned before MakeRunner, which takes its pointer from this member. The position track has
    // one key and never changes, while the rotation changes with each frame, so the two channels
    // of one limb must be checked for foreign changes separately.
    controller = std::make_unique<AnimatorController>(
        "Swing",
        AnimatorController::Definition{
            .states = {
                {.name = "Swing",
                 .clip = {.name = "swing",
                          .loop = true,
                          .tracks = {Rotation("ArmL", {{0, {0, 0, 0}}, {1, {90, 0, 0}}}),
                                     {.limb = "ArmL", .channel = LimbChannel::Position, .keys = {{0, shoulder}}}}}}}});
    GameObject* runner = MakeRunner();
    Transform& arm = Limb(*runner, "ArmL");
    Frames(2);
    EXPECT_TRUE(SameBits(arm.LocalPosition(), shoulder));
    // Moved by someone else (as physics writing a pose back would): the next pose puts it back.
    for (Vector3 moved : {Vector3{0.25f, 1.5f, 1e-7f}, Vector3{0}, Vector3{-0.f, 0, 0}}) {
        arm.SetLocalPosition(moved);
        Frames(1);
        EXPECT_TRUE(SameBits(arm.LocalPosition(), shoulder));
        EXPECT_TRUE(
            SameRotation(arm.LocalRotation(), {90 * runner->GetComponent<Animator>()->CurrentStateTime(), 0, 0}));
    }
}

TEST_F(AnimatorTest, CrossfadeIsExactlyTheSlerpFromThePoseAtTheSwitch) {
    GameObject* runner = MakeRunner();
    auto* animator = runner->GetComponent<Animator>();
    Transform& arm = Limb(*runner, "ArmL");
    animator->SetInteger("MoveState", 1);
    Frames(4);  // a quarter into the run: the arm is on its way
    // The first of the four frames enters Run at time 0, so this is the pose at 3/16 s, 33.75
    // degrees. It is read before the switch, as the blend must start from the pose the arm really
    // has.
    const Quaternion from = arm.LocalRotation();
    const Quaternion hang = Math::Euler({80, 0, 0});
    animator->SetInteger("MoveState", 2);
    // The 0.25 s fade takes four frames of 1/16 s, starting at the pose of the frame before.
    for (float w : {0.f, 0.25f, 0.5f, 0.75f}) {
        Frames(1);
        ASSERT_TRUE(animator->IsInTransition());
        EXPECT_TRUE(SameBits(arm.LocalRotation(), Stored(glm::slerp(from, hang, w)))) << "at " << w;
    }
    // The fifth frame reaches weight 1: the fade is over and the arm holds the clip's own
    // rotation, no longer a blend.
    Frames(1);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_TRUE(SameBits(arm.LocalRotation(), Stored(hang)));
}

namespace {
// The run clip's arm swing, in the first half of the loop.
Vector3 RunArm(float time) { return {180 * time, 0, 0}; }
}  // namespace

// A limb that goes away while the machine runs is left out from then on, whichever way it went,
// and the limbs that stay keep following the clip; one moved elsewhere is still posed.
TEST_F(AnimatorTest, LimbsThatGoAwayOrMoveElsewhereWhileTheMachineRuns) {
    struct Case {
        const char* name;
        std::function<void(GameObject& runner)> change;
        // False where the change takes ArmL away as well; its pointer must then not be followed.
        bool armLStays;
    };
    const std::vector<Case> cases = {
        {"destroyed at once", [](GameObject& r) { GameObject::DestroyImmediate(&Limb(r, "ArmR").GetGameObject()); },
         true},
        {"destroyed at the end of the frame",
         [](GameObject& r) { GameObject::Destroy(&Limb(r, "ArmR").GetGameObject()); }, true},
        {"its parent destroyed",
         [](GameObject& r) { GameObject::DestroyImmediate(&r.GetTransform().Find("Body")->GetGameObject()); }, false},
        {"moved under another object and that destroyed",
         [](GameObject& r) {
             GameObject* other = GameObject::Create("Other");
             Limb(r, "ArmR").SetParent(&other->GetTransform());
             GameObject::DestroyImmediate(other);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* runner = MakeRunner();
        auto* animator = runner->GetComponent<Animator>();
        // Taken before the change, since Limb searches under Body and one case destroys Body.
        Transform* armL = &Limb(*runner, "ArmL");
        animator->SetInteger("MoveState", 1);
        animator->SetTrigger("Punch");
        Frames(2);  // bound, punching with ArmR
        ASSERT_EQ(animator->CurrentStateName(), "Punch");
        c.change(*runner);
        Frames(1);
        // New objects may take the memory and the slots the gone limbs had.
        std::vector<Transform*> fillers;
        // If the animator kept a reference to a gone limb, its next write could land in one of
        // these. They are never rotated by the test, so each must still hold the exact identity
        // rotation afterwards.
        for (int i = 0; i < 8; ++i) fillers.push_back(&GameObject::Create("Filler")->GetTransform());
        // Punch was entered in the second frame and ends in the sixth. These frames run up to the
        // eighth, so Run stands at 2/16 s, where ArmL is at 22.5 degrees and RunArm applies.
        Frames(5);  // punches on, then runs again
        ASSERT_EQ(animator->CurrentStateName(), "Run");
        for (Transform* f : fillers) EXPECT_TRUE(SameBits(f->LocalRotation(), Quaternion{1, 0, 0, 0}));
        if (c.armLStays) {
            EXPECT_TRUE(SameRotation(armL->LocalRotation(), RunArm(animator->CurrentStateTime())));
        }
        GameObject::DestroyImmediate(runner);
    }
    // Moved elsewhere, a limb is still the animator's.
    GameObject* runner = MakeRunner();
    auto* animator = runner->GetComponent<Animator>();
    animator->SetInteger("MoveState", 1);
    Frames(1);
    GameObject* other = GameObject::Create("Other");
    // The reference is taken while the arm is still under Body. Three frames after entering Run,
    // it must show 33.75 degrees under its new parent.
    Transform& armL = Limb(*runner, "ArmL");
    armL.SetParent(&other->GetTransform());
    Frames(3);
    EXPECT_TRUE(SameRotation(armL.LocalRotation(), RunArm(animator->CurrentStateTime())));
}

// Runners on one controller mostly pose at the same clip times; each still gets the pose of its own
// state, time and controller when one of them switches state, falls out of step or takes another
// controller in the same frame as the others pose.
TEST_F(AnimatorTest, RunnersPosingTogetherEachGetTheirOwnStateTimeAndController) {
    AnimatorController::Definition halfSwing = RunnerDefinition();
    // This is the Run clip's middle key, so on this controller the arm swings to 45 degrees
    // instead of 90 at the same clip time.
    halfSwing.states[1].clip.tracks[0].keys[1].value = {45, 0, 0};
    AnimatorController other("HalfSwing", halfSwing);
    std::vector<GameObject*> runners{MakeRunner(), MakeRunner(), MakeRunner()};
    for (GameObject* r : runners) r->GetComponent<Animator>()->SetInteger("MoveState", 1);
    // Recomputes each runner's pose from its own controller, state and time, and compares it bit
    // for bit. It knows nothing of blending, so it holds only while no crossfade runs; none of the
    // states used here is entered with one.
    auto expectOwnPose = [&](int frame) {
        for (std::size_t k = 0; k < runners.size(); ++k) {
            const auto* animator = runners[k]->GetComponent<Animator>();
            const AnimatorController& c = *animator->Controller();
            const auto& state = c.States()[static_cast<std::size_t>(c.StateIndex(animator->CurrentStateName()))];
            const AnimationClip& clip = state.description.clip;
            for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
                const LimbTrack& track = clip.tracks[i];
                if (track.channel != LimbChannel::Rotation) continue;
                const Vector3 angles = track.Sample(clip.LocalTime(animator->CurrentStateTime()));
                EXPECT_TRUE(
                    SameBits(Limb(*runners[k], track.limb.c_str()).LocalRotation(), Stored(Math::Euler(angles))))
                    << "runner " << k << " frame " << frame << " in " << animator->CurrentStateName();
            }
        }
    };
    for (int frame = 0; frame < 24; ++frame) {
        // Play puts the runner at time 0 before the frame runs. Smash then lasts through frame 11,
        // Idle follows in frame 12 and Run in frame 13, so this runner meanwhile passes through
        // states the others are not in.
        if (frame == 5) runners[1]->GetComponent<Animator>()->Play("Smash");
        if (frame == 8) runners[2]->GetComponent<Animator>()->SetEnabled(false);  // falls out of step
        // Two frames were missed, so this runner stays in Run but 2/16 s behind. A pose shared by
        // state alone, without regard to time, would show here.
        if (frame == 10) runners[2]->GetComponent<Animator>()->SetEnabled(true);
        if (frame == 14) {
            auto* animator = runners[0]->GetComponent<Animator>();
            animator->SetController(&other);
            // Changing the controller resets parameters to the new one's defaults. MoveState would
            // be 0, and Run would lead straight back to Idle.
            animator->SetInteger("MoveState", 1);
            animator->Play("Run");
            // Runners 0 and 1 now have the same state name and the same time on different
            // controllers, so their poses must differ by the factor of two in the swing.
            runners[1]->GetComponent<Animator>()->Play("Run");  // in step with it, on the other controller
        }
        Frames(1);
        expectOwnPose(frame);
    }
}

// The game sets parameters by name every frame. Each name reaches its own parameter whatever was
// set before it, under the type it has, and on the controller the animator holds now: the same
// names sit at other places, with other types, on the second controller.
TEST_F(AnimatorTest, ParametersSetByNameReachTheirOwnWhateverWasSetBefore) {
    using Type = AnimatorParameterType;
    AnimatorController first(
        "First", {.parameters = {{.name = "A"}, {.name = "B", .defaultValue = 5}, {.name = "T", .type = Type::Trigger}},
                  .states = {{.name = "S"}}});
    AnimatorController second(
        "Second",
        {.parameters = {{.name = "T", .defaultValue = 6}, {.name = "B"}, {.name = "A", .type = Type::Trigger}},
         .states = {{.name = "S"}}});
    auto* animator = GameObject::Create("M")->AddComponent<Animator>(&first);
    animator->SetInteger("A", 1);
    // Setting the same name twice and then reading another shows that a remembered lookup of A is
    // not used for B.
    animator->SetInteger("A", 2);
    EXPECT_EQ(animator->GetInteger("B"), 5);
    animator->SetInteger("B", 3);
    EXPECT_EQ(animator->GetInteger("A"), 2);
    EXPECT_EQ(animator->GetInteger("B"), 3);
    animator->SetTrigger("A");  // an integer here: reported, and it keeps its value
    EXPECT_EQ(animator->GetInteger("A"), 2);

    animator->SetInteger("A", 4);
    animator->SetController(&second);
    // A sat first in the old controller, and T sits first in this one. A position remembered from
    // before the change would put the 9 into T, which must still have its default of 6.
    animator->SetInteger("A", 9);  // a trigger here
    EXPECT_EQ(animator->GetInteger("T"), 6);
    // The 3 set under the first controller is not carried over; B starts from the default it has
    // here.
    EXPECT_EQ(animator->GetInteger("B"), 0);
    animator->SetInteger("T", 7);
    animator->SetInteger("B", 8);
    EXPECT_EQ(animator->GetInteger("T"), 7);
    EXPECT_EQ(animator->GetInteger("B"), 8);
    // A misuse is reported once per animator and name.
    EXPECT_EQ(LinesOf(LogType::Warning), (std::vector<std::string>{"Animator on 'M': parameter 'A' is not a trigger"}));
}

// A frame that finds no transition ready may leave the next frames unchecked only while no
// parameter changes and no exit time comes due: each change of a value, and each exit time,
// gets its transition in the frame it allows it.
TEST_F(AnimatorTest, TransitionsFireInTheFrameTheirConditionsAndExitTimesAllow) {
    using Type = AnimatorParameterType;
    // The transition to B needs both N = 1 and half of the one-second clip, so it comes due at 0.5
    // s, in frame 8 at the earliest. The one to C has no exit time and can fire at any moment. B
    // and C have no way out, so the state found at the end is the one A was left for.
    AnimatorController machine(
        "Gate",
        {.parameters = {{.name = "N"}, {.name = "T", .type = Type::Trigger}},
         .states = {{.name = "A",
                     .clip = {.name = "a", .tracks = {Rotation("ArmL", {{0, {0, 0, 0}}, {1, {9, 0, 0}}})}}},
                    {.name = "B"},
                    {.name = "C"}},
         .transitions = {
             {.from = "A", .to = "B", .conditions = {{"N", Mode::Equals, 1}}, .hasExitTime = true, .exitTime = 0.5f},
             {.from = "A", .to = "C", .conditions = {{"T"}}}}});
    struct Case {
        const char* what;
        std::function<void(Animator&, int frame)> before;  // runs before each frame
        const char* state;
        int frame;  // the frame the animator leaves A in
    };
    const std::vector<Case> cases{
        {"a value set early waits for the exit time",
         [](Animator& a, int f) {
             if (f == 2) a.SetInteger("N", 1);
         },
         "B", 8},
        {"a value set after the exit time passed",
         [](Animator& a, int f) {
             if (f == 12) a.SetInteger("N", 1);
         },
         "B", 12},
        {"the same value every frame, then another", [](Animator& a, int f) { a.SetInteger("N", f < 11 ? 0 : 1); }, "B",
         11},
        {"set and set back between frames, then set",
         [](Animator& a, int f) {
             if (f == 3) {
                 a.SetInteger("N", 1);
                 a.SetInteger("N", 0);
             }
             if (f == 10) a.SetInteger("N", 1);
         },
         "B", 10},
        {"a trigger in a calm state",
         [](Animator& a, int f) {
             if (f == 9) a.SetTrigger("T");
         },
         "C", 9},
        {"a trigger reset, then set again",
         [](Animator& a, int f) {
             if (f == 4) {
                 a.SetTrigger("T");
                 a.ResetTrigger("T");
             }
             if (f == 6) a.SetTrigger("T");
         },
         "C", 6},
        {"back to the start of the state by Play",
         [](Animator& a, int f) {
             if (f == 2) a.SetInteger("N", 1);
             // Play restarts A, so the exit time counts from there: frame 7 stands at 1/16 s and
             // frame 14 at 8/16 s. N has been 1 all along and does not need to change again.
             if (f == 7) a.Play("A");
         },
         "B", 14},
    };
    for (const Case& c : cases) {
        GameObject* root = GameObject::Create("M");
        GameObject::Create("ArmL", root->GetTransform());
        auto* animator = root->AddComponent<Animator>(&machine);
        int left = -1;
        // Frames count from 1 because A starts at time 0 before any frame, so frame f stands at
        // f/16 s. The limit of 16 ends a case that never leaves A; left then stays -1 and the
        // check below fails.
        for (int frame = 1; frame <= 16 && left < 0; ++frame) {
            // Parameters change before the frame is run, so a change made for frame f can take
            // effect in that same frame.
            c.before(*animator, frame);
            Frames(1);
            if (animator->CurrentStateName() != "A") left = frame;
        }
        EXPECT_EQ(animator->CurrentStateName(), c.state) << c.what;
        EXPECT_EQ(left, c.frame) << c.what;
        GameObject::DestroyImmediate(root);
    }
}
