/*
 * Turns named pictures into one texture sheet and the plist that says where each picture lies in
 * it. The packer runs first, because the sheet's size and each frame's place come from it; one
 * loop then copies the pixels and records the matching rectangles, and the texture is written
 * before the plist. Packed items and frames are paired by index alone, so the code relies on the
 * packer leaving the items in their given order.
 */
#include "AtlasWriter.h"

#include <cstring>

#include "ShelfPacker.h"
#include "engine/assets/Plist.h"
#include "engine/assets/PlistValue.h"
#include "engine/assets/PvrCcz.h"

namespace assetgen {

namespace {

// Plist sizes are text without spaces: 64 and 32 give "{64,32}".
std::string sizeText(int w, int h) {
    return "{" + std::to_string(w) + "," + std::to_string(h) + "}";
}

// Nests the corner and the size in one pair of braces: 2, 4, 64, 32 gives "{{2,4},{64,32}}".
std::string rectText(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "}," + sizeText(w, h) + "}";
}

}  // namespace

bool AtlasWriter::write(const std::string& outDir, const std::string& name,
                        const std::vector<std::pair<std::string, Picture>>& frames, int& sheetW,
                        int& sheetH, std::string& error) {
    std::vector<PackItem> items;
    for (const auto& f : frames)
        items.push_back(PackItem{f.first, f.second.width, f.second.height, 0, 0});
    // Sets sheetW and sheetH, which the buffer and the metadata below depend on.
    if (!ShelfPacker::pack(items, sheetW, sheetH)) {
        error = name + ": the frames do not fit a " + std::to_string(ShelfPacker::kMaxSide) +
                " x " + std::to_string(ShelfPacker::kMaxSide) + " sheet; split the atlas";
        return false;
    }
    // Starts as all zeros, so whatever no frame covers stays fully transparent.
    std::vector<uint8_t> sheet(static_cast<size_t>(sheetW) * sheetH * 4, 0);
    engine::PlistValue frameDict = engine::PlistValue::dict();
    for (size_t i = 0; i < frames.size(); ++i) {
        const Picture& p = frames[i].second;
        const PackItem& it = items[i];
        for (int y = 0; y < p.height; ++y) {
            // Copied row by row, since rows are sheetW pixels apart in the sheet but p.width apart
            // in the picture. In a sheet 256 wide, row 2 of a frame at (10, 4) starts at byte (6 *
            // 256 + 10) * 4 = 6184.
            std::memcpy(&sheet[(static_cast<size_t>(it.y + y) * sheetW + it.x) * 4],
                        &p.rgba[static_cast<size_t>(y) * p.width * 4],
                        static_cast<size_t>(p.width) * 4);
        }
        engine::PlistValue f = engine::PlistValue::dict();
        f.set("frame", engine::PlistValue::string(rectText(it.x, it.y, p.width, p.height)));
        f.set("offset", engine::PlistValue::string("{0,0}"));
        f.set("rotated", engine::PlistValue::boolean(false));
        f.set("sourceColorRect", engine::PlistValue::string(rectText(0, 0, p.width, p.height)));
        f.set("sourceSize", engine::PlistValue::string(sizeText(p.width, p.height)));
        frameDict.set(frames[i].first, f);
    }
    engine::PlistValue meta = engine::PlistValue::dict();
    meta.set("format", engine::PlistValue::integer(2));
    // The bare file name, without outDir, so the plist does not depend on the output folder.
    meta.set("textureFileName", engine::PlistValue::string(name + ".pvr.ccz"));
    meta.set("size", engine::PlistValue::string(sizeText(sheetW, sheetH)));
    engine::PlistValue root = engine::PlistValue::dict();
    root.set("frames", frameDict);
    root.set("metadata", meta);
    const std::string base = outDir + "/" + name;
    if (!engine::PvrCcz::writeRgba8888(base + ".pvr.ccz", sheetW, sheetH, sheet.data())) {
        error = base + ".pvr.ccz: cannot be written";
        return false;
    }
    if (!engine::Plist::writeXmlFile(root, base + ".plist")) {
        error = base + ".plist: cannot be written";
        return false;
    }
    return true;
}

}  // namespace assetgen
