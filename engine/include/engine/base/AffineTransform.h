#pragma once
// A 2-D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.

#include <cmath>

#include "engine/base/PortableMath.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // The transform that changes nothing.
    static constexpr AffineTransform identity() { return {}; }
    // A translation by (x, y).
    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    // A scale by (sx, sy).
    static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // A rotation by the given degrees, clockwise positive (y up).
    static AffineTransform rotationClockwise(float degrees) {
        float r = -degrees * static_cast<float>(M_PI) / 180.f;
        // The same corners on every architecture (see PortableMath).
        float cs = float(PortableMath::cos(r)), sn = float(PortableMath::sin(r));
        return {cs, sn, -sn, cs, 0, 0};
    }

    // This transform applied after `first` (the result maps p to this(first(p))).
    constexpr AffineTransform after(const AffineTransform& f) const {
        return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
                b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
    }
    // The point p transformed.
    constexpr Vec2 apply(const Vec2& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // The inverse transform; the identity when this one cannot be inverted (a zero scale).
    AffineTransform inverted() const {
        float det = a * d - b * c;
        if (det == 0 || !std::isfinite(det)) return identity();
        float inv = 1 / det;
        return {
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // The axis-aligned box of the rectangle r transformed.
    Rect applyToRect(const Rect& r) const {
        Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                     apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vec2& q : p) {
            x0 = std::fmin(x0, q.x);
            x1 = std::fmax(x1, q.x);
            y0 = std::fmin(y0, q.y);
            y1 = std::fmax(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace engine
