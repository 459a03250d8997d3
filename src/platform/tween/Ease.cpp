/*
 * Turns linear progress into eased progress with one closed formula per curve; `t` is not clamped
 * here, so callers keep it in 0..1.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Engine {
namespace {
constexpr float kFlashDecay = 6.f;
constexpr float kBackOvershoot = 1.70158f;

float Flash(float t) {
    // Unscaled, the curve would stop at 1 - e^(-6), about 0.9975, when t is 1.
    static const float scale = 1.f / (1.f - std::exp(-kFlashDecay));
    return (1.f - std::exp(-kFlashDecay * t)) * scale;
}
}  // namespace

float ApplyEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::Flash: return Flash(t);
        case Ease::OutQuad: return t * (2.f - t);
        case Ease::InQuad: return t * t;
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Ease::OutCubic: {
            const float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::InCubic: return t * t * t;
        case Ease::InOutSine: return 0.5f * (1.f - std::cos(std::numbers::pi_v<float> * t));
        case Ease::OutBack: {
            const float u = t - 1.f;
            // At t = 0.5, u is -0.5 and the result is 1 - 0.338 + 0.425, about 1.088: past the end
            // before coming back to 1.
            return 1.f + (kBackOvershoot + 1.f) * u * u * u + kBackOvershoot * u * u;
        }
    }
    return t;
}

}  // namespace Engine
