/*
 * Holds one generator state for the whole process, which integer and float draws both advance
 * through NextBits. Seeding expands a single number into the four state words and remembers it for
 * CurrentSeed. A static object seeds from the clock at start-up, and a later Seed replaces that.
 * There is no lock, so draws and seeding belong on one thread.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {
namespace {

// xoshiro256** with a splitmix64 seed expansion.
struct State {
    uint64_t s[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull,
                     0x2545F4914F6CDD1Dull};
    uint64_t seed = 0;
};

// Built on first use, so a static initialiser elsewhere can draw or seed before this file's own
// have run.
State& G() {
    static State state = [] {
        State st;
        return st;
    }();
    return state;
}

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

struct ClockSeeder {
    ClockSeeder() { Random::SeedFromClock(); }
};
const ClockSeeder seeder;

}  // namespace

void Random::Seed(uint64_t seed) {
    State& g = G();
    g.seed = seed;
    uint64_t x = seed;
    for (auto& word : g.s) word = SplitMix(x);
}

void Random::SeedFromClock() {
    Seed(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

uint64_t Random::CurrentSeed() {
    return G().seed;
}

uint64_t Random::NextBits() {
    auto& s = G().s;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, as the difference can overflow an int. Range(-2, 3) has span 5, remainder 0
    // to 4, result -2 to 2.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextBits() % span));
}

float Random::Value() {
    // The top 24 bits, 0 to 16777215, fit a float exactly; dividing by 16777215 lets both 0 and 1
    // come out.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
