/*
 * Turns a manifest entry into RGBA pixels by matching its recipe text to a painter. Puzzle entries
 * go a separate way: their pixels are copied from cuts made beforehand, so the cut map must be
 * filled before painting and outlive the book, which keeps only a pointer to it. The other recipes
 * draw on a canvas made for that one call. On failure the error text is set and the output picture
 * is left untouched.
 */
#include "RecipeBook.h"

#include "Canvas.h"
#include "FigurePainter.h"
#include "ScenePainter.h"
#include "UiPainter.h"
#include "VehiclePainter.h"

namespace assetgen {

namespace {

bool vehicle(cairo_t* cr, int w, int h, const ImageEntry& e) {
    VehiclePainter::Kind kind;
    // An unknown kind only returns false here; paint() turns that into the error text.
    if (!VehiclePainter::kindFromName(e.args.str("kind"), kind)) return false;
    VehicleStyle st;
    st.mirror = e.args.integer("mirror") != 0;
    st.held = e.args.str("style") == "held";
    const std::string anim = e.args.str("anim");
    const int i = e.index, n = e.count;
    // Index 0 skips both animations and gets the still picture, even when "anim" is set. Frame
    // numbers start at 1, so with 4 frames the phase runs 0, 0.25, 0.5, 0.75 and stops short of 1.
    if (anim == "wheels" && i > 0) {
        // Wheels turn one step per frame; the body bobs on every other frame.
        st.phase = (i - 1) / double(n);
        st.bob = (i % 2 == 0) ? 1.5 : 0;
        if (e.args.integer("smoke")) st.smoke = (i - 1) / double(n);
    } else if (anim == "busdoor" && i > 0) {
        // Frames 1 to 3 open the door; 4 to 6 drive with the door shut.
        if (i <= 3) {
            // Gives 0, 0.5 and 1 for frames 1, 2 and 3.
            st.door = (i - 1) / 2.0;
        } else {
            // Phases 0, 1/3 and 2/3 for frames 4, 5 and 6, whatever the entry's count is.
            st.phase = (i - 4) / 3.0;
            st.bob = (i % 2 == 0) ? 1.5 : 0;
            st.lightsOn = true;
        }
    } else if (e.args.integer("smoke")) {
        // A still picture has no frame to advance the smoke, so it gets one fixed value.
        st.smoke = 0.3;
    }
    // Small pictures keep a little margin so the ink is not cut at the frame's edge.
    // "lift" leaves that many pixels free under the wheels, "top" above the vehicle and "side"
    // at each side: the frame keeps its size while the vehicle sits where its screen needs it.
    double m = std::max(2.0, std::min(w, h) * 0.02);
    // In a 400 x 300 frame m is 6; with lift 75 the box starts at y 6 and is 213 high, so it ends
    // at 219, which is 75 + 6 above the bottom.
    double lift = e.args.num("lift", 0), top = e.args.num("top", 0), side = e.args.num("side", 0);
    VehiclePainter::draw(cr, kind, m + side, m + top, w - 2 * (m + side), h - 2 * m - lift - top,
                         st);
    return true;
}

}  // namespace

bool RecipeBook::puzzleFrame(const ImageEntry& e, Picture& out, std::string& error) const {
    const std::string key = e.args.str("key"), part = e.args.str("part");
    // This check must precede at(), which throws for a missing key.
    if (!cuts_ || cuts_->count(key) == 0) {
        error = e.name + ": no puzzle cut '" + key + "'";
        return false;
    }
    const PuzzleCutter& cut = cuts_->at(key);
    // The shadow belongs to the whole picture, so it is served before the index is checked.
    if (part == "shadow") {
        out.width = cut.plan().width;
        out.height = cut.plan().height;
        out.rgba = cut.shadow();
        return true;
    }
    // Frames count from 1 and pieces from 0; an index of 0 becomes -1 and is refused below.
    int i = e.index - 1;
    if (i < 0 || i >= static_cast<int>(cut.pieces().size())) {
        error = e.name + ": puzzle '" + key + "' has " + std::to_string(cut.pieces().size()) +
                " pieces, not " + std::to_string(e.count);
        return false;
    }
    const PuzzlePiece& p = cut.pieces()[i];
    if (part == "line") {
        out.width = p.w;
        out.height = p.h;
        out.rgba = p.line;
    } else if (part == "big") {
        out.width = p.h;  // stored turned: the upright height is the stored width
        out.height = p.w;
        out.rgba = p.big;
    } else if (part == "small") {
        out.width = p.smallH;
        out.height = p.smallW;
        out.rgba = p.small;
    } else {
        error = e.name + ": unknown puzzle part '" + part + "'";
        return false;
    }
    return true;
}

bool RecipeBook::paint(const ImageEntry& e, Picture& out, std::string& error) const {
    // Must come before the size check: a puzzle frame takes its size from the cut, not from the
    // manifest.
    if (e.recipe == "puzzle") return puzzleFrame(e, out, error);
    if (e.width <= 0 || e.height <= 0) {
        error = e.name + ": recipe " + e.recipe + " needs a size";
        return false;
    }
    const int w = e.width, h = e.height;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    bool ok = false;
    const std::string& r = e.recipe;
    if (r == "vehicle")
        ok = vehicle(cr, w, h, e);
    else if (r == "scene")
        ok = ScenePainter::scene(cr, w, h, e.args);
    else if (r == "ui")
        ok = UiPainter::ui(cr, w, h, e.args);
    else if (r == "label")
        ok = UiPainter::label(cr, w, h, e.args);
    else if (r == "menubutton")
        ok = UiPainter::menuButton(cr, w, h, e.args);
    else if (r == "win")
        ok = UiPainter::win(cr, w, h, e.args);
    else if (r == "animal")
        ok = FigurePainter::animal(cr, w, h, e.args, e.index);
    else if (r == "shopanimal")
        ok = FigurePainter::shopAnimal(cr, w, h, e.args, e.index);
    else if (r == "shopcart")
        ok = FigurePainter::shopCart(cr, w, h, e.args, e.index);
    else if (r == "ride")
        ok = FigurePainter::ride(cr, w, h, e.args, e.index);
    else if (r == "bubble")
        ok = FigurePainter::bubble(cr, w, h, e.args, e.index);
    else if (r == "smoke")
        ok = FigurePainter::smoke(cr, w, h, e.args, e.index, e.count);
    else if (r == "poof")
        ok = FigurePainter::poof(cr, w, h, e.index, e.count);
    else if (r == "town")
        ok = FigurePainter::town(cr, w, h, e.args, e.index);
    // Reached both when no recipe matched and when a painter refused its arguments. The message
    // shows the first of name, kind and style that is present.
    if (!ok) {
        error = e.name + " (manifest line " + std::to_string(e.line) +
                "): unknown recipe or name '" + r + " " +
                e.args.str("name", e.args.str("kind", e.args.str("style"))) + "'";
        return false;
    }
    // A cairo context keeps its first error and ignores later drawing, so one check at the end
    // covers all the steps.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        error = e.name + ": drawing failed (" + cairo_status_to_string(cairo_status(cr)) + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba = canvas.rgba();
    return true;
}

}  // namespace assetgen
