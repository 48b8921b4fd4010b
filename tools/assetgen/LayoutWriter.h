#pragma once
// Writes the layout lists: those kept as text tables under assets-src/layouts/, and the two
// puzzle lists built from the puzzle cuts ("LineList.plist", "VehicleChild.plist").
//
// A text table holds lines "array KEY" (a new array under the root dictionary's KEY) and
// "entry key=value ..." (a dictionary appended to the last array); '#' starts a comment. Every
// value is written as a string: the game reads numbers kept as text.

#include <map>
#include <string>

#include "Manifest.h"
#include "PuzzleCutter.h"
#include "engine/assets/PlistValue.h"

namespace assetgen {

class LayoutWriter {
  public:
    // Parses a text table into a plist value. Returns false and fills error on a bad line.
    static bool parseTable(const std::string& text, const std::string& origin,
                           engine::PlistValue& out, std::string& error);
    // Builds the puzzle list `layout` ("LineList.plist" or "VehicleChild.plist") from the cuts; the
    // frame names come from the manifest's puzzle frames. Returns false on a missing frame.
    static bool puzzleList(const Manifest& manifest, const std::string& layout,
                           const std::map<std::string, PuzzleCutter>& cuts, engine::PlistValue& out,
                           std::string& error);
    // Writes one layout of the manifest into outDir (sources read from srcDir).
    static bool write(const Manifest& manifest, const Layout& layout, const std::string& srcDir,
                      const std::string& outDir, const std::map<std::string, PuzzleCutter>& cuts,
                      std::string& error);
};

}  // namespace assetgen
