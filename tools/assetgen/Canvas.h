#pragma once
// A cairo drawing surface of one picture or frame, and the straight-alpha RGBA pixels it gives.

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace assetgen {

class Canvas {
  public:
    // A transparent canvas of w x h pixels.
    Canvas(int w, int h);
    // A canvas holding straight-alpha RGBA pixels (w * h * 4 bytes, rows from the top).
    Canvas(int w, int h, const std::vector<uint8_t>& rgba);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Width in pixels.
    int width() const { return w_; }
    // Height in pixels.
    int height() const { return h_; }
    // The drawing context (valid as long as the canvas).
    cairo_t* cr() const { return cr_; }
    // The image surface (premultiplied ARGB, valid as long as the canvas).
    cairo_surface_t* surface() const { return surface_; }

    // The pixels as straight-alpha RGBA, rows from the top.
    std::vector<uint8_t> rgba() const;
    // The pixels as RGB on the given background colour (for JPEG).
    std::vector<uint8_t> rgbOn(uint8_t r, uint8_t g, uint8_t b) const;

    // Straight-alpha RGBA of a w x h picture turned 90 degrees clockwise (result is h x w).
    static std::vector<uint8_t> rotateClockwise(const std::vector<uint8_t>& rgba, int w, int h);

  private:
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace assetgen
