#pragma once
// Buttons, plates, focus frames, word labels, glows and the celebration's pictures.

#include <cairo.h>

#include <string>

#include "RecipeArgs.h"

namespace assetgen {

class UiPainter {
  public:
    // The "ui" recipe: the picture named by args "name" filling w x h.
    // Returns false when the name is unknown.
    static bool ui(cairo_t* cr, int w, int h, const RecipeArgs& args);
    // The "label" recipe: words ("en" and/or "cn") on a plate of the given "style".
    // Returns false when the style is unknown.
    static bool label(cairo_t* cr, int w, int h, const RecipeArgs& args);
    // The "menubutton" recipe: a main-menu button ("icon", "state" n or h, "color", "text").
    static bool menuButton(cairo_t* cr, int w, int h, const RecipeArgs& args);
    // The "win" recipe: the celebration's veil, rays and stars.
    static bool win(cairo_t* cr, int w, int h, const RecipeArgs& args);
};

}  // namespace assetgen
