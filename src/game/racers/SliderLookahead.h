#pragma once
// Looks ahead at the killing sliders in play for a runner that steers itself: the navigation data
// cannot carry an obstacle that moves every frame (the tiles under it would be rebuilt over and
// over), so a bot times its way across a slider's lane instead. Each candidate share of the planned
// velocity (all of it, half, none, a step back) is run forward over a short horizon against every
// slider's known motion; the first that keeps clear wins, else the one that is hit latest.
#include "platform/core/Math.h"

namespace Tarvex {

class SliderLookahead {
public:
    SliderLookahead() = delete;

    /// Seconds looked ahead.
    static constexpr float kHorizon = 0.8f;
    /// Room kept between a runner's side and a slider's, beyond the runner's radius.
    static constexpr float kMargin = 0.25f;

    /// The share of `velocity` (horizontal) that a runner of `radius` and `height`, standing at
    /// `feet`, may run with: 1 when nothing comes near, less (down to a step back) when running on
    /// would meet a slider.
    static float SafeShare(Engine::Vector3 feet, Engine::Vector3 velocity, float radius, float height);
};

}  // namespace Tarvex
