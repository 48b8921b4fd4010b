#include "QuadMapper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::sdl {

namespace {

// SDL keeps corners in fixed point with one bit of fraction, and every product in int: corners
// up to this far keep its products of corner differences well inside int.
constexpr float kMaxCoordinate = 4096.0f;

struct Fixed {
    int x;
    int y;
};

// (b - a) x (c - a), as SDL's triangle code.
int cross(const Fixed& a, const Fixed& b, int cx, int cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// SDL's top-left rule for the edge a to b.
bool isTopLeft(const Fixed& a, const Fixed& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// Floor division by a positive d.
std::int64_t floorDiv(std::int64_t n, std::int64_t d) {
    const std::int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// Narrows [lo, hi] to the x >= 0 where a + x d >= 0 (lo > hi when there are none).
void narrow(std::int64_t a, std::int64_t d, std::int64_t& lo, std::int64_t& hi) {
    if (d == 0) {
        if (a < 0) hi = -1;
    } else if (d > 0) {
        if (a < 0) lo = std::max(lo, (-a + d - 1) / d);
    } else {
        if (a < 0)
            hi = -1;
        else
            hi = std::min(hi, a / -d);
    }
}

}  // namespace

bool QuadMapper::isRectangle(const float xy[8]) {
    // SDL's software geometry looks for two triangles sharing two corners that make an
    // axis-aligned rectangle, from the second triangle's top-left and bottom-right corners.
    const int prev[3] = {0, 1, 2};
    const int k0 = 2, k1 = 1, k2 = 3;
    auto X = [&](int k) { return xy[2 * k]; };
    auto Y = [&](int k) { return xy[2 * k + 1]; };
    float x0 = X(k0), y0 = Y(k0), x1 = X(k1), y1 = Y(k1), x2 = X(k2), y2 = Y(k2);
    int a, b, c, c2;
    if (x0 <= x1 && y0 <= y1)
        a = (x0 <= x2 && y0 <= y2) ? k0 : k2;
    else
        a = (x1 <= x2 && y1 <= y2) ? k1 : k2;
    if (x0 >= x1 && y0 >= y1)
        b = (x0 >= x2 && y0 >= y2) ? k0 : k2;
    else
        b = (x1 >= x2 && y1 >= y2) ? k1 : k2;
    if (k0 != a && k0 != b)
        c = k0;
    else if (k1 != a && k1 != b)
        c = k1;
    else
        c = k2;
    if (prev[0] != a && prev[0] != b)
        c2 = prev[0];
    else if (prev[1] != a && prev[1] != b)
        c2 = prev[1];
    else
        c2 = prev[2];
    x0 = X(a), y0 = Y(a), x1 = X(b), y1 = Y(b), x2 = X(c), y2 = Y(c);
    if (!((x0 == x2 && y1 == y2) || (y0 == y2 && x1 == x2))) return false;
    x2 = X(c2), y2 = Y(c2);
    return (x0 == x2 && y1 == y2) || (y0 == y2 && x1 == x2);
}

bool QuadMapper::draw(const Pixels& src, const Pixels& dst, const float xy[8], const float uv[8]) {
    for (int i = 0; i < 8; ++i) {
        if (!(uv[i] >= 0.0f && uv[i] <= 1.0f)) return false;
        if (!(std::fabs(xy[i]) <= kMaxCoordinate)) return false;
    }
    if (!src.px || !dst.px || src.width <= 0 || src.height <= 0 || dst.width <= 0 ||
        dst.height <= 0 || dst.width > int(kMaxCoordinate) || dst.height > int(kMaxCoordinate))
        return false;
    if (isRectangle(xy)) return false;
    Point s[4];
    Fixed d[4];
    for (int i = 0; i < 4; ++i) {
        // As SDL queues them: texels truncated from uv times the texture's size, corners
        // truncated to whole pixels.
        s[i] = Point{int(uv[2 * i] * float(src.width)), int(uv[2 * i + 1] * float(src.height))};
        d[i] = Fixed{int(xy[2 * i]) * 2, int(xy[2 * i + 1]) * 2};
    }
    const auto both = [&](bool dryRun) {
        return triangle(src, dst, s[0], s[1], s[2], Point{d[0].x, d[0].y}, Point{d[1].x, d[1].y},
                        Point{d[2].x, d[2].y}, dryRun) &&
               triangle(src, dst, s[2], s[1], s[3], Point{d[2].x, d[2].y}, Point{d[1].x, d[1].y},
                        Point{d[3].x, d[3].y}, dryRun);
    };
    if (!both(true)) return false;
    both(false);
    return true;
}

bool QuadMapper::triangle(const Pixels& src, const Pixels& dst, Point s0, Point s1, Point s2,
                          const Point& p0, const Point& p1, const Point& p2, bool dryRun) {
    const Fixed d0{p0.x, p0.y}, d1{p1.x, p1.y}, d2{p2.x, p2.y};
    int area = cross(d0, d1, d2.x, d2.y);
    if (area == 0) return true;  // flat: SDL draws nothing

    // The bounding rectangle in whole pixels, as SDL shifts it back from fixed point.
    const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    const int bx = minX >> 1, by = minY >> 1, bw = (maxX - minX) >> 1, bh = (maxY - minY) >> 1;

    // SDL interpolates up to the largest texel coordinate included, so it takes one off it.
    {
        const int sMaxX = std::max({s0.x, s1.x, s2.x}), sMinX = std::min({s0.x, s1.x, s2.x});
        const int sMaxY = std::max({s0.y, s1.y, s2.y}), sMinY = std::min({s0.y, s1.y, s2.y});
        if (sMaxX > sMinX) {
            for (Point* q : {&s0, &s1, &s2})
                if (q->x == sMaxX) --q->x;
        }
        if (sMaxY > sMinY) {
            for (Point* q : {&s0, &s1, &s2})
                if (q->y == sMaxY) --q->y;
        }
    }

    // Clipped to dst as SDL_IntersectRect does.
    if (bw <= 0 || bh <= 0) return true;
    const int rx = std::max(bx, 0), ry = std::max(by, 0);
    const int rw = std::min(bx + bw, dst.width) - rx, rh = std::min(by + bh, dst.height) - ry;
    if (rw <= 0 || rh <= 0) return true;

    const bool clockwise = area > 0;
    area = std::abs(area);
    // Every texel SDL reads lies between its corners' texels (the weights are >= 0 and add up
    // to the area); these must lie in src, and their products with the area fit an int.
    for (const Point* q : {&s0, &s1, &s2}) {
        if (q->x < 0 || q->x >= src.width || q->y < 0 || q->y >= src.height) return false;
    }
    const std::int64_t s2xArea = std::int64_t(s2.x) * area, s2yArea = std::int64_t(s2.y) * area;
    if (s2xArea > INT32_MAX || s2yArea > INT32_MAX) return false;
    if (dryRun) return true;

    const int sign = clockwise ? 1 : -1;
    // Steps of the three edge functions along x and y (one pixel is two fixed-point units).
    const int d2d1y = sign * (d1.y - d2.y) * 2, d0d2y = sign * (d2.y - d0.y) * 2,
              d1d0y = sign * (d0.y - d1.y) * 2;
    const int d1d2x = sign * (d2.x - d1.x) * 2, d2d0x = sign * (d0.x - d2.x) * 2,
              d0d1x = sign * (d1.x - d0.x) * 2;
    const int s2s0x = s0.x - s2.x, s2s1x = s1.x - s2.x, s2s0y = s0.y - s2.y, s2s1y = s1.y - s2.y;
    // Starting at the middle of the first pixel.
    const int px = rx * 2 + 1, py = ry * 2 + 1;
    int w0Row = sign * cross(d1, d2, px, py);
    int w1Row = sign * cross(d2, d0, px, py);
    int w2Row = sign * cross(d0, d1, px, py);
    const int bias0 = isTopLeft(d1, d2, clockwise) ? 0 : -1;
    const int bias1 = isTopLeft(d2, d0, clockwise) ? 0 : -1;
    const int bias2 = isTopLeft(d0, d1, clockwise) ? 0 : -1;

    // Texel coordinates step along x by a whole part and a remainder of the area.
    const std::int64_t dnx = std::int64_t(d2d1y) * s2s0x + std::int64_t(d0d2y) * s2s1x;
    const std::int64_t dny = std::int64_t(d2d1y) * s2s0y + std::int64_t(d0d2y) * s2s1y;
    const std::int64_t dqx = floorDiv(dnx, area), drx = dnx - dqx * area;
    const std::int64_t dqy = floorDiv(dny, area), dry = dny - dqy * area;

    const auto* srcBytes = reinterpret_cast<const std::uint8_t*>(src.px);
    auto* row = reinterpret_cast<std::uint8_t*>(dst.px) + std::ptrdiff_t(ry) * dst.pitch;
    for (int y = 0; y < rh; ++y, row += dst.pitch) {
        std::int64_t lo = 0, hi = rw - 1;
        narrow(std::int64_t(w0Row) + bias0, d2d1y, lo, hi);
        narrow(std::int64_t(w1Row) + bias1, d0d2y, lo, hi);
        narrow(std::int64_t(w2Row) + bias2, d1d0y, lo, hi);
        if (lo <= hi) {
            const std::int64_t w0 = w0Row + lo * d2d1y, w1 = w1Row + lo * d0d2y;
            // Non-negative inside the triangle, so truncating is flooring.
            const std::int64_t nx = w0 * s2s0x + w1 * s2s1x + s2xArea;
            const std::int64_t ny = w0 * s2s0y + w1 * s2s1y + s2yArea;
            std::int64_t qx = nx / area, remX = nx % area;
            std::int64_t qy = ny / area, remY = ny % area;
            auto* out = reinterpret_cast<std::uint32_t*>(row) + rx;
            for (std::int64_t x = lo; x <= hi; ++x) {
                out[x] = reinterpret_cast<const std::uint32_t*>(srcBytes +
                                                                std::ptrdiff_t(qy) * src.pitch)[qx];
                qx += dqx;
                remX += drx;
                if (remX >= area) remX -= area, ++qx;
                qy += dqy;
                remY += dry;
                if (remY >= area) remY -= area, ++qy;
            }
        }
        w0Row += d1d2x;
        w1Row += d2d0x;
        w2Row += d0d1x;
    }
    return true;
}

}  // namespace engine::sdl
