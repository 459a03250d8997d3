/*
 * Advances a 64-bit state by multiply-and-add and scrambles the previous state into 32 output
 * bits. The float and integer mappings each use up one such output, and the static functions
 * forward to one shared generator, so their callers all draw from the same sequence.
 */
#include "platform/core/Random.h"

namespace Engine {

void Rng::Seed(std::uint64_t seed) {
    _state = 0;
    _inc = (seed << 1u) | 1u;
    NextUInt();
    _state += 0x853c49e6748fea9bULL ^ seed;
    NextUInt();
}

std::uint32_t Rng::NextUInt() {
    std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Masking keeps the left shift below 32; with rot 0 both shifts are 0.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

float Rng::Value() {
    // 24 bits keep every step exactly representable; dividing by 2^24-1 reaches both ends.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

int Rng::Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-shift keeps the mapping ours and nearly unbiased for small spans.
    auto pick = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32u;
    // An output of 0x80000000 with span 10 picks 5, giving min + 5.
    return static_cast<int>(min + static_cast<std::int64_t>(pick));
}

float Rng::Range(float min, float max) { return min + (max - min) * Value(); }

Rng& Random::Shared() {
    static Rng rng;
    return rng;
}
void Random::InitState(int seed) { Shared().Seed(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed))); }
float Random::Value() { return Shared().Value(); }
int Random::Range(int min, int max) { return Shared().Range(min, max); }
float Random::Range(float min, float max) { return Shared().Range(min, max); }

}  // namespace Engine
