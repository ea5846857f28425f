#pragma once

#include <cstdint>
#include <random>

namespace sp {

// The program's one source of random numbers. A seed fixes every draw that follows, so a run can
// be replayed.
class Random {
public:
    static constexpr std::uint64_t DEFAULT_SEED = 20240601;

    static void Seed(std::uint64_t seed);
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float between the two bounds, both included.
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1], both included.
    static float Value();
    // The engine itself, for standard algorithms such as std::shuffle.
    static std::mt19937_64& Engine();
};

}  // namespace sp
