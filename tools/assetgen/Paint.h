#pragma once
// Drawing primitives shared by every recipe: colours, outlined shapes, stars, clouds, limbs.
// The house style is flat colour with a dark rounded outline ("ink").

#include <cairo.h>

#include <cstdint>

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

class Paint {
  public:
    // A colour from 0xRRGGBB.
    static Rgb hex(uint32_t v);
    // The colour mixed towards white (t > 0) or black (t < 0) by |t| (0..1).
    static Rgb shade(Rgb c, double t);
    // The outline colour of every drawing.
    static Rgb ink();

    // Sets the source colour with an alpha.
    static void color(cairo_t* cr, Rgb c, double alpha = 1.0);
    // Fills the current path with `fill`, then strokes it with `inkWidth` of ink (skipped when 0).
    static void fillInk(cairo_t* cr, Rgb fill, double inkWidth, double alpha = 1.0);
    // Fills a path made of overlapping pieces and inks only its outer edge (ink stroked first at
    // double width, then covered by the fill).
    static void fillInkUnion(cairo_t* cr, Rgb fill, double inkWidth, double alpha = 1.0);
    // Fills the current path and clears it.
    static void fill(cairo_t* cr, Rgb fill, double alpha = 1.0);

    // Path helpers: each starts a new sub-path and closes it.
    // A rectangle with corners rounded by r.
    static void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
    // An ellipse around (cx, cy).
    static void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
    // A circle around (cx, cy).
    static void circle(cairo_t* cr, double cx, double cy, double r) { ellipse(cr, cx, cy, r, r); }
    // A star of `points` tips, the first pointing at `turn` radians from straight up.
    static void star(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points,
                     double turn = 0);
    // A puffy cloud filling about w x h around (cx, cy) as overlapping discs; `seed` varies the
    // bumps. Fill it with fillInkUnion.
    static void cloud(cairo_t* cr, double cx, double cy, double w, double h, int seed = 0);
    // A heart of width w centred at (cx, cy).
    static void heart(cairo_t* cr, double cx, double cy, double w);

    // A limb or tube from (x1, y1) to (x2, y2) of the given width with round ends, inked.
    static void limb(cairo_t* cr, double x1, double y1, double x2, double y2, double width,
                     Rgb fill, double inkWidth);
    // A plain stroked line of the given colour and width.
    static void line(cairo_t* cr, double x1, double y1, double x2, double y2, double width, Rgb c,
                     double alpha = 1.0);
    // A soft round glow fading out from the centre to the ellipse (cx, cy, rx, ry); the same
    // pixels on every architecture.
    static void glow(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c, double alpha);
    // A vertical linear gradient over (y0, y1) from top colour to bottom colour as the source.
    static void vgradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom);

    // A deterministic pseudo-random number in [0, 1) from a seed and an index.
    static double noise(uint32_t seed, uint32_t i);
    // A stable 32-bit hash of a text, for per-asset seeds.
    static uint32_t hashText(const char* text);
};

}  // namespace assetgen
