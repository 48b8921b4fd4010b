#pragma once
// Pictures that combine animals and vehicles, and the animated pictures of the story and the
// shop: the shop's animals and carts, riders for the flash cards, the thought bubble, smoke and
// the air puff, and the animal games' poses by frame number.

#include <cairo.h>

#include "RecipeArgs.h"

namespace assetgen {

class FigurePainter {
  public:
    // "shopanimal": the animal in the left part of a 512 x 256 shop frame ("kind", "pose" stand,
    // stop or bye; `index` picks the frame of an animation).
    static bool shopAnimal(cairo_t* cr, int w, int h, const RecipeArgs& args, int index);
    // "shopcart": the animal's cart in the right part of the same frame ("anim" stop, "style" bye).
    static bool shopCart(cairo_t* cr, int w, int h, const RecipeArgs& args, int index);
    // "ride": an animal going home by its vehicle (flash-card sentence pictures).
    static bool ride(cairo_t* cr, int w, int h, const RecipeArgs& args, int index);
    // "animal": a whole animal in one of the poses of the story and the celebration.
    static bool animal(cairo_t* cr, int w, int h, const RecipeArgs& args, int index);
    // "bubble": the thought bubble ("anim" open or wobble).
    static bool bubble(cairo_t* cr, int w, int h, const RecipeArgs& args, int index);
    // "smoke": puffs rising from one bottom corner ("from" left or right), frame `index` of
    // `count`.
    static bool smoke(cairo_t* cr, int w, int h, const RecipeArgs& args, int index, int count);
    // "poof": the air animation's cloud, frame `index` of `count`.
    static bool poof(cairo_t* cr, int w, int h, int index, int count);
    // "town": the small town's objects ("name" and its options), frame `index`.
    static bool town(cairo_t* cr, int w, int h, const RecipeArgs& args, int index);
};

}  // namespace assetgen
