/*
 * Covers the life of a single tween: start, delay, loops, pause, completion, kill and reset, and
 * what happens when callbacks change tweens during an update. Frames last 0.25 s unless a test
 * steps by another length. A tween made between frames spends its first update on reading the
 * start value and moves from the second on, while one made by a callback during an update moves a
 * whole frame at its first. Tweens are updated in the order they were made, which decides whether
 * a change made by a callback still affects another tween in the same frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/TweenWorld.h"

using namespace Engine;

namespace {
class TweenTest : public Testing::TweenWorld {};

// Starts a tween from its first frame on, then sets the value in the same frame.
class FrameStarter : public Component {
    ENGINE_COMPONENT(FrameStarter)
public:
    float* value = nullptr;
    void OnFrame() override {
        if (_done) return;
        _done = true;
        // The lambdas copy the pointer, so they refer to the float and not to this component.
        float* v = value;
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.f).SetEase(Ease::Linear);
        *v = 0.5f;
    }

private:
    bool _done = false;
};
}  // namespace

TEST_F(TweenTest, StartsInTheFirstUpdateAndEndsExactlyAfterItsDuration) {
    TweenHandle tween = ValueTo(1, 1).OnComplete(Record("complete"));
    // The first frame shows the start value and adds no time, so a 1 s tween needs five frames,
    // not four.
    ExpectValues(ValuesOver(4), {0, 0.25f, 0.5f, 0.75f});
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(tween.IsActive());
    Frames();
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, StartValueIsReadAtTheFirstUpdateOfTheCreationFrame) {
    auto* object = GameObject::Create("Starter");
    object->AddComponent<FrameStarter>()->value = &value;
    Frames();
    EXPECT_FLOAT_EQ(value, 0.5f);  // set after creation, in the same frame: it is the start value
    Frames();
    // A quarter of the way from 0.5 to 1: 0.5 + 0.5 * 0.25 = 0.625.
    EXPECT_FLOAT_EQ(value, 0.625f);
}

TEST_F(TweenTest, DelayLeavesTheValueAloneAndTheStartIsReadWhenItEnds) {
    value = 3;
    TweenHandle tween = ValueTo(5, 0.5f).SetDelay(0.5f);
    ExpectValues(ValuesOver(2), {3, 3});
    EXPECT_TRUE(tween.IsPlaying());
    value = 1;  // changed during the delay
    // The delay is over at 0.5 s, in the third frame, and the start is read then. From 1 to 5 the
    // half way value is 3; from the old value 3 it would have been 4.
    ExpectValues(ValuesOver(3), {1, 3, 5});
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, LoopTypesRepeatRewindOrAddUp) {
    struct Case {
        LoopType type;
        std::vector<float> values;    // after each frame
        std::vector<float> stepEnds;  // seen by OnStepComplete: the end value of each loop
    };
    // Each loop lasts two frames. When a frame lands on a loop's end, Restart already shows the
    // next loop's 0, although the step callback still saw the end value 1. Incremental goes on
    // from the last end, so three loops of 1 add up to 3.
    const Case cases[] = {
        {LoopType::Restart, {0, 0.5f, 0, 0.5f, 0, 0.5f, 1}, {1, 1, 1}},
        {LoopType::Yoyo, {0, 0.5f, 1, 0.5f, 0, 0.5f, 1}, {1, 0, 1}},
        {LoopType::Incremental, {0, 0.5f, 1, 1.5f, 2, 2.5f, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        value = 0;
        std::vector<float> stepEnds;
        std::vector<float> completions;
        TweenHandle tween =
            ValueTo(1, 0.5f).SetLoops(3, c.type).OnStepComplete([&] { stepEnds.push_back(value); }).OnComplete([&] {
                // Stores how many steps had been reported at completion: a single entry of 3
                // proves both the count and the order.
                completions.push_back(static_cast<float>(stepEnds.size()));
            });
        ExpectValues(ValuesOver(7), c.values);
        ExpectValues(stepEnds, c.stepEnds);
        ExpectValues(completions, {3});  // once, after the last step
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, InfiniteLoopsNeverComplete) {
    int steps = 0;
    TweenHandle tween = ValueTo(1, 0.5f).SetLoops(-1).OnStepComplete([&] { ++steps; }).OnComplete(Record("complete"));
    ExpectValues(ValuesOver(5), {0, 0.5f, 0, 0.5f, 0});
    // With the five frames above that makes 401, the first without movement: 400 * 0.25 s = 100 s,
    // or 200 loops of 0.5 s.
    Frames(396);  // 100 s in all
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(steps, 200);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
    struct Case {
        LoopType type;
        float end;
    };
    // The end value depends on the loop under way, here the second: Yoyo is on its way back and
    // ends at 0, while Incremental has 1 behind it and ends at 2.
    for (const Case c : {Case{LoopType::Restart, 1}, Case{LoopType::Yoyo, 0}, Case{LoopType::Incremental, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        value = 0;
        events.clear();
        TweenHandle tween = ValueTo(1, 1).SetLoops(-1, c.type).OnStepComplete(Record("step"));
        tween.OnComplete(Record("complete")).OnKill(Record("kill"));
        Frames(7);  // half way through the second loop
        EXPECT_NEAR(value, c.type == LoopType::Incremental ? 1.5f : 0.5f, 1e-4f);
        tween.Complete();
        EXPECT_NEAR(value, c.end, 1e-4f);
        // The first step comes from the loop that ended at 1 s, the second from Complete().
        EXPECT_EQ(events, (std::vector<std::string>{"step", "step", "complete", "kill"}));
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
    struct Case {
        bool complete;
        float value;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {false, 0.5f, {"kill"}},
        {true, 1, {"step", "complete", "kill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complete);
        value = 0;
        events.clear();
        TweenHandle tween = ValueTo(1, 1).OnStepComplete(Record("step")).OnComplete(Record("complete"));
        tween.OnKill(Record("kill"));
        Frames(3);
        tween.Kill(c.complete);
        // The handle no longer reaches a tween, so neither the value nor the events change.
        tween.Kill(c.complete);  // a second kill finds nothing
        EXPECT_FLOAT_EQ(value, c.value);
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(tween.IsActive());
        Frames(4);
        EXPECT_FLOAT_EQ(value, c.value);
    }
}

TEST_F(TweenTest, CompletingBeforeTheStartReadsTheStartValueThen) {
    value = 2;
    TweenHandle tween = ValueTo(3, 1).SetRelative(true).SetDelay(1);
    Frames();
    // Changed while the tween still waits in its delay. Completing it now reads 10 as the start
    // and adds the relative 3.
    value = 10;
    tween.Complete();
    EXPECT_FLOAT_EQ(value, 13);
}

TEST_F(TweenTest, StatesThroughDelayPauseAndEnd) {
    // A handle that was never given a tween accepts calls and does nothing.
    TweenHandle empty;
    EXPECT_FALSE(empty);
    EXPECT_FALSE(empty.IsActive());
    EXPECT_FALSE(empty.IsPlaying());
    empty.Pause();
    empty.Kill(true);

    TweenHandle tween = ValueTo(1, 1).SetDelay(0.5f);
    EXPECT_TRUE(tween);
    EXPECT_TRUE(tween.IsPlaying());  // waiting in its delay counts as playing
    // Four frames are 0.75 s, of which the delay takes 0.5 s, so the tween has moved for 0.25 s.
    Frames(4);
    EXPECT_FLOAT_EQ(value, 0.25f);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    Frames(4);
    EXPECT_FLOAT_EQ(value, 0.25f);
    tween.Play();
    EXPECT_TRUE(tween.IsPlaying());
    // Going on after a pause costs no extra frame: the first update already moves the value.
    ExpectValues(ValuesOver(3), {0.5f, 0.75f, 1});
    EXPECT_TRUE(tween);  // still given a tween, which has ended
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
}

TEST_F(TweenTest, TimeScaleSlowsScaledTweensOnly) {
    float scaled = 0, unscaled = 0;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.f, 1.f).SetEase(Ease::Linear);
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.f, 1.f)
        .SetEase(Ease::Linear)
        .SetIgnoreTimeScale(true);
    Time::SetTimeScale(0);
    Frames(2);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.25f);
    Time::SetTimeScale(0.5f);
    // At half speed a frame counts 0.125 s for the scaled tween, so two give 0.25. The other one
    // has had three moving frames of 0.25 s.
    Frames(2);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

TEST_F(TweenTest, DelayedCallsRunInRealOrGameTime) {
    Time::SetTimeScale(0);
    Tweens::DelayedCall(0.5f, Record("real"));
    // The last argument makes this call follow the time scale; left out, as above, the call runs
    // in real time.
    TweenHandle scaled = Tweens::DelayedCall(0.5f, Record("game"), false);
    Frames(2);
    EXPECT_TRUE(events.empty());
    Frames();
    EXPECT_EQ(events, (std::vector<std::string>{"real"}));
    Frames(10);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(scaled.IsPlaying());
    Time::SetTimeScale(1);
    // Frames at time scale 0 brought this call no closer, so it still needs its full 0.5 s, two
    // frames from here.
    Frames();
    EXPECT_EQ(events.size(), 1u);
    Frames();
    EXPECT_EQ(events, (std::vector<std::string>{"real", "game"}));
}

TEST_F(TweenTest, PhysicsTweensAdvanceByTheFixedStepInThePhysicsPhase) {
    std::vector<bool> inPhysicsStep;
    ValueTo(1, 0.1f).SetUpdate(UpdateMode::Physics).OnUpdate([&] { inPhysicsStep.push_back(Time::InPhysicsStep()); });
    Step(1, 0.01f);  // no physics step yet: the tween has not started
    EXPECT_TRUE(inPhysicsStep.empty());
    Step(3, 0.01f);  // two physics steps: start, then one fixed step
    // One fixed step of 0.02 s is a fifth of the 0.1 s duration.
    EXPECT_NEAR(value, 0.2f, 1e-4f);
    EXPECT_EQ(inPhysicsStep, (std::vector<bool>{true, true}));
    Time::SetTimeScale(0);  // no physics steps at all
    Step(10, 0.01f);
    EXPECT_NEAR(value, 0.2f, 1e-4f);
    Time::SetTimeScale(1);
    // Four frames of 0.02 s bring four more steps, which finish the tween and make six updates in
    // all.
    Step(4, 0.02f);
    EXPECT_NEAR(value, 1, 1e-4f);
    EXPECT_EQ(inPhysicsStep.size(), 6u);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    struct Case {
        int loops;
        float end;
    };
    // With Incremental the offset is added once per loop: 2 + 3 = 5 after one and 2 + 3 + 3 = 8
    // after two.
    for (const Case c : {Case{1, 5}, Case{2, 8}}) {
        value = 2;
        TweenHandle tween = ValueTo(3, 1).SetRelative(true).SetLoops(c.loops, LoopType::Incremental);
        Frames(12);
        EXPECT_FLOAT_EQ(value, c.end);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, OtherValueTypesInterpolate) {
    Vector4 colour(1, 0.5f, 0, 1);
    Tweens::To([&] { return colour; }, [&](Vector4 c) { colour = c; }, Vector4(1, 0.5f, 0, 0), 1.f)
        .SetEase(Ease::Linear);
    Vector2 point(0, 0);
    Tweens::To([&] { return point; }, [&](Vector2 p) { point = p; }, Vector2(4, -2), 1.f).SetEase(Ease::Linear);
    Quaternion rotation(1, 0, 0, 0);
    Tweens::To([&] { return rotation; }, [&](Quaternion q) { rotation = q; }, Math::Euler({0, 270, 0}), 1.f)
        .SetEase(Ease::Linear);
    // 0.5 s into each tween, so every value is half way.
    Frames(3);
    EXPECT_NEAR(colour.w, 0.5f, 1e-5f);  // alpha
    EXPECT_NEAR(colour.y, 0.5f, 1e-5f);
    EXPECT_NEAR(point.x, 2, 1e-5f);
    EXPECT_NEAR(point.y, -1, 1e-5f);
    EXPECT_LT(Math::Angle(rotation, Math::Euler({0, -45, 0})), 0.01f);  // 270 is reached the short way
}

TEST_F(TweenTest, CallbacksKillTheirOwnTweenSafely) {
    TweenHandle tween = ValueTo(1, 1);
    tween.OnUpdate([&] { tween.Kill(); }).OnKill(Record("kill")).OnComplete(Record("complete"));
    Frames(3);
    // The kill happens in the first update, before the value has moved, and a plain kill does not
    // count as completion.
    EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FLOAT_EQ(value, 0);
}

TEST_F(TweenTest, CompletingItselfFromAStepCallbackFinishesOnce) {
    TweenHandle tween = ValueTo(1, 0.5f).SetLoops(3);
    tween.OnStepComplete([&] {
        events.push_back("step");
        // Complete() raises the step callback again for the loops that remain. The check keeps
        // those calls from completing the tween once more.
        if (events.size() == 1) tween.Complete();
    });
    tween.OnComplete(Record("complete")).OnKill(Record("kill"));
    Frames(5);
    EXPECT_EQ(events, (std::vector<std::string>{"step", "step", "step", "complete", "kill"}));
    EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(TweenTest, TweensMadeByCallbacksCountFromTheUpdateThatMadeThem) {
    // The second tween starts in the next update, but advanced by a whole frame: no frame is lost
    // between the two.
    ValueTo(1, 0.5f).OnComplete([&] { ValueTo(0, 0.5f); });
    ExpectValues(ValuesOver(6), {0, 0.5f, 1, 0.5f, 0, 0});
}

TEST_F(TweenTest, ACallThatReschedulesItselfRunsOncePerFrame) {
    int ticks = 0;
    std::function<void()> tick = [&] {
        ++ticks;
        // Scheduled during the update, the new call waits for the next one even without a delay.
        // Otherwise this would never leave the first frame.
        Tweens::DelayedCall(0, tick);
    };
    Tweens::DelayedCall(0, tick);
    Frames(3);
    EXPECT_EQ(ticks, 3);
    // The call made by the last tick is still waiting.
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, ACallbackKillsTweensBeforeAndAfterItInTheSameUpdate) {
    float before = 0, after = 7;
    TweenHandle first = Tweens::To([&] { return before; }, [&](float v) { before = v; }, 1.f, 1.f);
    first.OnKill(Record("first killed"));
    // Declared ahead, because the callback below needs the handle of a tween that is made after
    // its own.
    TweenHandle last;
    ValueTo(1, 1).OnUpdate([&] {
        // Runs in each update, but once both tweens are gone the calls have no effect, so the kill
        // is recorded once.
        first.Kill();
        last.Kill();
    });
    last = Tweens::To([&] { return after; }, [&](float v) { after = v; }, 0.f, 1.f);
    Frames(3);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(last.IsActive());
    EXPECT_FLOAT_EQ(before, 0);
    EXPECT_FLOAT_EQ(after, 7);  // killed before its first update
    EXPECT_EQ(events, (std::vector<std::string>{"first killed"}));
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, KillAllFromACallbackEndsEveryTween) {
    ValueTo(1, 1).OnKill(Record("a"));
    ValueTo(1, 1).OnUpdate([] { Tweens::KillAll(); }).OnKill(Record("b"));
    ValueTo(1, 1).OnKill(Record("c"));
    Frames();
    // Tweens before and after the caller, and the caller itself, each report their kill once, in
    // the order they were made.
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetReachesOnlyThatTargetsTweens) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    float other = 0, inside = 0;
    TweenHandle ofA = ValueTo(1, 1).SetTarget(a);
    TweenHandle ofB = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.f, 1.f).SetTarget(b);
    TweenHandle child = Tweens::To([&] { return inside; }, [&](float v) { inside = v; }, 4.f, 1.f).SetTarget(a);
    TweenHandle sequence = Tweens::Sequence().Append(child);
    Frames(3);
    // Four tweens exist, but the one inside the sequence is not counted separately.
    EXPECT_EQ(Tweens::ActiveCount(), 3);
    // Completes the matching tweens, inside sequences too, so both values jump to their ends.
    Tweens::Kill(a, true);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_FLOAT_EQ(inside, 4);
    EXPECT_FALSE(ofA.IsActive());
    EXPECT_FALSE(child.IsActive());
    EXPECT_TRUE(ofB.IsActive());
    EXPECT_TRUE(sequence.IsActive());  // it lost a child and plays on
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    // A null target matches nothing, not even the sequence, which was given no target.
    Tweens::Kill(nullptr);
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    Tweens::KillAll();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, AStaleHandleNeverReachesTheTweenThatReusesItsSlot) {
    TweenHandle old = ValueTo(1, 1);
    old.Kill();
    float other = 0;
    TweenHandle fresh = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.f, 1.f);
    EXPECT_NE(old, fresh);
    // If this reached the new tween, the 10 s delay would keep its value at 0 and the last check
    // would fail.
    old.SetDelay(10).Pause();
    old.Kill();
    EXPECT_TRUE(fresh.IsPlaying());
    Frames(2);
    EXPECT_GT(other, 0);
}

TEST_F(TweenTest, EngineResetDropsEveryTweenSilently) {
    TweenHandle tween = ValueTo(1, 1).OnKill(Record("kill")).OnComplete(Record("complete"));
    Tweens::DelayedCall(0.25f, Record("call"));
    Frames(1);
    Runtime::Reset();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_FALSE(tween.IsActive());
    // Eight frames would be enough for both the tween and the delayed call to finish, had either
    // survived the reset.
    Frames(8);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(value, 0);
}

TEST_F(TweenTest, AThrowingSetterIsLoggedAndItsTweenKilled) {
    int calls = 0;
    TweenHandle bad = Tweens::To([] { return 0.f; },
                                 [&](float) {
                                     ++calls;
                                     // Thrown in the first update, since the setter is called
                                     // there too.
                                     throw ArgumentError("bad value");
                                 },
                                 1.f, 1.f);
    ValueTo(1, 1);
    Frames(3);
    EXPECT_EQ(LinesOf(LogType::Exception), (std::vector<std::string>{"bad value"}));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(bad.IsActive());
    // The tween made after the failing one is still updated in each frame.
    EXPECT_FLOAT_EQ(value, 0.5f);
}

// A callback acts on another tween, made before it (moved already in this pass) or after it (not
// yet moved). The other tween's values over the frames show what the pass did with it.
TEST_F(TweenTest, ACallbackChangingAnotherTweenMidPassTakesEffectWhereThePassStands) {
    // Play is applied to a tween that was paused from the start; the other actions meet a running
    // one.
    enum class Action { Kill, Pause, Play, ToPhysics, Complete, Restart };
    struct Case {
        const char* name;
        Action action;
        bool otherFirst;
        std::vector<float> values;  // after frames 1 to 5; the action runs in frame 3
    };
    // Frames of 0.25 s; a physics tween moves 0.1 s a frame (five steps, the most one frame catches up).
    const Case cases[] = {
        {"kill, moved already", Action::Kill, true, {0, 0.25f, 0.5f, 0.5f, 0.5f}},
        {"kill, not moved yet", Action::Kill, false, {0, 0.25f, 0.25f, 0.25f, 0.25f}},
        {"pause, moved already", Action::Pause, true, {0, 0.25f, 0.5f, 0.5f, 0.5f}},
        {"pause, not moved yet", Action::Pause, false, {0, 0.25f, 0.25f, 0.25f, 0.25f}},
        {"play a paused one, passed already", Action::Play, true, {0, 0, 0, 0, 0.25f}},
        {"play a paused one, still ahead", Action::Play, false, {0, 0, 0, 0.25f, 0.5f}},
        {"to the physics step, moved already", Action::ToPhysics, true, {0, 0.25f, 0.5f, 0.6f, 0.7f}},
        {"to the physics step, not moved yet", Action::ToPhysics, false, {0, 0.25f, 0.25f, 0.35f, 0.45f}},
        {"complete, moved already", Action::Complete, true, {0, 0.25f, 1, 1, 1}},
        {"complete, not moved yet", Action::Complete, false, {0, 0.25f, 1, 1, 1}},
        // A new tween from where the value stands, made in the pass: its first update moves a whole frame.
        {"restart, moved already", Action::Restart, true, {0, 0.25f, 0.5f, 0.625f, 0.75f}},
        {"restart, not moved yet", Action::Restart, false, {0, 0.25f, 0.25f, 0.4375f, 0.625f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous row left running or paused, as those tweens write to the same
        // value.
        Runtime::Reset();
        value = 0;
        TweenHandle other;
        auto act = [&] {
            switch (c.action) {
                case Action::Kill: other.Kill(); break;
                case Action::Pause: other.Pause(); break;
                case Action::Play: other.Play(); break;
                case Action::ToPhysics: other.SetUpdate(UpdateMode::Physics); break;
                case Action::Complete: other.Complete(); break;
                case Action::Restart:
                    other.Kill();
                    other = ValueTo(1, 1);
                    break;
            }
        };
        // The order of creation is what the row tests: made before the delayed call, the tween is
        // updated before it in each frame.
        if (c.otherFirst) other = ValueTo(1, 1);
        Tweens::DelayedCall(0.5f, act);
        if (!c.otherFirst) other = ValueTo(1, 1);
        if (c.action == Action::Play) other.Pause();
        ExpectValues(ValuesOver(5), c.values);
    }
}

TEST_F(TweenTest, TweensKeepTheirPassWhenKilledOnesLeaveTheList) {
    float values[6] = {};
    std::vector<TweenHandle> tweens;
    // Each pair of lambdas refers to its own array element, which outlives the loop. The tweens
    // move one unit per second, so a value equals the seconds played.
    for (float& v : values)
        tweens.push_back(Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 10.f, 10.f).SetEase(Ease::Linear));
    Frames();
    tweens[0].Kill();
    tweens[1].Kill();  // the list closes up behind them
    // These changes use handles taken before the list closed up and must still reach the same
    // tweens.
    tweens[3].SetUpdate(UpdateMode::Physics);
    tweens[4].Pause();
    Frames(2);
    EXPECT_FLOAT_EQ(values[0], 0);
    EXPECT_FLOAT_EQ(values[1], 0);
    EXPECT_FLOAT_EQ(values[2], 0.5f);
    // Two frames with five physics steps of 0.02 s each make 0.2 s, against 0.5 s for the tweens
    // updated per frame.
    EXPECT_NEAR(values[3], 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(values[4], 0);
    EXPECT_FLOAT_EQ(values[5], 0.5f);
    tweens[3].SetUpdate(UpdateMode::Frame);
    tweens[4].Play();
    Frames();
    // Back in the frame update it moves a full 0.25 from the 0.2 it had reached, with no time lost
    // or counted twice.
    EXPECT_NEAR(values[3], 0.45f, 1e-4f);
    EXPECT_FLOAT_EQ(values[4], 0.25f);
    EXPECT_EQ(Tweens::ActiveCount(), 4);
}
