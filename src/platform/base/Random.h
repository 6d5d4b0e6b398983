#pragma once
// A seedable pseudo-random source, seeded from the clock unless a seed is set (tests and tools set one).
#include <cstdint>
#include <mutex>
#include <random>

namespace platform {

class Random {
public:
    static Random& shared();

    void seed(std::uint64_t value);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);

private:
    Random();
    std::mutex _mutex;
    std::mt19937_64 _engine;
};

}  // namespace platform
