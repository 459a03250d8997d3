/*
 * Drives the pointer from keys and a stick through VirtualFinger and checks the result through
 * Input, as a game would read it. Keys are queued as ordinary events, while the stick value is set
 * directly. The finger lands at the middle of the screen's width, drags sideways while something
 * steers, and lifts when the key or stick is let go. A key takes one frame to register and the
 * finger answers in the next, so the frame counts passed to Step matter.
 */
#include "platform/input/VirtualFinger.h"

#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

class VirtualFingerTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        VirtualFinger::Install();
    }
    static void Key(const char* key, bool down) {
        Input::Enqueue(down ? InputEvent::KeyPress(key) : InputEvent::KeyRelease(key));
    }
    static float Centre() { return static_cast<float>(Screen::Width()) / 2; }
};

}  // namespace

TEST_F(VirtualFingerTest, SteerKeysHoldTheFingerAndDragItTheirWay) {
    const struct {
        const char* key;
        float direction;
    } cases[] = {{"Right", 1}, {"D", 1}, {"PadRight", 1}, {"Left", -1}, {"a", -1}, {"PadLeft", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Key(c.key, true);
        Step();  // the key goes down
        EXPECT_FALSE(Input::PointerHeld());
        Step();  // the finger follows the key a frame later
        EXPECT_TRUE(Input::PointerWentDown());
        EXPECT_FLOAT_EQ(Input::PointerPosition().x, Centre());
        // Thirty frames at 60 per second are half a second, so the finger should have dragged half
        // of kDragRate screen widths from the centre.
        Step(30);
        const float moved = Input::PointerPosition().x - Centre();
        EXPECT_NEAR(moved, c.direction * VirtualFinger::kDragRate * static_cast<float>(Screen::Width()) * 30 / 60.f,
                    1.f);
        EXPECT_TRUE(Input::PointerHeld());
        Key(c.key, false);
        // One frame takes in the key's release, the next lifts the finger.
        Step(2);
        EXPECT_TRUE(Input::PointerReleased());
        Step();
        EXPECT_FALSE(Input::PointerHeld());
    }
}

TEST_F(VirtualFingerTest, SpaceEnterAndPadAHoldWithoutMovingAndBothSteerKeysCancel) {
    for (const char* key : {"Space", "Return", "Enter", "PadA"}) {
        SCOPED_TRACE(key);
        Key(key, true);
        Step(10);
        EXPECT_TRUE(Input::PointerHeld());
        EXPECT_FLOAT_EQ(Input::PointerPosition().x, Centre());
        Key(key, false);
        Step(3);
        EXPECT_FALSE(Input::PointerHeld());
    }
    Key("Space", true);
    Key("Left", true);
    Key("Right", true);
    Step(10);
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, Centre()) << "left and right together steer nowhere";
}

TEST_F(VirtualFingerTest, TheStickSteersBeyondItsDeadZoneAndAHeldMouseKeepsThePointer) {
    VirtualFinger::SetStick(0.2f);
    Step(5);
    EXPECT_FALSE(Input::PointerHeld()) << "inside the dead zone";
    VirtualFinger::SetStick(-1.f);
    // The expected distance counts ten of these eleven frames: one goes into putting the finger
    // down at the centre.
    Step(11);
    EXPECT_NEAR(Input::PointerPosition().x - Centre(), -VirtualFinger::kDragRate * Screen::Width() * 10 / 60.f, 1.f);
    VirtualFinger::SetStick(0);
    Step(2);
    EXPECT_FALSE(Input::PointerHeld());

    // The mouse must be down before Space is pressed, since the test is about who already holds
    // the pointer.
    Input::Enqueue(InputEvent::Down({10, 10}));
    Step();
    Key("Space", true);
    Step(5);
    EXPECT_FALSE(VirtualFinger::IsDown()) << "the mouse holds the pointer";
    EXPECT_EQ(Input::PointerPosition(), Vector2(10, 10));
}
