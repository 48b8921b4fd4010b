#pragma once
// The app's one random source, the counterpart of the platform's arc4random: 32 bits per call.
// It is seeded from the system at first use; a host, a test or a bug report sets the seed so a
// run replays exactly. Every random choice of the app and the engine draws from it.
//
// The game reduces values by modulo and by bit mask (AND 3, AND 1), so the low bits must be as
// well mixed as the high ones: the generator is SplitMix64, whose every output bit passes the
// usual statistical batteries, never a bare linear congruential step.

#include <cstdint>

namespace engine {

class Random {
  public:
    // The next 32-bit value.
    static std::uint32_t next();
    // Restarts the sequence from a seed; the same seed gives the same values.
    static void seed(std::uint64_t seed);
    // The seed in force: the last one set, or the system's one drawn at first use.
    static std::uint64_t currentSeed();
};

}  // namespace engine
