/*
 * Owns a cairo image surface with its drawing context and converts between cairo's pixels and
 * plain byte arrays. Cairo keeps each pixel as a 32-bit word with alpha on top and colours already
 * multiplied by alpha, while the arrays hold separate bytes with unmultiplied colour. Each
 * conversion flushes the surface before touching its memory, so that pending drawing is included.
 */
#include "Canvas.h"

#include <cstring>

namespace assetgen {

Canvas::Canvas(int w, int h) : w_(w), h_(h) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

// Delegates to the blank canvas for the surface and context, then fills in the pixels. rgba must
// hold at least w * h * 4 bytes.
Canvas::Canvas(int w, int h, const std::vector<uint8_t>& rgba) : Canvas(w, h) {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < h; ++y) {
        // Rows are found by cairo's stride in bytes, which may be larger than w * 4.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            uint32_t a = p[3];
            // Multiplies by alpha, rounded to nearest: 200 at alpha 128 gives 25727 / 255 = 100. A
            // colour can't end up above its alpha, which cairo requires.
            uint32_t r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255,
                     b = (p[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Tells cairo that the memory changed behind its back, so it drops anything it cached.
    cairo_surface_mark_dirty(surface_);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Returns tightly packed rows of R, G, B, A bytes, whatever the surface's stride.
std::vector<uint8_t> Canvas::rgba() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    std::vector<uint8_t> out(static_cast<size_t>(w_) * h_ * 4);
    for (int y = 0; y < h_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w_; ++x) {
            uint32_t px = row[x];
            uint32_t a = px >> 24;
            uint8_t* q = &out[(static_cast<size_t>(y) * w_ + x) * 4];
            // No colour can be recovered at alpha 0, and the divisions below would divide by zero.
            if (a == 0) {
                q[0] = q[1] = q[2] = q[3] = 0;
                continue;
            }
            // Low alpha loses precision: 200 stored as 100 at alpha 128 comes back as 25564 / 128
            // = 199.
            uint32_t r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
            // Undo cairo's premultiplication, rounding to nearest.
            q[0] = static_cast<uint8_t>(r >= a ? 255 : (r * 255 + a / 2) / a);
            q[1] = static_cast<uint8_t>(g >= a ? 255 : (g * 255 + a / 2) / a);
            q[2] = static_cast<uint8_t>(b >= a ? 255 : (b * 255 + a / 2) / a);
            q[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

std::vector<uint8_t> Canvas::rgbOn(uint8_t br, uint8_t bg, uint8_t bb) const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    std::vector<uint8_t> out(static_cast<size_t>(w_) * h_ * 3);
    for (int y = 0; y < h_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w_; ++x) {
            uint32_t px = row[x];
            // The sums below can't pass 255, as the stored colour is at most a and the
            // background's share at most inv. A stored 100 at alpha 128 over 255 gives 100 + 127 =
            // 227.
            uint32_t a = px >> 24, inv = 255 - a;
            uint8_t* q = &out[(static_cast<size_t>(y) * w_ + x) * 3];
            // Premultiplied colour plus the background under the uncovered part.
            q[0] = static_cast<uint8_t>(((px >> 16) & 255) + (br * inv + 127) / 255);
            q[1] = static_cast<uint8_t>(((px >> 8) & 255) + (bg * inv + 127) / 255);
            q[2] = static_cast<uint8_t>((px & 255) + (bb * inv + 127) / 255);
        }
    }
    return out;
}

// Works on plain RGBA arrays and touches no surface. The size in bytes stays the same; only the
// row length changes from w to h.
std::vector<uint8_t> Canvas::rotateClockwise(const std::vector<uint8_t>& rgba, int w, int h) {
    // Source (x, y) lands at (h - 1 - y, x) in the turned picture, which is h wide and w high.
    std::vector<uint8_t> out(rgba.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int nx = h - 1 - y, ny = x;
            // Rows of the result are h pixels long, hence ny * h. With w = 3 and h = 2, source (2,
            // 1) goes to (0, 2), pixel 4 of the result.
            std::memcpy(&out[(static_cast<size_t>(ny) * h + nx) * 4],
                        &rgba[(static_cast<size_t>(y) * w + x) * 4], 4);
        }
    }
    return out;
}

}  // namespace assetgen
