/*
 * Draws the moving figures of the shop, the rides, the story and the town, one frame per call,
 * onto a cairo context. A recipe's arguments name the figure and its animation, and the frame
 * number, counted from 1, picks the moment; pose tables turn these into an AnimalPose that
 * AnimalPainter draws. The shop's animal and cart are separate pictures that must meet, so both
 * rely on the same frame coordinates and the same standing pose. Nothing is kept between calls, so
 * frames can be drawn in any order. Only an unknown town name is reported as a failure.
 */
#include "FigurePainter.h"

#include <cmath>

#include "AnimalPainter.h"
#include "Canvas.h"
#include "Paint.h"
#include "ScenePainter.h"
#include "VehiclePainter.h"

namespace assetgen {

namespace {

Rgb C(uint32_t v) {
    return Paint::hex(v);
}

// The shop frames (512 x 256 at (302, 103), so frame (x, y) is design (x + 46, 231 - y)): the
// animal stands in the frame's left 224 pixels with its feet on y 216 (design 15, above the
// screen's bottom edge); the cart's wheels touch the same floor. Its basket spans frame x
// 234..424 and y 111..197 (design 280..470 and 34..120): a held vehicle shown in the cart at
// 0.8 scale centred on (365..385, 60) covers design 279..471 and 37..118, inside it.
const double kFloorY = 216;
// With kFloorY this gives the animal a box of 214 x 202 at (10, 14). shopAnimal and shopHand must
// pass the same box, or the cart's handle would miss the hand.
const double kAnimalTop = 14;

// The animal looks and reaches right, towards the cart. A pose name other than "stop" and "bye"
// keeps this standing pose for every frame; shopHand relies on that with "stand".
AnimalPose shopPose(const std::string& pose, int index) {
    AnimalPose p;
    p.lookX = 0.6;
    p.armR = 78;  // holding the cart's handle
    p.armL = 20;
    if (pose == "stop") {
        // Frames are shown 3, 2, 1: a lurch forward, a sway back, standing still.
        if (index == 3) {
            // The lean is clockwise about the feet, so 9 tips the animal towards the cart and -5
            // tips it back. Frame 1 changes nothing, so the stop ends exactly in the standing
            // pose.
            p.lean = 9;
            p.mouth = 0.8;
            p.armL = 60;
        } else if (index == 2) {
            p.lean = -5;
            p.mouth = 0.3;
            p.armL = 35;
        }
    } else if (pose == "bye") {
        // Only the left arm waves, between 165 and 125 degrees; the right one stays at 78 on the
        // handle.
        p.armL = index == 1 ? 165 : 125;
        p.headTilt = index == 1 ? -8 : 6;
        p.mouth = index == 1 ? 0.6 : 0.2;
        p.eyesClosed = index == 2;
        p.lookX = -0.3;
    }
    return p;
}

// Reads an animal's name from the argument `key`. The result of kindFromName is not looked at, so
// an unknown name raises no error here; the value starts as Lion.
AnimalPainter::Kind kindArg(const RecipeArgs& a, const char* key = "kind") {
    AnimalPainter::Kind k = AnimalPainter::Lion;
    AnimalPainter::kindFromName(a.str(key), k);
    return k;
}

// Where the standing animal's right hand is in the shop frame: the cart's handle ends there.
void shopHand(AnimalPainter::Kind k, double& x, double& y) {
    // The animal is drawn on a throwaway canvas only to learn where its hand ends up. The canvas
    // can be tiny because the geometry follows from the box, not from what is visible.
    Canvas scratch(8, 8);
    AnimalGeometry g = AnimalPainter::draw(scratch.cr(), k, 10, kAnimalTop, 214,
                                           kFloorY - kAnimalTop, shopPose("stand", 0));
    x = g.handRX;
    y = g.handRY;
}

// The colour of the cart's grip, rim and bottom bar. Animals beyond the three named share the
// blue.
Rgb cartColor(AnimalPainter::Kind k) {
    switch (k) {
        case AnimalPainter::Lion:
            return C(0xef4a4a);
        case AnimalPainter::Crocodile:
            return C(0x2fa84f);
        case AnimalPainter::Rabbit:
            return C(0xff7ab6);
        default:
            return C(0x2f7fe0);
    }
}

// The pose of the story's and the celebration's animals by animation and frame number.
AnimalPose storyPose(const std::string& pose, int i) {
    // A pose name or frame number that no branch handles keeps the defaults: facing front, arms at
    // rest, smiling.
    AnimalPose p;
    if (pose == "cheer") {
        static const double l[] = {160, 130, 170, 150}, r[] = {160, 170, 130, 150},
                            b[] = {0, 12, 20, 8};
        // The frames repeat after four, and max keeps a frame number below 1 from giving a
        // negative index. Frame 3 gives k = 2: arms at 170 and 130, a jump of 20 units, mouth wide
        // open and eyes closed. The three tables must stay equally long.
        int k = (std::max(1, i) - 1) % 4;
        p.armL = l[k];
        p.armR = r[k];
        p.bounce = b[k];
        p.mouth = (k % 2 == 0) ? 1 : 0.5;
        p.eyesClosed = (k % 2 == 0);
    } else if (pose == "turn") {
        // Frames 2 and 4 mirror each other, left then right, with the raised arm on the side
        // looked at; frame 3 between them faces front with both arms up, and frame 1 keeps the
        // defaults.
        if (i == 2) {
            p.lookX = -1;
            p.armL = 120;
            p.headTilt = -8;
        } else if (i == 3) {
            p.eyesClosed = true;
            p.armL = p.armR = 150;
            p.mouth = 1;
        } else if (i == 4) {
            p.lookX = 1;
            p.armR = 120;
            p.headTilt = 8;
        }
    } else if (pose == "headno") {
        // The refusal ends on frame 1, which then stays on screen (also after the right answer):
        // frame 1 is the calm, smiling face; frames 2 and 3 shake the head one way, then the other.
        if (i <= 1) return p;
        p.worried = true;
        p.mouth = -1;
        // One sign drives the whole shake. Frame 2 gives a shift of -8, a tilt of -9, trunk -0.8
        // and ears -6; frame 3 gives 8, 9, 0 and 6. Parts an animal does not have, such as the
        // trunk, may be set for all.
        double d = (i == 2) ? -1 : 1;
        p.headShift = 8 * d;
        p.headTilt = 9 * d;
        p.lookX = 0.7 * d;
        p.trunk = -0.4 + 0.4 * d;
        p.ear = 6 * d;
    } else if (pose == "tail") {
        static const double t[] = {-30, -10, 12, 32, 12};
        // The tail's angle repeats after five frames, from -30 up to 32 and back by way of 12. The
        // blink below is tied to frame number 3 itself and does not repeat.
        p.tail = t[(std::max(1, i) - 1) % 5];
        p.mouth = (i % 2) ? 0.5 : 0.4;
        p.ear = (i % 2) ? 4 : -4;
        p.eyesClosed = (i == 3);
    } else if (pose == "meow") {
        if (i == 2) {
            p.mouth = 1;
            p.eyesClosed = true;
            p.armR = 120;
        }
    } else if (pose == "pawno") {
        // Frame 1 ends the refusal and stays: calm and smiling, the paw down.
        if (i <= 1) return p;
        p.worried = true;
        p.mouth = -1;
        // The raised paw swings between 135 and 100 degrees while head and eyes move right on
        // frame 2 and left on the other.
        p.armR = (i == 2) ? 135 : 100;
        p.headShift = (i == 2) ? 5 : -4;
        p.lookX = (i == 2) ? 0.4 : -0.4;
    } else if (pose == "roar") {
        // Meant for frames 1 to 3: the mouth goes 0, 0.5, 1 and the arms 20, 60, 100. A fourth
        // frame would ask for a mouth of 1.5, beyond the 1 that means wide open.
        p.mouth = (i - 1) * 0.5;
        p.armL = p.armR = 20 + (i - 1) * 40;
        p.eyesClosed = (i == 3);
    } else if (pose == "jaw") {
        p.lookX = 0.5;
        p.mouth = (i == 2) ? 1 : 0;
    } else if (pose == "trunk") {
        // Over frames 1 to 3 the trunk goes -0.3, 0.35, 1, which ends at the top of its range;
        // more frames need a smaller step.
        p.trunk = -0.3 + 0.65 * (i - 1);
        p.mouth = 0.4 * (i - 1);
        p.ear = 7 * (i - 1);
    }
    return p;
}

// A ring of five overlapping circles, gathered first and painted by one call as a single shape.
// The seed turns the ring by that many radians, so neighbouring puffs look different. Below a
// radius of 25 the outline stays at 1.5.
void puff(cairo_t* cr, double cx, double cy, double r, double alpha, int seed) {
    for (int k = 0; k < 5; ++k) {
        double a = k * 2 * M_PI / 5 + seed;
        Paint::circle(cr, cx + std::cos(a) * r * 0.45, cy + std::sin(a) * r * 0.35, r * 0.6);
    }
    Paint::fillInkUnion(cr, C(0xf4f6fa), std::fmax(1.5, r * 0.06), alpha);
}

}  // namespace

// The frame's size is ignored because the shop's layout is fixed in pixels, as described at
// kFloorY.
bool FigurePainter::shopAnimal(cairo_t* cr, int, int, const RecipeArgs& a, int index) {
    AnimalPainter::draw(cr, kindArg(a), 10, kAnimalTop, 214, kFloorY - kAnimalTop,
                        shopPose(a.str("pose"), index));
    return true;
}

bool FigurePainter::shopCart(cairo_t* cr, int, int, const RecipeArgs& a, int index) {
    AnimalPainter::Kind k = kindArg(a);
    double hx, hy;
    // The hand's place differs from animal to animal, so it is measured for this kind. It is that
    // of the standing pose in every animation.
    shopHand(k, hx, hy);
    const double ink = 3.2;
    const double bx0 = 234, bx1 = 424, by0 = 111, by1 = 197;
    const double wheelL = bx0 + 34, wheelR = bx1 - 30;
    cairo_save(cr);
    // Stopping: the cart rocks about its front wheel (frames shown 3, 2, 1).
    double tilt = 0;
    // Matches the frames of the animal's "stop" pose, though the cart reads "anim" and the animal
    // "pose". A positive angle turns clockwise and lifts the back: the rear wheel is 126 pixels
    // behind the pivot, so 4 degrees raise it by about 9.
    if (a.str("anim") == "stop") tilt = index == 3 ? 4 : (index == 2 ? -2.5 : 0);
    // Cairo applies these to a point in reverse order: the front wheel's floor point moves to the
    // origin, the cart turns, then it moves back. In another order the cart would swing about the
    // frame's corner.
    cairo_translate(cr, wheelR, kFloorY);
    cairo_rotate(cr, tilt * M_PI / 180);
    cairo_translate(cr, -wheelR, -kFloorY);
    Rgb col = cartColor(k);
    // Handle from the basket back to the animal's hand.
    Paint::limb(cr, bx0 + 4, by0 + 6, hx + 6, hy, 7, C(0xc9d1d8), ink * 0.8);
    Paint::circle(cr, hx + 4, hy, 7);
    Paint::fillInk(cr, col, ink * 0.8);
    // Chassis and wheels.
    Paint::limb(cr, bx0 + 14, by1, wheelL, kFloorY - 10, 5, C(0x9aa3ad), ink * 0.6);
    Paint::limb(cr, bx1 - 14, by1, wheelR, kFloorY - 10, 5, C(0x9aa3ad), ink * 0.6);
    VehiclePainter::wheel(cr, wheelL, kFloorY - 10, 10, 0.4 * index, 4, 0.5, C(0xd5dde4),
                          ink * 0.8);
    VehiclePainter::wheel(cr, wheelR, kFloorY - 10, 10, 0.4 * index, 4, 0.5, C(0xd5dde4),
                          ink * 0.8);
    // The basket: a wire mesh with a coloured rim, open enough to show what is inside.
    cairo_move_to(cr, bx0, by0);
    cairo_line_to(cr, bx1, by0);
    cairo_line_to(cr, bx1 - 12, by1);
    cairo_line_to(cr, bx0 + 12, by1);
    cairo_close_path(cr);
    Paint::fill(cr, C(0xffffff), 0.18);
    for (int i = 1; i < 7; ++i) {
        double t = i / 7.0;
        // The same share t of the 190-pixel top and the 166-pixel bottom makes the wires lean
        // gradually with the slanting sides.
        Paint::line(cr, bx0 + (bx1 - bx0) * t, by0, bx0 + 12 + (bx1 - bx0 - 24) * t, by1, 2.2,
                    C(0x9aa3ad));
    }
    for (int i = 1; i < 4; ++i) {
        // The ends move in by 12 * t to stay on the slanting sides: the middle wire, at t = 0.5,
        // lies at y 154 and runs from x 240 to 418.
        double t = i / 4.0, y = by0 + (by1 - by0) * t;
        Paint::line(cr, bx0 + 12 * t, y, bx1 - 12 * t, y, 2.2, C(0x9aa3ad));
    }
    // The basket's outline is traced again and stroked after the wires, so it covers their ends;
    // the rim and the bottom bar then go over it.
    cairo_move_to(cr, bx0, by0);
    cairo_line_to(cr, bx1, by0);
    cairo_line_to(cr, bx1 - 12, by1);
    cairo_line_to(cr, bx0 + 12, by1);
    cairo_close_path(cr);
    Paint::color(cr, Paint::ink());
    cairo_set_line_width(cr, ink);
    cairo_stroke(cr);
    Paint::roundRect(cr, bx0 - 6, by0 - 7, bx1 - bx0 + 12, 12, 6);
    Paint::fillInk(cr, col, ink);
    Paint::roundRect(cr, bx0 + 8, by1 - 4, bx1 - bx0 - 16, 9, 4);
    Paint::fillInk(cr, col, ink * 0.8);
    if (a.str("style") == "bye") {
        // Saying goodbye: a flag with a heart flies from the cart's back corner.
        Paint::line(cr, bx1 - 6, by0 - 4, bx1 - 6, by0 - 66, 4, Paint::ink());
        cairo_move_to(cr, bx1 - 6, by0 - 66);
        cairo_curve_to(cr, bx1 + 20, by0 - 74, bx1 + 40, by0 - 56, bx1 + 62, by0 - 62);
        cairo_line_to(cr, bx1 + 62, by0 - 34);
        cairo_curve_to(cr, bx1 + 40, by0 - 28, bx1 + 20, by0 - 46, bx1 - 6, by0 - 38);
        cairo_close_path(cr);
        Paint::fillInk(cr, C(0xffc928), ink * 0.8);
        Paint::heart(cr, bx1 + 28, by0 - 51, 20);
        Paint::fill(cr, C(0xef4a4a));
    }
    cairo_restore(cr);
    return true;
}

bool FigurePainter::ride(cairo_t* cr, int w, int h, const RecipeArgs& a, int index) {
    AnimalPainter::Kind ak = kindArg(a, "animal");
    VehiclePainter::Kind vk = VehiclePainter::Car;
    VehiclePainter::kindFromName(a.str("vehicle"), vk);
    // The ride has two looks: frame 2 is the second, and any other number gives the first.
    const bool second = index == 2;
    // The way home: a road, and the home at the right.
    cairo_rectangle(cr, 0, h - 34, w, 34);
    Paint::fill(cr, C(0x9be36b));
    Paint::roundRect(cr, 0, h - 40, w, 14, 6);
    Paint::fill(cr, C(0x8b96a3));
    ScenePainter::house(cr, w - 48, h - 30, 86, 100, 0xfff3d6, 0xef4a4a);
    ScenePainter::tree(cr, w - 104, h - 30, 70, 5);
    VehicleStyle vs;
    vs.phase = second ? 0.5 : 0;
    vs.bob = second ? 1.5 : 0;
    // The box stops 112 pixels short of the right edge to leave the home in view. Its bottom is at
    // h - 32, within the road's band from h - 40 to h - 26, so the vehicle stands on the road.
    double vx = 8, vy = 8, vw = w - 120, vh = h - 40;
    AnimalPose p;
    p.lookX = 0.5;
    p.mouth = second ? 0.5 : 0;
    p.headTilt = second ? 5 : -3;
    if (vk == VehiclePainter::Bicycle || vk == VehiclePainter::Motorcycle) {
        // A rider on the seat: the body first, then the vehicle over the legs would hide them, so
        // the vehicle goes first and the rider, sitting, on top.
        VehicleGeometry g = VehiclePainter::draw(cr, vk, vx, vy + vh * 0.3, vw, vh * 0.7, vs);
        // The vehicle got only the lower 70 % of its box, to leave headroom for the rider, whose
        // size follows from the vehicle's own scale.
        double s = g.riderScale * (vk == VehiclePainter::Bicycle ? 0.62 : 0.58);
        p.sitting = true;
        p.armR = 80;
        p.armL = 70;
        // drawAt takes the top of the body, and the hips are 110 units below it, so 118 puts them
        // 8 units above the seat. Frame 2 lifts the rider a little.
        AnimalPainter::drawAt(cr, ak, g.seatX + 4 * s,
                              g.seatY - 118 * s - (second ? 1.5 * g.riderScale : 0), s, p);
    } else {
        VehicleGeometry g = VehiclePainter::draw(cr, vk, vx, vy, vw, vh, vs);
        if (vk == VehiclePainter::Plane) {
            // The pilot looks out of the cockpit over the fuselage.
            double r = g.riderScale * 13;
            // Drawn after the plane, so the head lies over it; its circle reaches from 1.75 r
            // above the seat to 0.25 r below.
            AnimalPainter::drawHead(cr, ak, g.seatX - r * 0.2, g.seatY - r * 0.75, r, p);
        } else {
            // The chosen animal gets window 3 of the bus, because windows 0 to 2 go to the
            // passengers below. VehiclePainter must supply at least that many windows, or at()
            // throws.
            const auto& win = (vk == VehiclePainter::Bus)   ? g.windows.at(3)
                              : (vk == VehiclePainter::Car) ? g.windows.at(1)
                                                            : g.windows.at(0);
            if (vk == VehiclePainter::Train) {
                // The driver looks out of the cab's window, drawn to the cab's scale: the head
                // a little wider than the window, its top just over the window's frame.
                cairo_save(cr);
                // The clip reaches past the window at the top and sides but ends exactly at its
                // bottom edge. The head's circle would go down to 1.1 of the window's height, so
                // the chin is cut off at the sill.
                cairo_rectangle(cr, win.x - win.w * 0.3, win.y - win.h * 0.35, win.w * 1.6,
                                win.h * 1.35);
                cairo_clip(cr);
                AnimalPainter::drawHead(cr, ak, win.x + win.w * 0.5, win.y + win.h * 0.6,
                                        win.h * 0.5, p);
                cairo_restore(cr);
            } else {
                cairo_save(cr);
                // Here the clip is the window itself: the head's circle runs from 0.08 to 1.2 of
                // its height, so the lower part disappears behind the body.
                cairo_rectangle(cr, win.x, win.y, win.w, win.h);
                cairo_clip(cr);
                AnimalPainter::drawHead(cr, ak, win.x + win.w * 0.5, win.y + win.h * 0.64,
                                        win.h * 0.56, p);
                cairo_restore(cr);
            }
            if (vk == VehiclePainter::Bus) {
                // More passengers wave from the other windows.
                for (int i = 0; i < 3; ++i) {
                    const auto& w2 = g.windows.at(i);
                    // Each window needs its own save and restore: a cairo clip can only shrink, so
                    // a second window clipped within the first would show nothing.
                    cairo_save(cr);
                    cairo_rectangle(cr, w2.x, w2.y, w2.w, w2.h);
                    cairo_clip(cr);
                    AnimalPose q;
                    // The passengers take turns: windows 0 and 2 open their mouths on frame 1,
                    // window 1 on frame 2.
                    q.mouth = (i + index) % 2 ? 0.5 : 0;
                    AnimalPainter::Kind others[] = {AnimalPainter::Rabbit, AnimalPainter::Dog,
                                                    AnimalPainter::Cat};
                    AnimalPainter::drawHead(cr, others[i], w2.x + w2.w / 2, w2.y + w2.h * 0.66,
                                            w2.h * 0.36, q);
                    cairo_restore(cr);
                }
            }
        }
    }
    return true;
}

bool FigurePainter::animal(cairo_t* cr, int w, int h, const RecipeArgs& a, int index) {
    // A single picture comes with index 0 and names its frame in the argument "frame"; in an
    // animation the index decides.
    int i = index > 0 ? index : a.integer("frame", 1);
    AnimalPainter::draw(cr, kindArg(a), 4, 4, w - 8, h - 8, storyPose(a.str("pose"), i));
    return true;
}

bool FigurePainter::bubble(cairo_t* cr, int, int, const RecipeArgs& a, int index) {
    const bool open = a.str("anim") == "open";
    // Opening goes through 0, 0.4, 0.75 and 1 on frames 1 to 4; any other animation keeps the full
    // size.
    double grow = open ? (index == 1 ? 0 : (index == 2 ? 0.4 : (index == 3 ? 0.75 : 1.0))) : 1.0;
    // Frames 1 to 3 give -0.03, 0 and 0.03. The width takes 1 + wob and the height 1 - wob, so the
    // cloud widens as it flattens.
    double wob = open ? 0 : (index - 2) * 0.03;
    const double ink = 3.5;
    // The cloud's centre is design (388, 236) on both sprites: the opening one stands at
    // (379, 278), the wobbling one at (392, 270), each 260 x 200.
    const double cx = open ? 139 : 126, cy = open ? 142 : 134;
    // The centre above follows from each sprite's place: the opening one's left edge is 379 - 130
    // = 249 and 388 - 249 = 139; its top is 278 + 100 = 378 and 378 - 236 = 142. Moving a sprite
    // needs new numbers, or the cloud jumps when one replaces the other.
    const double rx = 100, ry = 47;
    // Trailing puffs towards the animal's head at the bottom left.
    Paint::circle(cr, cx - 112, cy + 54, 8);
    Paint::fillInk(cr, C(0xffffff), ink * 0.8);
    if (!open || index >= 2) {
        Paint::circle(cr, cx - 90, cy + 40, 12);
        Paint::fillInk(cr, C(0xffffff), ink * 0.8);
    }
    // Frame 1 of the opening has no cloud yet. It must be skipped, not drawn at size 0: scaling by
    // 0 puts a cairo context into an error state that stops all later drawing.
    if (grow > 0) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, grow * (1 + wob), grow * (1 - wob));
        // Bumps on an ellipse inside the outline, so the cloud keeps within rx x ry.
        const int bumps = 12;
        const double br = 20;
        for (int k = 0; k < bumps; ++k) {
            double t = k * 2 * M_PI / bumps + (open ? 0 : index * 0.15);
            // The centres lie on an ellipse of 80 x 27, and a bump's radius of 20 brings the reach
            // to exactly 100 x 47.
            Paint::circle(cr, std::cos(t) * (rx - br), std::sin(t) * (ry - br), br);
        }
        Paint::ellipse(cr, 0, 0, rx - 6, ry - 6);
        // Divided by the scale so the outline looks equally thick at every size: at 0.4 it is 8.75
        // units, which is 3.5 pixels again.
        Paint::fillInkUnion(cr, C(0xffffff), ink / std::fmax(grow, 0.3));
        cairo_restore(cr);
    }
    return true;
}

bool FigurePainter::smoke(cairo_t* cr, int w, int h, const RecipeArgs& a, int index, int count) {
    const bool fromLeft = a.str("from") != "right";
    const int puffs = 4;
    // Counts down so that the oldest puff, which is the largest, highest and faintest, is painted
    // first and the fresh one lies on top.
    for (int k = puffs - 1; k >= 0; --k) {
        // Four puffs share one path a quarter apart, and the whole animation moves each up to
        // where the next began, so it loops without a jump. With 3 frames, puff 1 on frame 2 is at
        // (1 + 1/3) / 4 = 0.33. The cast keeps the division from rounding down to 0.
        double t = std::fmod((k + (index - 1) / static_cast<double>(count)) / puffs, 1.0);
        double r = w * (0.1 + 0.14 * t);
        double x = fromLeft ? w * (0.2 + 0.45 * t) : w * (0.8 - 0.45 * t);
        double y = h * (0.86 - 0.62 * t);
        puff(cr, x, y, r, 1.0 - 0.6 * t, k + index);
    }
    return true;
}

bool FigurePainter::poof(cairo_t* cr, int w, int h, int index, int count) {
    // Needs at least two frames, as it divides by count - 1.
    double t = (index - 1) / static_cast<double>(count - 1);  // 0 .. 1
    double cx = w / 2.0, cy = h * 0.55;
    // Grows over the first half, then thins out into sparkles.
    double size = t < 0.5 ? 0.35 + 1.3 * t : 1.0;
    double alpha = t < 0.6 ? 1.0 : 1.0 - (t - 0.6) * 2.2;
    // The last frame leaves out the cloud and shows only the stars.
    if (index < count) {
        for (int k = 0; k < 8; ++k) {
            double ang = k * M_PI / 4 + t;
            Paint::circle(cr, cx + std::cos(ang) * w * 0.26 * size,
                          cy + std::sin(ang) * h * 0.24 * size, w * 0.2 * size);
        }
        Paint::circle(cr, cx, cy, w * 0.28 * size);
        Paint::fillInkUnion(cr, C(0xf7f4ff), 3.5, std::fmax(0.15, alpha));
    }
    static const uint32_t colors[] = {0xffd23f, 0xff7ab6, 0x7ad7ff, 0x9be36b};
    // One more star each frame, starting with 5, on a ring that widens from 0.2 to 0.45 of the
    // width; with their own radius of 0.04 they stay within the frame's sides.
    int stars = 4 + index;
    for (int k = 0; k < stars; ++k) {
        double ang = k * 2 * M_PI / stars + index * 0.4;
        double rr = (0.2 + 0.25 * t) * w;
        Paint::star(cr, cx + std::cos(ang) * rr, cy + std::sin(ang) * rr * 0.9, w * 0.04, w * 0.018,
                    5, ang);
        Paint::fillInk(cr, Paint::hex(colors[k % 4]), 2);
    }
    return true;
}

bool FigurePainter::town(cairo_t* cr, int w, int h, const RecipeArgs& a, int index) {
    const std::string name = a.str("name");
    // Outlines are 3 % of the shorter side but at least 2.5, which applies to frames under about
    // 83 pixels.
    const double ink = std::fmax(2.5, std::fmin(w, h) * 0.03);
    if (name == "bush") {
        ScenePainter::bush(cr, w / 2.0, h - ink, w - 2 * ink, h - 2 * ink, 4);
    } else if (name == "trafficlight") {
        // Any colour but "red" lights the green lamp; the yellow one stays dark.
        bool red = a.str("color") == "red";
        Paint::limb(cr, w / 2.0, h * 0.55, w / 2.0, h - 4, w * 0.16, C(0x6b7480), ink * 0.8);
        Paint::roundRect(cr, w * 0.12, ink, w * 0.76, h * 0.58, w * 0.2);
        Paint::fillInk(cr, C(0x3b3b46), ink);
        const Rgb lit[] = {C(0xff3b30), C(0xffc928), C(0x39d353)};
        for (int i = 0; i < 3; ++i) {
            bool on = (red && i == 0) || (!red && i == 2);
            double cy = ink + h * 0.58 * (i + 0.5) / 3;
            if (on) Paint::glow(cr, w / 2.0, cy, w * 0.45, w * 0.45, lit[i], 0.7);
            Paint::circle(cr, w / 2.0, cy, w * 0.2);
            Paint::fillInk(cr, on ? lit[i] : Paint::shade(lit[i], -0.6), ink * 0.6);
        }
    } else if (name == "mushroom") {
        // A mushroom house whose chimney pops: frame 2 squashes, frame 3 puffs.
        double squash = index == 2 ? 0.06 : 0;
        cairo_save(cr);
        // The squash is about the middle of the bottom edge, so the house stays on the ground
        // while it gets 6 % wider and 6 % lower.
        cairo_translate(cr, w / 2.0, h);
        cairo_scale(cr, 1 + squash, 1 - squash);
        cairo_translate(cr, -w / 2.0, -h);
        Paint::roundRect(cr, w * 0.62, h * 0.18, w * 0.12, h * 0.22, 3);
        Paint::fillInk(cr, C(0x8b5a2b), ink * 0.8);
        Paint::roundRect(cr, w * 0.28, h * 0.5, w * 0.44, h * 0.48, w * 0.1);
        Paint::fillInk(cr, C(0xfff3d6), ink);
        Paint::roundRect(cr, w * 0.43, h * 0.7, w * 0.14, h * 0.28, w * 0.06);
        Paint::fillInk(cr, C(0x8b5a2b), ink * 0.8);
        cairo_move_to(cr, w * 0.04, h * 0.56);
        cairo_curve_to(cr, w * 0.04, h * 0.15, w * 0.96, h * 0.15, w * 0.96, h * 0.56);
        cairo_close_path(cr);
        Paint::fillInk(cr, C(0xef4a4a), ink);
        for (int i = 0; i < 4; ++i) {
            Paint::circle(cr, w * (0.2 + i * 0.2), h * (0.42 - (i % 2) * 0.08), w * 0.06);
            Paint::fill(cr, C(0xffffff));
        }
        // Undone before the puff is drawn, so the smoke is not squashed with the house.
        cairo_restore(cr);
        if (index >= 2) {
            double r = index == 3 ? w * 0.2 : w * 0.1;
            puff(cr, w * 0.68, h * 0.1 + (index == 3 ? 0 : h * 0.05), r, 1.0, index);
        }
    } else if (name == "bubble") {
        double cx = w / 2.0, cy = h / 2.0, r = w / 2.0 - ink;
        Paint::circle(cr, cx, cy, r);
        Paint::fill(cr, C(0xbfe8ff), 0.35);
        ScenePainter::house(cr, cx, cy + r * 0.45, r * 0.9, r * 0.9, 0xffe08a, 0x2f7fe0);
        // Clears any path left over: cairo_arc would otherwise draw a straight line from the
        // current point to the start of the circle. The outline comes after the house so that it
        // lies over it.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        Paint::color(cr, C(0x7ad7ff));
        cairo_set_line_width(cr, ink);
        cairo_stroke(cr);
        Paint::ellipse(cr, cx - r * 0.45, cy - r * 0.5, r * 0.2, r * 0.12);
        Paint::fill(cr, C(0xffffff), 0.9);
    } else if (name == "doghouse") {
        // The kennel; the dog comes out through the door (frames 1 to 7) and barks (8, 9).
        double dx = w * 0.5, doorTop = h * 0.5, doorW = w * 0.36;
        Paint::roundRect(cr, w * 0.1, h * 0.4, w * 0.8, h * 0.58, 6);
        Paint::fillInk(cr, C(0xffc928), ink);
        cairo_move_to(cr, w * 0.02, h * 0.46);
        cairo_line_to(cr, w * 0.5, h * 0.08);
        cairo_line_to(cr, w * 0.98, h * 0.46);
        cairo_close_path(cr);
        Paint::fillInk(cr, C(0xef4a4a), ink);
        Paint::roundRect(cr, dx - doorW / 2, doorTop, doorW, h * 0.48, doorW / 2);
        Paint::fillInk(cr, C(0x3b2a2a), ink * 0.8);
        int step = std::min(index, 7);
        // Frame 1 gives 0 and frame 7 gives 1; the barking frames 8 and 9 stay at 1 because step
        // stops at 7.
        double out = (step - 1) / 6.0;  // 0 hidden .. 1 fully out
        AnimalPose p;
        p.mouth = index == 8 ? 1 : (index == 9 ? 0.3 : 0);
        p.ear = index == 8 ? 10 : 0;
        if (index >= 2) {
            double r = w * 0.17;
            double hy = h * 0.98 - r * 0.2 - out * h * 0.32;
            cairo_save(cr);
            // On frames 2 and 3 the head is still inside, so it is cut to the door's shape. From
            // frame 4, where out is 0.5, it comes in front and may cover the door's edge.
            if (out < 0.5) {
                Paint::roundRect(cr, dx - doorW / 2, doorTop, doorW, h * 0.48, doorW / 2);
                cairo_clip(cr);
            }
            AnimalPainter::drawHead(cr, AnimalPainter::Dog, dx, hy, r, p);
            cairo_restore(cr);
            if (index >= 6) {
                for (int s = -1; s <= 1; s += 2) {
                    Paint::ellipse(cr, dx + s * r * 0.6, h * 0.93, r * 0.35, r * 0.22);
                    Paint::fillInk(cr, C(0xf6e0c0), ink * 0.7);
                }
            }
        }
        if (index == 8) {
            for (int k = 0; k < 3; ++k) {
                double t = -0.5 + k * 0.5;
                Paint::line(cr, w * 0.8 + std::cos(t) * 6, h * 0.42 + std::sin(t) * 16,
                            w * 0.8 + std::cos(t) * 22, h * 0.42 + std::sin(t) * 30, ink,
                            Paint::ink());
            }
        }
    } else if (name == "flower") {
        Paint::limb(cr, w / 2.0, h * 0.45, w / 2.0, h - 3, w * 0.08, C(0x3f9a3a), ink * 0.6);
        for (int s = -1; s <= 1; s += 2) {
            Paint::ellipse(cr, w / 2.0 + s * w * 0.2, h * 0.78, w * 0.18, h * 0.07);
            Paint::fillInk(cr, C(0x5cbf4a), ink * 0.6);
        }
        for (int i = 0; i < 6; ++i) {
            double t = i * M_PI / 3;
            // Both offsets use the width, so the petals form a true circle even when the frame is
            // taller than it is wide.
            Paint::circle(cr, w / 2.0 + std::sin(t) * w * 0.24, h * 0.3 - std::cos(t) * w * 0.24,
                          w * 0.18);
        }
        Paint::fillInkUnion(cr, C(0xff7ab6), ink * 0.7);
        Paint::circle(cr, w / 2.0, h * 0.3, w * 0.15);
        Paint::fillInk(cr, C(0xffd23f), ink * 0.7);
    } else if (name == "tree") {
        ScenePainter::tree(cr, w / 2.0, h - 4, std::min(h * 0.92, w * 1.08), 9);
    } else if (name == "cloud") {
        // Dry white cloud (frame 1) or a grey rain cloud whose drops fall (frames 2 and 3).
        bool raining = index >= 2;
        // The cloud keeps to the top 55 % of the frame in dry weather too, so it does not move
        // when the rain starts below it.
        double ch = h * 0.55;
        if (raining) {
            for (int k = 0; k < 7; ++k) {
                double x = w * (0.15 + 0.7 * k / 6.0);
                // Each drop sits in one of three rows, 0.1 of the height apart. From frame 2 to 3
                // it falls by one row, and one in the lowest row starts again at the top: drop 0
                // goes from row 2 to row 0.
                double y = ch + h * 0.08 + ((k + index) % 3) * h * 0.1;
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x + 5, y + 10, x + 5, y + 16, x, y + 16);
                cairo_curve_to(cr, x - 5, y + 16, x - 5, y + 10, x, y);
                cairo_close_path(cr);
                Paint::fillInk(cr, C(0x4fb3e8), 1.8);
            }
        }
        // Here "kind" is a number, 1 when absent, not an animal's name as in kindArg.
        Paint::cloud(cr, w / 2.0, ch / 2 + 4, w - 10, ch - 8, a.integer("kind", 1) * 3);
        Paint::fillInkUnion(cr, raining ? C(0xb8c4d6) : C(0xffffff), ink * 0.8);
        AnimalPose face;
        double fx = w / 2.0, fy = ch * 0.62;
        Paint::circle(cr, fx - w * 0.08, fy, w * 0.025);
        Paint::circle(cr, fx + w * 0.08, fy, w * 0.025);
        Paint::fill(cr, Paint::ink());
        cairo_new_path(cr);
        if (raining) {
            // Cairo's angles grow clockwise on screen. This arc ends at a smaller angle than it
            // starts, so cairo adds a full turn and passes over the top: a frown. The other passes
            // through the bottom: a smile. The frown's centre is set lower because its curve lies
            // above it.
            cairo_arc(cr, fx, fy + w * 0.07, w * 0.05, M_PI + 0.5, -0.5);
        } else {
            cairo_arc(cr, fx, fy + w * 0.01, w * 0.05, 0.5, M_PI - 0.5);
        }
        Paint::color(cr, Paint::ink());
        cairo_set_line_width(cr, ink * 0.6);
        cairo_stroke(cr);
    } else {
        // An unknown name draws nothing and is left to the caller to report.
        return false;
    }
    return true;
}

}  // namespace assetgen
