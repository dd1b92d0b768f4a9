/*
 * Keeps one shared generator that the static Random functions draw from, and implements the
 * streams that code can own for itself. A seed is stretched to four state words by SplitMix, and
 * each draw then reads and advances those words.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {
namespace {

// xoshiro256** with a splitmix64 seed expansion.
struct State {
    RandomStream stream;
    uint64_t seed = 0;
};

// A function-local static is built on first use, so the seeder below can reach it during static
// initialization.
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

// k must lie in 1 to 63: a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

struct ClockSeeder {
    ClockSeeder() { Random::SeedFromClock(); }
};
const ClockSeeder seeder;

}  // namespace

void RandomStream::Seed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& word : s_) word = SplitMix(x);
}

bool RandomStream::SetState(const State& state) {
    if ((state[0] | state[1] | state[2] | state[3]) == 0) return false;
    s_ = state;
    return true;
}

uint64_t RandomStream::NextBits() {
    auto& s = s_;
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

int RandomStream::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, so the stream does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, because the span can exceed an int: from -2147483648 to 2147483647 it is
    // 4294967295.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextBits() % span));
}

void RandomStream::Jump() {
    static constexpr uint64_t kJump[] = {0x180EC6D33CFD0ABAull, 0xD5A61266F0C9392Cull, 0xA9582618E03FC9AAull,
                                         0x39ABDC4529B1661Cull};
    State next = {0, 0, 0, 0};
    for (uint64_t word : kJump) {
        // Each set bit adds the state reached at that step into the sum by XOR; NextBits is called
        // only to advance.
        for (int b = 0; b < 64; ++b) {
            if (word & (uint64_t{1} << b)) {
                for (int i = 0; i < 4; ++i) next[i] ^= s_[i];
            }
            NextBits();
        }
    }
    s_ = next;
}

void Random::Seed(uint64_t seed) {
    State& g = G();
    g.seed = seed;
    g.stream.Seed(seed);
}

RandomStream& Random::Shared() {
    return G().stream;
}

void Random::SeedFromClock() {
    Seed(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

uint64_t Random::CurrentSeed() {
    return G().seed;
}

uint64_t Random::NextBits() {
    return G().stream.NextBits();
}

int Random::Range(int minInclusive, int maxExclusive) {
    return G().stream.Range(minInclusive, maxExclusive);
}

float Random::Value() {
    // The top 24 bits give 0 to 16777215, divided by 16777215, so both 0 and 1 can come out.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
