#pragma once
// Keys and game pads as a finger: the game's controllers only read the primary pointer, so the
// keyboard and a pad drive that same pointer instead of a path of their own. While any of the hold
// or steer inputs is active the finger is down (at the screen's centre, when it goes down); each
// frame a steer input drags it sideways by kDragRate screen widths per second, and when all are
// let go the finger lifts.
//
//   hold:  Space, Return/Enter, the pad's A button ("PadA")
//   steer: A or Left (left), D or Right (right), the pad's d-pad ("PadLeft", "PadRight"), and the
//          pad's left stick (SetStick), beyond a small dead zone
//
// It works on the keys as the previous input phase latched them, so a key acts one frame after it
// goes down. A real mouse or touch that holds the pointer first keeps it.
namespace Engine {

class VirtualFinger {
public:
    VirtualFinger() = delete;

    /// Screen widths per second of sideways drag at full steer.
    static constexpr float kDragRate = 0.6f;
    /// Stick deflections closer to the centre than this count as none.
    static constexpr float kStickDeadZone = 0.25f;

    /// Starts following the keys (idempotent; every input phase from now on).
    static void Install();
    /// The left stick's x deflection, -1 (left) to 1 (right).
    static void SetStick(float x);
    /// Whether the virtual finger holds the pointer now.
    static bool IsDown();
};

}  // namespace Engine
