#pragma once
// Easing curves: map the linear progress of a tween loop, 0..1, to the eased progress. Every curve
// maps 0 to 0 and 1 to 1; OutBack overshoots on the way.
#include <cstdint>

namespace Engine {

enum class Ease : std::uint8_t {
    Linear,
    /// A flash: the value leaps toward the end at once and settles onto it while the remaining
    /// distance decays exponentially, like a flash fading to a steady light:
    /// (1 - e^(-6t)) / (1 - e^(-6)). Three quarters of the way are done after a quarter of the time.
    Flash,
    OutQuad,  // the default
    InQuad,
    InOutQuad,
    OutCubic,
    InCubic,
    InOutSine,
    OutBack,
};

/// Eased progress of `t` in [0, 1].
float ApplyEase(Ease ease, float t);

}  // namespace Engine
