/*
 * Paints seven cartoon animals as vector shapes on a cairo context, either whole or as a head
 * alone, in a pose given by the caller. Both whole-animal calls set up scale, mirror, jump and
 * lean, then hand over to body, which paints from back to front and finishes with head; drawHead
 * sets up its own transform and goes straight to head. Shapes are laid out in fixed body units
 * with y growing downwards, so the transform alone decides the size. The context's current path
 * and transform are the state shared between steps: a path is built, then filled or stroked, and
 * each public drawing call restores the transform it changed.
 */
#include "AnimalPainter.h"

#include <cmath>

namespace assetgen {

namespace {

Rgb C(uint32_t v) {
    return Paint::hex(v);
}

// Pose angles are in degrees and cairo takes radians. As y grows downwards, a positive angle turns
// clockwise on the screen until a mirror flips it.
double rad(double deg) {
    return deg * M_PI / 180;
}

// The palette of one animal: fur for the head, body and limbs, belly for the paler muzzle and
// tummy, dark for manes, stripes and spots, inner for the inside of the ears.
struct Look {
    Rgb fur, belly, dark, inner;
};

Look lookOf(AnimalPainter::Kind k) {
    switch (k) {
        case AnimalPainter::Lion:
            return {C(0xf7b538), C(0xffe6a8), C(0xc8641e), C(0xf7a1a1)};
        case AnimalPainter::Crocodile:
            return {C(0x4cb050), C(0xd9ef9f), C(0x2f7d33), C(0xe8fbb0)};
        case AnimalPainter::Rabbit:
            return {C(0xf4f1f4), C(0xffffff), C(0xc9c2cc), C(0xf7a9bf)};
        case AnimalPainter::Dog:
            return {C(0xd39a5c), C(0xf6e0c0), C(0x7a4a25), C(0xf28b8b)};
        case AnimalPainter::Mouse:
            return {C(0xaab2c0), C(0xe5e9f0), C(0x6f7788), C(0xf7a9bf)};
        case AnimalPainter::Cat:
            return {C(0xf08f3e), C(0xffe7cf), C(0xb85a1c), C(0xf7a9bf)};
        case AnimalPainter::Elephant:
            return {C(0x9fb3cc), C(0xc6d4e6), C(0x6d809b), C(0xf4b3c2)};
    }
    // Reached only by a value that matches no case above.
    return {};
}

// Room above the head for tall ears.
double topPad(AnimalPainter::Kind k) {
    return k == AnimalPainter::Rabbit ? 26 : 2;
}

// Head centre and radius in body units; the body is drawn around x = 0.
const double kHeadY = 50, kHeadR = 30;

// Draws one eye centred on (x, y). The look value slides the pupil sideways by 2.2 units at 1, and
// the glint moves with it, so both eyes must get the same value to look one way.
void eye(cairo_t* cr, double x, double y, double look, bool closed, double ink, double size) {
    if (closed) {
        cairo_new_path(cr);
        // The negative arc runs from -0.3 back through the top of the circle, so a closed eye is
        // an arch bulging upwards. A plain cairo_arc with these angles would trace the lower side
        // instead.
        cairo_arc_negative(cr, x, y + 2 * size, 5 * size, -0.3, M_PI + 0.3);
        Paint::color(cr, Paint::ink());
        cairo_set_line_width(cr, ink * 1.1);
        cairo_stroke(cr);
        return;
    }
    Paint::ellipse(cr, x, y, 5.5 * size, 6.8 * size);
    Paint::fillInk(cr, C(0xffffff), ink * 0.7);
    Paint::circle(cr, x + look * 2.2 * size, y + 1 * size, 3.7 * size);
    Paint::fill(cr, C(0x2a2030));
    Paint::circle(cr, x + look * 2.2 * size + 1.3 * size, y - 0.6 * size, 1.3 * size);
    Paint::fill(cr, C(0xffffff));
}

// Picks one of three mouths by the value of open: below -0.5 a frown, from there up to 0.2 a
// closed smile, and from 0.2 on an open mouth with a tongue. A slightly negative value therefore
// still smiles.
void mouthAt(cairo_t* cr, double x, double y, double w, double open, double ink) {
    if (open < -0.5) {
        cairo_new_path(cr);
        // cairo_arc raises the end angle by a full turn when it is below the start, so this sweeps
        // over the top of the circle and the mouth's corners point down.
        cairo_arc(cr, x, y + w * 0.55, w * 0.5, M_PI + 0.7, -0.7);
        Paint::color(cr, Paint::ink());
        cairo_set_line_width(cr, ink);
        cairo_stroke(cr);
        return;
    }
    if (open < 0.2) {
        cairo_new_path(cr);
        cairo_arc(cr, x - w * 0.25, y - w * 0.1, w * 0.25, 0.3, M_PI - 0.2);
        // Without a new sub-path cairo would join the end of the first curve to the start of the
        // second with a straight line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w * 0.25, y - w * 0.1, w * 0.25, 0.2, M_PI - 0.3);
        Paint::color(cr, Paint::ink());
        cairo_set_line_width(cr, ink);
        cairo_stroke(cr);
        return;
    }
    // The depth grows with the opening: at a width of 12 it is about 4.1 units for 0.2 and 8.4
    // units for 1.
    double h = w * (0.25 + 0.45 * open);
    cairo_new_path(cr);
    cairo_move_to(cr, x - w * 0.5, y - h * 0.15);
    cairo_curve_to(cr, x - w * 0.3, y - h * 0.3, x + w * 0.3, y - h * 0.3, x + w * 0.5,
                   y - h * 0.15);
    cairo_curve_to(cr, x + w * 0.45, y + h, x - w * 0.45, y + h, x - w * 0.5, y - h * 0.15);
    cairo_close_path(cr);
    Paint::fillInk(cr, C(0x8c2a3a), ink * 0.8);
    Paint::ellipse(cr, x, y + h * 0.55, w * 0.25, h * 0.25);
    Paint::fill(cr, C(0xf27d8e));
}

// Draws three whiskers a side, starting at 0.3 of the length from the centre to leave the nose
// free. They fan out from 2.5 units apart at the root to 5 at the tip.
void whiskers(cairo_t* cr, double x, double y, double len, double ink) {
    for (int side = -1; side <= 1; side += 2) {
        for (int i = -1; i <= 1; ++i) {
            Paint::line(cr, x + side * len * 0.3, y + i * 2.5, x + side * len, y + i * 5 - 1,
                        ink * 0.45, Paint::ink());
        }
    }
}

}  // namespace

// Matches whole lower-case names only. On an unknown name it returns false and leaves k as it was,
// so the caller must test the result before using k.
bool AnimalPainter::kindFromName(const std::string& n, Kind& k) {
    if (n == "lion")
        k = Lion;
    else if (n == "croc" || n == "crocodile")
        k = Crocodile;
    else if (n == "rabbit")
        k = Rabbit;
    else if (n == "dog")
        k = Dog;
    else if (n == "mouse")
        k = Mouse;
    else if (n == "cat")
        k = Cat;
    else if (n == "elephant")
        k = Elephant;
    else
        return false;
    return true;
}

// Gives the size in body units that draw fits into its box. The height includes the room above the
// head, so it is 178 for the rabbit and 154 for the others; the width depends on the kind and not
// on the pose.
void AnimalPainter::natural(Kind k, double& w, double& h) {
    h = 152 + topPad(k);
    switch (k) {
        case Elephant:
            w = 134;
            break;
        case Crocodile:
            w = 132;
            break;
        case Lion:
            w = 114;
            break;
        case Mouse:
            w = 116;
            break;
        default:
            w = 110;
            break;
    }
}

// Paints the head around (0, 0), so the caller must first move the origin to the head's centre.
// Ears and mane come before the skull so that it covers their roots, and the face comes last. The
// look shifts blush by 3 units, eyes by 4 and muzzle by 5; these unequal shifts make the head seem
// to turn.
void AnimalPainter::head(cairo_t* cr, Kind k, const AnimalPose& p, double ink) {
    Look lk = lookOf(k);
    const double lx = p.lookX;
    // Behind the head: mane, ears.
    switch (k) {
        case Lion:
            for (int i = 0; i < 14; ++i) {
                double a = i * 2 * M_PI / 14;
                Paint::circle(cr, 40 * std::sin(a), -38 * std::cos(a) + 2, 13);
            }
            Paint::fillInkUnion(cr, lk.dark, ink);
            for (int i = 0; i < 14; ++i) {
                // The half step sets these lighter tufts between the dark ones behind them, which
                // stand about 25.7 degrees apart.
                double a = (i + 0.5) * 2 * M_PI / 14;
                Paint::circle(cr, 33 * std::sin(a), -31 * std::cos(a) + 2, 9);
            }
            Paint::fill(cr, C(0xe08a2c));
            for (int s = -1; s <= 1; s += 2) {
                Paint::circle(cr, s * 22, -22, 8.5);
                Paint::fillInk(cr, lk.fur, ink);
                Paint::circle(cr, s * 22, -22, 4.5);
                Paint::fill(cr, lk.inner);
            }
            break;
        case Rabbit:
            for (int s = -1; s <= 1; s += 2) {
                cairo_save(cr);
                cairo_translate(cr, s * 11, -22);
                // The sign of s mirrors the turn, so a larger ear value spreads both ears
                // outwards. At 0 each leans out by 10 degrees.
                cairo_rotate(cr, rad(s * (10 + p.ear)));
                Paint::ellipse(cr, 0, -24, 8.5, 26);
                Paint::fillInk(cr, lk.fur, ink);
                Paint::ellipse(cr, 0, -22, 4.5, 19);
                Paint::fill(cr, lk.inner);
                cairo_restore(cr);
            }
            break;
        case Mouse:
            for (int s = -1; s <= 1; s += 2) {
                Paint::circle(cr, s * 27, -22, 17);
                Paint::fillInk(cr, lk.fur, ink);
                Paint::circle(cr, s * 27, -21, 11);
                Paint::fill(cr, lk.inner);
            }
            break;
        case Cat:
            for (int s = -1; s <= 1; s += 2) {
                cairo_move_to(cr, s * 6, -27);
                cairo_line_to(cr, s * 26, -40);
                cairo_line_to(cr, s * 28, -12);
                cairo_close_path(cr);
                Paint::fillInk(cr, lk.fur, ink);
                cairo_move_to(cr, s * 11, -25);
                cairo_line_to(cr, s * 24, -33);
                cairo_line_to(cr, s * 25, -16);
                cairo_close_path(cr);
                Paint::fill(cr, lk.inner);
            }
            break;
        case Elephant:
            for (int s = -1; s <= 1; s += 2) {
                cairo_save(cr);
                cairo_translate(cr, s * 28, 0);
                // The pivot is the edge where the ear meets the head, so the outer rim makes the
                // larger move: a positive ear value lowers it on both sides.
                cairo_rotate(cr, rad(s * p.ear));
                Paint::ellipse(cr, s * 10, 2, 25, 30);
                Paint::fillInk(cr, lk.fur, ink);
                Paint::ellipse(cr, s * 12, 3, 16, 21);
                Paint::fill(cr, lk.inner);
                cairo_restore(cr);
            }
            break;
        case Crocodile:
            // Bumps on top of the head that carry the eyes.
            for (int s = -1; s <= 1; s += 2) {
                Paint::circle(cr, s * 14 + lx * 3, -24, 11);
                Paint::fillInk(cr, lk.fur, ink);
            }
            break;
        default:
            break;
    }
    // The head itself.
    if (k == Crocodile) {
        Paint::ellipse(cr, 0, 0, 27, 25);
    } else if (k == Elephant) {
        Paint::ellipse(cr, 0, 0, 29, 30);
    } else {
        Paint::ellipse(cr, 0, 0, kHeadR, kHeadR * 0.93);
    }
    Paint::fillInk(cr, lk.fur, ink);
    if (k == Crocodile) {
        // Painted over the skull without an outline, these hide the stretch of head outline that
        // crosses the eye bumps. The radius of 9 against the bumps' 11 leaves the bumps' own
        // outline showing.
        Paint::circle(cr, -14 + lx * 3, -24, 9);
        Paint::circle(cr, 14 + lx * 3, -24, 9);
        Paint::fill(cr, lk.fur);
    }
    if (k == Dog) {
        // A dark patch around one eye, then the floppy ears over the head's sides.
        Paint::ellipse(cr, 12 + lx * 4, -6, 11, 12);
        Paint::fill(cr, C(0xb9783e));
        for (int s = -1; s <= 1; s += 2) {
            cairo_save(cr);
            cairo_translate(cr, s * 24, -16);
            // These ears hang below their pivot, so a larger ear value swings the tips in towards
            // the face, the opposite of the rabbit's upright ears.
            cairo_rotate(cr, rad(s * (18 + p.ear)));
            Paint::ellipse(cr, s * 3, 14, 9, 20);
            Paint::fillInk(cr, lk.dark, ink);
            cairo_restore(cr);
        }
    }
    if (k == Cat) {
        for (int i = -1; i <= 1; ++i) Paint::line(cr, i * 6, -27, i * 5, -19, ink * 0.9, lk.dark);
    }
    const bool closed = p.eyesClosed;
    // The crocodile's eyes sit up on its bumps, which are centred at 14 units to each side and y =
    // -24. The others have theirs on the face itself.
    double ey = (k == Crocodile) ? -25 : (k == Elephant ? -8 : -6);
    double ex = (k == Crocodile) ? 14 : 11;
    eye(cr, -ex + lx * 4, ey, lx, closed, ink, k == Crocodile ? 0.9 : 1.0);
    eye(cr, ex + lx * 4, ey, lx, closed, ink, k == Crocodile ? 0.9 : 1.0);
    if (p.worried && !closed) {
        Paint::line(cr, -ex - 5 + lx * 4, ey - 12, -ex + 5 + lx * 4, ey - 9, ink * 0.9,
                    Paint::ink());
        Paint::line(cr, ex + 5 + lx * 4, ey - 12, ex - 5 + lx * 4, ey - 9, ink * 0.9, Paint::ink());
    }
    if (p.blush && k != Crocodile) {
        Paint::ellipse(cr, -19 + lx * 3, 8, 5, 3.5);
        Paint::ellipse(cr, 19 + lx * 3, 8, 5, 3.5);
        Paint::fill(cr, C(0xff8fa0), 0.6);
    }
    const double mx = lx * 5;
    switch (k) {
        case Crocodile: {
            // A long snout reaching out sideways: lower jaw, mouth, then the upper jaw, which
            // swings up about the hinge as the mouth opens. Teeth line both jaws.
            double d = lx < 0 ? -1 : 1;
            // Negative mouth values mean a frown for other animals; here they just keep the jaws
            // shut.
            double open = std::fmax(0.0, p.mouth);
            cairo_save(cr);
            cairo_scale(cr, d, 1);
            cairo_move_to(cr, 6, 10);
            cairo_line_to(cr, 60, 12);
            cairo_curve_to(cr, 66, 12, 66, 24, 60, 24);
            cairo_line_to(cr, 10, 26);
            cairo_close_path(cr);
            Paint::fillInk(cr, lk.fur, ink);
            for (int i = 0; i < 6; ++i) {
                double tx = 18 + i * 7.5;
                cairo_move_to(cr, tx - 2.5, 12.5);
                cairo_line_to(cr, tx + 2.5, 12.5);
                cairo_line_to(cr, tx, 7.5);
                cairo_close_path(cr);
                Paint::fillInk(cr, C(0xffffff), ink * 0.35);
            }
            cairo_save(cr);
            // Moving the origin to the hinge makes the jaw, its teeth, nostril and spots swing
            // together. A mouth of 1 lifts them by 28 degrees, 0.5 by 14.
            cairo_translate(cr, 8, 8);
            cairo_rotate(cr, -rad(28 * open));
            if (open > 0.1) {
                cairo_move_to(cr, 0, 2);
                cairo_line_to(cr, 54, 4);
                cairo_line_to(cr, 54, 8);
                cairo_line_to(cr, 2, 8);
                cairo_close_path(cr);
                Paint::fill(cr, C(0x8c2a3a));
            }
            cairo_move_to(cr, -6, -14);
            cairo_curve_to(cr, 14, -16, 44, -10, 56, -8);
            cairo_curve_to(cr, 64, -7, 64, 5, 56, 5);
            cairo_line_to(cr, -4, 6);
            cairo_close_path(cr);
            Paint::fillInk(cr, lk.fur, ink);
            for (int i = 0; i < 6; ++i) {
                // Measured from the hinge at x = 8, the first upper tooth lies at 22 in head
                // units, between lower teeth at 18 and 25.5, so the two rows interleave when the
                // mouth is shut.
                double tx = 14 + i * 7.5;
                cairo_move_to(cr, tx - 2.5, 4.5);
                cairo_line_to(cr, tx + 2.5, 4.5);
                cairo_line_to(cr, tx, 9.5);
                cairo_close_path(cr);
                Paint::fillInk(cr, C(0xffffff), ink * 0.35);
            }
            Paint::ellipse(cr, 54, -6, 5, 3.5);
            Paint::fillInk(cr, lk.fur, ink * 0.6);
            Paint::ellipse(cr, 55, -7, 1.8, 1.3);
            Paint::fill(cr, Paint::ink());
            for (int i = 0; i < 3; ++i) {
                Paint::circle(cr, 22 + i * 10, -7 + i * 0.5, 1.6);
                Paint::fill(cr, lk.dark);
            }
            cairo_restore(cr);
            cairo_restore(cr);
            break;
        }
        case Elephant: {
            // The trunk: a tapering tube from the middle of the face, raised or curled.
            double t = p.trunk;
            double c2x, c2y, ex2, ey2;
            if (t >= 0) {
                c2x = mx + 2 + 32 * t;
                c2y = 36 - 12 * t;
                ex2 = mx + 2 + 28 * t;
                ey2 = 40 - 50 * t;
            } else {
                c2x = mx - 14 * -t;
                c2y = 40;
                ex2 = mx + 2 - 14 * -t;
                ey2 = 40 - 10 * -t;
            }
            cairo_new_path(cr);
            cairo_move_to(cr, mx, 2);
            cairo_curve_to(cr, mx, 22, c2x, c2y, ex2, ey2);
            Paint::color(cr, Paint::ink());
            cairo_set_line_width(cr, 13 + 2 * ink);
            cairo_stroke_preserve(cr);
            Paint::color(cr, lk.fur);
            cairo_set_line_width(cr, 13);
            cairo_stroke(cr);
            for (int i = 1; i <= 3; ++i) {
                // The folds draw closer as the trunk bends either way: they lie at 15, 22 and 29
                // when it hangs, and at 12.9, 17.8 and 22.7 when t is 1 or -1.
                double y = 8 + i * 7 * (1 - 0.3 * std::fabs(t));
                Paint::line(cr, mx - 5, y, mx + 5, y, ink * 0.5, lk.dark);
            }
            for (int s = -1; s <= 1; s += 2) {
                cairo_move_to(cr, mx + s * 9, 12);
                cairo_curve_to(cr, mx + s * 13, 20, mx + s * 12, 24, mx + s * 8, 26);
                cairo_line_to(cr, mx + s * 8, 20);
                cairo_close_path(cr);
                Paint::fillInk(cr, C(0xfffbef), ink * 0.6);
            }
            if (p.mouth > 0.2) {
                Paint::ellipse(cr, mx + 14, 20, 5, 4 + 3 * p.mouth);
                Paint::fillInk(cr, C(0x8c2a3a), ink * 0.7);
            }
            break;
        }
        default: {
            double mw = (k == Mouse) ? 11 : 15;
            double mh = (k == Mouse) ? 9 : 11;
            Paint::ellipse(cr, mx, 10, mw, mh);
            Paint::fillInk(cr, lk.belly, ink * 0.8);
            if (k == Dog) {
                Paint::ellipse(cr, mx, 4, 6.5, 4.5);
                Paint::fillInk(cr, C(0x2a2030), ink * 0.5);
            } else if (k == Mouse || k == Rabbit || k == Cat) {
                cairo_move_to(cr, mx - 3.5, 3);
                cairo_line_to(cr, mx + 3.5, 3);
                cairo_line_to(cr, mx, 7);
                cairo_close_path(cr);
                Paint::fillInk(cr, C(0xf47a97), ink * 0.4);
            } else {
                // Only the lion gets here among the kinds this file knows, as the crocodile and
                // elephant have cases of their own.
                cairo_move_to(cr, mx - 5, 2);
                cairo_line_to(cr, mx + 5, 2);
                cairo_line_to(cr, mx, 7);
                cairo_close_path(cr);
                Paint::fillInk(cr, C(0x6b3a22), ink * 0.5);
            }
            if (k == Rabbit) {
                Paint::roundRect(cr, mx - 3.4, 11, 3.2, 5.5, 0.8);
                Paint::roundRect(cr, mx + 0.2, 11, 3.2, 5.5, 0.8);
                Paint::fillInk(cr, C(0xffffff), ink * 0.35);
            }
            mouthAt(cr, mx, 12.5, 12, p.mouth, ink * 0.8);
            if (k == Cat || k == Mouse || k == Rabbit) whiskers(cr, mx, 8, 24, ink);
            // The hanging tongue belongs to a half-open mouth. From 0.8 on the dog shows only the
            // tongue inside the mouth.
            if (k == Dog && p.mouth > 0.2 && p.mouth < 0.8) {
                Paint::ellipse(cr, mx + 2, 21, 4, 5);
                Paint::fillInk(cr, C(0xf27d8e), ink * 0.5);
            }
            break;
        }
    }
}

// Draws a head of radius r centred on (cx, cy), using only the pose's tilt and face; lean, bounce
// and headShift have no effect here. The radius must be above zero, because the scale is divided
// by below.
void AnimalPainter::drawHead(cairo_t* cr, Kind kind, double cx, double cy, double r,
                             const AnimalPose& pose) {
    double s = r / kHeadR;
    // Ink is in body units and shrinks with the drawing, so the second term keeps outlines at
    // least 1.2 wide in the caller's units. For r = 15 the scale is 0.5 and ink becomes 2.4, drawn
    // as 1.2.
    double ink = std::fmax(2.2, 1.2 / s);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_rotate(cr, rad(pose.headTilt));
    head(cr, kind, pose, ink);
    cairo_restore(cr);
}

// Paints the whole animal in body units, back to front: tail, legs, trunk of the body, arms, head.
// Each later part hides the joints of the earlier ones, so the order matters. It also fills in the
// hand and head positions, which must be read while the transform is still in force.
void AnimalPainter::body(cairo_t* cr, Kind k, const AnimalPose& p, double ink,
                         AnimalGeometry& geo) {
    Look lk = lookOf(k);
    const double bodyY = 104, bodyRx = k == Elephant ? 28 : 24, bodyRy = 27;
    const double shoulderY = 88;
    // An angle of 0 hangs the arm straight down, 90 holds it out sideways and 180 raises it. For
    // the side +1 that puts the hand at (19, 115), (46, 88) and (19, 61).
    auto armEnd = [&](int side, double angle, double& hx, double& hy) {
        double len = 27;
        double a = rad(angle);
        hx = side * 19 + side * std::sin(a) * len;
        hy = shoulderY + std::cos(a) * len;
    };
    // Tail, behind everything.
    {
        // At rest the tail points up and to the right, with its tip near (45.9, 102.5); a larger
        // tail value lowers it. The crocodile only shifts its tip by 0.3 units per degree, and the
        // rabbit's tail ignores the value.
        double ta = rad(-35 + p.tail);
        double bx = 18, by = 122;
        double tx = bx + std::cos(ta) * 34, ty = by + std::sin(ta) * 34;
        cairo_new_path(cr);
        if (k == Crocodile) {
            cairo_move_to(cr, 10, 112);
            cairo_curve_to(cr, 40, 118, 52, 132, 64, 140 + p.tail * 0.3);
            cairo_curve_to(cr, 46, 146, 30, 142, 12, 134);
            cairo_close_path(cr);
            Paint::fillInk(cr, lk.fur, ink);
            for (int i = 0; i < 3; ++i) {
                double sx = 26 + i * 12, sy = 121 + i * 6;
                cairo_move_to(cr, sx - 4, sy);
                cairo_line_to(cr, sx + 1, sy - 7);
                cairo_line_to(cr, sx + 5, sy + 1);
                cairo_close_path(cr);
                Paint::fillInk(cr, lk.dark, ink * 0.6);
            }
        } else if (k == Rabbit) {
            Paint::circle(cr, 24, 126, 8);
            Paint::fillInk(cr, C(0xffffff), ink);
        } else if (k == Mouse) {
            cairo_move_to(cr, bx, by);
            cairo_curve_to(cr, bx + 20, by + 16, tx + 10, ty - 20, tx + 16, ty - 6);
            Paint::color(cr, Paint::ink());
            cairo_set_line_width(cr, 3.6 + 2 * ink * 0.6);
            cairo_stroke_preserve(cr);
            Paint::color(cr, C(0xf4a7b9));
            cairo_set_line_width(cr, 3.6);
            cairo_stroke(cr);
        } else {
            bool curl = (k == Cat || k == Dog);
            // Cats and dogs get a shorter tail, 26 units against 34, with the tip lifted by 10
            // more so that it curves upwards.
            double ex = curl ? bx + std::cos(ta) * 26 : tx,
                   ey = curl ? by + std::sin(ta) * 26 - 10 : ty;
            double w = (k == Elephant) ? 4 : (k == Cat ? 7 : 6);
            cairo_move_to(cr, bx, by);
            cairo_curve_to(cr, bx + 12, by + 4, ex - 6, ey + 8, ex, ey);
            Paint::color(cr, Paint::ink());
            cairo_set_line_width(cr, w + 2 * ink);
            cairo_stroke_preserve(cr);
            Paint::color(cr, lk.fur);
            cairo_set_line_width(cr, w);
            cairo_stroke(cr);
            if (k == Lion || k == Elephant) {
                Paint::ellipse(cr, ex, ey, 6, 7);
                Paint::fillInk(cr, k == Lion ? lk.dark : lk.dark, ink * 0.8);
            }
        }
    }
    // Legs and feet.
    for (int side = -1; side <= 1; side += 2) {
        // The offset has the sign of the side, so a positive step spreads the feet and a negative
        // one brings them together: at 1 the foot centres move from 13 to 17 units out. Sitting
        // ignores it.
        double off = side * p.step * 4;
        if (p.sitting) {
            // Seated feet are both pushed to the right, to x = -6 and 26, and sit 6 units higher
            // than standing ones.
            Paint::limb(cr, side * 10, 124, side * 16 + 8, 136, 12, lk.fur, ink);
            Paint::ellipse(cr, side * 16 + 10, 140, 9, 6);
            Paint::fillInk(cr, lk.belly, ink);
        } else {
            Paint::limb(cr, side * 11, 124, side * 12 + off, 142, 13, lk.fur, ink);
            Paint::ellipse(cr, side * 13 + off, 146, 10, 5.5);
            Paint::fillInk(cr, lk.belly, ink);
        }
    }
    // Body and belly.
    Paint::ellipse(cr, 0, bodyY, bodyRx, bodyRy);
    Paint::fillInk(cr, lk.fur, ink);
    Paint::ellipse(cr, 0, bodyY + 4, bodyRx * 0.62, bodyRy * 0.7);
    Paint::fill(cr, lk.belly);
    if (k == Crocodile) {
        for (int i = 0; i < 4; ++i) {
            double y = bodyY - 10 + i * 8;
            Paint::line(cr, -bodyRx * 0.45, y, bodyRx * 0.45, y, ink * 0.5, C(0xa9c46d));
        }
    }
    if (k == Cat) {
        for (int s = -1; s <= 1; s += 2) {
            Paint::line(cr, s * bodyRx * 0.98, bodyY - 6, s * bodyRx * 0.7, bodyY - 4, ink,
                        lk.dark);
            Paint::line(cr, s * bodyRx * 0.98, bodyY + 4, s * bodyRx * 0.7, bodyY + 5, ink,
                        lk.dark);
        }
    }
    // Arms with round hands.
    for (int side = -1; side <= 1; side += 2) {
        double hx, hy;
        armEnd(side, side < 0 ? p.armL : p.armR, hx, hy);
        Paint::limb(cr, side * 17, shoulderY, hx, hy, 10, lk.fur, ink);
        Paint::circle(cr, hx, hy, 6.5);
        Paint::fillInk(cr, (k == Crocodile || k == Elephant) ? lk.fur : lk.belly, ink * 0.9);
        double dx = hx, dy = hy;
        // Converts the hand to device coordinates, through lean, bounce, mirror and whatever
        // transform the caller had set. Under a mirror handL is still the hand moved by armL,
        // though it appears on the other side.
        cairo_user_to_device(cr, &dx, &dy);
        if (side < 0) {
            geo.handLX = dx;
            geo.handLY = dy;
        } else {
            geo.handRX = dx;
            geo.handRY = dy;
        }
    }
    // Head on top.
    cairo_save(cr);
    cairo_translate(cr, p.headShift, kHeadY);
    cairo_rotate(cr, rad(p.headTilt));
    head(cr, k, p, ink);
    // The origin is now the head's centre, which a tilt does not move, so converting (0, 0) gives
    // its device position. This has to happen before the restore.
    double hx = 0, hy = 0;
    cairo_user_to_device(cr, &hx, &hy);
    geo.headX = hx;
    geo.headY = hy;
    cairo_restore(cr);
}

// Fits the animal into the box at (x, y) without distorting it, centred across and standing on the
// bottom edge. The fit ignores the pose and nothing is clipped, so a bounce can lift the animal
// out of the box. Width and height must be above zero.
AnimalGeometry AnimalPainter::draw(cairo_t* cr, Kind kind, double x, double y, double w, double h,
                                   const AnimalPose& pose, bool mirror) {
    AnimalGeometry geo;
    double nw, nh;
    natural(kind, nw, nh);
    // The tighter side decides. A rabbit, 110 by 178, in a box 55 wide and 178 high gets a scale
    // of 0.5, and oy becomes y + 89, which leaves the spare height above it.
    double s = std::fmin(w / nw, h / nh);
    double ox = x + w / 2, oy = y + h - nh * s;
    double ink = std::fmax(2.3, 1.3 / s);
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, s, s);
    if (mirror) cairo_scale(cr, -1, 1);
    cairo_translate(cr, 0, topPad(kind));
    // Lean about the feet, jump upwards.
    cairo_translate(cr, 0, 148 - pose.bounce);
    cairo_rotate(cr, rad(pose.lean));
    cairo_translate(cr, 0, -148);
    body(cr, kind, pose, ink, geo);
    cairo_restore(cr);
    // The radius is scaled by s alone, in the caller's units, whereas the hand and head points are
    // in device coordinates. The two share a unit only while the caller's own transform does not
    // scale.
    geo.headR = kHeadR * s;
    return geo;
}

// Draws at a given scale with (x, y) as the body's own origin, not the corner of a box. At scale 2
// with a neutral pose the head's centre lands at (x, y + 100) and the feet near y + 292. No room
// is added for tall ears, so the rabbit's rise above y.
AnimalGeometry AnimalPainter::drawAt(cairo_t* cr, Kind kind, double x, double y, double scale,
                                     const AnimalPose& pose, bool mirror) {
    AnimalGeometry geo;
    double ink = std::fmax(2.3, 1.3 / scale);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    if (mirror) cairo_scale(cr, -1, 1);
    cairo_translate(cr, 0, 148 - pose.bounce);
    cairo_rotate(cr, rad(pose.lean));
    cairo_translate(cr, 0, -148);
    body(cr, kind, pose, ink, geo);
    cairo_restore(cr);
    geo.headR = kHeadR * scale;
    return geo;
}

}  // namespace assetgen
