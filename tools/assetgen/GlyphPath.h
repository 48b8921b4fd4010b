#pragma once
// The outlines of a laid-out text as a cairo path, made here from the fonts' own curves rather
// than by pango_cairo_layout_path: cairo turns a TrueType outline's quadratic curves into cubic
// ones with multiply-adds that ARM builds of the library fuse, which set letters 1/256 pixel
// apart by architecture and so changed the pack's bytes. Here the conversion is exact in font
// units and the scaling plain arithmetic, the same bits on every machine.

#include <cairo.h>
#include <pango/pango.h>

namespace assetgen {

class GlyphPath {
  public:
    // Adds the outline of every glyph of `layout`, its top left corner at (x, y), to the path of
    // `cr` (whose matrix is the identity), as pango_cairo_layout_path does.
    static void append(cairo_t* cr, PangoLayout* layout, double x, double y);
};

}  // namespace assetgen
