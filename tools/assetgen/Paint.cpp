/*
 * Builds and paints flat, ink-outlined shapes on a cairo context, and supplies the colours and
 * repeatable numbers they use. The shape helpers only append closed sub-paths, so several can be
 * gathered before one fill, fillInk or fillInkUnion paints and clears them. The limb and line
 * calls stroke at once and take any pending path with them, so start them with an empty path.
 * Nothing is stored here: source, line width, cap and fill rule live in the context and outlast
 * the call that sets them, except in glow, which restores what it changes.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace assetgen {

Rgb Paint::hex(uint32_t v) {
    return Rgb{((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

// Moves each channel the fraction |t| of its way to 1 or 0: 0.4 becomes 0.7 at t = 0.5 and 0.2 at
// t = -0.5.
Rgb Paint::shade(Rgb c, double t) {
    if (t >= 0) return Rgb{c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t};
    t = -t;
    return Rgb{c.r * (1 - t), c.g * (1 - t), c.b * (1 - t)};
}

Rgb Paint::ink() {
    return hex(0x3b2a2a);
}

void Paint::color(cairo_t* cr, Rgb c, double alpha) {
    if (alpha >= 1.0) {
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
    } else {
        cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
    }
}

void Paint::fillInk(cairo_t* cr, Rgb f, double inkWidth, double alpha) {
    color(cr, f, alpha);
    if (inkWidth <= 0) {
        cairo_fill(cr);
        return;
    }
    // Keeps the path for the stroke. The ink is centred on the edge, so half its width covers the
    // fill and half lies outside the shape.
    cairo_fill_preserve(cr);
    color(cr, ink(), alpha);
    cairo_set_line_width(cr, inkWidth);
    cairo_stroke(cr);
}

void Paint::fill(cairo_t* cr, Rgb f, double alpha) {
    color(cr, f, alpha);
    cairo_fill(cr);
}

void Paint::roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so opposite corners cannot overlap: a 40 x 10 box
    // asked for r = 8 gets 5.
    r = std::fmax(0.0, std::fmin(r, std::fmin(w, h) / 2));
    // Without a fresh sub-path, the first arc would be joined by a line to the previous shape's
    // current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Paint::ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    cairo_new_sub_path(cr);
    // Only the path is built under the scaled matrix. Restoring it before any stroke keeps the ink
    // equally wide all round, even when rx and ry differ.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_close_path(cr);
}

void Paint::star(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points,
                 double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Corners alternate between outer and inner radius, clockwise from straight up; 5 points
        // give 10 corners, 36 degrees apart.
        double a = turn + i * M_PI / points;
        double r = (i % 2 == 0) ? rOut : rIn;
        double x = cx + r * std::sin(a), y = cy - r * std::cos(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void Paint::cloud(cairo_t* cr, double cx, double cy, double w, double h, int seed) {
    // Overlapping discs: a row of bumps on top of a flat, rounded base. Fill with fillInkUnion so
    // the inner overlaps leave no lines.
    const int bumps = 3 + (seed % 2);
    // The base takes the lowest 45% of the height, and the bumps are spread over the width less
    // baseH. With w = 100, h = 40 and 3 bumps, baseH is 18 and the centres lie at about cx - 27.3,
    // cx and cx + 27.3. The sine makes the middle bumps larger and higher than the outer ones.
    double baseH = h * 0.45;
    roundRect(cr, cx - w / 2, cy + h / 2 - baseH, w, baseH, baseH / 2);
    for (int i = 0; i < bumps; ++i) {
        double t = (i + 0.5) / bumps;
        double jitter = noise(static_cast<uint32_t>(seed) + 11, static_cast<uint32_t>(i));
        double r = h * (0.26 + 0.16 * std::sin(M_PI * t) + 0.05 * jitter);
        double bx = cx - w / 2 + baseH / 2 + (w - baseH) * t;
        double by = cy + h / 2 - baseH * 0.55 - r * 0.55 - h * 0.08 * std::sin(M_PI * t);
        circle(cr, bx, by, r);
    }
}

void Paint::fillInkUnion(cairo_t* cr, Rgb f, double inkWidth, double alpha) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // A see-through union is drawn opaque into a group first, so the overlaps do not show.
    if (alpha < 1.0) cairo_push_group(cr);
    if (inkWidth > 0) {
        color(cr, ink());
        // The fill painted next hides the inner half of this stroke and every outline inside the
        // union, so inkWidth 3 strokes 6 and leaves 3 visible.
        cairo_set_line_width(cr, inkWidth * 2);
        cairo_stroke_preserve(cr);
    }
    color(cr, f);
    cairo_fill(cr);
    if (alpha < 1.0) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
}

void Paint::heart(cairo_t* cr, double cx, double cy, double w) {
    // The outline runs from the bottom tip up the left lobe to the notch at cy - 0.12 w, then back
    // down the right lobe with mirrored control points.
    double r = w / 4;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + w * 0.45);
    cairo_curve_to(cr, cx - w * 0.55, cy + w * 0.05, cx - w * 0.5, cy - w * 0.4, cx - r,
                   cy - w * 0.35);
    cairo_curve_to(cr, cx - r * 0.3, cy - w * 0.33, cx, cy - w * 0.2, cx, cy - w * 0.12);
    cairo_curve_to(cr, cx, cy - w * 0.2, cx + r * 0.3, cy - w * 0.33, cx + r, cy - w * 0.35);
    cairo_curve_to(cr, cx + w * 0.5, cy - w * 0.4, cx + w * 0.55, cy + w * 0.05, cx, cy + w * 0.45);
    cairo_close_path(cr);
}

void Paint::limb(cairo_t* cr, double x1, double y1, double x2, double y2, double width, Rgb f,
                 double inkWidth) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (inkWidth > 0) {
        color(cr, ink());
        // The ink is a wider line under the coloured one: width 10 with inkWidth 2 strokes 14,
        // leaving 2 on each side. The round caps reach half the stroked width past both end
        // points.
        cairo_set_line_width(cr, width + 2 * inkWidth);
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        cairo_stroke(cr);
    }
    color(cr, f);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

void Paint::line(cairo_t* cr, double x1, double y1, double x2, double y2, double width, Rgb c,
                 double alpha) {
    color(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

void Paint::glow(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c, double alpha) {
    // Drawn pixel by pixel here rather than as cairo's radial gradient, whose floating point
    // (pixman's) rounds differently on ARM builds and changed pixels by architecture. Only exact
    // operations (+, -, *, /, sqrt) are used, on the device pixels' centres.
    if (rx <= 0 || ry <= 0) return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The pixel loop inverts this matrix to get from device to user space, which a zero
    // determinant makes impossible.
    const double det = m.xx * m.yy - m.xy * m.yx;
    if (det == 0) return;
    // The device box of the ellipse, within the clip.
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    // The two low bits of the counter pick the corner. All four are needed because under a
    // rotation any of them can be the extreme one.
    for (int corner = 0; corner < 4; ++corner) {
        double ux = corner & 1 ? cx + rx : cx - rx, uy = corner & 2 ? cy + ry : cy - ry;
        double dx = m.xx * ux + m.xy * uy + m.x0, dy = m.yx * ux + m.yy * uy + m.y0;
        left = std::min(left, dx);
        right = std::max(right, dx);
        top = std::min(top, dy);
        bottom = std::max(bottom, dy);
    }
    cairo_save(cr);
    // With the identity matrix the clip extents come back in device pixels and the image is later
    // painted one to one. The drawing's own matrix is still held in m.
    cairo_identity_matrix(cr);
    double clipLeft, clipTop, clipRight, clipBottom;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    // Rounds outwards, so pixels only partly inside the box are still computed.
    const int x0 = static_cast<int>(std::floor(std::max(left, clipLeft)));
    const int y0 = static_cast<int>(std::floor(std::max(top, clipTop)));
    const int x1 = static_cast<int>(std::ceil(std::min(right, clipRight)));
    const int y1 = static_cast<int>(std::ceil(std::min(bottom, clipBottom)));
    if (x1 <= x0 || y1 <= y0) {
        cairo_restore(cr);
        return;
    }
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
    cairo_surface_flush(img);
    unsigned char* data = cairo_image_surface_get_data(img);
    const int stride = cairo_image_surface_get_stride(img);
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y - y0) * stride);
        for (int x = x0; x < x1; ++x) {
            // The pixel's centre in user space, then in the glow's unit disc.
            double dx = x + 0.5 - m.x0, dy = y + 0.5 - m.y0;
            double ux = (m.yy * dx - m.xy * dy) / det, uy = (m.xx * dy - m.yx * dx) / det;
            double u = (ux - cx) / rx, v = (uy - cy) / ry;
            // Distance from the centre as a share of the radius: 0 at the centre, 1 at the rim.
            // Both falloff branches below give 0.6 alpha at 0.55, so no ring shows where they
            // meet.
            double t = std::sqrt(u * u + v * v);
            // Stops: alpha at the centre, 0.6 alpha at 0.55 of the radius, nothing at the rim.
            double a = t >= 1     ? 0
                       : t < 0.55 ? alpha * (1 - 0.4 * (t / 0.55))
                                  : alpha * 0.6 * (1 - (t - 0.55) / 0.45);
            auto byte = [](double value) {
                return static_cast<uint32_t>(std::floor(value * 255 + 0.5));
            };
            // ARGB32 holds colour already multiplied by alpha: full red at a = 0.5 stores 128 in
            // both alpha and red.
            row[x - x0] = byte(a) << 24 | byte(c.r * a) << 16 | byte(c.g * a) << 8 | byte(c.b * a);
        }
    }
    // Cairo must be told that the pixels were written directly before it uses the surface as a
    // source.
    cairo_surface_mark_dirty(img);
    cairo_set_source_surface(cr, img, x0, y0);
    cairo_paint(cr);
    cairo_surface_destroy(img);
    cairo_restore(cr);
}

void Paint::vgradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
    // Only y matters, as both ends share x = 0. Above y0 and below y1 the end colours simply
    // continue.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);  // the context keeps its own reference
}

double Paint::noise(uint32_t seed, uint32_t i) {
    // Unsigned arithmetic wraps by definition, so the same seed and index give the same number on
    // every platform.
    uint32_t x = seed * 0x9E3779B9u ^ (i + 0x7F4A7C15u) * 0x85EBCA6Bu;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    // Keeps the top 24 bits, so the largest result is 16777215 / 16777216, just under 1.
    return (x >> 8) / 16777216.0;
}

uint32_t Paint::hashText(const char* text) {
    uint32_t h = 2166136261u;
    for (const char* p = text; *p; ++p) {
        // The cast makes bytes above 127 hash alike whether char is signed or not.
        h ^= static_cast<unsigned char>(*p);
        h *= 16777619u;
    }
    return h;
}

}  // namespace assetgen
