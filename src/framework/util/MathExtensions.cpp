#include "framework/util/MathExtensions.h"

#include <cmath>

namespace Lumeno {

float MathExtensions::GetFractionalPart(float val) { return val - std::trunc(val); }

float MathExtensions::Cycled(float value, float min, float max) {
    const float range = max - min;
    if (range == 0.f) return min;  // the division below would turn every value into NaN
    return min + range * GetFractionalPart((value - min) / range);
}

}  // namespace Lumeno
