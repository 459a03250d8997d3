/*
 * Drives position, scale and rotation tweens on real transforms frame by frame and compares the
 * result with hand-computed values. The tests create objects, start tweens on them, advance time
 * with the fixture's Frames and read the transform back. The expected values fix the timing: the
 * first frame after a start still shows the start value, so after n frames of 0.25 s a one-second
 * tween has run (n - 1) / 4 of its way, which makes 3 frames the half and 5 the end. Linear easing
 * is set where a changing value is read mid-way.
 */
#include <gtest/gtest.h>

#include "support/ExpectNear.h"

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/TweenWorld.h"

using namespace Engine;

namespace {

using Engine::Testing::ExpectNear;
class TweenTransformTest : public Testing::TweenWorld {
protected:
    Transform& Make(const char* name, Vector3 position = Vector3(0)) {
        Transform& t = GameObject::Create(name)->GetTransform();
        t.SetPosition(position);
        return t;
    }
    // Compares by the angle between two rotations, not by yaw numbers, so turns that differ by
    // whole circles match: -405 passes for a transform that reports -45.
    static void ExpectYaw(Quaternion rotation, float degrees) {
        EXPECT_LT(Math::Angle(rotation, Math::Euler({0, degrees, 0})), 0.05f)
            << "yaw " << Math::ToEuler(rotation).y << ", expected " << degrees;
    }
};
}  // namespace

TEST_F(TweenTransformTest, MovesInWorldOrParentSpace) {
    Transform& parent = Make("Parent", {10, 0, 0});
    // The scale of 2 makes the two spaces differ: world x 12 is local (12 - 10) / 2 = 1, and local
    // 1.5 is world 10 + 2 * 1.5 = 13.
    parent.SetLocalScale(Vector3(2));
    Transform& child = GameObject::Create("Child", parent)->GetTransform();
    Tweens::Move(child, {12, 0, 0}, 1).SetEase(Ease::Linear);
    Frames(3);
    ExpectNear(child.Position(), {11, 0, 0});
    // The next tween starts from wherever this one ends, so it needs its full five frames before
    // LocalMove begins at local x 1.
    Frames(2);
    ExpectNear(child.LocalPosition(), {1, 0, 0});
    Tweens::LocalMove(child, {2, 0, 0}, 1).SetEase(Ease::Linear);
    Frames(3);
    ExpectNear(child.LocalPosition(), {1.5f, 0, 0});
    ExpectNear(child.Position(), {13, 0, 0});
}

TEST_F(TweenTransformTest, AxisMovesLeaveTheOtherAxesToOtherTweens) {
    Transform& t = Make("Mover", {1, 1, 1});
    Tweens::MoveX(t, 4, 1).SetEase(Ease::Linear);
    Tweens::MoveY(t, -2, 1).SetEase(Ease::Linear);
    // Z already stands at its end value, while X and Y change at the same time on the same
    // transform. Half way, X is 1 + 3 / 2 = 2.5 and Y is 1 - 3 / 2 = -0.5.
    Tweens::MoveZ(t, 1, 1);
    Frames(3);
    ExpectNear(t.Position(), {2.5f, -0.5f, 1});
    Frames(2);
    ExpectNear(t.Position(), {4, -2, 1});

    Transform& parent = Make("Parent", {0, 5, 0});
    parent.SetLocalScale(Vector3(2));
    Transform& child = GameObject::Create("Child", parent)->GetTransform();
    Tweens::LocalMoveX(child, 3, 1);
    Tweens::LocalMoveY(child, 1, 1);
    Tweens::LocalMoveZ(child, -1, 1);
    Frames(5);
    ExpectNear(child.LocalPosition(), {3, 1, -1});
    ExpectNear(child.Position(), {6, 7, -2});
}

TEST_F(TweenTransformTest, ScalesLocally) {
    Transform& t = Make("Scaled");
    Tweens::Scale(t, 3, 1).SetEase(Ease::Linear);
    Frames(3);
    ExpectNear(t.LocalScale(), Vector3(2));
    Frames(2);
    // Half a second is over on the third frame, where the elapsed time is 0.5 s.
    Tweens::Scale(t, Vector3(1, 2, 3), 0.5f);
    Frames(3);
    ExpectNear(t.LocalScale(), {1, 2, 3});
}

TEST_F(TweenTransformTest, RotationModesTurnTheShortWayOrByAngle) {
    struct Case {
        RotateMode mode;
        float startYaw;
        float endYaw;
        int frames;  // 3: half way, 2: a quarter
        float expectedYaw;
    };
    // Fast takes the shorter arc: 0 to 350 is a turn of -10, so half way is -5. FastBeyond360
    // keeps the full angle and gives 175 for the same numbers. WorldAxisAdd adds the end to the
    // start: 90 + 90 / 2 = 135.
    const Case cases[] = {
        {RotateMode::Fast, 0, 350, 3, -5},
        {RotateMode::Fast, 10, 190, 5, 190},
        {RotateMode::FastBeyond360, 0, 350, 3, 175},
        {RotateMode::FastBeyond360, 0, 720, 2, 180},  // two full turns: a quarter of the way is half a turn
        {RotateMode::FastBeyond360, 0, 720, 3, 0},
        {RotateMode::FastBeyond360, 0, -180, 3, -90},
        {RotateMode::WorldAxisAdd, 90, 90, 3, 135},
        {RotateMode::WorldAxisAdd, 90, 270, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 1000 + c.endYaw);
        Transform& t = Make("Rotated");
        t.SetEulerAngles({0, c.startYaw, 0});
        Tweens::Rotate(t, {0, c.endYaw, 0}, 1, c.mode).SetEase(Ease::Linear);
        Frames(c.frames);
        ExpectYaw(t.Rotation(), c.expectedYaw);
        // Cases read after two or three frames leave their tween unfinished, so it is removed
        // before the next case starts.
        Tweens::KillAll();
    }
}

TEST_F(TweenTransformTest, IncrementalTurnsSpinAtAConstantRate) {
    Transform& t = Make("Spinner");
    Tweens::Rotate(t, {0, -180, 0}, 1, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    // Each loop continues from the end of the last one, at 45 degrees per frame. The sixth value
    // is the first past the loop boundary at -180; a restart from zero would show -45 there
    // instead of -225.
    std::vector<float> expected{0, -45, -90, -135, -180, -225, -270, -315, -360, -405};
    for (float yaw : expected) {
        Frames();
        ExpectYaw(t.Rotation(), yaw);
    }
}

// By angle, the rotation written is exactly the one of the angles reached, whether the turn is
// about one axis or several.
TEST_F(TweenTransformTest, TurnsByAngleWriteExactlyTheRotationOfTheirAngles) {
    struct Case {
        RotateMode mode;
        Vector3 end;
    };
    const Case cases[] = {
        {RotateMode::FastBeyond360, {0, -180, 0}}, {RotateMode::FastBeyond360, {37, 0, 0}},
        {RotateMode::FastBeyond360, {0, 0, 290}},  {RotateMode::FastBeyond360, {-0.f, 75, -0.f}},
        {RotateMode::FastBeyond360, {20, 90, 0}},  {RotateMode::FastBeyond360, {10, 20, 30}},
        {RotateMode::WorldAxisAdd, {0, 130, 0}},   {RotateMode::WorldAxisAdd, {45, 0, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 1000 + c.end.x + c.end.y * 7 + c.end.z * 13);
        Transform& t = Make("Turned");
        Transform& reference = Make("Reference");
        Tweens::Rotate(t, c.end, 1, c.mode).SetEase(Ease::Linear);
        for (int frame = 0; frame < 4; ++frame) {
            Frames();
            // The transform starts unrotated, so in both modes the angles reached are the end
            // scaled by the elapsed time: 130 at frame 3 is 130 * 0.75 = 97.5. Multiples of 0.25
            // are exact in binary, so the comparison can do without a tolerance.
            reference.SetEulerAngles(c.end * (static_cast<float>(frame) * kDt));
            EXPECT_EQ(t.Rotation(), reference.Rotation()) << "frame " << frame;
        }
        Tweens::KillAll();
    }
}

TEST_F(TweenTransformTest, LocalRotationIsRelativeToTheParent) {
    Transform& parent = Make("Parent");
    parent.SetEulerAngles({0, 90, 0});
    Transform& child = GameObject::Create("Child", parent)->GetTransform();
    // An end taken in world space would leave the child at world yaw 90; taken inside a parent
    // turned by 90 it gives 180.
    Tweens::LocalRotate(child, {0, 90, 0}, 1);
    Frames(5);
    ExpectYaw(child.LocalRotation(), 90);
    ExpectYaw(child.Rotation(), 180);
}

TEST_F(TweenTransformTest, DestroyingTheTargetKillsItsTweensSilently) {
    enum class How { Destroy, DestroyImmediate, DestroyWhilePaused, DestroyFromAnEarlierTween };
    for (How how : {How::Destroy, How::DestroyImmediate, How::DestroyWhilePaused, How::DestroyFromAnEarlierTween}) {
        SCOPED_TRACE(static_cast<int>(how));
        events.clear();
        GameObject* object = GameObject::Create("Mover");
        // Created before the move and due at 0.5 s, so it destroys the object in the third frame,
        // ahead of the move's own update in that frame. That is why no update is expected.
        if (how == How::DestroyFromAnEarlierTween)
            Tweens::DelayedCall(0.5f, [object] { GameObject::DestroyImmediate(object); });
        TweenHandle move = Tweens::MoveX(object->GetTransform(), 5, 1);
        move.OnUpdate(Record("update")).OnComplete(Record("complete")).OnKill(Record("kill"));
        TweenHandle spin = Tweens::Rotate(object->GetTransform(), {0, 90, 0}, 1).OnKill(Record("kill"));
        Frames(2);
        // Drops the updates of the first two frames, so the list holds only what follows.
        events.clear();
        if (how == How::DestroyWhilePaused) move.Pause();
        if (how == How::Destroy || how == How::DestroyWhilePaused) GameObject::Destroy(object);
        if (how == How::DestroyImmediate) GameObject::DestroyImmediate(object);
        // Eight frames in all reach 1.75 s, so a running move that outlived its target would have
        // recorded its completion by then.
        Frames(6);
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(spin.IsActive());
        // Destroy waits for the end of the frame, so the tween still updates in the frame of the call.
        const std::vector<std::string> expected =
            how == How::Destroy ? std::vector<std::string>{"update"} : std::vector<std::string>{};
        EXPECT_EQ(events, expected);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(TweenTransformTest, KillByTransformStopsItsTweens) {
    Transform& t = Make("Mover");
    Tweens::MoveX(t, 4, 1).SetEase(Ease::Linear);
    Tweens::Scale(t, 2, 1);
    Frames(3);
    // With true the tweens jump to their end before they go: x lands on 4, not on the 2 reached
    // half way. One call with the transform's address covers both tweens.
    Tweens::Kill(&t, true);
    ExpectNear(t.Position(), {4, 0, 0});
    ExpectNear(t.LocalScale(), Vector3(2));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
