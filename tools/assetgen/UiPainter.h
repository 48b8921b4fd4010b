#pragma once
// Buttons, plates, focus frames, word labels, glows and the celebration's pictures.

#include <cairo.h>

#include <string>
#include <vector>

#include "RecipeArgs.h"
#include "TextPainter.h"

namespace assetgen {

// One line of words on a label, centred on (cx, cy) of the frame.
struct LabelText {
    std::string text;
    double cx = 0, cy = 0;
    TextStyle style;
};

// Where a label's plate or board lies in its frame and the words on it.
struct LabelPlan {
    double x = 0, y = 0, w = 0, h = 0;  // the plate, board or card face, in frame pixels
    double rim = 0;                     // its edge: the words keep inside the plate less the rim
    std::vector<LabelText> texts;
};

class UiPainter {
  public:
    // The plan of a "label" recipe of the styles that carry a plate or sit on a card (plate,
    // button, card, word, board). Returns false for the other styles.
    static bool labelPlan(int w, int h, const RecipeArgs& args, LabelPlan& plan);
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
