#pragma once
// Contact sheets of the pack: one PNG per atlas showing every frame with its name, read back
// from the pack through the engine's own readers (so the sheets show what the game will load).

#include <string>

#include "Manifest.h"

namespace assetgen {

class ContactSheet {
  public:
    // Writes outDir/<atlas>.png for each atlas of the manifest found in packDir.
    // Returns false and fills error when an atlas cannot be read back or a sheet not written.
    static bool writeAll(const Manifest& manifest, const std::string& packDir,
                         const std::string& outDir, std::string& error);
};

}  // namespace assetgen
