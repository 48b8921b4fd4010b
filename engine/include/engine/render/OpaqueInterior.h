#pragma once
// The opaque interior of a picture: the largest axis-aligned rectangle of its pixels that are all
// fully opaque. The software backend copies that part of a large, mostly opaque picture unblended
// and blends only the bands around it, since SDL's per-pixel alpha blitter costs several times an
// unblended copy and most of a card's or a background's pixels need no blending.

#include <cstdint>

namespace engine {

class OpaqueInterior {
  public:
    // A rectangle of pixels, x and y from the picture's top-left; empty when w or h is 0.
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
        long area() const { return long(w) * long(h); }
        bool operator==(const Box& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    };

    // The largest rectangle (by area; the first found from the top-left among equals) of w x h
    // pixels whose alpha is 255. Pixels are 32-bit words with alpha in their top byte (ARGB8888),
    // rows `stride` words apart. Empty for a picture without an opaque pixel or of no size.
    static Box find(const std::uint32_t* argb, int stride, int w, int h);
};

}  // namespace engine
