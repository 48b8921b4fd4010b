#include "ScenePainter.h"

#include <cmath>
#include <string>

#include "AnimalPainter.h"
#include "Canvas.h"
#include "Paint.h"
#include "TextPainter.h"
#include "VehiclePainter.h"

namespace assetgen {

namespace {

Rgb C(uint32_t v) {
    return Paint::hex(v);
}

// A sky from the top down to y1 over its lowest colour filling the whole picture, so that the
// wavy top of the hills painted over it never leaves a transparent gap.
void sky(cairo_t* cr, int w, double y1, uint32_t top, uint32_t bottom) {
    const Rgb low = C(bottom);
    cairo_set_source_rgb(cr, low.r, low.g, low.b);
    cairo_paint(cr);
    cairo_rectangle(cr, 0, 0, w, y1);
    // The gradient ends at y1 on the same colour that already lies below, so no seam shows there.
    Paint::vgradient(cr, 0, y1, C(top), C(bottom));
    cairo_fill(cr);
}

// A rolling hill band from x 0 to w whose top wavers around y, filled down to the bottom.
void hills(cairo_t* cr, int w, int h, double y, double amp, double waves, double phase,
           uint32_t color, double ink) {
    // Drops any path left on the context, which would otherwise be filled along with the hill.
    cairo_new_path(cr);
    // The outline starts 10 pixels outside the picture, so the ink on its sides and bottom is out
    // of sight and only the top edge shows a line.
    cairo_move_to(cr, -10, h + 10);
    for (int i = 0; i <= 64; ++i) {
        double x = -10 + (w + 20) * i / 64.0;
        // waves counts full periods of the main sine across the width: with 1.5, t grows by 3 pi
        // from x = 0 to x = w. phase shifts the pattern so that two bands do not run in step.
        double t = (x / w) * waves * 2 * M_PI + phase;
        // The weights add up to 1, so the top stays within amp of y: y = 100 and amp = 20 keep it
        // between 80 and 120. The second sine runs 2.3 times as fast, which breaks up the regular
        // swell.
        cairo_line_to(cr, x, y - amp * (0.6 * std::sin(t) + 0.4 * std::sin(t * 2.3 + 1)));
    }
    cairo_line_to(cr, w + 10, h + 10);
    cairo_close_path(cr);
    Paint::fillInk(cr, C(color), ink);
}

// Gives each cloud its own column of the width, so they spread out and don't bunch up. With w =
// 1000 and count = 5 a column is 200 wide, and noise from 0 to 1 puts the first centre between 60
// and 140. A count of 0 draws nothing.
void clouds(cairo_t* cr, int w, double y0, double y1, int count, int seed) {
    for (int i = 0; i < count; ++i) {
        double x = w * (i + 0.3 + 0.4 * Paint::noise(seed, i)) / count;
        // The offsets 40 and 80 give the height and width noise numbers of their own, apart from
        // those for x as long as there are at most 40 clouds.
        double y = y0 + (y1 - y0) * Paint::noise(seed, i + 40);
        double cw = 110 + 80 * Paint::noise(seed, i + 80);
        Paint::cloud(cr, x, y, cw, cw * 0.5, i + seed);
        Paint::fillInkUnion(cr, C(0xffffff), 0, 0.92);
    }
}

// The glow reaches 2.2 times the radius and goes down first, so the inked disc stays crisp on top
// of it.
void sunAt(cairo_t* cr, double cx, double cy, double r) {
    Paint::glow(cr, cx, cy, r * 2.2, r * 2.2, C(0xfff2a0), 0.6);
    Paint::circle(cr, cx, cy, r);
    Paint::fillInk(cr, C(0xffd93d), 3);
}

// A road band between y0 (far edge) and y1 (near edge) with dashed middle lines.
void road(cairo_t* cr, int w, double y0, double y1, double ink) {
    // The band overshoots the picture by 5 pixels on both sides, which keeps the ink of its ends
    // out of view.
    cairo_rectangle(cr, -5, y0, w + 10, y1 - y0);
    Paint::fillInk(cr, C(0x6d7480), ink);
    // This pale strip lies above y0, so the road takes 8 pixels more than the y0 to y1 that the
    // caller gives. Whatever is painted afterwards must not reach into it.
    cairo_rectangle(cr, -5, y0 - 8, w + 10, 8);
    Paint::fillInk(cr, C(0xd9dde3), ink * 0.6);
    double mid = (y0 + y1) / 2;
    // Dashes are 50 long with gaps of 40. The last one may run past w, where the picture's edge
    // cuts it.
    for (double x = 10; x < w; x += 90) {
        Paint::roundRect(cr, x, mid - 4, 50, 8, 4);
        Paint::fill(cr, C(0xfff3b0));
    }
}

void grassTufts(cairo_t* cr, int w, double y0, double y1, int count, int seed, uint32_t color) {
    for (int i = 0; i < count; ++i) {
        double x = w * Paint::noise(seed, i), y = y0 + (y1 - y0) * Paint::noise(seed, i + 500);
        // Three blades fan out from roots 4 pixels apart to tips 7 apart. The middle one is 13
        // high and the outer two 10, since k == 0 counts as 1.
        for (int k = -1; k <= 1; ++k) {
            Paint::line(cr, x + k * 4, y, x + k * 7, y - 10 - 3 * (k == 0), 2.5, C(color));
        }
    }
}

void fence(cairo_t* cr, double x0, double x1, double baseY, double hgt, double ink) {
    // Both rails are gathered in one path and inked together, before the pickets that stand in
    // front of them.
    Paint::roundRect(cr, x0, baseY - hgt * 0.75, x1 - x0, hgt * 0.14, 3);
    Paint::roundRect(cr, x0, baseY - hgt * 0.4, x1 - x0, hgt * 0.14, 3);
    Paint::fillInk(cr, C(0xfff3d6), ink);
    // The step depends on the height, so hgt must be above zero or the loop would not advance. A
    // height of 60 puts a picket of 14.4 pixels every 27 pixels.
    for (double x = x0 + 6; x < x1 - 10; x += hgt * 0.45) {
        cairo_move_to(cr, x, baseY);
        cairo_line_to(cr, x, baseY - hgt * 0.85);
        cairo_line_to(cr, x + hgt * 0.12, baseY - hgt);
        cairo_line_to(cr, x + hgt * 0.24, baseY - hgt * 0.85);
        cairo_line_to(cr, x + hgt * 0.24, baseY);
        cairo_close_path(cr);
        Paint::fillInk(cr, C(0xffffff), ink);
    }
}

// Sets the text fields that these scenes vary and leaves the others of TextStyle at their
// defaults.
TextStyle ts(double size, Rgb fill, double outline, Rgb oc, double maxW = 0, double maxH = 0) {
    TextStyle t;
    t.size = size;
    t.fill = fill;
    t.outlineWidth = outline;
    t.outline = oc;
    t.maxWidth = maxW;
    t.maxHeight = maxH;
    return t;
}

// Small town scenery shared by the menu and the loading screen.
void houseRow(cairo_t* cr, int w, double baseY, double scale, int seed) {
    static const uint32_t walls[] = {0xfff3d6, 0xffe08a, 0xd6ecff, 0xffd6e0, 0xe0f5d0};
    static const uint32_t roofs[] = {0xef4a4a, 0x2f7fe0, 0xff8a2a, 0xa05ad6, 0x2fa84f};
    double x = 40;
    int i = 0;
    // The number of houses is not fixed: they are added until x passes w - 40, so the last may
    // cross the right edge. scale must be above zero, or x would never move on.
    while (x < w - 40) {
        double hw = (90 + 40 * Paint::noise(seed, i)) * scale;
        double hh = (80 + 50 * Paint::noise(seed, i + 9)) * scale;
        // house() wants the centre, hence the half width. Walls step by one colour and roofs by
        // two, so the pairs change along the row: with seed 2, the first three houses take walls
        // 2, 3, 4 and roofs 2, 4, 1.
        ScenePainter::house(cr, x + hw / 2, baseY, hw, hh, walls[(i + seed) % 5],
                            roofs[(i * 2 + seed) % 5]);
        x += hw + (40 + 60 * Paint::noise(seed, i + 19)) * scale;
        // x has already moved to the next house, and the gap before it is at least 40 * scale for
        // noise from 0 up. Stepping back 25 * scale therefore plants the trunk inside the gap.
        if (i % 2 == 1) ScenePainter::tree(cr, x - 25 * scale, baseY, 70 * scale, seed + i);
        ++i;
    }
}

void sceneMenu(cairo_t* cr, int w, int h) {
    // Design y maps to picture y = 811 - y (the picture is centred at 384 and 854 high).
    auto Y = [](double dy) { return 811 - dy; };
    // The gradient ends at picture y 511, while the far hills' top can dip to 521 (481 plus 40).
    // The plain colour that sky() lays below covers that difference.
    sky(cr, w, Y(300), 0x7fd3ff, 0xd8f4ff);
    sunAt(cr, 930, Y(720), 45);
    clouds(cr, w, Y(760), Y(560), 5, 3);
    hills(cr, w, h, Y(330), 40, 1.5, 0.5, 0x9be36b, 3);
    houseRow(cr, w, Y(300), 0.9, 2);
    // The near hill must follow the houses and the far hill, since it hides their lower parts.
    hills(cr, w, h, Y(250), 20, 1.0, 2.0, 0x7bd05a, 3);
    road(cr, w, Y(140), Y(60), 3);
    grassTufts(cr, w, Y(240), Y(160), 40, 5, 0x4e9e36);
    // The height h runs past the picture's bottom, where it is cut off. The verge has the near
    // hill's green, so the road seems to cross one meadow.
    cairo_rectangle(cr, 0, Y(60), w, h);
    Paint::fill(cr, C(0x7bd05a));
    ScenePainter::flowerPatch(cr, 0, w, Y(50), Y(-30), 30, 8);
}

void sceneLoading(cairo_t* cr, int w, int h) {
    sky(cr, w, h * 0.62, 0x6cc8ff, 0xd8f4ff);
    sunAt(cr, 120, 110, 50);
    clouds(cr, w, 80, 220, 5, 11);
    hills(cr, w, h, h * 0.6, 30, 1.2, 1.0, 0x9be36b, 3);
    houseRow(cr, w, h * 0.6, 0.8, 4);
    hills(cr, w, h, h * 0.68, 15, 2.0, 0.2, 0x7bd05a, 3);
    road(cr, w, h * 0.74, h * 0.9, 3);
    // A parade of the six vehicles along the road.
    const VehiclePainter::Kind order[] = {VehiclePainter::Train, VehiclePainter::Bus,
                                          VehiclePainter::Car, VehiclePainter::Motorcycle,
                                          VehiclePainter::Bicycle};
    double x = 20;
    for (auto k : order) {
        // Each box is 100 high and as wide as the vehicle's aspect asks, so none is stretched. x
        // then moves on by that width plus a gap of 30.
        double vw = VehiclePainter::aspect(k) * 100;
        VehicleStyle vs;
        // For h = 768 the boxes run from about y 548 to 648 and the asphalt from 568 to 691, so
        // the lower edge of each box falls on the road.
        VehiclePainter::draw(cr, k, x, h * 0.74 - 20, vw, 100, vs);
        x += vw + 30;
    }
    VehicleStyle vs;
    VehiclePainter::draw(cr, VehiclePainter::Plane, 560, 110, 200, 120, vs);
    // The sign for the engine's "Loading..." label at (638, 404): y 364 from the top.
    double cx = 638, cy = h - 404;
    // The posts begin 10 pixels above the board's lower edge and are drawn first, so the board
    // hides their upper ends.
    Paint::line(cr, cx - 110, cy + 30, cx - 110, cy + 140, 10, C(0x7a4a25));
    Paint::line(cr, cx + 110, cy + 30, cx + 110, cy + 140, 10, C(0x7a4a25));
    Paint::roundRect(cr, cx - 150, cy - 40, 300, 80, 24);
    Paint::fillInk(cr, C(0x24407a), 5);
    // This lighter line runs 12 pixels inside the board's edge on all four sides.
    Paint::roundRect(cr, cx - 138, cy - 28, 276, 56, 16);
    Paint::color(cr, C(0xffffff), 0.25);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void sceneShop(cairo_t* cr, int w, int h) {
    // Design (x, y) maps to picture (x + 128, 784 - y).
    auto X = [](double dx) { return dx + 128; };
    auto Y = [](double dy) { return 784 - dy; };
    // Wall with soft stripes, bunting along the top.
    cairo_rectangle(cr, 0, 0, w, Y(240));
    Paint::fill(cr, C(0xfff1d8));
    for (double x = 0; x < w; x += 80) {
        cairo_rectangle(cr, x, 0, 40, Y(240));
        Paint::fill(cr, C(0xffe6c2));
    }
    static const uint32_t flags[] = {0xef4a4a, 0xffc928, 0x2f7fe0, 0x2fa84f, 0xa05ad6};
    for (int i = 0; i < 22; ++i) {
        double x = i * 60.0;
        cairo_move_to(cr, x, Y(780));
        cairo_line_to(cr, x + 56, Y(780));
        cairo_line_to(cr, x + 28, Y(740));
        cairo_close_path(cr);
        Paint::fillInk(cr, C(flags[i % 5]), 2.5);
    }
    Paint::line(cr, 0, Y(781), w, Y(781), 4, C(0x7a4a25));
    // The shelf unit: two uprights and two planks, labels hang on the planks' fronts.
    const double x0 = X(70), x1 = X(940);
    for (double x : {x0, x1 - 26}) {
        Paint::roundRect(cr, x, Y(770), 26, Y(240) - Y(770), 6);
        Paint::fillInk(cr, C(0xb97a3e), 3);
    }
    // Plank tops at 396 and 619, where the shelf vehicles' wheels rest (their frames keep the
    // lower quarter free, see the manifest); the fronts carry the labels hung at 308 and 535.
    for (double top : {396.0, 619.0}) {
        Paint::roundRect(cr, x0 - 10, Y(top), x1 - x0 + 20, 18, 5);
        Paint::fillInk(cr, C(0xd99a55), 3);
        Paint::roundRect(cr, x0 - 4, Y(top) + 18, x1 - x0 + 8, 84, 6);
        Paint::fillInk(cr, C(0xc07f3f), 3);
        for (int i = 0; i < 4; ++i) {
            Paint::line(cr, x0 + 10, Y(top) + 36 + i * 16, x1 - 10, Y(top) + 38 + i * 16, 1.5,
                        C(0xa86a30));
        }
    }
    // Floor tiles where the animals walk.
    cairo_rectangle(cr, 0, Y(240), w, h - Y(240));
    Paint::fill(cr, C(0xe8d3ae));
    for (int row = 0; row < 6; ++row) {
        double y = Y(240) + row * 45;
        Paint::line(cr, 0, y, w, y, 2, C(0xcdb388));
        for (double x = (row % 2) * 60; x < w; x += 120)
            Paint::line(cr, x, y, x, y + 45, 2, C(0xcdb388));
    }
    Paint::line(cr, 0, Y(240), w, Y(240), 5, C(0xb97a3e));
}

void sceneFlash(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    Paint::vgradient(cr, 0, h, C(0xbfe8ff), C(0xfff0c8));
    cairo_fill(cr);
    for (int i = 0; i < 60; ++i) {
        double x = Paint::noise(21, i) * w, y = Paint::noise(21, i + 100) * h;
        Paint::circle(cr, x, y, 6 + 10 * Paint::noise(21, i + 200));
        Paint::fill(cr, C(0xffffff), 0.35);
    }
    for (int i = 0; i < 14; ++i) {
        double x = Paint::noise(22, i) * w, y = Paint::noise(22, i + 100) * h;
        Paint::star(cr, x, y, 12, 5, 5, i * 0.3);
        Paint::fill(cr, C(0xffd23f), 0.7);
    }
    // A low wooden ledge along the bottom, in quiet tones, that the language button stands on.
    Paint::roundRect(cr, -20, h - 64, w + 40, 90, 18);
    Paint::fill(cr, C(0xecd3ad));
    Paint::roundRect(cr, -20, h - 64, w + 40, 14, 7);
    Paint::fill(cr, C(0xf6e6cc));
    for (int i = 0; i < 3; ++i)
        Paint::line(cr, 0, h - 40 + i * 14, w, h - 38 + i * 14, 1.5, C(0xdcbf94));
}

void scenePuzzle(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    Paint::vgradient(cr, 0, h, C(0x9fdcff), C(0xe6f7ff));
    cairo_fill(cr);
    clouds(cr, w, 40, 140, 4, 31);
    // An easel board under the picture (centred at (552, 318)).
    Paint::roundRect(cr, 552 - 330, h - 318 - 170, 660, 340, 30);
    Paint::fillInk(cr, C(0xfffdf6), 5);
    Paint::roundRect(cr, 552 - 314, h - 318 - 154, 628, 308, 22);
    Paint::color(cr, C(0xffd7a8));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The tray: a wooden strip with three hollows under the slots, 176 high like the focus
    // frame's top, so the picture above it (down to y 178) stays clear of it.
    double top = h - 176;
    cairo_rectangle(cr, 0, top, w, 176);
    Paint::fillInk(cr, C(0xd99a55), 4);
    for (int i = 0; i < 3; ++i)
        Paint::line(cr, 0, top + 30 + i * 50, w, top + 34 + i * 50, 2, C(0xb97a3e));
    // Each hollow: a lighter well with a dark edge and a dashed white line, so it reads as the
    // place a piece waits in.
    for (double sx : {177.0, 464.0, 754.0}) {
        Paint::roundRect(cr, sx - 140, h - 99 - 68, 280, 140, 26);
        Paint::fillInk(cr, C(0xe8b77a), 4);
        Paint::roundRect(cr, sx - 130, h - 99 - 58, 260, 120, 20);
        Paint::color(cr, C(0xffffff), 0.8);
        cairo_set_line_width(cr, 3);
        const double dash[] = {12, 8};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

// The animal games stand their vehicles on a row: the two-vehicle games' wheels touch picture
// row 325 (vehicles of 190 centred on design y 528), the lion's and the crocodile's row 283
// (165 high on y 562), the elephant's row 683 (on y 164). Each place draws, under that row, a
// surface that belongs in it, wider than the vehicles.
const double kTwoRow = 325, kThreeRow = 283, kLowRow = 683;

// The path of the surface the vehicles of a place stand on (a road over a hill, a garden path, a
// savanna track, a bridge, a jungle track), in picture pixels; empty for other names.
void standPath(cairo_t* cr, const std::string& name, int w) {
    cairo_new_path(cr);
    double top = 0, bottom = 0;
    if (name == "meadow" || name == "park" || name == "garden") {
        top = kTwoRow - 14;
        bottom = kTwoRow + 22;
    } else if (name == "savanna" || name == "river") {
        top = kThreeRow - 14;
        bottom = kThreeRow + 20;
    } else if (name == "jungle") {
        top = kLowRow - 16;
        bottom = kLowRow + 26;
    } else {
        return;
    }
    cairo_rectangle(cr, -10, top, w + 20, bottom - top);
}

// A plateau of grass whose flat top holds the vehicles' row, rolling gently below.
void plateau(cairo_t* cr, int w, int h, double top, uint32_t color) {
    cairo_new_path(cr);
    cairo_move_to(cr, -10, h + 10);
    cairo_line_to(cr, -10, top);
    cairo_line_to(cr, w + 10, top);
    cairo_line_to(cr, w + 10, h + 10);
    cairo_close_path(cr);
    Paint::fillInk(cr, C(color), 3);
}

// The surface of standPath as a track: its colour, its edges and a row of marks.
void track(cairo_t* cr, const std::string& name, int w, uint32_t color, uint32_t edge,
           uint32_t marks) {
    standPath(cr, name, w);
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    Paint::fillInk(cr, C(color), 3);
    Paint::line(cr, -10, y1 - 3, w + 10, y1 - 3, 5, C(edge));
    for (double x = 20; x < w; x += 110) {
        Paint::roundRect(cr, x, (y0 + y1) / 2 - 3, 44, 6, 3);
        Paint::fill(cr, C(marks), 0.9);
    }
}

void sceneAnimalPlace(cairo_t* cr, int w, int h, const std::string& name) {
    if (name == "meadow") {
        // A country road along the crest of a hill; the mouse stands in the meadow below it.
        sky(cr, w, kTwoRow, 0x7fd3ff, 0xe0f6ff);
        sunAt(cr, 930, 70, 44);
        clouds(cr, 820, 40, 120, 3, 41);
        hills(cr, w, h, kTwoRow - 30, 26, 1.3, 0.0, 0xc6f09a, 3);
        plateau(cr, w, h, kTwoRow - 14, 0x9be36b);
        track(cr, name, w, 0xe9c98f, 0xc9a266, 0xfff3d6);
        hills(cr, w, h, kTwoRow + 70, 14, 0.8, 1.0, 0x86d65c, 3);
        fence(cr, 0, w, h * 0.74, 56, 3);
        ScenePainter::flowerPatch(cr, 0, w, h * 0.77, h, 60, 42);
    } else if (name == "park") {
        // A park promenade on a low hill: trees only at the sides, so none stands on the dog.
        sky(cr, w, kTwoRow, 0x8ad8ff, 0xe6f8ff);
        clouds(cr, w, 40, 130, 4, 51);
        hills(cr, w, h, kTwoRow - 26, 16, 1.0, 0.7, 0xc6f09a, 3);
        ScenePainter::tree(cr, 70, kTwoRow - 6, 190, 52);
        ScenePainter::tree(cr, 960, kTwoRow - 6, 190, 55);
        plateau(cr, w, h, kTwoRow - 14, 0x9be36b);
        track(cr, name, w, 0xf0d9a8, 0xc9a266, 0xffffff);
        // A winding path down from the promenade and a bench beside it.
        cairo_move_to(cr, w * 0.2, h);
        cairo_curve_to(cr, w * 0.35, h * 0.8, w * 0.7, h * 0.75, w * 0.8, kTwoRow + 22);
        cairo_line_to(cr, w * 0.9, kTwoRow + 22);
        cairo_curve_to(cr, w * 0.85, h * 0.85, w * 0.6, h * 0.9, w * 0.45, h);
        cairo_close_path(cr);
        Paint::fillInk(cr, C(0xf0d9a8), 3);
        Paint::roundRect(cr, 80, h * 0.7, 170, 16, 5);
        Paint::roundRect(cr, 80, h * 0.7 + 24, 170, 16, 5);
        Paint::fillInk(cr, C(0xc07f3f), 3);
        Paint::line(cr, 95, h * 0.7 + 40, 95, h * 0.7 + 80, 8, C(0x6d4a2a));
        Paint::line(cr, 235, h * 0.7 + 40, 235, h * 0.7 + 80, 8, C(0x6d4a2a));
        ScenePainter::flowerPatch(cr, 0, w, h * 0.86, h, 25, 53);
    } else if (name == "garden") {
        // The cat's house stands at the back right, beside (not under) the car; the vehicles
        // wait on the stone path in front of it.
        sky(cr, w, kTwoRow, 0x9fdcff, 0xfff0f6);
        sunAt(cr, 110, 80, 42);
        ScenePainter::house(cr, 985, kTwoRow - 12, 210, 230, 0xffe08a, 0xef4a4a);
        plateau(cr, w, h, kTwoRow - 14, 0x86d65c);
        track(cr, name, w, 0xd9d2c5, 0xa89f90, 0xf4efe6);
        for (double x = 30; x < w; x += 110) {
            Paint::line(cr, x + 70, kTwoRow - 12, x + 64, kTwoRow + 20, 2, C(0xa89f90));
        }
        fence(cr, 0, w * 0.62, h * 0.68, 80, 3);
        ScenePainter::flowerPatch(cr, 0, w, h * 0.72, h, 80, 61);
        for (int i = 0; i < 3; ++i)
            ScenePainter::bush(cr, 150 + i * 320, h * 0.72, 160, 90, 62 + i);
    } else if (name == "savanna") {
        // A dusty track on a ridge, the sun low between the vehicles' tops and the top edge,
        // acacias down on the plain beside the lion.
        sky(cr, w, kThreeRow, 0xffb86b, 0xfff1b8);
        sunAt(cr, 350, 58, 34);
        hills(cr, w, h, kThreeRow - 24, 12, 0.7, 0.3, 0xf0d27a, 3);
        plateau(cr, w, h, kThreeRow - 14, 0xe8c35a);
        track(cr, name, w, 0xd9a95a, 0xb9853e, 0xf2d9a0);
        for (int i = 0; i < 2; ++i) {
            double x = i == 0 ? 150 : 880, base = 520;
            Paint::limb(cr, x, base, x + 10, base - 110, 16, C(0x8b5a2b), 3);
            Paint::ellipse(cr, x + 10, base - 120, 110, 28);
            Paint::fillInk(cr, C(0x6fae3a), 3);
        }
        grassTufts(cr, w, kThreeRow + 40, h, 70, 71, 0xc9a23a);
    } else if (name == "river") {
        // A wooden bridge over the river carries the vehicles; the crocodile swims below.
        sky(cr, w, kThreeRow, 0x8ad8ff, 0xe6f8ff);
        clouds(cr, w, 30, 90, 4, 81);
        hills(cr, w, h, kThreeRow - 20, 16, 1.2, 0.4, 0x7bd05a, 3);
        cairo_rectangle(cr, -10, kThreeRow - 20, w + 20, h);
        Paint::fillInk(cr, C(0x4fb3e8), 3);
        for (int i = 0; i < 14; ++i) {
            double x = Paint::noise(82, i) * w, y = h * 0.62 + Paint::noise(82, i + 50) * h * 0.35;
            Paint::line(cr, x, y, x + 50, y, 4, C(0xbfe8ff), 0.8);
        }
        // Piers and arches under the deck.
        for (int i = 0; i < 5; ++i) {
            double x = 20 + i * 250;
            cairo_new_path(cr);
            cairo_move_to(cr, x - 24, kThreeRow + 20);
            cairo_line_to(cr, x - 30, kThreeRow + 130);
            cairo_line_to(cr, x + 30, kThreeRow + 130);
            cairo_line_to(cr, x + 24, kThreeRow + 20);
            cairo_close_path(cr);
            Paint::fillInk(cr, C(0xb97a3e), 3);
            Paint::line(cr, x - 40, kThreeRow + 130, x + 40, kThreeRow + 130, 4, C(0xbfe8ff));
        }
        // The deck's rail behind the vehicles, then the deck.
        Paint::line(cr, -10, kThreeRow - 40, w + 10, kThreeRow - 40, 7, C(0x8f5724));
        for (double x = 10; x < w; x += 64) {
            Paint::line(cr, x, kThreeRow - 42, x, kThreeRow - 12, 6, C(0x8f5724));
        }
        track(cr, name, w, 0xd99a55, 0x8f5724, 0xf0c890);
        for (double x = 0; x < w; x += 32) {
            Paint::line(cr, x, kThreeRow - 12, x, kThreeRow + 18, 1.5, C(0xb97a3e));
        }
        for (int i = 0; i < 4; ++i) {
            double x = 80 + i * 260, y = h * 0.72 + (i % 2) * 70;
            if (x > 440 && x < 900) continue;  // the crocodile swims there
            Paint::ellipse(cr, x, y, 42, 14);
            Paint::fillInk(cr, C(0x5cbf4a), 3);
        }
    } else if (name == "jungle") {
        cairo_rectangle(cr, 0, 0, w, h);
        Paint::vgradient(cr, 0, h, C(0x7fd39a), C(0x2f8f4a));
        cairo_fill(cr);
        for (int i = 0; i < 9; ++i) ScenePainter::tree(cr, i * 130.0, h * 0.55, 220, 91 + i);
        for (int i = 0; i < 8; ++i) {
            double x = 40 + i * 140;
            cairo_move_to(cr, x, 0);
            cairo_curve_to(cr, x + 30, 120, x - 30, 200, x + 10, 300);
            Paint::color(cr, C(0x3f7a2a));
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
        }
        cairo_rectangle(cr, 0, h * 0.62, w, h * 0.38);
        Paint::fill(cr, C(0x6ab04c));
        for (int i = 0; i < 10; ++i) ScenePainter::bush(cr, i * 115.0, h * 0.66, 140, 80, 95 + i);
        grassTufts(cr, w, h * 0.7, kLowRow - 30, 30, 96, 0x3f7a2a);
        // The elephant's trail: a track of red earth along the bottom.
        track(cr, name, w, 0xc98a4b, 0x9c6a2e, 0xe0ac70);
    }
}

void sceneCurtain(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    Paint::fill(cr, C(0x3a1b3a));
    Paint::glow(cr, w / 2.0, h * 0.55, w * 0.45, h * 0.45, C(0xfff2a0), 0.45);
    // The stage floor.
    cairo_rectangle(cr, 0, h * 0.82, w, h * 0.18);
    Paint::fill(cr, C(0xb97a3e));
    for (int i = 0; i < 8; ++i)
        Paint::line(cr, i * 140.0, h * 0.82, i * 140.0 - 60, h, 3, C(0x8f5724));
    // Drapes on both sides, gathered, and a pelmet with tassels along the top.
    for (int side = 0; side < 2; ++side) {
        double x0 = side ? w : 0, dir = side ? -1 : 1;
        for (int f = 0; f < 5; ++f) {
            double xa = x0 + dir * f * 56, xb = x0 + dir * (f + 1) * 56;
            cairo_move_to(cr, xa, 0);
            cairo_line_to(cr, xb, 0);
            cairo_curve_to(cr, xb, h * 0.5, xb + dir * (40 - f * 10), h * 0.8, xb - dir * 20, h);
            cairo_line_to(cr, xa - dir * 20, h);
            cairo_curve_to(cr, xa + dir * (30 - f * 8), h * 0.8, xa, h * 0.5, xa, 0);
            cairo_close_path(cr);
            Paint::fillInk(cr, f % 2 ? C(0xd63a3a) : C(0xe85050), 3);
        }
        Paint::roundRect(cr, side ? w - 300 : 250, h * 0.5, 50, 20, 10);
        Paint::fillInk(cr, C(0xffc928), 3);
    }
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, 90);
    for (int i = 12; i >= 0; --i) {
        double x = w * i / 12.0;
        cairo_curve_to(cr, x + w / 24.0, 130, x + w / 24.0, 130, x, 90);
    }
    cairo_close_path(cr);
    Paint::fillInk(cr, C(0xc72f2f), 4);
    for (int i = 0; i <= 12; ++i) {
        Paint::circle(cr, w * i / 12.0, 96, 9);
        Paint::fillInk(cr, C(0xffc928), 2.5);
    }
    // What the buttons lead to, painted on the stage: the story's animals wait in the wings
    // for the next episode (the next button above the right drape), a rewind reel hangs under
    // the replay button above the left drape, and a lit path runs to the home door at the
    // bottom right.
    auto sign = [&](double cx, double cy, bool forward) {
        Paint::line(cr, cx - 40, 104, cx - 40, cy - 30, 3, C(0xffc928));
        Paint::line(cr, cx + 40, 104, cx + 40, cy - 30, 3, C(0xffc928));
        Paint::roundRect(cr, cx - 62, cy - 34, 124, 68, 14);
        Paint::fillInk(cr, C(0xfff3d6), 3);
        if (forward) {
            // A film strip with a play mark.
            Paint::roundRect(cr, cx - 44, cy - 20, 88, 40, 4);
            Paint::fillInk(cr, C(0x3b3b46), 2);
            for (int k = 0; k < 5; ++k) {
                Paint::roundRect(cr, cx - 40 + k * 18, cy - 17, 8, 5, 1);
                Paint::roundRect(cr, cx - 40 + k * 18, cy + 12, 8, 5, 1);
                Paint::fill(cr, C(0xffffff));
            }
            cairo_move_to(cr, cx - 8, cy - 9);
            cairo_line_to(cr, cx + 12, cy);
            cairo_line_to(cr, cx - 8, cy + 9);
            cairo_close_path(cr);
            Paint::fill(cr, C(0xffc928));
        } else {
            // A reel with an arrow turning back.
            Paint::circle(cr, cx, cy, 24);
            Paint::fillInk(cr, C(0x3b3b46), 2);
            for (int k = 0; k < 5; ++k) {
                double t = k * 2 * M_PI / 5;
                Paint::circle(cr, cx + std::cos(t) * 13, cy + std::sin(t) * 13, 5);
                Paint::fill(cr, C(0xfff3d6));
            }
            cairo_new_path(cr);
            cairo_arc_negative(cr, cx, cy, 32, -0.3, -2.6);
            Paint::color(cr, C(0xef4a4a));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            double ax = cx + 32 * std::cos(-2.6), ay = cy + 32 * std::sin(-2.6);
            cairo_move_to(cr, ax - 9, ay + 8);
            cairo_line_to(cr, ax + 3, ay - 10);
            cairo_line_to(cr, ax + 11, ay + 8);
            cairo_close_path(cr);
            Paint::fill(cr, C(0xef4a4a));
        }
    };
    sign(80, 220, false);
    sign(926, 220, true);
    // The cast: the six animals of the story in a row at the back of the stage, in story order,
    // looking towards the next button.
    const AnimalPainter::Kind cast[] = {AnimalPainter::Mouse,     AnimalPainter::Dog,
                                        AnimalPainter::Cat,       AnimalPainter::Lion,
                                        AnimalPainter::Crocodile, AnimalPainter::Elephant};
    for (int k = 0; k < 6; ++k) {
        AnimalPose p;
        p.lookX = 0.5;
        AnimalPainter::drawHead(cr, cast[k], 335 + k * 71, h * 0.82 - 36, 27, p);
    }
    // A lit path across the floor to the home door at the bottom right.
    for (int k = 0; k < 6; ++k) {
        Paint::ellipse(cr, 520 + k * 62, h * 0.92 + k * 4, 24, 8);
        Paint::fill(cr, C(0xfff2a0), 0.55);
    }
}

void sceneStudy(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    Paint::vgradient(cr, 0, h, C(0xfff6d8), C(0xffe2b8));
    cairo_fill(cr);
    // Centred at (512, 356): design y of picture row py is 768 - py, shown rows 0..768 hold the
    // content (the bottom 56 rows are off screen). The return plate covers design x 901..1031,
    // y 9..89 (rows 679..759), so the card ends above row 590 and the vehicles parade along rows
    // 600..676, left of x 880.
    Paint::roundRect(cr, 50, 36, w - 100, 554, 40);
    Paint::fillInk(cr, C(0xffffff), 5);
    TextPainter::draw(cr, "Study Target", w / 2.0, 96, ts(56, C(0xef4a4a), 8, C(0xffffff)));
    TextPainter::draw(cr, "学习目标", w / 2.0, 162, ts(44, C(0x2f7fe0), 6, C(0xffffff)));
    static const char* goals[][2] = {
        {"Know six vehicles by sight and by name", "认识六种交通工具"},
        {"Say their names in English and Chinese", "用中英文说出它们的名字"},
        {"Match each animal with its vehicle", "把小动物和它的交通工具配对"},
        {"Build pictures and explore the town", "拼图画，探索小镇"},
    };
    for (int i = 0; i < 4; ++i) {
        double y = 236 + i * 88;
        Paint::circle(cr, 120, y + 10, 30);
        Paint::fillInk(cr, Paint::hex(i % 2 ? 0x2fa84f : 0xff8a2a), 4);
        TextPainter::draw(cr, std::to_string(i + 1), 120, y + 10, ts(34, C(0xffffff), 0, C(0)));
        TextPainter::draw(cr, goals[i][0], 560, y - 6, ts(30, C(0x3b2a2a), 0, C(0), 760, 40));
        TextPainter::draw(cr, goals[i][1], 560, y + 30, ts(26, C(0x2f7fe0), 0, C(0), 760, 36));
    }
    const VehiclePainter::Kind all[] = {VehiclePainter::Bicycle, VehiclePainter::Motorcycle,
                                        VehiclePainter::Car,     VehiclePainter::Bus,
                                        VehiclePainter::Plane,   VehiclePainter::Train};
    for (int i = 0; i < 6; ++i) {
        VehicleStyle vs;
        VehiclePainter::draw(cr, all[i], 56 + i * 136, 600, 128, 76, vs);
    }
}

void sceneParents(cairo_t* cr, int w, int h, int page) {
    // Only the right half shows on the screen; the text goes there. Headings are bold, running
    // text regular. The first screen shows rows 0..768 of page 1: its last paragraph ends above
    // row 660 and a pair of chevrons over "more below" says the page goes on; the Chinese part
    // starts on the next screen.
    double x0 = w / 2.0, cw = w / 2.0;
    cairo_rectangle(cr, x0, 0, cw, h);
    Paint::fill(cr, C(0xfffaf0));
    static const char* paras[] = {
        "Dear parents,",
        "Wheelora is a playful picture book about six vehicles: the bicycle, the motorcycle, the "
        "car, the bus, the plane and the train.",
        "Your child meets each vehicle again and again: on flash cards in English and Chinese, in "
        "a puzzle, in a shop where animals come to buy one, and in a little town where every "
        "vehicle drives when touched.",
        "亲爱的家长：",
        "这是一本关于六种交通工具的互动图画书。孩子们在闪卡、拼图、小商店和小镇里一次又一次地认识"
        "自行车、摩托车、汽车、公共汽车、飞机和火车。",
        "Play together: name the vehicles aloud, ask which animal goes home by which vehicle, and "
        "let your child show you the town.",
        "和孩子一起玩：大声说出交通工具的名字，问问小动物们坐什么回家，让孩子带您逛逛小镇。",
    };
    double y = 110;
    int n = sizeof(paras) / sizeof(paras[0]);
    for (int i = (page == 1 ? 0 : 5); i < (page == 1 ? 5 : n); ++i) {
        bool head = (i == 0 || i == 3);
        if (page == 1 && i == 3) {
            // The end of the first screen: the hint that the page scrolls on.
            const double cx = x0 + cw / 2;
            for (int k = 0; k < 2; ++k) {
                double cy = 690 + k * 20;
                cairo_new_path(cr);
                cairo_move_to(cr, cx - 26, cy - 10);
                cairo_line_to(cr, cx, cy + 10);
                cairo_line_to(cr, cx + 26, cy - 10);
                Paint::color(cr, C(0xef4a4a), k ? 1.0 : 0.5);
                cairo_set_line_width(cr, 7);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke(cr);
            }
            TextStyle more = ts(24, C(0xb0876a), 0, C(0));
            more.bold = false;
            TextPainter::draw(cr, "more below  ·  向下看", cx, 748, more);
            y = 860;
        }
        TextStyle t = ts(head ? 44 : 30, head ? C(0xef4a4a) : C(0x3b2a2a), 0, C(0), cw - 120, 0);
        t.bold = head;
        double tw, th;
        TextPainter::measure(cr, paras[i], t, tw, th);
        TextPainter::draw(cr, paras[i], x0 + cw / 2, y + th / 2, t);
        y += th + (head ? 36 : 56);
    }
    const VehiclePainter::Kind all[] = {VehiclePainter::Bicycle, VehiclePainter::Motorcycle,
                                        VehiclePainter::Car,     VehiclePainter::Bus,
                                        VehiclePainter::Plane,   VehiclePainter::Train};
    for (int i = 0; i < 6; ++i) {
        VehicleStyle vs;
        VehiclePainter::draw(cr, all[(i + page * 3) % 6], x0 + 60 + (i % 3) * 300,
                             y + 40 + (i / 3) * 200, 260, 160, vs);
    }
}

// The town's upper road, as its near (lower) and far (upper) edges in design y over design x:
// it carries the car's wheels from (137, 282) by (480, 309) to (1200, 493) and the motorcycle's
// from (927, 430) by (849, 415) down to (0, 210), both inside it.
double townRoadEdge(double x, bool far) {
    static const double xs[] = {-10, 137, 480, 849, 1034};
    static const double nearY[] = {188, 228, 294, 388, 420};
    static const double farY[] = {285, 300, 340, 432, 472};
    const double* ys = far ? farY : nearY;
    for (int i = 0; i < 4; ++i) {
        if (x <= xs[i + 1] || i == 3) {
            double t = (x - xs[i]) / (xs[i + 1] - xs[i]);
            return ys[i] + (ys[i + 1] - ys[i]) * t;
        }
    }
    return ys[4];
}

// The railway in design points: a level platform under the resting train (wheels on y 399 from
// x 300 to 640), then a rising curve onto the line the train climbs, through (950, 590) and out
// by the top right towards (1300, 690).
double townRailY(double x) {
    if (x <= 640) return 399;
    if (x <= 800) {
        double t = (x - 640) / 160;  // a smooth start: slope 0 at 640, 0.4 at 800 (hermite)
        double h01 = -2 * t * t * t + 3 * t * t, h11 = t * t * t - t * t;
        return 399 + (530 - 399) * h01 + 0.4 * 160 * h11;
    }
    if (x <= 950) return 530 + 0.4 * (x - 800);
    return 590 + (100.0 / 350) * (x - 950);
}

void sceneTown(cairo_t* cr, int w, int h) {
    auto Y = [h](double dy) { return h - dy; };
    sky(cr, w, Y(470), 0x7fd3ff, 0xdff6ff);
    // The sun sits in the free sky between the clouds, away from the train's climb.
    sunAt(cr, 340, Y(725), 30);
    // Far hills with a few houses at the left, behind the traffic light and clear of the train.
    hills(cr, w, h, Y(470), 22, 1.4, 2.0, 0xaee87a, 3);
    ScenePainter::house(cr, 185, Y(468), 56, 60, 0xffd6e0, 0x2f7fe0);
    ScenePainter::tree(cr, 228, Y(468), 46, 8);
    ScenePainter::house(cr, 275, Y(468), 62, 70, 0xfff3d6, 0xff8a2a);
    // The railway's hill: up from the road to the rails, the rails climbing it.
    cairo_new_path(cr);
    cairo_move_to(cr, 260, Y(townRoadEdge(260, true) - 4));
    cairo_curve_to(cr, 280, Y(392), 290, Y(392), 300, Y(392));
    for (double x = 300; x <= w + 10; x += 8) cairo_line_to(cr, x, Y(townRailY(x) - 7));
    cairo_line_to(cr, w + 10, Y(townRoadEdge(w + 10, true) - 4));
    for (double x = w + 10; x >= 260; x -= 8) cairo_line_to(cr, x, Y(townRoadEdge(x, true) - 4));
    cairo_close_path(cr);
    Paint::fillInk(cr, C(0x9be36b), 3);
    // The lawn between the roads.
    cairo_new_path(cr);
    cairo_move_to(cr, -10, Y(180));
    for (double x = -10; x <= w + 10; x += 8) cairo_line_to(cr, x, Y(townRoadEdge(x, false)));
    cairo_line_to(cr, w + 10, Y(180));
    cairo_close_path(cr);
    Paint::fillInk(cr, C(0x8fdc64), 3);
    // The upper road of the car and the motorcycle, with dashes along its middle.
    cairo_new_path(cr);
    for (double x = -10; x <= w + 10; x += 8) cairo_line_to(cr, x, Y(townRoadEdge(x, false)));
    for (double x = w + 10; x >= -10; x -= 8) cairo_line_to(cr, x, Y(townRoadEdge(x, true)));
    cairo_close_path(cr);
    Paint::fillInk(cr, C(0x6d7480), 3);
    for (double x = 30; x < w; x += 95) {
        double y0 = (townRoadEdge(x, false) + townRoadEdge(x, true)) / 2;
        double y1 = (townRoadEdge(x + 1, false) + townRoadEdge(x + 1, true)) / 2;
        cairo_save(cr);
        cairo_translate(cr, x, Y(y0));
        cairo_rotate(cr, -std::atan2(y1 - y0, 1.0));
        Paint::roundRect(cr, -20, -3, 40, 6, 3);
        Paint::fill(cr, C(0xfff3b0));
        cairo_restore(cr);
    }
    // The station platform under the resting train.
    Paint::roundRect(cr, 296, Y(398), 352, 22, 5);
    Paint::fillInk(cr, C(0xd9c3a0), 3);
    for (double x = 310; x < 640; x += 40) Paint::line(cr, x, Y(396), x, Y(378), 2, C(0xb9a27e));
    // Sleepers across the rails, then the two rails.
    for (double x = 300; x < w + 10; x += 20) {
        double y = townRailY(x), a = std::atan2(townRailY(x + 1) - y, 1.0);
        cairo_save(cr);
        cairo_translate(cr, x, Y(y - 2));
        cairo_rotate(cr, -a);
        Paint::roundRect(cr, -4, -8, 8, 16, 2);
        Paint::fill(cr, C(0x8b5a2b));
        cairo_restore(cr);
    }
    for (int k = 0; k < 2; ++k) {
        cairo_new_path(cr);
        for (double x = 300; x <= w + 10; x += 6)
            cairo_line_to(cr, x, Y(townRailY(x) - (k ? 5 : 0)));
        Paint::color(cr, C(0x5b6470));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    }
    // Buffers at the platform's left end.
    Paint::roundRect(cr, 290, Y(414), 12, 16, 3);
    Paint::fillInk(cr, C(0xef4a4a), 2.5);
    // The bottom road of the bus and the bicycle (wheels on y 94 and 125), and the verge.
    road(cr, w, Y(180), Y(80), 3);
    cairo_rectangle(cr, -5, Y(80), w + 10, 80);
    Paint::fillInk(cr, C(0x7bd05a), 3);
    ScenePainter::flowerPatch(cr, 0, w, Y(70), Y(5), 30, 77);
}

void sceneParade(cairo_t* cr, int w, int h) {
    auto Y = [h](double dy) { return h - dy; };
    sky(cr, w, Y(380), 0x7fd3ff, 0xe0f6ff);
    clouds(cr, w, Y(740), Y(560), 4, 101);
    hills(cr, w, h, Y(420), 40, 1.2, 1.3, 0xaee87a, 3);
    // The trees stand on the far hill, so they are drawn between the two hills.
    for (int i = 0; i < 4; ++i) ScenePainter::tree(cr, 120 + i * 260, Y(400), 110, 102 + i);
    hills(cr, w, h, Y(360), 10, 0.6, 0.2, 0x9be36b, 3);
    // The far road (vehicles' wheels at y 306) and the near road (y 80).
    road(cr, w, Y(330), Y(290), 3);
    // The meadow fills the 170 pixels between the roads. It comes before the near road, whose kerb
    // reaches 8 pixels up into it and must stay visible.
    cairo_rectangle(cr, 0, Y(290), w, Y(120) - Y(290));
    Paint::fill(cr, C(0x86d65c));
    ScenePainter::flowerPatch(cr, 0, w, Y(280), Y(130), 40, 103);
    road(cr, w, Y(120), Y(40), 3);
    cairo_rectangle(cr, 0, Y(40), w, 40);
    Paint::fill(cr, C(0x7bd05a));
}

}  // namespace

void ScenePainter::tree(cairo_t* cr, double x, double baseY, double size, int seed) {
    Paint::limb(cr, x, baseY, x, baseY - size * 0.45, size * 0.14, C(0x8b5a2b), 3);
    double cy = baseY - size * 0.62;
    for (int i = 0; i < 5; ++i) {
        // Five circles go round at steps of 72 degrees, each nudged by noise, so different seeds
        // give different outlines. They are gathered in one path and inked as one shape.
        double a = i * 2 * M_PI / 5 + Paint::noise(seed, i);
        Paint::circle(cr, x + std::cos(a) * size * 0.2, cy + std::sin(a) * size * 0.16,
                      size * 0.24);
    }
    // With seeds counted up one by one, every third tree takes the darker green.
    Paint::fillInkUnion(cr, (seed % 3 == 0) ? C(0x4caf50) : C(0x5cbf4a), 3);
    for (int i = 0; i < 3; ++i) {
        Paint::circle(cr, x + (Paint::noise(seed, i + 7) - 0.5) * size * 0.4,
                      cy + (Paint::noise(seed, i + 9) - 0.5) * size * 0.3, size * 0.035);
        Paint::fill(cr, C(0xef4a4a));
    }
}

void ScenePainter::bush(cairo_t* cr, double cx, double baseY, double w, double h, int seed) {
    // The cloud shape is placed by its centre, so half the height is taken off to rest it on
    // baseY.
    Paint::cloud(cr, cx, baseY - h / 2, w, h, seed);
    Paint::fillInkUnion(cr, C(0x4caf50), 3);
    for (int i = 0; i < 4; ++i) {
        // Noise from 0 to 1 puts the blossoms between 0.3 and 0.7 of the height, well inside the
        // leaves. Their radius is at least 3 pixels, so they still show on bushes lower than 50.
        Paint::circle(cr, cx + (Paint::noise(seed, i) - 0.5) * w * 0.7,
                      baseY - h * (0.3 + 0.4 * Paint::noise(seed, i + 3)),
                      std::fmax(3.0, h * 0.06));
        Paint::fill(cr, C(0xff7ab6));
    }
}

void ScenePainter::flowerPatch(cairo_t* cr, double x0, double x1, double y0, double y1, int count,
                               int seed) {
    static const uint32_t colors[] = {0xff7ab6, 0xffd23f, 0xffffff, 0xff8a2a, 0xa05ad6};
    for (int i = 0; i < count; ++i) {
        // The offsets 300 and 600 keep position and size independent for up to 300 flowers. Noise
        // is blended between the two ends, so y0 and y1 work in either order.
        double x = x0 + (x1 - x0) * Paint::noise(seed, i),
               y = y0 + (y1 - y0) * Paint::noise(seed, i + 300);
        double r = 4 + 3 * Paint::noise(seed, i + 600);
        for (int k = 0; k < 5; ++k) {
            double t = k * 2 * M_PI / 5;
            // Petals of 0.75 * r sit r from the centre, about 1.18 * r apart, so neighbours
            // overlap and leave no gaps in the ring. The later centre dot covers the hole in the
            // middle.
            Paint::circle(cr, x + std::cos(t) * r, y + std::sin(t) * r, r * 0.75);
        }
        Paint::fill(cr, C(colors[i % 5]));
        Paint::circle(cr, x, y, r * 0.5);
        Paint::fill(cr, C(0xffb02e));
    }
}

// w is the roof's full width and h the height up to its tip; the walls take only 0.8 of w. The
// outline grows with the house, from 2 pixels for a small one to 7.5 at w = 300.
void ScenePainter::house(cairo_t* cr, double cx, double baseY, double w, double h, uint32_t wall,
                         uint32_t roof) {
    double ink = std::fmax(2.0, w * 0.025);
    Paint::roundRect(cr, cx - w * 0.4, baseY - h * 0.62, w * 0.8, h * 0.62, 4);
    Paint::fillInk(cr, C(wall), ink);
    // The roof begins at 0.6 of the height and the walls end at 0.62, so the roof hides their
    // upper edge.
    cairo_move_to(cr, cx - w * 0.5, baseY - h * 0.6);
    cairo_line_to(cr, cx, baseY - h);
    cairo_line_to(cr, cx + w * 0.5, baseY - h * 0.6);
    cairo_close_path(cr);
    Paint::fillInk(cr, C(roof), ink);
    Paint::roundRect(cr, cx - w * 0.1, baseY - h * 0.32, w * 0.2, h * 0.32, 3);
    Paint::fillInk(cr, C(0x8b5a2b), ink * 0.8);
    for (int s = -1; s <= 1; s += 2) {
        // Each window spans 0.16 to 0.32 of w from the middle, which clears the door at 0.1 and
        // stays inside the wall at 0.4.
        Paint::roundRect(cr, cx + s * w * 0.24 - w * 0.08, baseY - h * 0.5, w * 0.16, h * 0.15, 3);
        Paint::fillInk(cr, C(0xaee4ff), ink * 0.7);
    }
}

std::vector<uint8_t> ScenePainter::groundMask(const std::string& name, int w, int h) {
    Canvas canvas(w, h);
    standPath(canvas.cr(), name, w);
    Paint::fill(canvas.cr(), C(0xffffff));
    std::vector<uint8_t> rgba = canvas.rgba(), mask(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = rgba[i * 4 + 3];
    return mask;
}

// Returns false for an unknown name without drawing, and RecipeBook::paint turns that into an
// error. Only "parents" reads a further argument, its page, which is 1 when not given.
bool ScenePainter::scene(cairo_t* cr, int w, int h, const RecipeArgs& a) {
    const std::string n = a.str("name");
    if (n == "menu")
        sceneMenu(cr, w, h);
    else if (n == "loading")
        sceneLoading(cr, w, h);
    else if (n == "shop")
        sceneShop(cr, w, h);
    else if (n == "flashcards")
        sceneFlash(cr, w, h);
    else if (n == "puzzle")
        scenePuzzle(cr, w, h);
    else if (n == "meadow" || n == "park" || n == "garden" || n == "savanna" || n == "river" ||
             n == "jungle")
        sceneAnimalPlace(cr, w, h, n);
    else if (n == "curtain")
        sceneCurtain(cr, w, h);
    else if (n == "study")
        sceneStudy(cr, w, h);
    else if (n == "parents")
        sceneParents(cr, w, h, a.integer("page", 1));
    else if (n == "town")
        sceneTown(cr, w, h);
    else if (n == "parade")
        sceneParade(cr, w, h);
    else
        return false;
    return true;
}

}  // namespace assetgen
