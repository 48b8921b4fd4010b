#pragma once
// Draws a textured quad the way SDL 2's software renderer draws it with SDL_RenderGeometry
// (triangles 0, 1, 2 and 2, 1, 3; white vertices; the texture unblended; ARGB8888 on both sides)
// to the same pixels, several times faster: SDL divides twice for every pixel it tests, this
// finds each row's covered span once and steps its texel coordinates without dividing.

#include <cstdint>

namespace engine::sdl {

class QuadMapper {
  public:
    // Pixels of 32 bits, pitch in bytes.
    struct Pixels {
        std::uint32_t* px = nullptr;
        int pitch = 0;
        int width = 0;
        int height = 0;
    };

    // Draws corners xy (x, y pairs, in pixels of dst) with texture coordinates uv (u, v pairs in
    // 0..1) from src onto dst, as SDL's software geometry does. False, with nothing drawn, where
    // SDL would take another way: a quad it draws as a rectangle copy, coordinates out of 0..1 or
    // too large for its integers, texels it would read outside src.
    static bool draw(const Pixels& src, const Pixels& dst, const float xy[8], const float uv[8]);

  private:
    struct Point {
        int x;
        int y;
    };
    // True when SDL's geometry would draw the two triangles as one rectangle copy.
    static bool isRectangle(const float xy[8]);
    // One triangle, as SDL's unblended texture fill; false when it would read outside src.
    static bool triangle(const Pixels& src, const Pixels& dst, Point s0, Point s1, Point s2,
                         const Point& d0, const Point& d1, const Point& d2, bool dryRun);
};

}  // namespace engine::sdl
