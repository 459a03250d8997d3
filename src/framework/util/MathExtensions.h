#pragma once

namespace Lumeno {

class MathExtensions {
public:
    /// `val` minus its truncation toward zero: in (-1, 0] for negative inputs.
    static float GetFractionalPart(float val);
    /// Wraps values at or above `min` into [min, max). Values below `min` are not wrapped up:
    /// they come back below `min` (with min 0 and max 1, -0.25 stays -0.25). An empty range gives min.
    static float Cycled(float value, float min, float max);
    /// `a` + `b`, held at the int limits instead of overflowing: saved counters stay at their largest value.
    static int SaturatingAdd(int a, int b);
};

}  // namespace Lumeno
