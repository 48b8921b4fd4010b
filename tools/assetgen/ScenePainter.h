#pragma once
// The backgrounds: every full-screen picture (menu, shop, town, the animal games' places, the
// parade's landscape, the curtain, the study and parents' pages, the loading screen).

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RecipeArgs.h"

namespace assetgen {

class ScenePainter {
  public:
    // The "scene" recipe: the background named by args "name", filling w x h.
    // Returns false when the name is unknown.
    static bool scene(cairo_t* cr, int w, int h, const RecipeArgs& args);
    // The alpha (one byte a pixel, rows from the top) of the ground that the vehicles of the
    // animal place `name` stand on, w x h; all zero for a background without one.
    static std::vector<uint8_t> groundMask(const std::string& name, int w, int h);

    // Scenery that other recipes reuse, in canvas pixels.
    // A round tree standing on (x, baseY), about `size` high.
    static void tree(cairo_t* cr, double x, double baseY, double size, int seed);
    // A flowering bush w x h standing on (cx, baseY).
    static void bush(cairo_t* cr, double cx, double baseY, double w, double h, int seed);
    // `count` small flowers scattered over the rectangle (x0, y0)-(x1, y1).
    static void flowerPatch(cairo_t* cr, double x0, double x1, double y0, double y1, int count,
                            int seed);
    // A little house w x h standing on (cx, baseY), walls and roof in the given colours.
    static void house(cairo_t* cr, double cx, double baseY, double w, double h, uint32_t wall,
                      uint32_t roof);
};

}  // namespace assetgen
