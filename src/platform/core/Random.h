#pragma once
// Deterministic random numbers (PCG32) with our own float and int mappings, so the same seed gives
// the same sequence on every machine and standard library.
#include <cstdint>

namespace Engine {

class Rng {
public:
    explicit Rng(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextUInt();
    /// Uniform in [0, 1], both ends included.
    float Value();
    /// Uniform integer in [min, max); min when max <= min.
    int Range(int min, int max);
    /// Uniform float in [min, max], both ends included.
    float Range(float min, float max);

private:
    std::uint64_t _state = 0;
    std::uint64_t _inc = 0;
};

/// The engine's shared generator.
class Random {
public:
    static void InitState(int seed);
    static float Value();
    static int Range(int min, int max);
    static float Range(float min, float max);
    static Rng& Shared();
};

}  // namespace Engine
