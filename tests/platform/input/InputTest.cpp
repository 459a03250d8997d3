/*
 * Queues synthetic input events and checks what the rest of the program can read from Input once a
 * frame has run. Enqueue only stores an event; Step runs the frame that applies it, so each test
 * alternates the two and then reads the pointer, touch or key state. That state and the queue are
 * shared by the whole program and carry over from one Step to the next, which is why a test that
 * needs a clean start midway calls Runtime::Reset. The last test needs no events: it checks the
 * conversion from window points to screen pixels.
 */
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "support/TestWorld.h"

using namespace Engine;
using Source = InputEvent::Source;

namespace {

// The three flags are independent, not stages of one state: a tap within a single frame sets all
// of them. Comparing them together also catches a flag that is set when it should not be.
struct PointerState {
    bool down, held, released;
    bool operator==(const PointerState&) const = default;
};

PointerState Now() { return {Input::PointerWentDown(), Input::PointerHeld(), Input::PointerReleased()}; }

class InputTest : public Testing::TestWorld {};

}  // namespace

TEST_F(InputTest, PressHoldReleaseAcrossFrames) {
    Input::Enqueue(InputEvent::Down({100, 200}));
    Step();
    EXPECT_EQ(Now(), (PointerState{true, true, false}));
    EXPECT_EQ(Input::PointerPosition(), Vector2(100, 200));
    Input::Enqueue(InputEvent::MoveTo({110, 190}));
    Step();
    EXPECT_EQ(Now(), (PointerState{false, true, false}));
    EXPECT_EQ(Input::PointerPosition(), Vector2(110, 190));
    Input::Enqueue(InputEvent::Up());
    Step();
    EXPECT_EQ(Now(), (PointerState{false, false, true}));
    Step();
    EXPECT_EQ(Now(), (PointerState{false, false, false}));
    EXPECT_EQ(Input::PointerPosition(), Vector2(110, 190)) << "the position stays after a release";
}

// Held is true here although the pointer is already up when the frame ends, so code that polls
// only PointerHeld still notices a quick tap.
TEST_F(InputTest, DownAndUpInOneFrameAreBothSeenAndCountAsHeld) {
    Input::Enqueue(InputEvent::Down({5, 5}));
    Input::Enqueue(InputEvent::Up());
    Step();
    EXPECT_EQ(Now(), (PointerState{true, true, true}));
    Step();
    EXPECT_EQ(Now(), (PointerState{false, false, false}));
}

TEST_F(InputTest, PressAfterReleaseInOneFrameWaitsForTheNextFrameWithWhatFollows) {
    Input::Enqueue(InputEvent::Down({0, 0}));
    Step();
    Input::Enqueue(InputEvent::Up());
    Input::Enqueue(InputEvent::Down({50, 60}));
    // The move has to wait along with the press before it. Applied early, it would shift the old
    // position to (1, 0); kept in order, it gives 50 + 1 = 51 in the later frame.
    Input::Enqueue(InputEvent::MoveBy({1, 0}));
    Step();
    EXPECT_EQ(Now(), (PointerState{false, false, true}));
    EXPECT_EQ(Input::PointerPosition(), Vector2(0, 0));
    // Nothing new is queued here: this frame consumes the press and the move held back by the last
    // one.
    Step();
    EXPECT_EQ(Now(), (PointerState{true, true, false}));
    EXPECT_EQ(Input::PointerPosition(), Vector2(51, 60));
}

TEST_F(InputTest, HoveringMouseMovesThePointerButOtherFingersDoNot) {
    Input::Enqueue(InputEvent::MoveTo({30, 40}));
    Step();
    EXPECT_EQ(Input::PointerPosition(), Vector2(30, 40));
    EXPECT_FALSE(Input::PointerHeld());

    // Finger 7 now drives the pointer, so moves from finger 8 and from the mouse must both leave
    // it at (100, 100).
    Input::Enqueue(InputEvent::Down({100, 100}, Source::Touch, 7));
    Input::Enqueue(InputEvent::MoveTo({500, 500}, Source::Touch, 8));
    Input::Enqueue(InputEvent::MoveTo({500, 500}));  // a stray mouse move while a finger drives
    Step();
    EXPECT_EQ(Input::PointerPosition(), Vector2(100, 100));
    Input::Enqueue(InputEvent::MoveTo({120, 100}, Source::Touch, 7));
    Input::Enqueue(InputEvent::Up());  // the mouse was never pressed
    Step();
    EXPECT_EQ(Input::PointerPosition(), Vector2(120, 100));
    EXPECT_EQ(Now(), (PointerState{false, true, false}));
}

TEST_F(InputTest, MultiTouchSwitchDecidesWhetherExtraFingersAreTracked) {
    struct Case {
        bool multiTouch;
        int touchesWithTwoFingers;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 2}}) {
        SCOPED_TRACE(c.multiTouch);
        // Finger 2 is never lifted below, so without the reset its touch would still be there when
        // the second case starts counting.
        Runtime::Reset();
        Input::SetMultiTouchEnabled(c.multiTouch);
        Input::Enqueue(InputEvent::Down({10, 10}, Source::Touch, 1));
        Input::Enqueue(InputEvent::Down({90, 90}, Source::Touch, 2));
        Step();
        EXPECT_EQ(Input::TouchCount(), c.touchesWithTwoFingers);
        EXPECT_EQ(Input::PointerPosition(), Vector2(10, 10)) << "the first finger stays the primary pointer";

        // Lifting the first finger releases the pointer; the second never takes over.
        Input::Enqueue(InputEvent::Up(Source::Touch, 1));
        Step();
        EXPECT_EQ(Now(), (PointerState{false, false, true}));
        EXPECT_EQ(Input::TouchCount(), c.touchesWithTwoFingers - 1);
        Input::Enqueue(InputEvent::MoveTo({0, 0}, Source::Touch, 2));
        Step();
        EXPECT_FALSE(Input::PointerHeld());
    }
}

TEST_F(InputTest, KeysByNameIgnoreCaseAndRepeats) {
    Input::Enqueue(InputEvent::KeyPress("w"));
    Step();
    EXPECT_TRUE(Input::KeyWentDown("W"));
    EXPECT_TRUE(Input::KeyHeld("w"));
    EXPECT_FALSE(Input::KeyWentDown("R"));
    Input::Enqueue(InputEvent::KeyPress("W"));  // auto-repeat
    Step();
    EXPECT_FALSE(Input::KeyWentDown("W"));
    EXPECT_TRUE(Input::KeyHeld("W"));
    Input::Enqueue(InputEvent::KeyRelease("W"));
    Step();
    EXPECT_TRUE(Input::KeyReleased("W"));
    EXPECT_FALSE(Input::KeyHeld("W"));

    Input::Enqueue(InputEvent::KeyPress("R"));
    Input::Enqueue(InputEvent::KeyRelease("R"));
    Step();
    EXPECT_TRUE(Input::KeyWentDown("R"));
    EXPECT_TRUE(Input::KeyReleased("R"));
}

TEST_F(InputTest, ResetDropsPressesAndQueuedEvents) {
    Input::Enqueue(InputEvent::Down({1, 2}));
    Step();
    // The release is queued but no frame runs before the reset. If it survived, the next frame
    // would report a release; if the press survived, the pointer would still be held.
    Input::Enqueue(InputEvent::Up());
    Runtime::Reset();
    Step();
    EXPECT_EQ(Now(), (PointerState{false, false, false}));
    EXPECT_EQ(Input::PointerPosition(), Vector2(0, 0));
}

TEST_F(InputTest, WindowPointsBecomeScreenPixelsFromTheBottomLeft) {
    Screen::SetSize(1080, 1920);
    struct Case {
        Vector2 window, windowSize, expected;
    };
    // Window y grows downwards and screen y upwards, so y is flipped while scaling. For the touch,
    // x is 0.25 * 1080 = 270 and y is (1 - 0.75) * 1920 = 480; a window size of 1 x 1 lets
    // fractions go through the same formula.
    for (const Case& c : {Case{{0, 0}, {540, 960}, {0, 1920}},        // top-left corner
                          Case{{270, 480}, {540, 960}, {540, 960}},   // centre of a half-size window
                          Case{{540, 960}, {540, 960}, {1080, 0}},    // bottom-right corner
                          Case{{0.25f, 0.75f}, {1, 1}, {270, 480}}})  // a touch, as fractions
        EXPECT_EQ(SdlInput::WindowToScreen(c.window, c.windowSize), c.expected);
}
