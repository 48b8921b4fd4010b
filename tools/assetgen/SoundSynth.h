#pragma once
// Sound effects and short cheerful background loops, synthesised from oscillators, noise and
// envelopes (22050 Hz mono). Every sound is a pure function of its name and arguments: noise
// comes from a fixed-seed generator.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class SoundSynth {
  public:
    static constexpr int kRate = 22050;

    // The effect of that name (click, pop, whoosh, bell, rain, motor, bark, ...).
    // Returns false for an unknown name.
    static bool effect(const std::string& name, std::vector<int16_t>& out);
    // A melody loop ("shop", "puzzle", "town", "parade") or the theme jingle ("theme"), about
    // `seconds` long. Returns false for an unknown tune.
    static bool music(const std::string& tune, double seconds, std::vector<int16_t>& out);
};

}  // namespace assetgen
