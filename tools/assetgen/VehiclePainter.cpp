/*
 * Draws six side-view vehicles with cairo and reports where riders fit in them. draw() fits the
 * unit box into the caller's rectangle, sets the transform and calls drawBody(), which picks a
 * drawing function by kind. Those functions work in vehicle units, paint back to front, and put
 * seat and window positions into the shared VehicleGeometry while the transform is still active,
 * since it turns them into pixels. Wheels are painted before the bob shift, so they stay on the
 * ground while the body lifts. Silhouettes and held vehicles are first collected in a cairo group,
 * whose shape then serves as a mask.
 */
#include "VehiclePainter.h"

#include <cmath>

namespace assetgen {

namespace {

const double kTau = 2 * M_PI;

Rgb C(uint32_t v) {
    return Paint::hex(v);
}

// Records a window rectangle given in vehicle units as canvas pixels.
void addWindow(cairo_t* cr, VehicleGeometry& geo, double x, double y, double w, double h) {
    // Two opposite corners are enough because the transform set by draw() only moves, scales and
    // mirrors; a rotated one would need all four. Mirroring swaps left and right, so x0 can be
    // greater than x1, and fmin and fabs turn the pair back into a top left corner with a positive
    // size. The car's rear window, x 62 to 100 of 200 units, mirrors to 138 and 100 and is stored
    // from 100 with width 38, before scaling.
    double x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    geo.windows.push_back(VehicleGeometry::Window{std::fmin(x0, x1), std::fmin(y0, y1),
                                                  std::fabs(x1 - x0), std::fabs(y1 - y0)});
}

// Works on the path the caller has just built, so the pane's outline must come directly before
// this call.
void glass(cairo_t* cr, double ink) {
    Paint::fillInk(cr, C(0xaee4ff), ink);
}

// A white gleam across a window.
void gleam(cairo_t* cr, double x, double y, double w, double h) {
    // The band is a parallelogram a fifth of w wide, starting 15 percent in from the left, top and
    // bottom. For the box 62, 22, 34, 22 it spans x 67.1 to 73.9 at y 40.7 and x 77.3 to 84.1 at y
    // 25.3. No clip is set, so the box passed in has to lie within the glass.
    cairo_save(cr);
    Paint::color(cr, C(0xffffff), 0.7);
    cairo_move_to(cr, x + w * 0.15, y + h * 0.85);
    cairo_line_to(cr, x + w * 0.35, y + h * 0.85);
    cairo_line_to(cr, x + w * 0.65, y + h * 0.15);
    cairo_line_to(cr, x + w * 0.45, y + h * 0.15);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawBicycle(cairo_t* cr, const VehicleStyle& st, double ink, VehicleGeometry& geo) {
    const double a = st.phase * kTau / 8;  // one spoke spacing per cycle
    Rgb frame = C(0xe8413c);
    VehiclePainter::wheel(cr, 34, 71, 27, a, 8, 0.84, C(0xe6edf3), ink);
    VehiclePainter::wheel(cr, 126, 71, 27, a, 8, 0.84, C(0xe6edf3), ink);
    cairo_save(cr);
    cairo_translate(cr, 0, -st.bob);
    // The tubes share these joints, so moving one joint moves every tube that meets there. Rx, Ry
    // and Fx, Fy repeat the wheel centres given as plain numbers to wheel() above; change both
    // together or the frame leaves the hubs.
    const double Rx = 34, Ry = 71, Cx = 74, Cy = 72, Sx = 64, Sy = 34, Hx = 112, Hy = 32, Fx = 126,
                 Fy = 71;
    // Chain from the chainring to the rear sprocket.
    Paint::line(cr, Cx, Cy - 8, Rx, Ry - 4, 1.6, Paint::ink());
    // The two chain runs start 8 units from the centre of the chainring, which is its radius, and
    // close in to 4 units at the rear hub. The frame and the chainring are painted later and cover
    // the ends.
    Paint::line(cr, Cx, Cy + 8, Rx, Ry + 4, 1.6, Paint::ink());
    Paint::limb(cr, Rx, Ry, Cx, Cy, 4.5, frame, ink * 0.8);
    Paint::limb(cr, Rx, Ry, Sx, Sy, 4.5, frame, ink * 0.8);
    Paint::limb(cr, Sx, Sy, Cx, Cy, 5, frame, ink * 0.8);
    Paint::limb(cr, Sx, Sy, Hx, Hy, 5, frame, ink * 0.8);
    Paint::limb(cr, Hx, Hy, Cx, Cy, 5.5, frame, ink * 0.8);
    Paint::limb(cr, Hx, Hy, Fx, Fy, 4.5, C(0xb9c3cc), ink * 0.8);
    // Seat post and saddle.
    Paint::limb(cr, Sx, Sy, Sx - 3, 22, 3.5, C(0xb9c3cc), ink * 0.7);
    cairo_move_to(cr, Sx - 16, 19);
    cairo_curve_to(cr, Sx - 10, 14, Sx + 4, 15, Sx + 8, 19);
    cairo_curve_to(cr, Sx + 2, 24, Sx - 12, 24, Sx - 16, 19);
    cairo_close_path(cr);
    Paint::fillInk(cr, C(0x4a3b35), ink * 0.8);
    // Stem, handlebar and grip, bell.
    Paint::limb(cr, Hx, Hy, Hx - 3, 18, 3.5, C(0xb9c3cc), ink * 0.7);
    Paint::limb(cr, Hx - 3, 18, Hx - 14, 14, 3.5, C(0xb9c3cc), ink * 0.7);
    Paint::limb(cr, Hx - 14, 14, Hx - 20, 15, 5, C(0x3b3b46), ink * 0.6);
    Paint::circle(cr, Hx + 1, 14, 3.2);
    Paint::fillInk(cr, C(0xffd23f), ink * 0.6);
    // Basket in front of the bar.
    Paint::roundRect(cr, Hx + 4, 20, 22, 16, 3);
    Paint::fillInk(cr, C(0xd89a4e), ink * 0.8);
    // Three slats at x 121.5, 127 and 132.5 split the 22 unit wide basket into four equal gaps.
    for (int i = 1; i < 4; ++i)
        Paint::line(cr, Hx + 4 + i * 5.5, 21, Hx + 4 + i * 5.5, 35, 1.2, C(0x9c6a2e));
    Paint::line(cr, Hx + 5, 28, Hx + 25, 28, 1.2, C(0x9c6a2e));
    // Chainring and a crank that turns with the wheels.
    Paint::circle(cr, Cx, Cy, 8);
    Paint::fillInk(cr, C(0xc9d1d8), ink * 0.8);
    // The crank makes a full turn per phase cycle, while the wheels move on by one spoke spacing.
    // Canvas y grows downwards, so phase 0.25 puts the pedal at 74, 83, straight below the
    // chainring.
    double ca = st.phase * kTau;
    double px = Cx + 11 * std::cos(ca), py = Cy + 11 * std::sin(ca);
    Paint::limb(cr, Cx, Cy, px, py, 3, C(0x7d8790), ink * 0.6);
    // The pedal is placed around the crank's end without any rotation, so it stays level all the
    // way round.
    Paint::roundRect(cr, px - 5, py - 2, 10, 4, 1.5);
    Paint::fillInk(cr, C(0x3b3b46), ink * 0.5);
    geo.seatX = Sx - 4;
    geo.seatY = 17;
    cairo_user_to_device(cr, &geo.seatX, &geo.seatY);
    cairo_restore(cr);
}

void drawMotorcycle(cairo_t* cr, const VehicleStyle& st, double ink, VehicleGeometry& geo) {
    // The divisor has to equal the spoke count passed to wheel(). With five spokes a cycle turns
    // the wheel by 72 degrees, and the spokes at phase 1 lie on the angles they had at phase 0.
    const double a = st.phase * kTau / 5;
    VehiclePainter::wheel(cr, 30, 76, 23, a, 5, 0.62, C(0xd5dde4), ink);
    VehiclePainter::wheel(cr, 116, 76, 23, a, 5, 0.62, C(0xd5dde4), ink);
    cairo_save(cr);
    cairo_translate(cr, 0, -st.bob);
    Rgb body = C(0x2f7fe0);
    // Front fork.
    Paint::limb(cr, 102, 30, 116, 76, 5, C(0xb9c3cc), ink * 0.8);
    // Rear fender over the back wheel.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 30, 76, 28, M_PI * 1.08, M_PI * 1.85);
    // The inner arc runs backwards from where the outer one ends, which closes the two into a band
    // 4 units thick. Its inner radius of 24 leaves 1 unit of air around the tyre of radius 23.
    cairo_arc_negative(cr, 30, 76, 24, M_PI * 1.85, M_PI * 1.08);
    cairo_close_path(cr);
    Paint::fillInk(cr, body, ink);
    // Exhaust pipe.
    Paint::limb(cr, 64, 68, 12, 60, 6, C(0xd7dde3), ink * 0.8);
    Paint::circle(cr, 10, 60, 3.5);
    Paint::fillInk(cr, C(0x5b6470), ink * 0.6);
    // Engine block with fins.
    Paint::roundRect(cr, 54, 50, 32, 22, 5);
    Paint::fillInk(cr, C(0x8b96a3), ink);
    for (int i = 0; i < 3; ++i) Paint::line(cr, 58, 56 + i * 5, 82, 56 + i * 5, 1.5, C(0x5b6470));
    // Side panel under the seat, tank and a stripe.
    cairo_move_to(cr, 20, 44);
    cairo_line_to(cr, 64, 44);
    cairo_line_to(cr, 58, 60);
    cairo_line_to(cr, 30, 58);
    cairo_close_path(cr);
    Paint::fillInk(cr, body, ink);
    cairo_move_to(cr, 58, 46);
    cairo_curve_to(cr, 60, 28, 80, 24, 100, 30);
    cairo_line_to(cr, 98, 48);
    cairo_curve_to(cr, 86, 52, 70, 52, 58, 46);
    cairo_close_path(cr);
    Paint::fillInk(cr, body, ink);
    cairo_move_to(cr, 64, 40);
    cairo_curve_to(cr, 72, 33, 86, 32, 96, 35);
    Paint::color(cr, C(0xffd23f));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Seat.
    cairo_move_to(cr, 16, 44);
    cairo_curve_to(cr, 18, 34, 44, 34, 62, 38);
    cairo_line_to(cr, 62, 45);
    cairo_line_to(cr, 16, 46);
    cairo_close_path(cr);
    Paint::fillInk(cr, C(0x3b3b46), ink);
    // Windscreen, handlebar, headlight.
    cairo_move_to(cr, 98, 26);
    cairo_curve_to(cr, 94, 16, 96, 8, 102, 4);
    cairo_line_to(cr, 108, 6);
    cairo_curve_to(cr, 104, 14, 106, 22, 108, 28);
    cairo_close_path(cr);
    Paint::fillInk(cr, C(0xbfeaff), ink * 0.8, 0.85);
    Paint::limb(cr, 100, 24, 90, 20, 3.5, C(0x3b3b46), ink * 0.6);
    Paint::circle(cr, 110, 34, 7);
    Paint::fillInk(cr, C(0xfff3a0), ink);
    // The glow is centred 12 units ahead of the lamp at x 110, so it falls in front of the
    // vehicle. It is part of the drawing, so in a silhouette or held picture it also adds to the
    // masked shape.
    if (st.lightsOn) Paint::glow(cr, 122, 34, 14, 9, C(0xfff3a0), 0.8);
    geo.seatX = 38;
    geo.seatY = 36;
    cairo_user_to_device(cr, &geo.seatX, &geo.seatY);
    cairo_restore(cr);
}

void drawCar(cairo_t* cr, const VehicleStyle& st, double ink, VehicleGeometry& geo) {
    const double a = st.phase * kTau / 5;
    Rgb body = C(0xef4a4a);
    // Dark wheel arches behind the wheels.
    Paint::circle(cr, 48, 78, 21);
    Paint::circle(cr, 152, 78, 21);
    Paint::fill(cr, C(0x3b2a2a));
    VehiclePainter::wheel(cr, 48, 81, 17, a, 5, 0.55, C(0xd5dde4), ink);
    VehiclePainter::wheel(cr, 152, 81, 17, a, 5, 0.55, C(0xd5dde4), ink);
    cairo_save(cr);
    cairo_translate(cr, 0, -st.bob);
    // Cabin, then the body over its lower edge.
    cairo_move_to(cr, 46, 48);
    cairo_line_to(cr, 66, 16);
    cairo_curve_to(cr, 68, 13, 70, 12, 74, 12);
    cairo_line_to(cr, 134, 12);
    cairo_curve_to(cr, 138, 12, 140, 13, 142, 16);
    cairo_line_to(cr, 164, 48);
    cairo_close_path(cr);
    Paint::fillInk(cr, body, ink);
    cairo_move_to(cr, 58, 46);
    cairo_line_to(cr, 73, 20);
    cairo_line_to(cr, 100, 20);
    cairo_line_to(cr, 100, 46);
    cairo_close_path(cr);
    glass(cr, ink * 0.8);
    gleam(cr, 62, 22, 34, 22);
    cairo_move_to(cr, 107, 46);
    cairo_line_to(cr, 107, 20);
    cairo_line_to(cr, 134, 20);
    cairo_line_to(cr, 151, 46);
    cairo_close_path(cr);
    glass(cr, ink * 0.8);
    gleam(cr, 110, 22, 34, 22);
    // The recorded rectangles simplify the slanted panes. The rear pane's left edge leans from x
    // 58 at the bottom to 73 at the top, and its rectangle starts between them at 62.
    addWindow(cr, geo, 62, 20, 38, 26);
    addWindow(cr, geo, 107, 20, 38, 26);
    // Body with the wheel cut-outs.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 6, 58);
    cairo_curve_to(cr, 6, 48, 12, 44, 24, 44);
    cairo_line_to(cr, 176, 44);
    cairo_curve_to(cr, 190, 44, 196, 50, 196, 62);
    cairo_line_to(cr, 196, 76);
    cairo_line_to(cr, 174, 76);
    // Going the negative way from -0.18 to pi + 0.18 takes the arc over the top of the wheel, up
    // to y 58, instead of under it. The angle makes the arc begin at about 173.6, 76.1, right
    // where the bottom edge stops at 174, 76. A new radius or centre needs a new angle, or the
    // edge gets a kink.
    cairo_arc_negative(cr, 152, 80, 22, -0.18, M_PI + 0.18);
    cairo_line_to(cr, 70, 76);
    cairo_arc_negative(cr, 48, 80, 22, -0.18, M_PI + 0.18);
    cairo_line_to(cr, 6, 76);
    cairo_close_path(cr);
    Paint::fillInk(cr, body, ink);
    // Door line, handle, lights, bumpers.
    Paint::line(cr, 104, 48, 104, 74, ink * 0.8, Paint::ink());
    Paint::roundRect(cr, 110, 52, 10, 3.5, 1.5);
    Paint::fill(cr, C(0xffffff), 0.9);
    Paint::ellipse(cr, 188, 54, 6, 5);
    Paint::fillInk(cr, C(0xfff3a0), ink * 0.8);
    if (st.lightsOn) Paint::glow(cr, 198, 56, 12, 8, C(0xfff3a0), 0.8);
    Paint::roundRect(cr, 6, 50, 6, 8, 2);
    Paint::fillInk(cr, C(0xff9c2a), ink * 0.6);
    Paint::roundRect(cr, 178, 68, 21, 8, 4);
    Paint::fillInk(cr, C(0xc9d1d8), ink * 0.8);
    Paint::roundRect(cr, 1, 68, 19, 8, 4);
    Paint::fillInk(cr, C(0xc9d1d8), ink * 0.8);
    // This point lies inside the front window, which spans x 107 to 145 and y 20 to 46.
    geo.seatX = 120;
    geo.seatY = 33;
    cairo_user_to_device(cr, &geo.seatX, &geo.seatY);
    cairo_restore(cr);
}

void drawBus(cairo_t* cr, const VehicleStyle& st, double ink, VehicleGeometry& geo) {
    const double a = st.phase * kTau / 6;
    Rgb body = C(0xffc928);
    Paint::circle(cr, 40, 84, 17);
    Paint::circle(cr, 138, 84, 17);
    Paint::fill(cr, C(0x3b2a2a));
    VehiclePainter::wheel(cr, 40, 86, 13.5, a, 6, 0.55, C(0xd5dde4), ink);
    VehiclePainter::wheel(cr, 138, 86, 13.5, a, 6, 0.55, C(0xd5dde4), ink);
    cairo_save(cr);
    cairo_translate(cr, 0, -st.bob);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 4, 18);
    cairo_curve_to(cr, 4, 9, 9, 5, 18, 5);
    cairo_line_to(cr, 158, 5);
    cairo_curve_to(cr, 166, 5, 171, 10, 171, 20);
    cairo_line_to(cr, 171, 82);
    cairo_line_to(cr, 157, 82);
    // The same wheel cut-out as on the car: radius 19 and angle 0.2 start the arc at about 156.6,
    // 82.2, next to the bottom edge's end at 157, 82.
    cairo_arc_negative(cr, 138, 86, 19, -0.2, M_PI + 0.2);
    cairo_line_to(cr, 59, 82);
    cairo_arc_negative(cr, 40, 86, 19, -0.2, M_PI + 0.2);
    cairo_line_to(cr, 4, 82);
    cairo_close_path(cr);
    Paint::fillInk(cr, body, ink);
    // Orange stripe and the roof rail.
    cairo_rectangle(cr, 5, 56, 165, 7);
    Paint::fill(cr, C(0xff8a2a));
    Paint::line(cr, 18, 5, 158, 5, ink, Paint::ink());
    // Side windows.
    for (int i = 0; i < 4; ++i) {
        // The panes start at 11, 39.5, 68 and 96.5, so the last one ends at 120.5, clear of the
        // door at 126. They are recorded from rear to front; in a mirrored bus the first entry is
        // therefore the rightmost.
        double x = 11 + i * 28.5;
        Paint::roundRect(cr, x, 15, 24, 28, 4);
        glass(cr, ink * 0.8);
        gleam(cr, x + 2, 16, 20, 26);
        addWindow(cr, geo, x, 15, 24, 28);
    }
    // Door: two glass panels that fold back to the frame as the door opens.
    double dx = 126, dw = 22, dy = 14, dh = 66;
    Paint::roundRect(cr, dx, dy, dw, dh, 3);
    Paint::fillInk(cr, C(0x4b3a36), ink * 0.8);
    // Each panel is half the door wide when shut and keeps a fifth of that when open, so a folded
    // edge remains visible. Door 0 gives two panels of 11 units that meet, 0.5 gives 6.6 each with
    // a dark gap of 8.8, and 1 gives 2.2 each with a gap of 17.6. Values outside 0 to 1 are not
    // clamped here.
    double pw = dw / 2 * (1 - 0.8 * st.door);
    Paint::roundRect(cr, dx, dy, pw, dh, 2);
    Paint::fillInk(cr, C(0x9fd8f5), ink * 0.6);
    Paint::roundRect(cr, dx + dw - pw, dy, pw, dh, 2);
    Paint::fillInk(cr, C(0x9fd8f5), ink * 0.6);
    // Front windshield, headlight, bumper.
    Paint::roundRect(cr, 153, 12, 15, 38, 4);
    glass(cr, ink * 0.8);
    Paint::circle(cr, 164, 68, 4.5);
    Paint::fillInk(cr, C(0xfff3a0), ink * 0.7);
    if (st.lightsOn) Paint::glow(cr, 174, 68, 10, 7, C(0xfff3a0), 0.8);
    Paint::roundRect(cr, 150, 76, 24, 7, 3);
    Paint::fillInk(cr, C(0xc9d1d8), ink * 0.7);
    Paint::roundRect(cr, 1, 76, 20, 7, 3);
    Paint::fillInk(cr, C(0xc9d1d8), ink * 0.7);
    // The driver sits behind the windshield, which is not in the windows list, so this seat point
    // is the only record of that place.
    geo.seatX = 160;
    geo.seatY = 30;
    cairo_user_to_device(cr, &geo.seatX, &geo.seatY);
    cairo_restore(cr);
}

void drawPlane(cairo_t* cr, const VehicleStyle& st, double ink, VehicleGeometry& geo) {
    Rgb white = C(0xf6f7fb), blue = C(0x2f7fe0), red = C(0xef4a4a);
    // Landing gear first, so the fuselage covers the struts.
    Paint::limb(cr, 72, 62, 72, 86, 3.5, C(0x8b96a3), ink * 0.7);
    Paint::limb(cr, 112, 62, 112, 86, 3.5, C(0x8b96a3), ink * 0.7);
    VehiclePainter::wheel(cr, 72, 89, 8.5, st.phase * kTau / 4, 4, 0.5, C(0xd5dde4), ink * 0.8);
    VehiclePainter::wheel(cr, 112, 89, 8.5, st.phase * kTau / 4, 4, 0.5, C(0xd5dde4), ink * 0.8);
    Paint::limb(cr, 22, 56, 18, 80, 2.5, C(0x8b96a3), ink * 0.6);
    Paint::circle(cr, 18, 82, 4);
    Paint::fillInk(cr, C(0x3b3b46), ink * 0.6);
    cairo_save(cr);
    cairo_translate(cr, 0, -st.bob);
    // Tail fin.
    cairo_move_to(cr, 12, 46);
    cairo_line_to(cr, 4, 8);
    cairo_curve_to(cr, 4, 4, 8, 3, 12, 5);
    cairo_line_to(cr, 44, 40);
    cairo_close_path(cr);
    Paint::fillInk(cr, red, ink);
    // Fuselage.
    cairo_move_to(cr, 8, 44);
    cairo_curve_to(cr, 14, 38, 30, 35, 46, 34);
    cairo_line_to(cr, 116, 32);
    cairo_curve_to(cr, 140, 32, 152, 42, 152, 51);
    cairo_curve_to(cr, 152, 60, 140, 68, 116, 68);
    cairo_line_to(cr, 44, 66);
    cairo_curve_to(cr, 26, 65, 12, 56, 8, 44);
    cairo_close_path(cr);
    Paint::fillInk(cr, white, ink);
    // Blue belly stripe.
    cairo_save(cr);
    // This outline repeats the fuselage path above, point for point, to serve as a clip. A change
    // to the fuselage has to be made in both places, or the stripe will spill over or fall short.
    cairo_move_to(cr, 8, 44);
    cairo_curve_to(cr, 14, 38, 30, 35, 46, 34);
    cairo_line_to(cr, 116, 32);
    cairo_curve_to(cr, 140, 32, 152, 42, 152, 51);
    cairo_curve_to(cr, 152, 60, 140, 68, 116, 68);
    cairo_line_to(cr, 44, 66);
    cairo_curve_to(cr, 26, 65, 12, 56, 8, 44);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 55, 160, 5);
    Paint::fill(cr, blue);
    // Ends the clip as well as the inner save; without it the tail plane, wing and propeller would
    // be cut off at the fuselage.
    cairo_restore(cr);
    // Tail plane, windows, cockpit.
    Paint::ellipse(cr, 24, 50, 17, 4.5);
    Paint::fillInk(cr, red, ink * 0.9);
    for (int i = 0; i < 5; ++i) {
        Paint::circle(cr, 50 + i * 13, 45, 3.8);
        glass(cr, ink * 0.6);
        // The 8 unit square is centred on the round pane just drawn: for the first one, 46 to 54
        // across around x 50 and 41 to 49 down around y 45.
        addWindow(cr, geo, 46 + i * 13, 41, 8, 8);
    }
    cairo_move_to(cr, 122, 38);
    cairo_curve_to(cr, 132, 37, 140, 40, 145, 46);
    cairo_line_to(cr, 124, 47);
    cairo_close_path(cr);
    glass(cr, ink * 0.8);
    // Wing across the fuselage.
    cairo_move_to(cr, 60, 56);
    cairo_curve_to(cr, 70, 52, 100, 51, 114, 56);
    cairo_curve_to(cr, 110, 62, 76, 66, 60, 62);
    cairo_close_path(cr);
    Paint::fillInk(cr, blue, ink);
    // Spinner and propeller: the blade seen edge-on shortens as it turns.
    double pa = st.phase * M_PI;
    // The cosine runs over half a turn per cycle, and its absolute value is the same at both ends,
    // so the blade's length repeats without a jump. It is 36 units at phase 0, about 27.2 at 0.25
    // and 6 at 0.5. The added 6 keeps the ellipses from shrinking to nothing.
    double len = 30 * std::fabs(std::cos(pa)) + 6;
    Paint::ellipse(cr, 156, 51 - len / 2, 3.5, len / 2);
    Paint::fillInk(cr, C(0x6b7480), ink * 0.7);
    Paint::ellipse(cr, 156, 51 + len / 2, 3.5, len / 2);
    Paint::fillInk(cr, C(0x6b7480), ink * 0.7);
    // The spinner is painted after both blades so that it hides the place where they meet at y 51.
    cairo_move_to(cr, 150, 44);
    cairo_curve_to(cr, 158, 45, 162, 49, 162, 51);
    cairo_curve_to(cr, 162, 53, 158, 57, 150, 58);
    cairo_close_path(cr);
    Paint::fillInk(cr, red, ink * 0.8);
    geo.seatX = 132;
    geo.seatY = 40;
    cairo_user_to_device(cr, &geo.seatX, &geo.seatY);
    cairo_restore(cr);
}

void puff(cairo_t* cr, double cx, double cy, double r, double ink, double alpha) {
    // Offsets and radii are all fractions of r, so the cloud keeps its form as it grows. The three
    // circles go into one path before the single fill call.
    Paint::circle(cr, cx - r * 0.5, cy + r * 0.1, r * 0.7);
    Paint::circle(cr, cx + r * 0.45, cy + r * 0.15, r * 0.65);
    Paint::circle(cr, cx, cy - r * 0.3, r * 0.75);
    Paint::fillInkUnion(cr, C(0xf4f6fa), ink * 0.6, alpha);
}

void drawTrain(cairo_t* cr, const VehicleStyle& st, double ink, VehicleGeometry& geo) {
    // A full turn per cycle, unlike the spoke-spacing steps of the other vehicles, because the
    // connecting rod has to come back to its starting place at phase 1.
    const double a = st.phase * kTau;
    Rgb cab = C(0xe54b4b), boiler = C(0x2fa84f), dark = C(0x3b3b46), gold = C(0xffc928);
    if (st.smoke >= 0) {
        // Puffs rise from the chimney and drift back as the phase goes round.
        for (int i = 0; i < 3; ++i) {
            // The three puffs are a third of a cycle apart, and fmod sends an old one back to the
            // chimney. Smoke 0.5 gives t of 0.5, 0.83 and 0.17; the first sits at 103, 8 with
            // radius 6.5 and alpha 0.75. They are painted before the chimney, so a new puff comes
            // out from behind it.
            double t = std::fmod(st.smoke + i / 3.0, 1.0);
            puff(cr, 118 - 30 * t, 6 - 4 * t + 4, 4 + 5 * t, ink, 1.0 - 0.5 * t);
        }
    }
    // Chassis.
    Paint::roundRect(cr, 6, 68, 150, 10, 3);
    Paint::fillInk(cr, dark, ink);
    // Wheels with a connecting rod.
    const double wx[3] = {34, 66, 98};
    for (double x : wx) VehiclePainter::wheel(cr, x, 85, 12.5, a / 1, 8, 0.7, C(0xe54b4b), ink);
    // The small front wheel has a lower centre so that both sizes touch the same ground line: 89 +
    // 8.5 and 85 + 12.5 are both 97.5.
    VehiclePainter::wheel(cr, 136, 89, 8.5, a, 6, 0.6, C(0xe54b4b), ink * 0.8);
    // The rod's pins circle 6 units from the wheel centres at the wheels' own angle. Both ends get
    // the same offset, which keeps the rod level: at phase 0.25 it lies at y 91. The bright mark
    // in wheel() is about 6.3 units out at that angle, so rod and mark travel together.
    double rx = 6 * std::cos(a), ry = 6 * std::sin(a);
    Paint::limb(cr, wx[0] + rx, 85 + ry, wx[2] + rx, 85 + ry, 3, C(0xd5dde4), ink * 0.6);
    // This second rod follows the third wheel's pin at one end, while the other end stays fixed at
    // 126, 78.
    Paint::limb(cr, wx[2] + rx, 85 + ry, 126, 78, 2.5, C(0xd5dde4), ink * 0.6);
    cairo_save(cr);
    cairo_translate(cr, 0, -st.bob);
    // Chimney, dome and boiler.
    cairo_move_to(cr, 116, 36);
    cairo_line_to(cr, 118, 18);
    cairo_line_to(cr, 113, 10);
    cairo_line_to(cr, 135, 10);
    cairo_line_to(cr, 130, 18);
    cairo_line_to(cr, 132, 36);
    cairo_close_path(cr);
    Paint::fillInk(cr, dark, ink);
    Paint::roundRect(cr, 112, 7, 24, 5, 2);
    Paint::fillInk(cr, cab, ink * 0.7);
    Paint::ellipse(cr, 90, 34, 9, 7);
    Paint::fillInk(cr, gold, ink);
    // The boiler reaches down to y 70 and the cab to 74, over a chassis that starts at 68 and does
    // not bob. The overlap hides the joint for small lifts; a bob above 2 units begins to raise
    // the boiler's edge clear of the chassis.
    Paint::roundRect(cr, 48, 32, 96, 38, 16);
    Paint::fillInk(cr, boiler, ink);
    for (int i = 0; i < 3; ++i) Paint::line(cr, 66 + i * 24, 33, 66 + i * 24, 69, 2.5, gold);
    // Smokebox front and headlamp.
    Paint::roundRect(cr, 136, 30, 14, 42, 6);
    Paint::fillInk(cr, dark, ink);
    Paint::circle(cr, 149, 40, 5);
    Paint::fillInk(cr, C(0xfff3a0), ink * 0.8);
    if (st.lightsOn) Paint::glow(cr, 160, 40, 12, 8, C(0xfff3a0), 0.8);
    // Cab with roof and window.
    Paint::roundRect(cr, 8, 16, 44, 58, 4);
    Paint::fillInk(cr, cab, ink);
    Paint::roundRect(cr, 3, 9, 54, 9, 4);
    Paint::fillInk(cr, dark, ink);
    Paint::roundRect(cr, 17, 24, 26, 20, 4);
    glass(cr, ink * 0.8);
    gleam(cr, 19, 25, 22, 18);
    addWindow(cr, geo, 17, 24, 26, 20);
    // Cowcatcher.
    cairo_move_to(cr, 146, 70);
    cairo_line_to(cr, 166, 88);
    cairo_line_to(cr, 146, 88);
    cairo_close_path(cr);
    Paint::fillInk(cr, cab, ink);
    geo.seatX = 30;
    geo.seatY = 30;
    cairo_user_to_device(cr, &geo.seatX, &geo.seatY);
    cairo_restore(cr);
}

}  // namespace

// Matching is exact and case-sensitive. On an unknown name k keeps its old value, so callers must
// check the result before using it.
bool VehiclePainter::kindFromName(const std::string& n, Kind& k) {
    if (n == "bicycle")
        k = Bicycle;
    else if (n == "motorcycle")
        k = Motorcycle;
    else if (n == "car")
        k = Car;
    else if (n == "bus")
        k = Bus;
    else if (n == "plane")
        k = Plane;
    else if (n == "train")
        k = Train;
    else
        return false;
    return true;
}

// Times 100, this is the width in units that the matching drawing function was laid out for.
// draw() uses it both for fitting and as the mirror axis, so a drawing made wider needs its number
// raised too.
double VehiclePainter::aspect(Kind k) {
    switch (k) {
        case Bicycle:
            return 1.60;
        case Motorcycle:
            return 1.45;
        case Car:
            return 2.00;
        case Bus:
            return 1.75;
        case Plane:
            return 1.64;
        case Train:
            return 1.70;
    }
    // Reached only when k holds a number that is not one of the listed kinds.
    return 1.5;
}

// Paints from the outside in: tyre, rim disc, spokes, mark, hub. What remains of the tyre is r
// times 1 - rimRatio, for example 4.3 units for the bicycle's 27 and 0.84. A growing angle turns
// the wheel clockwise on the canvas, which is rolling forward for a vehicle facing right.
void VehiclePainter::wheel(cairo_t* cr, double cx, double cy, double r, double angle, int spokes,
                           double rimRatio, Rgb rim, double ink) {
    Paint::circle(cr, cx, cy, r);
    Paint::fillInk(cr, Paint::hex(0x3b3b46), ink);
    Paint::circle(cr, cx, cy, r * rimRatio);
    Paint::fillInk(cr, rim, ink * 0.6);
    double inner = r * rimRatio;
    for (int i = 0; i < spokes; ++i) {
        double t = angle + i * kTau / spokes;
        double x1 = cx + std::cos(t) * inner * 0.95, y1 = cy + std::sin(t) * inner * 0.95;
        // The lower limits on width and radius, here and below, keep small wheels readable: at r
        // 27 a spoke is 1.89 wide, but at r 8.5 the product would be 0.6 and 0.9 is used.
        Paint::line(cr, cx, cy, x1, y1, std::fmax(0.9, r * 0.07), Paint::hex(0x6b7480));
    }
    // A bright mark on the rim makes the turning visible even with few spokes.
    double mx = cx + std::cos(angle) * inner * 0.72, my = cy + std::sin(angle) * inner * 0.72;
    Paint::circle(cr, mx, my, std::fmax(1.0, r * 0.1));
    Paint::fill(cr, Paint::hex(0xffd23f));
    Paint::circle(cr, cx, cy, std::fmax(1.2, r * 0.16));
    Paint::fillInk(cr, Paint::hex(0x8b96a3), ink * 0.5);
}

void VehiclePainter::drawBody(cairo_t* cr, Kind kind, const VehicleStyle& st, double ink,
                              VehicleGeometry& geo) {
    // A kind outside the list paints nothing and leaves the seat at 0, 0 and the windows empty.
    switch (kind) {
        case Bicycle:
            drawBicycle(cr, st, ink, geo);
            break;
        case Motorcycle:
            drawMotorcycle(cr, st, ink, geo);
            break;
        case Car:
            drawCar(cr, st, ink, geo);
            break;
        case Bus:
            drawBus(cr, st, ink, geo);
            break;
        case Plane:
            drawPlane(cr, st, ink, geo);
            break;
        case Train:
            drawTrain(cr, st, ink, geo);
            break;
    }
}

VehicleGeometry VehiclePainter::draw(cairo_t* cr, Kind kind, double x, double y, double w, double h,
                                     const VehicleStyle& st) {
    VehicleGeometry geo;
    // The drawings reach a little outside their 100-unit box (ink, wheels touching the ground),
    // so fit 104 units of height and 2% more width.
    const double unitsW = aspect(kind) * 100 + 4, unitsH = 104;
    // The tighter side decides the scale. A car needs 204 x 104 units, so a 300 x 208 box gives
    // the smaller of 1.47 and 2, and the result is 300 wide and about 153 high. Both w and h must
    // be above zero, because cairo_scale with 0 puts the context into an error state.
    double s = std::fmin(w / unitsW, h / unitsH);
    double dw = unitsW * s, dh = unitsH * s;
    // Spare width is shared between both sides, while spare height all goes above the vehicle: in
    // the 300 x 208 example oy is y + 55.
    double ox = x + (w - dw) / 2, oy = y + h - dh;
    // The box and riderScale are in the units of the x and y passed in, while seat and windows go
    // through the full cairo transform. They agree when cr arrives with an identity matrix.
    geo.boxX = ox;
    geo.boxY = oy;
    geo.boxW = dw;
    geo.boxH = dh;
    geo.riderScale = s;
    // Ink about 2.4 units, but never thinner than 1.3 pixels.
    double ink = std::fmax(2.4, 1.3 / s);
    cairo_save(cr);
    // The group starts before the transform is set, and its pop must use the same condition, or
    // the save and restore calls no longer pair up.
    if (st.silhouette || st.held) cairo_push_group(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, s, s);
    // Centres the 4 spare units of width and height, 2 on each side.
    cairo_translate(cr, 2, 2);
    if (st.mirror) {
        // Shifting by the full width before flipping sends x to width - x, so the picture stays
        // inside its box. The car's headlight at 188 lands at 12.
        cairo_translate(cr, aspect(kind) * 100, 0);
        cairo_scale(cr, -1, 1);
    }
    drawBody(cr, kind, st, ink, geo);
    if (st.silhouette || st.held) {
        cairo_identity_matrix(cr);
        cairo_pattern_t* group = cairo_pop_group(cr);
        if (st.silhouette) {
            // Only the group's alpha counts here, so all colours merge into one and
            // half-transparent parts come out fainter. Silhouette is tested first and wins when
            // held is set as well.
            Paint::color(cr, st.silhouetteColor, st.silhouetteAlpha);
            cairo_mask(cr, group);
        } else {
            // A glow: the drawing's shape stamped around itself in light yellow, then the drawing.
            double r = std::fmax(3.0, 4.0 * s);
            for (int i = 0; i < 16; ++i) {
                double t = i * kTau / 16;
                cairo_matrix_t m;
                // A pattern matrix maps from the canvas to the pattern, so a negative shift moves
                // the stamped shape in the positive direction. With r 3 and i 0 the shape lands 3
                // to the right.
                cairo_matrix_init_translate(&m, -r * std::cos(t), -r * std::sin(t));
                cairo_pattern_set_matrix(group, &m);
                // The stamps add up where they overlap: one covers 45 percent, two about 70. The
                // rim is therefore dense near the vehicle and thins outwards.
                Paint::color(cr, Paint::hex(0xfff27a), 0.45);
                cairo_mask(cr, group);
            }
            cairo_matrix_t id;
            cairo_matrix_init_identity(&id);
            // Removes the last stamp's shift; otherwise the vehicle would be painted off the
            // centre of its glow.
            cairo_pattern_set_matrix(group, &id);
            cairo_set_source(cr, group);
            cairo_paint(cr);
        }
        // cairo_pop_group hands its reference to the caller, so it is released here for both
        // branches.
        cairo_pattern_destroy(group);
    }
    cairo_restore(cr);
    return geo;
}

}  // namespace assetgen
