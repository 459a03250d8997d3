/*
 * Float wrapping and overflow-proof integer addition.
 */
#include "framework/util/MathExtensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Lumeno {

float MathExtensions::GetFractionalPart(float val) { return val - std::trunc(val); }

float MathExtensions::Cycled(float value, float min, float max) {
    const float range = max - min;
    if (range == 0.f) return min;  // the division below would turn every value into NaN
    // With min 10 and max 20, 37 lies 2.7 ranges above min; the 0.7 left over gives 17.
    return min + range * GetFractionalPart((value - min) / range);
}

int MathExtensions::SaturatingAdd(int a, int b) {
    // Widened before adding, since overflow in int would be undefined.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace Lumeno
