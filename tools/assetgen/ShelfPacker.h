#pragma once
// A simple, deterministic shelf packer for atlas frames: frames sorted by height (then width,
// then name) are laid left to right on shelves; each frame goes on the first shelf with room.

#include <string>
#include <vector>

namespace assetgen {

struct PackItem {
    std::string name;
    int w = 0, h = 0;
    int x = 0, y = 0;  // filled by pack()
};

class ShelfPacker {
  public:
    // The largest texture side the pack may use.
    static constexpr int kMaxSide = 2048;
    // Gap between frames (and from the sheet's edge), in pixels, so that filtering never
    // bleeds one frame into another.
    static constexpr int kPadding = 2;

    // Places every item. The sheet width is the smallest power of two that makes the pack about
    // square (at least the widest item, at most kMaxSide); the height is what the shelves use,
    // rounded up to a multiple of 4. Returns false when the items do not fit kMaxSide.
    static bool pack(std::vector<PackItem>& items, int& sheetW, int& sheetH);
};

}  // namespace assetgen
