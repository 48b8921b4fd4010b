/*
 * Paints the interface pictures with cairo: word labels, menu buttons, focus frames, small icons
 * and the parts of the win scene. The public methods take a frame of w x h pixels and the recipe's
 * arguments, pick a branch by comparing a string argument, and paint from back to front, so the
 * order of the calls decides what covers what. Most sizes are fractions of the frame, with a lower
 * limit on the ink width for small pictures. The helpers in the unnamed namespace draw shapes
 * shared by several branches. The methods share no state but the cairo context.
 */
#include "UiPainter.h"

#include <cmath>
#include <cstdlib>

#include "AnimalPainter.h"
#include "Paint.h"
#include "TextPainter.h"
#include "VehiclePainter.h"

namespace assetgen {

namespace {

Rgb C(uint32_t v) {
    return Paint::hex(v);
}

// Reads a colour written as six hex digits with no prefix: "ff8a2a" gives 0xff8a2a. A text of any
// other length, the empty one included, gives the fallback.
Rgb argColor(const RecipeArgs& a, const char* key, uint32_t fallback) {
    std::string s = a.str(key);
    if (s.size() == 6)
        return Paint::hex(static_cast<uint32_t>(std::strtoul(s.c_str(), nullptr, 16)));
    return Paint::hex(fallback);
}

// A round button face: a coloured disc with a lighter top, a rim and a shadow.
void roundFace(cairo_t* cr, double cx, double cy, double r, Rgb c, bool pressed) {
    double ink = std::fmax(2.5, r * 0.05);
    // The dark disc goes down first and sits lower than the face. Its bottom is at cy + 1.06r, so
    // a caller needs more room below the centre than above it, which is why callers pass a cy
    // slightly above the middle of the frame.
    Paint::circle(cr, cx, cy + r * 0.06, r);
    Paint::fill(cr, Paint::shade(c, -0.45), 0.9);
    Rgb face = pressed ? Paint::shade(c, -0.2) : c;
    // Pressing moves the face and its highlight down but leaves the dark disc where it is. The
    // dark lip at the bottom shrinks from 0.12r (1.06 - 0.94) to 0.08r, which reads as the button
    // sinking in.
    double lift = pressed ? r * 0.04 : 0;
    Paint::circle(cr, cx, cy + lift, r * 0.94);
    Paint::fillInk(cr, face, ink);
    Paint::ellipse(cr, cx, cy - r * 0.42 + lift, r * 0.62, r * 0.3);
    Paint::fill(cr, C(0xffffff), pressed ? 0.18 : 0.3);
}

// The outline is written for an arrow pointing right, and the x scale mirrors it for the left. dir
// must be 1 or -1: a scale of 0 would put the cairo context into an error state.
void arrow(cairo_t* cr, double cx, double cy, double s, int dir, Rgb c, double ink) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, dir, 1);
    cairo_move_to(cr, s * 0.55, 0);
    cairo_line_to(cr, -s * 0.05, -s * 0.55);
    cairo_line_to(cr, -s * 0.05, -s * 0.22);
    cairo_line_to(cr, -s * 0.55, -s * 0.22);
    cairo_line_to(cr, -s * 0.55, s * 0.22);
    cairo_line_to(cr, -s * 0.05, s * 0.22);
    cairo_line_to(cr, -s * 0.05, s * 0.55);
    cairo_close_path(cr);
    // The restore comes before the painting. Cairo keeps the current path across a restore, so the
    // arrow stays in place while the ink is drawn without the mirrored scale.
    cairo_restore(cr);
    Paint::fillInk(cr, c, ink);
}

// cy is the line of the eaves, not the middle of the walls: the roof rises 0.48s above it and the
// walls reach 0.5s below it. The roof is painted after the walls to hide their top edge, and the
// door ends at 0.18s + 0.32s = 0.5s, level with the base.
void house(cairo_t* cr, double cx, double cy, double s, Rgb wall, Rgb roof, double ink) {
    Paint::roundRect(cr, cx - s * 0.38, cy - s * 0.05, s * 0.76, s * 0.55, s * 0.05);
    Paint::fillInk(cr, wall, ink);
    cairo_move_to(cr, cx - s * 0.52, cy);
    cairo_line_to(cr, cx, cy - s * 0.48);
    cairo_line_to(cr, cx + s * 0.52, cy);
    cairo_close_path(cr);
    Paint::fillInk(cr, roof, ink);
    Paint::roundRect(cr, cx - s * 0.1, cy + s * 0.18, s * 0.2, s * 0.32, s * 0.04);
    Paint::fillInk(cr, C(0x8b5a2b), ink * 0.7);
}

// A square of side s with a round tab on its top and right sides. A tab reaches 1.6k = 0.256s past
// the square, so the piece extends 0.756s up and right of (cx, cy) but 0.5s left and down. Leave
// room for that when placing it.
void puzzlePiece(cairo_t* cr, double cx, double cy, double s, Rgb c, double ink) {
    double h = s / 2, k = s * 0.16;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - h, cy - h);
    cairo_line_to(cr, cx - k, cy - h);
    // The arc sweeps 270 degrees, from the lower left over the top to the lower right (y points
    // down). It starts and ends 0.71k below its own centre, about on the square's edge, and
    // cairo_arc joins it to the current point with a straight line, so the tab gets a narrow neck.
    cairo_arc(cr, cx, cy - h - k * 0.6, k, M_PI * 0.75, M_PI * 2.25);
    cairo_line_to(cr, cx + h, cy - h);
    cairo_line_to(cr, cx + h, cy - k);
    cairo_arc(cr, cx + h + k * 0.6, cy, k, M_PI * 1.25, M_PI * 2.75);
    cairo_line_to(cr, cx + h, cy + h);
    cairo_line_to(cr, cx - h, cy + h);
    cairo_close_path(cr);
    Paint::fillInk(cr, c, ink);
}

void cartIcon(cairo_t* cr, double cx, double cy, double s, double ink) {
    Paint::limb(cr, cx - s * 0.55, cy - s * 0.4, cx - s * 0.38, cy - s * 0.4, s * 0.06, C(0x3b3b46),
                0);
    cairo_move_to(cr, cx - s * 0.38, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.5, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.38, cy + s * 0.12);
    cairo_line_to(cr, cx - s * 0.26, cy + s * 0.12);
    cairo_close_path(cr);
    Paint::fillInk(cr, C(0xffffff), ink);
    for (int i = 1; i < 4; ++i) {
        // The bars stand 0.16s left of cx, then 0.06s and 0.28s right of it. Their feet are
        // shifted 0.04s to the left to lean with the basket's right side.
        double x = cx - s * 0.38 + i * s * 0.22;
        Paint::line(cr, x, cy - s * 0.36, x - s * 0.04, cy + s * 0.1, ink * 0.5, C(0x9aa3ad));
    }
    Paint::circle(cr, cx - s * 0.18, cy + s * 0.3, s * 0.1);
    Paint::circle(cr, cx + s * 0.3, cy + s * 0.3, s * 0.1);
    Paint::fillInk(cr, C(0x3b3b46), ink * 0.6);
}

// A card with rounded corners and a coloured edge.
void cardShape(cairo_t* cr, double x, double y, double w, double h, Rgb edge, Rgb face,
               double ink) {
    Paint::roundRect(cr, x, y, w, h, std::fmin(w, h) * 0.08);
    Paint::fillInk(cr, edge, ink);
    // The face is inset by 5% of the shorter side, and the strip left uncovered is the coloured
    // edge. A 200 x 100 card gets corners of 8, an edge of 5 and face corners of 6.
    double m = std::fmin(w, h) * 0.05;
    Paint::roundRect(cr, x + m, y + m, w - 2 * m, h - 2 * m, std::fmin(w, h) * 0.06);
    Paint::fill(cr, face);
}

// Fields not set here keep the defaults of TextStyle: bold, ink centred on cy, and the CJK font
// not asked for first. Limits of 0 are those defaults too.
TextStyle textStyle(double size, Rgb fill, double outline, Rgb outlineColor, double maxW,
                    double maxH) {
    TextStyle t;
    t.size = size;
    t.fill = fill;
    t.outlineWidth = outline;
    t.outline = outlineColor;
    t.maxWidth = maxW;
    t.maxHeight = maxH;
    return t;
}

}  // namespace

bool UiPainter::label(cairo_t* cr, int w, int h, const RecipeArgs& a) {
    const std::string style = a.str("style");
    const std::string en = a.str("en"), cn = a.str("cn");
    // The ink follows the height alone, so labels of one height get the same outline however long
    // their words are.
    const double ink = std::fmax(2.0, h * 0.045);
    Rgb color = argColor(a, "color", 0x2f7fe0);
    if (style == "plate" || style == "button") {
        // A rounded plate with the word in white.
        double r = h * 0.45;
        // The dark plate ends at h - ink and the coloured one 0.06h higher, which leaves a lip of
        // shadow below. For h = 100 the ink is 4.5 and the two bottoms are at 95.5 and 89.5. The
        // coloured face is then centred on 0.47h, the height used for the word.
        Paint::roundRect(cr, ink, ink + h * 0.04, w - 2 * ink, h - 2 * ink - h * 0.04, r);
        Paint::fill(cr, Paint::shade(color, -0.45));
        Paint::roundRect(cr, ink, ink, w - 2 * ink, h - 2 * ink - h * 0.06, r);
        Paint::fillInk(cr, color, ink);
        Paint::roundRect(cr, w * 0.12, h * 0.16, w * 0.76, h * 0.18, h * 0.09);
        Paint::fill(cr, C(0xffffff), 0.25);
        // One language is shown on a plate: English when it is given, otherwise Chinese.
        const std::string& text = en.empty() ? cn : en;
        TextPainter::draw(
            cr, text, w / 2.0, h * 0.47,
            textStyle(h * 0.55, C(0xffffff), ink * 1.6, Paint::ink(), w * 0.86, h * 0.8));
        return true;
    }
    if (style == "card") {
        // Words on the flash card's white face: big, coloured, with a white rim.
        const std::string& text = en.empty() ? cn : en;
        // size() counts bytes, not letters. In the UTF-8 that pango takes, a common Chinese
        // character is three bytes, so six of them (18) still get the big size and seven (21) get
        // the smaller one.
        bool sentence = text.size() > 18;
        // The colour depends on cn alone: red when it is empty, blue when it is set.
        Rgb fill = cn.empty() ? C(0xe8413c) : C(0x2f7fe0);
        TextPainter::draw(cr, text, w / 2.0, h / 2.0,
                          textStyle(sentence ? h * 0.42 : h * 0.8, fill, h * 0.06, C(0xffffff),
                                    w * 0.98, h * 0.98));
        return true;
    }
    if (style == "word" || style == "board") {
        // A board: English on top, Chinese under it. Boards of the town hang from two strings.
        Rgb face = style == "board" ? C(0xfff3d6) : C(0xffffff);
        Rgb edge = style == "board" ? C(0xd9822b) : C(0xffb02e);
        cardShape(cr, ink, ink, w - 2 * ink, h - 2 * ink, edge, face, ink);
        // Both lines have their own height limit, so a long English word shrinks without changing
        // the size of the Chinese below it.
        TextPainter::draw(
            cr, en, w / 2.0, h * 0.36,
            textStyle(h * 0.38, C(0xe8413c), ink * 1.2, C(0xffffff), w * 0.84, h * 0.42));
        TextPainter::draw(cr, cn, w / 2.0, h * 0.72,
                          textStyle(h * 0.3, C(0x2f7fe0), ink, C(0xffffff), w * 0.84, h * 0.34));
        return true;
    }
    if (style == "banner") {
        // A ribbon banner with folded ends.
        double bh = h * 0.7, by = (h - bh) / 2;
        // s is -1 for the left tail and 1 for the right. The tails are painted before the ribbon
        // and run under it: at w = 400 the left one ends at 48 while the ribbon starts at 32, so
        // no gap shows at the joint.
        for (int s = -1; s <= 1; s += 2) {
            double x0 = s < 0 ? 0 : w, x1 = s < 0 ? w * 0.12 : w * 0.88;
            cairo_move_to(cr, x0 + (s < 0 ? ink : -ink), by + bh * 0.25);
            cairo_line_to(cr, x1, by + bh * 0.25);
            cairo_line_to(cr, x1, by + bh + h * 0.1);
            cairo_line_to(cr, x0 + (s < 0 ? ink : -ink), by + bh + h * 0.1);
            // The tail's notch. s * -w * 0.05 points inwards on both sides: x = 0.05w on the left
            // and 0.95w on the right.
            cairo_line_to(cr, x0 + s * -w * 0.05, by + bh * 0.65 + h * 0.05);
            cairo_close_path(cr);
            Paint::fillInk(cr, C(0xc7322e), ink);
        }
        Paint::roundRect(cr, w * 0.08, by, w * 0.84, bh, h * 0.1);
        Paint::fillInk(cr, C(0xef4a4a), ink);
        TextPainter::draw(
            cr, en, w / 2.0, by + bh * 0.36,
            textStyle(bh * 0.42, C(0xffe45c), ink * 1.5, Paint::ink(), w * 0.78, bh * 0.5));
        TextPainter::draw(cr, cn, w / 2.0, by + bh * 0.78,
                          textStyle(bh * 0.3, C(0xffffff), ink, Paint::ink(), w * 0.7, bh * 0.34));
        return true;
    }
    if (style == "title") {
        // The menu's title board: a cloud-shaped sign with the name in rainbow letters.
        Paint::cloud(cr, w / 2.0, h * 0.5, w * 0.96, h * 0.9, 3);
        Paint::fillInkUnion(cr, C(0xffffff), ink);
        static const uint32_t colors[] = {0xef4a4a, 0xff8a2a, 0xffc928, 0x2fa84f,
                                          0x2f7fe0, 0xa05ad6, 0xef4a4a, 0xff8a2a};
        double total = 0, sz = h * 0.44;
        double widths[16];
        // The limit of 16 is the size of widths, so change both together. The name is cut byte by
        // byte, so it must be plain ASCII; letters after the sixteenth are not drawn.
        size_t n = std::min<size_t>(en.size(), 16);
        for (size_t i = 0; i < n; ++i) {
            double tw, th;
            // A first pass measures the letters, because the starting x needs the total width. The
            // font size must be the same sz as in the drawing pass, or the letters would drift
            // apart or overlap.
            TextPainter::measure(cr, en.substr(i, 1), textStyle(sz, C(0), 0, C(0), 0, 0), tw, th);
            widths[i] = tw;
            total += tw;
        }
        // Centres the row on 0.46w, a little left of the middle. At w = 1000 with letters 600 wide
        // in total, the first one starts at 160.
        double x = w * 0.46 - total / 2;
        for (size_t i = 0; i < n; ++i) {
            // Even letters sit 0.03h higher and odd ones 0.03h lower, so the name seems to bounce.
            double dy = (i % 2 == 0) ? -h * 0.03 : h * 0.03;
            TextPainter::draw(
                cr, en.substr(i, 1), x + widths[i] / 2, h * 0.55 + dy,
                textStyle(sz, Paint::hex(colors[i % 8]), ink * 1.8, Paint::ink(), 0, 0));
            x += widths[i];
        }
        return true;
    }
    return false;
}

bool UiPainter::menuButton(cairo_t* cr, int w, int h, const RecipeArgs& a) {
    const std::string icon = a.str("icon");
    // Any state other than "h" draws the normal look.
    const bool pressed = a.str("state") == "h";
    Rgb c = argColor(a, "color", 0x2f7fe0);
    const std::string text = a.str("text");
    double ink = std::fmax(2.5, h * 0.025);
    if (icon == "study") {
        // The wide button: a long rounded bar with a book and the words.
        double lift = pressed ? h * 0.04 : 0;
        // The dark bar does not take the lift, while everything drawn on the face does. At h = 100
        // its bottom is at 97.5 and the face ends at 89.5, or at 93.5 when pressed. A new shape on
        // the face must add lift as well, or it will stay behind when the button goes down.
        Paint::roundRect(cr, ink, ink + h * 0.06, w - 2 * ink, h - 2 * ink - h * 0.06, h * 0.42);
        Paint::fill(cr, Paint::shade(c, -0.45));
        Paint::roundRect(cr, ink, ink + lift, w - 2 * ink, h - 2 * ink - h * 0.08, h * 0.42);
        Paint::fillInk(cr, pressed ? Paint::shade(c, -0.2) : c, ink * 1.3);
        Paint::roundRect(cr, w * 0.1, h * 0.14 + lift, w * 0.8, h * 0.18, h * 0.09);
        Paint::fill(cr, C(0xffffff), 0.25);
        // An open book.
        double bx = h * 0.62, by = h * 0.46 + lift, bs = h * 0.3;
        // Both pages are one closed path: from the top of the spine round the left page to the
        // bottom of the spine, then back up round the right page in mirror image. The spine is
        // drawn over it afterwards.
        cairo_move_to(cr, bx, by - bs * 0.6);
        cairo_curve_to(cr, bx - bs * 0.5, by - bs * 0.9, bx - bs, by - bs * 0.7, bx - bs * 1.1,
                       by - bs * 0.6);
        cairo_line_to(cr, bx - bs * 1.1, by + bs * 0.8);
        cairo_curve_to(cr, bx - bs, by + bs * 0.6, bx - bs * 0.5, by + bs * 0.5, bx, by + bs * 0.8);
        cairo_curve_to(cr, bx + bs * 0.5, by + bs * 0.5, bx + bs, by + bs * 0.6, bx + bs * 1.1,
                       by + bs * 0.8);
        cairo_line_to(cr, bx + bs * 1.1, by - bs * 0.6);
        cairo_curve_to(cr, bx + bs, by - bs * 0.7, bx + bs * 0.5, by - bs * 0.9, bx, by - bs * 0.6);
        cairo_close_path(cr);
        Paint::fillInk(cr, C(0xffffff), ink);
        Paint::line(cr, bx, by - bs * 0.6, bx, by + bs * 0.8, ink, Paint::ink());
        TextPainter::draw(
            cr, text, w * 0.58, h * 0.46 + lift,
            textStyle(h * 0.36, C(0xffffff), ink * 1.6, Paint::ink(), w * 0.68, h * 0.6));
        return true;
    }
    double r = std::fmin(w, h) / 2.0 - ink;
    double cx = w / 2.0, cy = h / 2.0 - r * 0.04;
    roundFace(cr, cx, cy, r, c, pressed);
    // Must equal the lift inside roundFace, or the icon and words would slide against the face
    // when the button is pressed.
    double lift = pressed ? r * 0.04 : 0;
    // With words below, the icon moves up by 0.14r to make room; without them it stays in the
    // middle.
    double iy = cy - (text.empty() ? 0 : r * 0.14) + lift;
    double s = r * 0.95;
    if (icon == "video") {
        Paint::circle(cr, cx, iy, s * 0.45);
        Paint::fillInk(cr, C(0xffffff), ink);
        // The corners lie at -0.14s, -0.14s and 0.26s from cx, which average out to almost 0. That
        // puts the triangle's centre of mass on the disc's centre, so it looks centred although
        // its box is not.
        cairo_move_to(cr, cx - s * 0.14, iy - s * 0.24);
        cairo_line_to(cr, cx + s * 0.26, iy);
        cairo_line_to(cr, cx - s * 0.14, iy + s * 0.24);
        cairo_close_path(cr);
        Paint::fillInk(cr, c, ink * 0.6);
    } else if (icon == "cards") {
        for (int i = 0; i < 2; ++i) {
            cairo_save(cr);
            // (i - 0.5) is -0.5 and then 0.5: the green card shifts and tilts left by 0.175
            // radians, and the yellow one does the same to the right and lies on top. The restore
            // ends the tilt, so the car drawn next stands upright.
            cairo_translate(cr, cx + (i - 0.5) * s * 0.22, iy);
            cairo_rotate(cr, (i - 0.5) * 0.35);
            cardShape(cr, -s * 0.3, -s * 0.38, s * 0.6, s * 0.76, i ? C(0xffc928) : C(0x2fa84f),
                      C(0xffffff), ink);
            cairo_restore(cr);
        }
        VehicleStyle vs;
        VehiclePainter::draw(cr, VehiclePainter::Car, cx - s * 0.12, iy - s * 0.2, s * 0.46,
                             s * 0.4, vs);
    } else if (icon == "puzzle") {
        // Shifted left and down to balance the tabs, which stick out at the top and right.
        puzzlePiece(cr, cx - s * 0.08, iy + s * 0.04, s * 0.6, C(0xffc928), ink);
    } else if (icon == "shop") {
        cartIcon(cr, cx, iy, s * 0.8, ink);
        VehicleStyle vs;
        VehiclePainter::draw(cr, VehiclePainter::Bus, cx - s * 0.24, iy - s * 0.48, s * 0.5,
                             s * 0.36, vs);
    } else if (icon == "town") {
        house(cr, cx - s * 0.18, iy, s * 0.5, C(0xfff3d6), C(0xef4a4a), ink);
        house(cr, cx + s * 0.22, iy + s * 0.06, s * 0.4, C(0xffe08a), C(0x2f7fe0), ink);
    }
    if (!text.empty()) {
        TextPainter::draw(
            cr, text, cx, cy + r * 0.6 + lift,
            textStyle(r * 0.3, C(0xffffff), ink * 1.4, Paint::ink(), r * 1.5, r * 0.4));
    }
    // An unknown icon is not an error here: the round face and the words are still drawn, and the
    // result is true.
    return true;
}

bool UiPainter::ui(cairo_t* cr, int w, int h, const RecipeArgs& a) {
    const std::string name = a.str("name");
    // The shorter side sets the ink, so a long, flat picture does not get a heavy outline.
    const double ink = std::fmax(2.0, std::fmin(w, h) * 0.035);
    if (name == "backbutton") {
        // The radius comes from the width, so the frame should be about square. At 100 x 100 the
        // ink is 3.5 and r is 46.5, and the dark disc ends at 48 + 1.06 * 46.5 = 97.3, just inside
        // the frame; the 2 pixels up make room for it.
        roundFace(cr, w / 2.0, h / 2.0 - 2, w / 2.0 - ink, C(0x2f7fe0), false);
        arrow(cr, w / 2.0, h / 2.0 - 3, w * 0.45, -1, C(0xffffff), ink);
    } else if (name == "returnplate") {
        // A plate with the remote's back arrow: a curved arrow pointing left.
        Paint::roundRect(cr, ink, ink, w - 2 * ink, h - 2 * ink, h * 0.3);
        Paint::fillInk(cr, C(0xffc928), ink);
        double cx = w / 2.0, cy = h / 2.0, r = h * 0.22;
        // cairo_arc draws a line from the current point if there is one, so the path is cleared
        // before an arc that is to be stroked alone.
        cairo_new_path(cr);
        // Runs clockwise from the top, round the right side, to just past the bottom.
        cairo_arc(cr, cx + r * 0.2, cy + r * 0.1, r, -M_PI * 0.5, M_PI * 0.6);
        Paint::color(cr, Paint::ink());
        cairo_set_line_width(cr, h * 0.13);
        cairo_stroke(cr);
        // The arrowhead sits on the start of the arc. Its tip is at the height of the arc's top,
        // and its base spans 0.75r above and below that line. At h = 100, r is 22, the stroke 13
        // wide and the head 33 high.
        cairo_move_to(cr, cx + r * 0.2 - r * 0.9, cy + r * 0.1 - r);
        cairo_line_to(cr, cx + r * 0.2 + r * 0.1, cy + r * 0.1 - r * 1.75);
        cairo_line_to(cr, cx + r * 0.2 + r * 0.1, cy + r * 0.1 - r * 0.25);
        cairo_close_path(cr);
        Paint::fill(cr, Paint::ink());
    } else if (name == "circlefocus" || name == "longfocus" || name == "greenfocus") {
        // A bright ring with a soft halo; transparent inside.
        Rgb c = name == "greenfocus" ? C(0x39d353) : C(0xfff15a);
        double t = name == "greenfocus" ? h * 0.06 : std::fmin(w, h) * 0.05;
        // Counts down so that the three faint white bands come first and the bright ring lies over
        // them. The ring's centre line is 0.5t from the border, so its stroke fills 0 to t
        // exactly. The bands lie further in and reach 1.85t + 0.35t = 2.2t: with t = 10, keep what
        // is framed 22 pixels from the border.
        for (int i = 3; i >= 0; --i) {
            double pad = t * 0.5 + i * t * 0.45;
            if (name == "circlefocus") {
                Paint::circle(cr, w / 2.0, h / 2.0, w / 2.0 - pad);
            } else {
                Paint::roundRect(cr, pad, pad, w - 2 * pad, h - 2 * pad, h * 0.3);
            }
            Paint::color(cr, i == 0 ? c : C(0xffffff), i == 0 ? 1.0 : 0.18);
            cairo_set_line_width(cr, i == 0 ? t : t * 0.7);
            cairo_stroke(cr);
        }
        // A thin, half-clear ink line along the middle of the bright ring, so that it stands out
        // on light backgrounds too.
        if (name == "circlefocus") {
            Paint::circle(cr, w / 2.0, h / 2.0, w / 2.0 - t * 0.5);
        } else {
            Paint::roundRect(cr, t * 0.5, t * 0.5, w - t, h - t, h * 0.3);
        }
        Paint::color(cr, Paint::ink(), 0.5);
        cairo_set_line_width(cr, t * 0.25);
        cairo_stroke(cr);
    } else if (name == "particlestar") {
        Paint::star(cr, w / 2.0, h / 2.0, w * 0.48, w * 0.2, 5);
        Paint::fill(cr, C(0xffffff));
    } else if (name == "particledot") {
        Paint::glow(cr, w / 2.0, h / 2.0, w / 2.0, h / 2.0, C(0xffffff), 1.0);
        Paint::circle(cr, w / 2.0, h / 2.0, w * 0.3);
        Paint::fill(cr, C(0xffffff));
    } else if (name == "sun") {
        double cx = w / 2.0, cy = h / 2.0, r = w * 0.3;
        // The inner radius of the rays, 0.34w, is larger than the disc's 0.3w, so a band of orange
        // shows all round the face.
        Paint::star(cr, cx, cy, w * 0.48, w * 0.34, 12);
        Paint::fillInk(cr, C(0xffb02e), ink);
        Paint::circle(cr, cx, cy, r);
        Paint::fillInk(cr, C(0xffe14d), ink);
        AnimalPose face;
        Paint::circle(cr, cx - r * 0.35, cy - r * 0.15, r * 0.1);
        Paint::circle(cr, cx + r * 0.35, cy - r * 0.15, r * 0.1);
        Paint::fill(cr, Paint::ink());
        cairo_new_path(cr);
        // With y pointing down, the angles from 0.4 to pi - 0.4 pass through the bottom of the
        // circle, which makes the arc a smile.
        cairo_arc(cr, cx, cy + r * 0.05, r * 0.45, 0.4, M_PI - 0.4);
        Paint::color(cr, Paint::ink());
        cairo_set_line_width(cr, ink);
        cairo_stroke(cr);
    } else if (name == "wheel") {
        VehiclePainter::wheel(cr, w / 2.0, h / 2.0, w / 2.0 - ink, 0, 6, 0.66,
                              argColor(a, "color", 0xef4a4a), ink);
    } else if (name == "flower") {
        double cx = w / 2.0, cy = h / 2.0;
        for (int i = 0; i < 6; ++i) {
            // Angle 0 is straight up, as x uses the sine and y the negative cosine. Petal centres
            // are 0.27w apart with a radius of 0.2w, so neighbours overlap. They leave a hole of
            // 0.07w in the middle, which the yellow disc covers.
            double t = i * M_PI / 3;
            Paint::circle(cr, cx + std::sin(t) * w * 0.27, cy - std::cos(t) * w * 0.27, w * 0.2);
        }
        Paint::fillInkUnion(cr, C(0xff7ab6), ink);
        Paint::circle(cr, cx, cy, w * 0.17);
        Paint::fillInk(cr, C(0xffd23f), ink);
    } else if (name == "tv") {
        // Antennas, a wooden body with the screen hole at (-28, -33) from the centre (y up), and
        // a panel of knobs on the right.
        Paint::line(cr, w * 0.45, h * 0.24, w * 0.3, h * 0.02, ink * 1.5, Paint::ink());
        Paint::line(cr, w * 0.5, h * 0.24, w * 0.68, h * 0.03, ink * 1.5, Paint::ink());
        Paint::circle(cr, w * 0.3, h * 0.03, ink * 2);
        Paint::circle(cr, w * 0.68, h * 0.04, ink * 2);
        Paint::fill(cr, C(0xef4a4a));
        Paint::roundRect(cr, ink, h * 0.22, w - 2 * ink, h * 0.74, w * 0.08);
        Paint::fillInk(cr, C(0xe3954b), ink * 1.5);
        // The screen area is 230 x 170 in fixed pixels, so it does not scale with the frame. 115
        // and 85 are its halves, and the 33 is added because cairo's y points down. In a 400 x 400
        // frame its corner is at (57, 148). The brown surround adds 8 on each side: 246 x 186.
        double sx = w / 2.0 - 28 - 115, sy = h / 2.0 + 33 - 85;
        Paint::roundRect(cr, sx - 8, sy - 8, 246, 186, 24);
        Paint::fillInk(cr, C(0x7a4a25), ink);
        for (int i = 0; i < 2; ++i) {
            Paint::circle(cr, w * 0.89, h * (0.42 + i * 0.2), w * 0.045);
            Paint::fillInk(cr, C(0xffd23f), ink);
        }
        for (int i = 0; i < 4; ++i) {
            Paint::line(cr, w * 0.84, h * (0.74 + i * 0.04), w * 0.94, h * (0.74 + i * 0.04),
                        ink * 0.8, C(0x7a4a25));
        }
        Paint::roundRect(cr, w * 0.12, h * 0.96 - ink, w * 0.14, h * 0.04, ink);
        Paint::roundRect(cr, w * 0.74, h * 0.96 - ink, w * 0.14, h * 0.04, ink);
        Paint::fill(cr, C(0x7a4a25));
    } else if (name == "tvscreen") {
        // The screen: a little film of the vehicles under a blue sky.
        Paint::roundRect(cr, ink, ink, w - 2 * ink, h - 2 * ink, 20);
        Paint::vgradient(cr, 0, h, C(0x9fe0ff), C(0xd8f4ff));
        // Keeps the path, so that the same outline can be stroked after the fill.
        cairo_fill_preserve(cr);
        Paint::color(cr, Paint::ink());
        cairo_set_line_width(cr, ink);
        cairo_stroke(cr);
        cairo_save(cr);
        // The stroke above used up the path, so it is built again for the clip. The clip keeps the
        // grass, which runs far below the frame, inside the rounded corners. A clip can only get
        // smaller until the restore, so the restore has to come before anything drawn outside it.
        Paint::roundRect(cr, ink, ink, w - 2 * ink, h - 2 * ink, 20);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, h * 0.72, w, h);
        Paint::fill(cr, C(0x7bd05a));
        Paint::cloud(cr, w * 0.3, h * 0.25, w * 0.3, h * 0.22, 1);
        Paint::fillInkUnion(cr, C(0xffffff), 0);
        VehicleStyle vs;
        VehiclePainter::draw(cr, VehiclePainter::Bus, w * 0.1, h * 0.38, w * 0.45, h * 0.4, vs);
        VehiclePainter::draw(cr, VehiclePainter::Car, w * 0.55, h * 0.5, w * 0.36, h * 0.28, vs);
        cairo_restore(cr);
        Paint::ellipse(cr, w * 0.75, h * 0.2, w * 0.12, h * 0.06);
        Paint::fill(cr, C(0xffffff), 0.6);
    } else if (name == "hintlight") {
        double cx = w / 2.0, cy = h / 2.0;
        Paint::glow(cr, cx, cy, w * 0.5, h * 0.5, C(0xfff7a0), 0.9);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, w * 0.36, 0, 2 * M_PI);
        Paint::color(cr, C(0xffffff), 0.9);
        cairo_set_line_width(cr, w * 0.03);
        cairo_stroke(cr);
        for (int i = 0; i < 8; ++i) {
            double t = i * M_PI / 4;
            Paint::star(cr, cx + std::sin(t) * w * 0.4, cy - std::cos(t) * h * 0.4, w * 0.05,
                        w * 0.02, 4);
            Paint::fill(cr, C(0xffffff));
        }
    } else if (name == "cardbg") {
        double m = ink * 1.5;
        // The shadow ends at h - m and the card 0.015h above that, which leaves a thin brown edge
        // below the card.
        Paint::roundRect(cr, m, m + h * 0.01, w - 2 * m, h - 2 * m - h * 0.01, h * 0.07);
        Paint::fill(cr, C(0x9c6a2e), 0.5);
        cardShape(cr, m, m, w - 2 * m, h - 2 * m - h * 0.015, C(0xff9f43), C(0xfffdf6), ink * 1.4);
        for (int i = 0; i < 4; ++i) {
            // i % 2 picks the right side and i / 2 the lower one, so the stars go top left, top
            // right, bottom left, bottom right.
            double sx = (i % 2) ? w - w * 0.07 : w * 0.07, sy = (i / 2) ? h - h * 0.09 : h * 0.09;
            Paint::star(cr, sx, sy, h * 0.03, h * 0.013, 5);
            Paint::fill(cr, C(0xffc928));
        }
    } else if (name == "arrowbutton") {
        int dir = a.str("dir") == "left" ? -1 : 1;
        roundFace(cr, w / 2.0, h / 2.0 - 2, w / 2.0 - ink, C(0xff8a2a), false);
        // The arrow is moved 0.02w the way it points. A dir other than "left" points right.
        arrow(cr, w / 2.0 + dir * w * 0.02, h / 2.0 - 3, w * 0.5, dir, C(0xffffff), ink);
    } else if (name == "trayend") {
        // The tray's wooden end cap; only its left third shows on the screen.
        Paint::roundRect(cr, ink, ink * 2, w - 2 * ink, h - 3 * ink, 24);
        Paint::fillInk(cr, C(0xc98a4b), ink * 1.4);
        for (int i = 0; i < 4; ++i) {
            Paint::line(cr, ink * 3, h * (0.25 + i * 0.17), w - ink * 3, h * (0.27 + i * 0.17),
                        ink * 0.8, C(0x9c6a2e));
        }
        // Both pieces stay in the visible third, tabs included: 0.17w + 0.756 * 0.16w and 0.2w +
        // 0.756 * 0.12w are each about 0.29w.
        puzzlePiece(cr, w * 0.17, h * 0.45, w * 0.16, C(0xef4a4a), ink);
        puzzlePiece(cr, w * 0.2, h * 0.75, w * 0.12, C(0x2f7fe0), ink);
    } else if (name == "glow") {
        // An amber rim under the light: the focus must show on the pale skies too.
        Paint::glow(cr, w / 2.0, h * 0.55, w * 0.5, h * 0.45, C(0xff9d1c), 0.9);
        Paint::glow(cr, w / 2.0, h * 0.55, w * 0.42, h * 0.37, C(0xfff27a), 0.95);
        Paint::glow(cr, w / 2.0, h * 0.55, w * 0.3, h * 0.26, C(0xffffff), 0.7);
    } else if (name == "storybutton") {
        std::string icon = a.str("icon");
        Rgb c = icon == "home" ? C(0x2fa84f) : C(0xff8a2a);
        if (icon == "home") {
            Paint::roundRect(cr, ink, ink, w - 2 * ink, h - 2 * ink, h * 0.3);
            Paint::fillInk(cr, c, ink * 1.3);
            house(cr, w / 2.0, h * 0.5, h * 0.6, C(0xffffff), C(0xef4a4a), ink);
        } else {
            roundFace(cr, w / 2.0, h / 2.0 - 2, w / 2.0 - ink, c, false);
            // Any icon but "home" and "last" gets the forward arrow.
            int dir = icon == "last" ? -1 : 1;
            // A replay arrow for "last", a forward arrow for "next".
            if (dir < 0) {
                cairo_new_path(cr);
                // Runs clockwise from the upper right round to the upper left, 288 degrees, and
                // leaves the gap at the top.
                cairo_arc(cr, w / 2.0, h / 2.0, w * 0.22, -M_PI * 0.3, M_PI * 1.3);
                Paint::color(cr, C(0xffffff));
                cairo_set_line_width(cr, w * 0.1);
                cairo_stroke(cr);
                // The point where the arc starts, worked out from the same radius and angle, so
                // change them together. At 100 x 100 it is about (62.9, 32.2). The head's long
                // corner points left, into the gap.
                double ax = w / 2.0 + w * 0.22 * std::cos(-M_PI * 0.3),
                       ay = h / 2.0 + w * 0.22 * std::sin(-M_PI * 0.3);
                cairo_move_to(cr, ax - w * 0.14, ay - w * 0.02);
                cairo_line_to(cr, ax + w * 0.1, ay - w * 0.1);
                cairo_line_to(cr, ax + w * 0.06, ay + w * 0.14);
                cairo_close_path(cr);
                Paint::fill(cr, C(0xffffff));
            } else {
                arrow(cr, w / 2.0 + w * 0.03, h / 2.0 - 2, w * 0.5, 1, C(0xffffff), ink);
            }
        }
    } else {
        return false;
    }
    return true;
}

bool UiPainter::win(cairo_t* cr, int w, int h, const RecipeArgs& a) {
    const std::string name = a.str("name");
    if (name == "veil") {
        // A soft blue veil with confetti; the game behind still shows through.
        cairo_rectangle(cr, 0, 0, w, h);
        Paint::fill(cr, C(0x1b2a5a), 0.45);
        static const uint32_t colors[] = {0xffd23f, 0xff7ab6, 0x7ad7ff, 0x9be36b, 0xff8a2a};
        for (int i = 0; i < 90; ++i) {
            // Three noise indices in a row serve one piece of confetti, for x, y and size, so that
            // no two pieces share an index.
            double x = Paint::noise(7, i * 3) * w, y = Paint::noise(7, i * 3 + 1) * h;
            double r = 4 + 6 * Paint::noise(7, i * 3 + 2);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, i * 0.7);
            Paint::roundRect(cr, -r, -r * 0.4, 2 * r, r * 0.8, r * 0.2);
            Paint::fill(cr, Paint::hex(colors[i % 5]), 0.9);
            cairo_restore(cr);
        }
    } else if (name == "rays") {
        double cx = w / 2.0, cy = h / 2.0;
        for (int i = 0; i < 16; ++i) {
            // A ray is pi/16 wide and the next starts pi/8 further on, so rays and gaps are
            // equally wide. The sixteen wedges form one path and are filled together.
            double t0 = i * M_PI / 8, t1 = t0 + M_PI / 16;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + std::sin(t0) * w * 0.5, cy - std::cos(t0) * h * 0.5);
            cairo_line_to(cr, cx + std::sin(t1) * w * 0.5, cy - std::cos(t1) * h * 0.5);
            cairo_close_path(cr);
        }
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, w * 0.5);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 0.9);
        // The colour stays the same and only the alpha falls to 0 at half the width, so the rays
        // fade out before their straight outer ends could show.
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.6, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // The context holds its own reference to the pattern, so this drops only the one made
        // here.
        cairo_pattern_destroy(p);
        Paint::glow(cr, cx, cy, w * 0.3, h * 0.3, C(0xffffff), 0.7);
    } else if (name == "star") {
        double ink = std::fmax(2.5, w * 0.04);
        Paint::star(cr, w / 2.0, h / 2.0 + h * 0.03, w * 0.46, w * 0.22, 5);
        Paint::fillInk(cr, argColor(a, "color", 0xffd23f), ink);
        Paint::circle(cr, w * 0.42, h * 0.5, w * 0.04);
        Paint::circle(cr, w * 0.58, h * 0.5, w * 0.04);
        Paint::fill(cr, Paint::ink());
        cairo_new_path(cr);
        // The lower part of a circle, as y points down: a smile under the two eyes.
        cairo_arc(cr, w / 2.0, h * 0.56, w * 0.08, 0.3, M_PI - 0.3);
        Paint::color(cr, Paint::ink());
        cairo_set_line_width(cr, ink * 0.8);
        cairo_stroke(cr);
    } else {
        return false;
    }
    return true;
}

}  // namespace assetgen
