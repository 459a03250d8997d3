/*
 * Plays tween sequences frame by frame and compares the animated value and the recorded callbacks
 * with a timeline worked out by hand. Frames last 0.25 s unless a test steps by another length,
 * and the first update of a new sequence moves it by zero, so after n frames the timeline stands
 * at (n - 1) * 0.25 s. Tests build the whole sequence before the first frame, since a started one
 * refuses changes. The value and the event list belong to the fixture, and callbacks append to the
 * list in the order they run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/TweenWorld.h"

using namespace Engine;

namespace {
class SequenceTest : public Testing::TweenWorld {
protected:
    /// A callback that records `name` with the frame it ran in.
    std::function<void()> RecordFrame(std::string name) {
        // The frame count is read when the callback runs, not when it is made.
        return [this, name = std::move(name)] { events.push_back(name + "@" + std::to_string(Time::FrameCount())); };
    }
    /// Two linear steps on `value`: 0 -> 1 -> 2, half a second each.
    SequenceHandle TwoSteps() {
        SequenceHandle s = Tweens::Sequence();
        s.Append(ValueTo(1, 0.5f)).Append(ValueTo(2, 0.5f));
        return s;
    }
};
}  // namespace

TEST_F(SequenceTest, AppendedTweensStartWhereThePreviousOneEnded) {
    SequenceHandle s = Tweens::Sequence();
    TweenHandle first = ValueTo(1, 0.5f);
    TweenHandle second = ValueTo(3, 0.5f);
    s.Append(first).Append(second);
    // The second tween reads its start when its turn comes: from 1 to 3 it passes 2 at 0.75 s. Had
    // it read its start at creation, that frame would show 1.5.
    ExpectValues(ValuesOver(5), {0, 0.5f, 1, 2, 3});
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
}

TEST_F(SequenceTest, JoinAndInsertRunTweensSideBySide) {
    float a = 0, b = 0, c = 0;
    // Capturing v by reference binds to the caller's float, not to the parameter, so the lambdas
    // stay valid after this helper returns.
    auto to = [](float& v, float duration) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.f, duration).SetEase(Ease::Linear);
    };
    SequenceHandle s = Tweens::Sequence();
    // Join starts b together with a at 0, while Insert places c at an absolute 0.5 s. After three
    // frames the time is 0.5 s: a is half way, b has ended and c is just starting.
    s.Append(to(a, 1)).Join(to(b, 0.5f)).Insert(0.5f, to(c, 0.5f));
    Frames(3);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(c, 0);
    Frames();
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Frames();
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, IntervalsShiftTheTimeline) {
    value = -1;
    SequenceHandle s = Tweens::Sequence();
    // The prepended interval moves the tween to 0.5 to 1 s, and the appended one puts the callback
    // at 1.5 s, which is frame 7. In frame 4, at 0.75 s, the value is half way from -1 to 1, so 0.
    s.Append(ValueTo(1, 0.5f)).PrependInterval(0.5f).AppendInterval(0.5f).AppendCallback(RecordFrame("end"));
    s.OnComplete(RecordFrame("complete"));
    ExpectValues(ValuesOver(6), {-1, -1, -1, 0, 1, 1});
    EXPECT_TRUE(events.empty());
    Frames();
    EXPECT_EQ(events, (std::vector<std::string>{"end@7", "complete@7"}));
}

TEST_F(SequenceTest, CallbacksAtOneTimeRunInOrderAfterTheTweensEndingThere) {
    SequenceHandle s = Tweens::Sequence();
    // Time decides first and the order of adding second: "first" is added last but sits at 0,
    // while "a" and "b" share 0.5 s and keep their order.
    s.Append(ValueTo(1, 0.5f))
        .AppendCallback([&] { events.push_back(value == 1 ? "a after the tween" : "a too early"); })
        .InsertCallback(0.5f, Record("b"))
        .InsertCallback(0, Record("first"));
    Frames(10);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "a after the tween", "b"}));
}

TEST_F(SequenceTest, RestartedLoopsRewindTheChildren) {
    SequenceHandle s = TwoSteps();
    s.InsertCallback(0, Record("start"));
    s.SetLoops(2).OnStepComplete(Record("step")).OnComplete(Record("complete"));
    // Frame 5 falls on the loop boundary at 1 s. The first loop ends and the second begins in the
    // same update, so the value seen is the rewound 0, not 2; only the last loop leaves it at 2.
    ExpectValues(ValuesOver(9), {0, 0.5f, 1, 1.5f, 0, 0.5f, 1, 1.5f, 2});
    EXPECT_EQ(events, (std::vector<std::string>{"start", "step", "start", "step", "complete"}));
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    SequenceHandle s = Tweens::Sequence();
    s.Append(ValueTo(1, 0.5f)).Append(ValueTo(2, 0.5f).OnComplete(Record("child end")));
    s.InsertCallback(0.5f, Record("middle"));
    s.SetLoops(2, LoopType::Yoyo).OnStepComplete(Record("step")).OnComplete(Record("complete"));
    ExpectValues(ValuesOver(9), {0, 0.5f, 1, 1.5f, 2, 1.5f, 1, 0.5f, 0});
    // Its callbacks run both ways; the child's only while it plays forward.
    EXPECT_EQ(events, (std::vector<std::string>{"middle", "child end", "step", "middle", "step", "complete"}));
}

TEST_F(SequenceTest, NestedSequencesFollowTheirParent) {
    SequenceHandle outer = Tweens::Sequence();
    outer.Append(TwoSteps()).Append(ValueTo(0, 0.5f)).SetLoops(2, LoopType::Yoyo);
    // The inner sequence takes 1 s and the last tween 0.5 s, so the outer one turns round at 1.5
    // s, in frame 7. From there the values are the first seven in reverse.
    ExpectValues(ValuesOver(13), {0, 0.5f, 1, 1.5f, 2, 1, 0, 1, 2, 1.5f, 1, 0.5f, 0});
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, KillingAChildLetsTheRestPlayOn) {
    TweenHandle first = ValueTo(1, 0.5f);
    SequenceHandle s = Tweens::Sequence();
    s.Append(first).Append(ValueTo(2, 0.5f)).OnComplete(Record("complete"));
    Frames(2);
    first.Pause();  // the sequence drives its children
    EXPECT_TRUE(first.IsPlaying());
    first.Kill();
    // The killed child keeps its time in the timeline, so the value rests at 0.5 until 0.5 s. The
    // second tween then starts from that 0.5 and is at 1.25 half way to 2.
    ExpectValues(ValuesOver(3), {0.5f, 1.25f, 2});
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
}

TEST_F(SequenceTest, KillingOrPausingTheSequenceReachesItsChildren) {
    TweenHandle child = ValueTo(1, 1).OnKill(Record("child kill"));
    SequenceHandle s = Tweens::Sequence();
    s.Append(child).OnKill(Record("kill"));
    Frames(3);
    s.Pause();
    EXPECT_TRUE(child.IsActive());
    EXPECT_FALSE(child.IsPlaying());
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.5f);
    s.Play();
    s.Kill();
    EXPECT_FALSE(child.IsActive());
    // The child ends together with its sequence but raises no OnKill of its own.
    EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
    Frames(4);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(SequenceTest, CompleteRunsTheRestOfTheTimelineInOrder) {
    SequenceHandle s = Tweens::Sequence();
    s.Append(ValueTo(1, 0.5f)).AppendCallback(Record("a")).Append(ValueTo(2, 0.5f)).AppendCallback(Record("b"));
    s.OnComplete(Record("complete")).OnKill(Record("kill"));
    Frames(2);
    // Called at 0.25 s, so both callbacks still lie ahead; they run at their places in the
    // timeline before the sequence reports its own end.
    s.Complete();
    EXPECT_FLOAT_EQ(value, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "complete", "kill"}));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, ACallbackMayKillOrCompleteItsOwnSequence) {
    struct Case {
        bool complete;
        float value;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {false, 0, {"callback", "kill"}},
        {true, 1, {"callback", "later", "complete", "kill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complete);
        value = 0;
        events.clear();
        // The callback refers to this handle, which therefore has to outlive the frames below.
        SequenceHandle s = Tweens::Sequence();
        // The callback sits at time 0, ahead of the tween. A plain kill leaves the value at 0 and
        // skips the rest, while a completing kill runs on to the end from inside the callback.
        s.AppendCallback([&] {
            events.push_back("callback");
            s.Kill(c.complete);
        });
        s.Append(ValueTo(1, 0.5f)).AppendCallback(Record("later"));
        s.OnComplete(Record("complete")).OnKill(Record("kill"));
        Frames(4);
        EXPECT_FLOAT_EQ(value, c.value);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(SequenceTest, ChangesThatCannotBeMadeWriteAnErrorAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    float own = 0;
    TweenHandle independent;
    // Each row makes one forbidden change and must log one error. The locals above are captured by
    // reference, and the first row's tween stays in use after the loop.
    const Case cases[] = {
        {"a tween that already played on its own",
         [&] {
             independent = Tweens::To([&] { return own; }, [&](float v) { own = v; }, 1.f, 1.f);
             Frames();
             Tweens::Sequence().Append(independent);
         }},
        {"the sequence itself",
         [&] {
             SequenceHandle s = Tweens::Sequence();
             s.Append(s);
         }},
        {"a tween of another sequence",
         [&] {
             TweenHandle child = ValueTo(1, 1);
             Tweens::Sequence().Append(child);
             Tweens::Sequence().Join(child);
         }},
        {"a killed tween",
         [&] {
             TweenHandle gone = ValueTo(1, 1);
             gone.Kill();
             Tweens::Sequence().Insert(0, gone);
         }},
        {"a sequence that started",
         [&] {
             SequenceHandle s = Tweens::Sequence();
             s.AppendInterval(1);
             Frames();
             s.AppendCallback([] {});
         }},
        {"a sequence inside another",
         [&] {
             SequenceHandle inner = Tweens::Sequence();
             Tweens::Sequence().Append(inner);
             inner.PrependInterval(1);
         }},
        {"a handle that is no sequence", [&] { SequenceHandle(ValueTo(1, 1)).AppendInterval(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied per row, so that the count below covers this row's error alone.
        log.clear();
        c.act();
        const auto errors = LinesOf(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(errors[0].rfind("Tween sequence: ", 0), 0u) << errors[0];
    }
    EXPECT_TRUE(independent.IsPlaying());  // still on its own
    const float before = own;
    Frames();
    EXPECT_GT(own, before);
}

TEST_F(SequenceTest, AChildLoopingForeverPlaysOnce) {
    SequenceHandle s = Tweens::Sequence();
    s.Append(ValueTo(1, 0.5f).SetLoops(-1)).OnComplete(Record("complete"));
    // An endless child would leave the sequence without an end, so it is cut to one pass and a
    // warning says so.
    EXPECT_EQ(LinesOf(LogType::Warning).size(), 1u);
    Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(SequenceTest, ADelayedCallIsCalledOnCompleteOnly) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        events.clear();
        TweenHandle call = Tweens::DelayedCall(5, Record("call"));
        Frames();
        call.Kill(complete);
        // 30 frames are 7.5 s, past the 5 s delay, so a call that survived the kill would show up.
        Frames(30);
        EXPECT_EQ(events, complete ? std::vector<std::string>{"call"} : std::vector<std::string>{});
    }
}

TEST_F(SequenceTest, APhysicsSequenceDrivesItsChildrenInThePhysicsStep) {
    std::vector<bool> inPhysicsStep;
    SequenceHandle s = Tweens::Sequence();
    // Twelve frames of 0.01 s hold six physics steps of 0.02 s. The first starts the tween and the
    // other five cover its 0.1 s, which gives six updates.
    s.Append(ValueTo(1, 0.1f).OnUpdate([&] { inPhysicsStep.push_back(Time::InPhysicsStep()); }));
    s.SetUpdate(UpdateMode::Physics);
    Step(1, 0.01f);
    EXPECT_TRUE(inPhysicsStep.empty());
    Step(11, 0.01f);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(inPhysicsStep, std::vector<bool>(6, true));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, AChildWhoseTargetIsDestroyedDropsOutSilently) {
    GameObject* object = GameObject::Create("Mover");
    TweenHandle move = Tweens::MoveX(object->GetTransform(), 5, 0.5f).OnKill(Record("move kill"));
    SequenceHandle s = Tweens::Sequence();
    s.Append(move).Append(ValueTo(1, 0.5f)).OnComplete(Record("complete"));
    Frames(2);
    GameObject::DestroyImmediate(object);
    Frames(3);
    EXPECT_FALSE(move.IsActive());
    // The lost child raises no OnKill, and the sequence still reaches its end at the usual time.
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_TRUE(LinesOf(LogType::Error).empty());
}

TEST_F(SequenceTest, AChildThatHasNotStartedNeverReadsADestroyedTarget) {
    GameObject* object = GameObject::Create("Mover");
    bool destroyed = false;
    int readsAfterDestruction = 0;
    // The getter counts reads made after the destruction. SetTarget ties the tween to the object,
    // as the lambdas themselves do not mention it.
    TweenHandle later = Tweens::To(
                            [&] {
                                if (destroyed) ++readsAfterDestruction;
                                return 0.f;
                            },
                            [](float) {}, 1, 0.5f)
                            .SetTarget(object);
    SequenceHandle s = Tweens::Sequence();
    s.Append(ValueTo(1, 0.5f)).Append(later).OnComplete(Record("complete"));
    Frames(2);  // the first step runs, the second has not started
    GameObject::DestroyImmediate(object);
    destroyed = true;
    Frames(4);
    EXPECT_EQ(readsAfterDestruction, 0);
    EXPECT_FALSE(later.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
}

TEST_F(SequenceTest, ASequenceRestartedFromItsOwnCompletionKeepsItsRhythm) {
    std::function<void()> cycle = [&] {
        SequenceHandle s = TwoSteps();
        s.OnComplete([&] {
            RecordFrame("done")();
            value = 0;
            // The event just recorded is counted, so three cycles run and the third starts no
            // other.
            if (events.size() < 3) cycle();
        });
    };
    cycle();
    // The last cycle ends in frame 13; one more frame shows that nothing follows it.
    Frames(14);
    // A 1 s cycle is four frames of 0.25 s; the first one also has the creation frame's zero step.
    EXPECT_EQ(events, (std::vector<std::string>{"done@5", "done@9", "done@13"}));
}

TEST_F(SequenceTest, EveryCallbackOfASequenceAndItsChildRunsInOrder) {
    SequenceHandle s = Tweens::Sequence();
    s.Append(ValueTo(1, 0.5f)
                 .OnUpdate(RecordFrame("child update"))
                 .OnStepComplete(RecordFrame("child step"))
                 .OnComplete(RecordFrame("child complete"))
                 .OnKill(RecordFrame("child kill")));
    s.AppendCallback(RecordFrame("item"));
    s.OnUpdate(RecordFrame("update"))
        .OnStepComplete(RecordFrame("step"))
        .OnComplete(RecordFrame("complete"))
        .OnKill(RecordFrame("kill"));
    Frames(5);
    // The child ends with its sequence, silently: it raises no OnKill.
    EXPECT_EQ(events, (std::vector<std::string>{"child update@1", "update@1", "child update@2", "update@2",
                                                "child update@3", "child step@3", "child complete@3", "item@3",
                                                "update@3", "step@3", "complete@3", "kill@3"}));
}
