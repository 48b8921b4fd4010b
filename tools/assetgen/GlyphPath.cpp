#include "GlyphPath.h"

#include <ft2build.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace assetgen {

namespace {

// One glyph's walk: its origin on the page, font units to pixels, and the last point in font
// units (a quadratic curve's cubic control points are computed from it).
struct Walk {
    cairo_t* cr;
    double originX, originY, scale;
    FT_Pos lastX = 0, lastY = 0;
    bool open = false;
};

double px(const Walk& w, double fx) {
    return w.originX + fx * w.scale;
}
double py(const Walk& w, double fy) {
    return w.originY - fy * w.scale;
}

int moveTo(const FT_Vector* to, void* user) {
    Walk& w = *static_cast<Walk*>(user);
    if (w.open) cairo_close_path(w.cr);
    cairo_move_to(w.cr, px(w, to->x), py(w, to->y));
    w.lastX = to->x;
    w.lastY = to->y;
    w.open = true;
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    Walk& w = *static_cast<Walk*>(user);
    cairo_line_to(w.cr, px(w, to->x), py(w, to->y));
    w.lastX = to->x;
    w.lastY = to->y;
    return 0;
}

// The cubic curve equal to the quadratic one: control points at two thirds towards the
// quadratic's control point, computed on whole font units (exact) and divided once.
int conicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    Walk& w = *static_cast<Walk*>(user);
    double x1 = static_cast<double>(w.lastX + 2 * c->x) / 3.0;
    double y1 = static_cast<double>(w.lastY + 2 * c->y) / 3.0;
    double x2 = static_cast<double>(to->x + 2 * c->x) / 3.0;
    double y2 = static_cast<double>(to->y + 2 * c->y) / 3.0;
    cairo_curve_to(w.cr, px(w, x1), py(w, y1), px(w, x2), py(w, y2), px(w, to->x), py(w, to->y));
    w.lastX = to->x;
    w.lastY = to->y;
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    Walk& w = *static_cast<Walk*>(user);
    cairo_curve_to(w.cr, px(w, c1->x), py(w, c1->y), px(w, c2->x), py(w, c2->y), px(w, to->x),
                   py(w, to->y));
    w.lastX = to->x;
    w.lastY = to->y;
    return 0;
}

// The generator's own FreeType faces, one per font file, used under one lock: cairo's faces are
// shared by every thread and cairo does not lock them for a caller.
class Faces {
  public:
    static Faces& instance() {
        static Faces faces;
        return faces;
    }
    std::mutex lock;
    // The face of `font`'s file, or null; call with the lock held.
    FT_Face face(PangoFont* font) {
        if (!library_ || !PANGO_IS_FC_FONT(font)) return nullptr;
        FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
        FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
        auto key = std::make_pair(std::string(reinterpret_cast<const char*>(file)), index);
        auto it = faces_.find(key);
        if (it != faces_.end()) return it->second;
        FT_Face face = nullptr;
        if (FT_New_Face(library_, key.first.c_str(), index, &face) != 0) face = nullptr;
        faces_[key] = face;
        return face;
    }

  private:
    Faces() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    FT_Library library_ = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> faces_;
};

}  // namespace

void GlyphPath::append(cairo_t* cr, PangoLayout* layout, double x, double y) {
    static const FT_Outline_Funcs funcs = {moveTo, lineTo, conicTo, cubicTo, 0, 0};
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
        if (!run) continue;  // the end of a line
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(it, nullptr, &logical);
        const int baseline = pango_layout_iter_get_baseline(it);
        std::lock_guard<std::mutex> hold(Faces::instance().lock);
        FT_Face face = Faces::instance().face(run->item->analysis.font);
        if (!face) continue;
        // The font's size in pixels per em, from cairo's font (a value it never changes).
        cairo_scaled_font_t* scaled =
            pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
        if (!scaled) continue;
        cairo_matrix_t size;
        cairo_scaled_font_get_font_matrix(scaled, &size);
        int at = logical.x;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& g = run->glyphs->glyphs[i];
            const bool drawn =
                g.glyph != PANGO_GLYPH_EMPTY && !(g.glyph & PANGO_GLYPH_UNKNOWN_FLAG);
            if (drawn &&
                FT_Load_Glyph(face, g.glyph,
                              FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
                face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
                Walk w{cr, x + (at + g.geometry.x_offset) / double(PANGO_SCALE),
                       y + (baseline + g.geometry.y_offset) / double(PANGO_SCALE),
                       size.yy / face->units_per_EM};
                FT_Outline_Decompose(&face->glyph->outline, &funcs, &w);
                if (w.open) cairo_close_path(cr);
            }
            at += g.geometry.width;
        }
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);
}

}  // namespace assetgen
