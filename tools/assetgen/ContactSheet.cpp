/*
 * Reads each atlas back from its texture and plist, then lays its frames out on a labelled grid
 * and saves that as a PNG. The manifest gives the order and names of the frames, while the plist
 * gives their rectangles in the decoded sheet. The work stops at the first failure, so sheets
 * finished before it stay on disk.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <filesystem>

#include "Canvas.h"
#include "ImageWriter.h"
#include "Paint.h"
#include "TextPainter.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/assets/PvrCcz.h"
#include "engine/assets/SpriteFrameCache.h"

namespace assetgen {

namespace {

// The thumbnail is centred across its cell: (220 - 196) / 2 gives the margin of 12 used below.
// kThumb is also 14 tiles of 14 pixels, so the checkerboard ends flush.
const int kCell = 220, kThumb = 196, kLabel = 30, kColumns = 6;

}  // namespace

bool ContactSheet::writeAll(const Manifest& manifest, const std::string& packDir,
                            const std::string& outDir, std::string& error) {
    // The error code keeps create_directories from throwing; its value is not looked at.
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    for (const auto& atlas : manifest.atlases()) {
        std::string bytes;
        engine::PvrCcz::Image sheet;
        const std::string base = packDir + "/" + atlas.name;
        if (!engine::FileUtils::readWholeFile(base + ".pvr.ccz", bytes) ||
            !engine::PvrCcz::decode(bytes, atlas.name + ".pvr.ccz", sheet)) {
            error = atlas.name + ".pvr.ccz cannot be read back";
            return false;
        }
        engine::PlistValue list = engine::Plist::readFile(base + ".plist");
        const engine::PlistValue& frames = list["frames"];
        if (!frames.isDict()) {
            error = atlas.name + ".plist has no frames";
            return false;
        }
        Canvas src(sheet.width, sheet.height, sheet.rgba);
        int n = static_cast<int>(atlas.frames.size());
        // Rounds up so a part-filled last row gets its space: 13 frames give (13 + 5) / 6 = 3
        // rows.
        int rows = (n + kColumns - 1) / kColumns;
        Canvas out(kColumns * kCell, rows * (kCell + kLabel) + 40);
        cairo_t* cr = out.cr();
        Paint::color(cr, Paint::hex(0xf0f0f0));
        cairo_paint(cr);
        TextStyle title;
        title.size = 22;
        title.fill = Paint::ink();
        TextPainter::draw(cr,
                          atlas.name + "  (" + std::to_string(sheet.width) + " x " +
                              std::to_string(sheet.height) + ")",
                          out.width() / 2.0, 20, title);
        for (int i = 0; i < n; ++i) {
            const std::string& name = atlas.frames[i];
            float fx, fy, fw, fh;
            if (!engine::SpriteFrameCache::parseRect(frames[name]["frame"].asString(), fx, fy, fw,
                                                     fh)) {
                error = atlas.name + ".plist: frame " + name + " is missing";
                return false;
            }
            // Frame 7 lands in column 1, row 1: cx = 220 and cy = 40 + 250 = 290, the 40 being the
            // title strip.
            double cx = (i % kColumns) * kCell, cy = 40 + (i / kColumns) * (kCell + kLabel);
            // Checkerboard behind the frame shows its transparency.
            for (int yy = 0; yy < kThumb; yy += 14) {
                for (int xx = 0; xx < kThumb; xx += 14) {
                    cairo_rectangle(cr, cx + 12 + xx, cy + 12 + yy, 14, 14);
                    Paint::color(
                        cr, ((xx + yy) / 14) % 2 ? Paint::hex(0xd0d0d0) : Paint::hex(0xffffff));
                    cairo_fill(cr);
                }
            }
            // Large frames shrink to fit and small ones keep their size: 392 x 98 gives s = 0.5,
            // drawn as 196 x 49.
            double s = std::min({1.0, kThumb / double(fw), kThumb / double(fh)});
            cairo_save(cr);
            cairo_translate(cr, cx + 12 + (kThumb - fw * s) / 2, cy + 12 + (kThumb - fh * s) / 2);
            cairo_scale(cr, s, s);
            // cairo_paint fills the whole clip, so without this the frame's neighbours in the
            // atlas would show too.
            cairo_rectangle(cr, 0, 0, fw, fh);
            cairo_clip(cr);
            cairo_set_source_surface(cr, src.surface(), -fx, -fy);
            cairo_paint(cr);
            cairo_restore(cr);
            TextStyle label;
            label.size = 13;
            label.fill = Paint::ink();
            label.maxWidth = kCell - 8;
            TextPainter::draw(cr,
                              name + " " + std::to_string(int(fw)) + "x" + std::to_string(int(fh)),
                              cx + kCell / 2.0, cy + kCell + 4, label);
        }
        std::string err;
        if (!ImageWriter::writePng(outDir + "/" + atlas.name + ".png", out.width(), out.height(),
                                   out.rgba(), err)) {
            error = err;
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
