#include "engine/base/Random.h"

#include <chrono>
#include <random>

namespace engine {
namespace {

struct State {
    bool seeded = false;
    std::uint64_t seed = 0;
    std::uint64_t x = 0;
};

State& state() {
    static State s;
    return s;
}

std::uint64_t systemSeed() {
    std::random_device device;
    const std::uint64_t hi = device(), lo = device();
    // random_device may be deterministic on some platforms; the clock keeps two starts apart.
    const auto ticks = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    return ((hi << 32) | lo) ^ ticks;
}

State& seeded() {
    State& s = state();
    if (!s.seeded) {
        s.seed = systemSeed();
        s.x = s.seed;
        s.seeded = true;
    }
    return s;
}

}  // namespace

std::uint32_t Random::next() {
    State& s = seeded();
    // SplitMix64: a Weyl sequence through a strong finaliser.
    std::uint64_t z = (s.x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return std::uint32_t(z >> 32);
}

void Random::seed(std::uint64_t value) {
    State& s = state();
    s.seed = value;
    s.x = value;
    s.seeded = true;
}

std::uint64_t Random::currentSeed() {
    return seeded().seed;
}

}  // namespace engine
