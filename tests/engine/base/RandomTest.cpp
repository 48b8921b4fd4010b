#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/base/Random.h"

using engine::Random;

TEST(RandomTest, ASeedReplaysItsSequenceAndTwoSeedsDiffer) {
    auto draw = [](std::uint64_t seed) {
        Random::seed(seed);
        std::vector<std::uint32_t> v;
        for (int i = 0; i < 64; ++i) v.push_back(Random::next());
        return v;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
    Random::seed(123);
    EXPECT_EQ(Random::currentSeed(), 123u);
}

// The game reduces values with AND 1, AND 3, AND 7 and modulo 6: each reduction must come out
// even, and the low bits must not repeat in a short cycle as a linear congruential step's do.
TEST(RandomTest, LowBitsAreEvenAndNotPeriodic) {
    Random::seed(2024);
    constexpr int kDraws = 60000;
    std::array<int, 8> and7{};
    std::array<int, 6> mod6{};
    std::array<int, 4> pairs{};  // consecutive values' lowest bits
    std::uint32_t previous = Random::next();
    for (int i = 0; i < kDraws; ++i) {
        const std::uint32_t v = Random::next();
        ++and7[v & 7];
        ++mod6[v % 6];
        ++pairs[((previous & 1) << 1) | (v & 1)];
        previous = v;
    }
    for (int n : and7) EXPECT_NEAR(n, kDraws / 8, kDraws / 8 / 10);
    for (int n : mod6) EXPECT_NEAR(n, kDraws / 6, kDraws / 6 / 10);
    for (int n : pairs) EXPECT_NEAR(n, kDraws / 4, kDraws / 4 / 10);
}
