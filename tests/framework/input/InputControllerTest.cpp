/*
 * Feeds scripted pointer events to an input controller one frame at a time and checks which events
 * it raises and what the record handed to each handler says at that moment. The handlers added
 * during set-up append to one shared list, so order, count and contents are compared together.
 * Within a frame the hold event goes out before the record takes in that frame's movement, so hold
 * handlers see movement one frame late. One test leaves the controller out and advances records by
 * hand.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/input/InputController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "support/TestWorld.h"

using namespace Engine;
using Lumeno::IMouseData;
using Lumeno::InputController;
using Lumeno::MouseData;

namespace {

// What a record answered while a handler ran, copied out at once because the controller's record
// moves on. The defaulted comparison covers each field and compares floats exactly, so expected
// numbers should be ones that add up without rounding.
struct Seen {
    std::string event;
    bool touching;
    Vector2 summaryDelta;
    float distance;
    Vector2 frameDelta;
    bool hasPrevious;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << s.event << " touching=" << s.touching << " sum=(" << s.summaryDelta.x << "," << s.summaryDelta.y
               << ") distance=" << s.distance << " frame=(" << s.frameDelta.x << "," << s.frameDelta.y
               << ") prev=" << s.hasPrevious;
}

// The expected entry for a record that has not been advanced yet. It fits the touched event and
// the first hold after it, as both go out before the first advance.
Seen Fresh(std::string event) { return {std::move(event), false, {0, 0}, 0, {0, 0}, false}; }

class InputControllerTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        controller = GameObject::Create("InputController")->AddComponent<InputController>();
        // Makes one handler per event name. The inner lambda copies both pointers, so it stays
        // valid after this helper goes out of scope; the names passed are string literals.
        auto record = [this](const char* name) {
            return [this, name](const IMouseData& d) {
                seen.push_back({name, d.IsTouching(), d.SummaryDragDelta(), d.SummaryDragDistance(), d.FrameDragDelta(),
                                d.PrevMousePos().has_value()});
            };
        };
        controller->OnMouseTouchedEvent().Add(record("touched"));
        controller->OnMouseHoldEvent().Add(record("hold"));
        controller->OnMouseReleasedEvent().Add(record("released"));
    }

    InputController* controller = nullptr;
    std::vector<Seen> seen;
};

}  // namespace

TEST_F(InputControllerTest, TouchHoldStillThreeFramesRelease) {
    Frame({InputEvent::Down({100, 100})});
    Frame({});
    Frame({});
    Frame({InputEvent::Up()});
    // Frame 1 raises touched and hold with the fresh record, frames 2 and 3 raise one hold each,
    // and frame 4 raises released without a hold.
    const Seen held{"hold", true, {0, 0}, 0, {0, 0}, true};
    EXPECT_EQ(seen, (std::vector<Seen>{
                        Fresh("touched"), Fresh("hold"), held, held, {"released", true, {0, 0}, 0, {0, 0}, true}}));
}

TEST_F(InputControllerTest, DragsAccumulateNetDeltaAndDistance) {
    struct Case {
        const char* name;
        std::vector<Vector2> moves;  // one per frame after the first held frame
        Vector2 net;
        float distance;
    };
    const Case cases[] = {
        {"right twice", {{10, 0}, {10, 0}}, {20, 0}, 20},
        {"right then left", {{10, 0}, {-10, 0}}, {0, 0}, 20},
        {"diagonal", {{3, 4}}, {3, 4}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        Frame({InputEvent::Down({200, 300})});
        for (Vector2 move : c.moves) Frame({InputEvent::MoveBy(move)});
        Frame({InputEvent::Up()});
        ASSERT_FALSE(seen.empty());
        const Seen& released = seen.back();
        EXPECT_EQ(released.event, "released");
        EXPECT_TRUE(released.touching);
        // In the right then left case the sum is (0,0) but the distance is 10 + 10 = 20; the last
        // hold reports (10,0) and the release (-10,0).
        EXPECT_EQ(released.summaryDelta, c.net);
        EXPECT_FLOAT_EQ(released.distance, c.distance);
        EXPECT_EQ(released.frameDelta, c.moves.back());
        // The hold of each frame carries the previous frame's movement.
        EXPECT_EQ(seen[seen.size() - 2].frameDelta, c.moves.size() > 1 ? c.moves[c.moves.size() - 2] : Vector2{0});
        EXPECT_FALSE(controller->MouseData().IsTouching()) << "fresh again after the release";
    }
}

TEST_F(InputControllerTest, DownAndUpInOneFrameRaiseAllThreeThenLeaveAFreshRecord) {
    Frame({InputEvent::Down({5, 5}), InputEvent::Up()});
    // The hold advances the record once before the release goes out, which is why released already
    // says touching and has a previous position.
    EXPECT_EQ(seen, (std::vector<Seen>{Fresh("touched"), Fresh("hold"), {"released", true, {0, 0}, 0, {0, 0}, true}}));
    const MouseData after = controller->MouseData();
    EXPECT_FALSE(after.IsTouching());
    EXPECT_FALSE(after.PrevMousePos().has_value());
    EXPECT_FLOAT_EQ(after.TouchTimeScaled(), Time::Now());
}

TEST_F(InputControllerTest, SnapshotsDoNotChangeAfterwardsButPositionAndDurationsAreLive) {
    Frame({InputEvent::Down({10, 10})});
    Frame({InputEvent::MoveBy({4, 0})});
    const MouseData snapshot = controller->MouseData();
    Frame({InputEvent::MoveBy({6, 0})});
    // The pointer goes 10, 14, 20 along x. The copy keeps the sum 4 and the previous position 14
    // from when it was taken, while the controller's own record reaches 4 + 6 = 10.
    EXPECT_EQ(snapshot.SummaryDragDelta(), Vector2(4, 0));
    EXPECT_EQ(snapshot.PrevMousePos(), std::optional<Vector2>(Vector2(14, 10)));
    EXPECT_EQ(snapshot.Position(), Vector2(20, 10)) << "Position reads the pointer now";
    EXPECT_EQ(controller->MouseData().SummaryDragDelta(), Vector2(10, 0));
}

TEST_F(InputControllerTest, ScaledDurationStopsWithTimeScaleZeroUnscaledKeepsGrowing) {
    Frame({InputEvent::Down({0, 0})});
    const MouseData record = controller->MouseData();
    const float scaledBefore = record.TouchDurationScaled();
    const float unscaledBefore = record.TouchDurationUnscaled();
    Time::SetTimeScale(0);
    Step(30);
    EXPECT_FLOAT_EQ(record.TouchDurationScaled(), scaledBefore);
    // 30 steps add 0.5 s of unscaled time, 1/60 s each, although scaled time stands still.
    EXPECT_NEAR(record.TouchDurationUnscaled() - unscaledBefore, 0.5f, 1e-4f);
}

TEST_F(InputControllerTest, AdvancingARecordTable) {
    const MouseData fresh = MouseData::GetDefault(1.5f, 2.5f);
    EXPECT_FALSE(fresh.IsTouching());
    EXPECT_FALSE(fresh.PrevMousePos().has_value());

    const MouseData first(fresh, {10, 20});
    EXPECT_TRUE(first.IsTouching());
    EXPECT_EQ(first.FrameDragDelta(), Vector2(0, 0)) << "no previous position: no delta";
    EXPECT_EQ(first.PrevMousePos(), std::optional<Vector2>(Vector2(10, 20)));

    // Built from the record before it: 13 - 10 = 3 and 24 - 20 = 4 give the delta, and its length
    // 5 adds to the distance. Both touch times pass through unchanged.
    const MouseData second(first, {13, 24});
    EXPECT_EQ(second.FrameDragDelta(), Vector2(3, 4));
    EXPECT_EQ(second.SummaryDragDelta(), Vector2(3, 4));
    EXPECT_FLOAT_EQ(second.SummaryDragDistance(), 5);
    EXPECT_FLOAT_EQ(second.TouchTimeScaled(), 1.5f);
    EXPECT_FLOAT_EQ(second.TouchTimeUnscaled(), 2.5f);
}

TEST_F(InputControllerTest, FirstInstanceIsPersistentAndSwitchesMultiTouchOffASecondDestroysItselfAtOnce) {
    EXPECT_EQ(InputController::Instance(), controller);
    EXPECT_TRUE(controller->GetGameObject().IsPersistent());
    EXPECT_FALSE(Input::MultiTouchEnabled());

    // Switched on again so that a second instance turning it off would show.
    Input::SetMultiTouchEnabled(true);
    // A Ref turns false when its object is destroyed, so it can be tested where a raw pointer
    // would dangle. No frame runs before the check.
    Ref<GameObject> second = GameObject::Create("InputController");
    second->AddComponent<InputController>();
    EXPECT_FALSE(second) << "destroyed at once, not at the end of the frame";
    EXPECT_EQ(InputController::Instance(), controller);
    EXPECT_TRUE(Input::MultiTouchEnabled()) << "the second instance changed nothing";
}

TEST_F(InputControllerTest, EventsWithoutHandlersAreSkippedButTheRecordAdvances) {
    controller->OnMouseHoldEvent().Clear();
    Frame({InputEvent::Down({0, 0})});
    Frame({InputEvent::MoveBy({7, 0})});
    EXPECT_EQ(controller->MouseData().SummaryDragDelta(), Vector2(7, 0));
    EXPECT_EQ(seen, (std::vector<Seen>{Fresh("touched")}));
}

TEST_F(InputControllerTest, TraceInputPrintsOneLinePerEventWithTheRecordHandedOut) {
    InputController::SetTraceInput(true);
    testing::internal::CaptureStdout();
    Frame({InputEvent::Down({0, 0})});
    Frame({InputEvent::MoveBy({2.5f, 0})});
    Frame({InputEvent::Up()});
    const std::string out = testing::internal::GetCapturedStdout();
    InputController::SetTraceInput(false);
    // Both events of the down frame carry number 1. The move of 2.5 in frame 2 is missing from
    // that frame's hold and first shows in the release.
    EXPECT_EQ(out,
              "input 1 touched touching=0 drag=0,0 distance=0 delta=0,0\n"
              "input 1 hold touching=0 drag=0,0 distance=0 delta=0,0\n"
              "input 2 hold touching=1 drag=0,0 distance=0 delta=0,0\n"
              "input 3 released touching=1 drag=2.5,0 distance=2.5 delta=2.5,0\n");
}
