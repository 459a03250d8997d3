#pragma once
// The primary pointer and the keyboard as seen by one frame.
//
// Hosts (the SDL event pump, the scripted timeline, the autopilot) queue raw events with Enqueue at
// any time; the input phase at the start of each frame applies them in order and latches this
// frame's state. The primary pointer is the mouse's first button, or the first finger down where
// touches are reported. Within one frame the pointer can go down and up (a tap: both are seen, and
// the pointer counts as held in that frame), but a press that follows a release in the same frame
// waits for the next frame together with everything queued after it, so no press is lost or merged.
// With multi-touch off (the default), fingers other than the primary one are ignored.
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace Engine {

class Input {
public:
    Input() = delete;

    /// Queues an event for the next input phase.
    static void Enqueue(InputEvent event);
    /// Raised at the start of every input phase, before the queue is applied; sources that work on
    /// the frame clock queue their events for this frame here.
    static Event<>& BeforePoll();
    /// Raised at the end of every input phase, once this frame's state is latched (the UI
    /// dispatcher routes clicks from here). Subscribe once per process: resets keep subscribers.
    static Event<>& Polled();

    /// The primary pointer went down in this frame.
    static bool PointerWentDown();
    /// The primary pointer is held in this frame (including the frame it went down in).
    static bool PointerHeld();
    /// The primary pointer was released in this frame.
    static bool PointerReleased();
    /// Last known pointer position in screen pixels, origin bottom-left; kept after a release.
    static Vector2 PointerPosition();

    /// Key names are compared without regard to ASCII case ("W" and "w" are the same key).
    static bool KeyWentDown(std::string_view name);
    static bool KeyHeld(std::string_view name);
    static bool KeyReleased(std::string_view name);

    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    /// Fingers on the screen that input tracks: at most 1 while multi-touch is off.
    static int TouchCount();
};

}  // namespace Engine
