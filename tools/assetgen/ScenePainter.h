#pragma once
// The backgrounds: every full-screen picture (menu, shop, town, the animal games' places, the
// parade's landscape, the curtain, the study and parents' pages, the loading screen).

#include <cairo.h>

#include "RecipeArgs.h"

namespace assetgen {

class ScenePainter {
  public:
    // The "scene" recipe: the background named by args "name", filling w x h.
    // Returns false when the name is unknown.
    static bool scene(cairo_t* cr, int w, int h, const RecipeArgs& args);

    // Scenery pieces that other recipes reuse, in canvas pixels.
    static void tree(cairo_t* cr, double x, double baseY, double size, int seed);
    static void bush(cairo_t* cr, double cx, double baseY, double w, double h, int seed);
    static void flowerPatch(cairo_t* cr, double x0, double x1, double y0, double y1, int count,
                            int seed);
    static void house(cairo_t* cr, double cx, double baseY, double w, double h, uint32_t wall,
                      uint32_t roof);
};

}  // namespace assetgen
