/*
 * Draws integers and floats from one mutex-guarded engine, so a given seed and order of calls
 * repeat the same values.
 */
#include "platform/base/Random.h"

#include <chrono>

namespace platform {

Random& Random::shared() {
    static Random instance;
    return instance;
}

Random::Random()
    : _engine(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

void Random::seed(std::uint64_t value) {
    std::lock_guard lock(_mutex);
    _engine.seed(value);
}

int Random::range(int minInclusive, int maxExclusive) {
    // Returns before touching the engine, so an empty range does not advance the sequence.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::lock_guard lock(_mutex);
    // The distribution includes both ends, hence the minus one: range(0, 6) gives 0 to 5.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(_engine);
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::lock_guard lock(_mutex);
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    return d(_engine);
}

}  // namespace platform
