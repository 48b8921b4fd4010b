#pragma once
// A 2-D point or vector in points.

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    // Length of the vector.
    float length() const { return std::sqrt(x * x + y * y); }
    // Distance to another point.
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // The point between this one and o at fraction t (0 gives this, 1 gives o).
    constexpr Vec2 lerp(const Vec2& o, float t) const {
        return {x + (o.x - x) * t, y + (o.y - y) * t};
    }
};

}  // namespace engine
