#pragma once
// The game's pseudo-random generator: seeded from the clock unless a seed is given (--seed makes a
// whole run repeatable). Its own arithmetic, so a seed gives the same numbers on every platform.

#include <array>
#include <cstdint>

namespace engine {

// One stream of the same generator as a value: a piece of the game that must draw the same numbers
// whatever else draws (the stage's rings) owns one, copies it or restores it from stored words.
class RandomStream {
  public:
    using State = std::array<uint64_t, 4>;

    void Seed(uint64_t seed);
    const State& GetState() const { return s_; }
    // False (and nothing changes) for the all-zero state, which would only ever draw zeros.
    bool SetState(const State& state);
    uint64_t NextBits();
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Moves the stream 2^128 draws on: a copy taken before and the stream after never overlap.
    void Jump();

  private:
    State s_ = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};
};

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
    // The shared stream itself, to fork a stream of one's own from it (copy, then Jump the shared one).
    static RandomStream& Shared();
};

}  // namespace engine
