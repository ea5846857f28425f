#include "platform/device/Random.h"

#include <algorithm>
#include <limits>

namespace sp {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(DEFAULT_SEED);
    return engine;
}

void Random::Seed(std::uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Mapped by hand rather than through a std distribution, whose results differ between
    // standard libraries; rejection keeps every value equally likely.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t limit = max - (max % span + 1) % span;
    std::uint64_t draw = Engine()();
    while (draw > limit) draw = Engine()();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float value = minInclusive + (maxInclusive - minInclusive) * Value();
    // Rounding must not step past a bound.
    return std::clamp(value, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Random::Value() {
    // The top 24 bits over 2^24 - 1 reach both 0 and 1 exactly.
    constexpr std::uint64_t TOP_BITS = 24;
    constexpr double SCALE = 1.0 / static_cast<double>((std::uint64_t{1} << TOP_BITS) - 1);
    return static_cast<float>(static_cast<double>(Engine()() >> (64 - TOP_BITS)) * SCALE);
}

}  // namespace sp
