#pragma once
// Small option enums shared by tweens and sequences; a byte each, as they sit in every tween's record.
#include <cstdint>

namespace Engine {

/// How a tween with several loops repeats.
enum class LoopType : std::uint8_t {
    Restart,      // every loop plays from the start value to the end value
    Yoyo,         // odd loops play backwards, from the end value to the start value
    Incremental,  // every loop adds the end-start difference again (a sequence restarts instead)
};

/// Which clock advances a tween.
enum class UpdateMode : std::uint8_t {
    Frame,    // once per frame, after the frame routines, by the (scaled or unscaled) frame time
    Physics,  // once per physics step, by the fixed step; stops with the physics when the time scale is 0
};

/// How a rotation tween reads its end angles.
enum class RotateMode : std::uint8_t {
    Fast,           // the shortest way to the end rotation
    FastBeyond360,  // by angle: the Euler angles themselves are interpolated, so 720 about y spins twice
    WorldAxisAdd,   // by angle: the end value is added about the world axes to the start rotation
};

}  // namespace Engine
