#pragma once
// Packs the frames of one atlas into a sheet and writes N.pvr.ccz (through the engine's PVR
// writer) and N.plist (a sprite-frame list of format 2 through the engine's plist writer: no
// rotation, no trimming, offset {0,0}, sourceSize the frame size).

#include <string>
#include <utility>
#include <vector>

#include "RecipeBook.h"

namespace assetgen {

class AtlasWriter {
  public:
    // Writes the atlas `name` into outDir from (frame name, picture) pairs.
    // Returns false and fills error when the frames do not fit a 2048 x 2048 sheet or a file
    // cannot be written. sheetW and sheetH receive the sheet's size.
    static bool write(const std::string& outDir, const std::string& name,
                      const std::vector<std::pair<std::string, Picture>>& frames, int& sheetW,
                      int& sheetH, std::string& error);
};

}  // namespace assetgen
