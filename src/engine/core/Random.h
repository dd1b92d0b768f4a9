#pragma once
// The game's pseudo-random generator: seeded from the clock unless a seed is given (--seed makes a
// whole run repeatable). Its own arithmetic, so a seed gives the same numbers on every platform.

#include <cstdint>

namespace engine {

class Random {
  public:
    static void Seed(uint64_t seed);
    static void SeedFromClock();
    static uint64_t CurrentSeed();
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float Value();
    static uint64_t NextBits();
};

}  // namespace engine
