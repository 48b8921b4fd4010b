#pragma once
// Writes particle descriptions (the keys of formats.md) for the game's three effects: a burst of
// stars ("burst") and a fall of confetti from above ("rain").

#include <string>

#include "Manifest.h"
#include "engine/assets/PlistValue.h"

namespace assetgen {

class ParticleWriter {
  public:
    // The description of one manifest particle. Returns false for an unknown recipe.
    static bool describe(const Particle& particle, engine::PlistValue& out, std::string& error);
    // Writes it into outDir.
    static bool write(const Particle& particle, const std::string& outDir, std::string& error);
};

}  // namespace assetgen
