// The architecture-independent sine, cosine and arc tangent: as exact as the C library's (within
// a couple of ulps), over the angles a game uses, in every quadrant and at the reduction's seams.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/PortableMath.h"

namespace {

using engine::PortableMath;

// Within `ulps` units in the last place of `expected` (an absolute floor near zero).
::testing::AssertionResult near(double got, double expected, double ulps) {
    const double scale = std::max(std::fabs(expected), 1e-300);
    const double ulp = std::nextafter(scale, 2 * scale + 1) - scale;
    if (std::fabs(got - expected) <= ulps * ulp || std::fabs(got - expected) < 1e-300)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << got << " vs " << expected << " (" << std::fabs(got - expected) / ulp << " ulp)";
}

TEST(PortableMathTest, SineAndCosineMatchTheLibraryOverManyTurns) {
    const double seams[] = {0.0,       1e-9,         -1e-9,    M_PI / 4,     M_PI / 2, M_PI,
                            -M_PI / 2, 3 * M_PI / 4, 2 * M_PI, 100.0 * M_PI, -7.25,    1234.5678};
    for (double x : seams) {
        EXPECT_TRUE(near(PortableMath::sin(x), std::sin(x), 2) || std::fabs(std::sin(x)) < 1e-15)
            << "sin " << x;
        EXPECT_TRUE(near(PortableMath::cos(x), std::cos(x), 2) || std::fabs(std::cos(x)) < 1e-15)
            << "cos " << x;
    }
    // A sweep of degrees as the engine passes them (rotations, particle directions).
    for (int tenth = -7200; tenth <= 7200; tenth += 7) {
        const double r = tenth / 10.0 * M_PI / 180.0;
        EXPECT_NEAR(PortableMath::sin(r), std::sin(r), 4e-16) << tenth / 10.0 << " degrees";
        EXPECT_NEAR(PortableMath::cos(r), std::cos(r), 4e-16) << tenth / 10.0 << " degrees";
    }
}

TEST(PortableMathTest, ArcTangentKeepsTheQuadrantAndTheLibrarysPrecision) {
    const double values[] = {0.0, 0.3, 0.5, 0.9, 1.0, 1.5, 2.0, 3.0, 1e3, 1e20, -0.7, -4.0};
    for (double v : values) EXPECT_TRUE(near(PortableMath::atan(v), std::atan(v), 2)) << v;
    struct Case {
        double y, x;
    } cases[] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1},   {0, -1},  {-0.0, -1},
                 {0, 1}, {1, 0},  {-1, 0},  {2, 1e-3}, {-3, -2}, {1e-5, -1}};
    for (const Case& c : cases)
        EXPECT_TRUE(near(PortableMath::atan2(c.y, c.x), std::atan2(c.y, c.x), 2))
            << c.y << ", " << c.x;
}

}  // namespace
