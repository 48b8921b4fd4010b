// The SDL backend's own texture mapper against SDL's software geometry: seeded random quads
// (turned, scaled, skewed, flipped, sub-pixel, tiny and large, partly or wholly off the target,
// from sub-rectangles of an atlas) drawn both ways onto equal targets must leave every pixel
// equal; the mapper declines only quads at right angles, some of which SDL draws as copies.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "QuadMapper.h"

namespace engine::sdl {
namespace {

constexpr int kAtlasW = 300, kAtlasH = 211;
constexpr int kTargetW = 257, kTargetH = 193;

struct Case {
    float xy[8];
    float uv[8];
    bool axisAligned;  // at right angles: SDL may draw it as a rectangle copy
};

// A quad of corners bottom-left, bottom-right, top-left, top-right (y down) around (cx, cy).
Case makeCase(std::mt19937& rng, int kind) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Case c{};
    const float scales[] = {0.4f, 2.0f, 9.0f, 60.0f, 120.0f, 200.0f};
    const float half = scales[kind % 6] * (0.5f + unit(rng));
    const float aspect = 0.2f + 1.6f * unit(rng);
    float angle = 6.2831853f * unit(rng);
    c.axisAligned = kind % 17 == 3;
    if (c.axisAligned) angle = 1.5707964f * float(int(unit(rng) * 4.0f));  // right angles
    // Off the target by up to half a quad on each side, with sub-pixel centres.
    const float cx = -half + unit(rng) * (kTargetW + 2 * half);
    const float cy = -half + unit(rng) * (kTargetH + 2 * half);
    const float ca = std::cos(angle), sa = std::sin(angle);
    const float skew = (kind % 5 == 1 && !c.axisAligned) ? (unit(rng) - 0.5f) : 0.0f;
    const float lx[4] = {-half, half, -half, half};
    const float ly[4] = {half * aspect, half * aspect, -half * aspect, -half * aspect};
    for (int i = 0; i < 4; ++i) {
        const float x = lx[i] + skew * ly[i], y = ly[i];
        c.xy[2 * i] = cx + x * ca - y * sa;
        c.xy[2 * i + 1] = cy + x * sa + y * ca;
        if (kind % 7 == 2 && !c.axisAligned) {  // not a parallelogram
            c.xy[2 * i] += (unit(rng) - 0.5f) * half * 0.4f;
            c.xy[2 * i + 1] += (unit(rng) - 0.5f) * half * 0.4f;
        }
    }
    // A sub-rectangle of the atlas (now and then all of it, reaching 1), perhaps flipped.
    float u0 = unit(rng), u1 = unit(rng), v0 = unit(rng), v1 = unit(rng);
    if (kind % 4 == 0) u0 = 0.0f, u1 = 1.0f, v0 = 0.0f, v1 = 1.0f;
    if (kind % 9 == 4) u1 = u0 + 1.0f / kAtlasW;  // one column of texels
    if (u1 > 1.0f) u1 = 1.0f;
    if ((kind / 2) % 3 == 0) std::swap(u0, u1);
    if ((kind / 3) % 4 == 1) std::swap(v0, v1);
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v1, v1, v0, v0};
    for (int i = 0; i < 4; ++i) c.uv[2 * i] = us[i], c.uv[2 * i + 1] = vs[i];
    // Whole pixels keep the right angles exact, as SDL's rectangle test needs.
    if (c.axisAligned)
        for (float& v : c.xy) v = std::round(v);
    return c;
}

class QuadMapperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, kTargetW, kTargetH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        atlas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   kAtlasW, kAtlasH);
        ASSERT_NE(atlas_, nullptr);
        SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_NONE);
        void* px = nullptr;
        int pitch = 0;
        ASSERT_EQ(SDL_LockTexture(atlas_, nullptr, &px, &pitch), 0);
        std::mt19937 rng(11);
        for (int y = 0; y < kAtlasH; ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(px) + y * pitch);
            for (int x = 0; x < kAtlasW; ++x) row[x] = std::uint32_t(rng());
        }
        atlasPx_ = static_cast<std::uint32_t*>(px);
        atlasPitch_ = pitch;
        SDL_UnlockTexture(atlas_);
    }
    void TearDown() override {
        if (atlas_) SDL_DestroyTexture(atlas_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }

    // Fills the target with a pattern, so that pixels written where they should not show.
    void paintTarget(std::vector<std::uint32_t>& px, unsigned seed) {
        std::mt19937 rng(seed);
        px.resize(std::size_t(kTargetW) * kTargetH);
        for (auto& p : px) p = std::uint32_t(rng());
        for (int y = 0; y < kTargetH; ++y)
            std::memcpy(static_cast<std::uint8_t*>(surface_->pixels) + y * surface_->pitch,
                        px.data() + std::size_t(y) * kTargetW, kTargetW * 4);
    }

    void drawThroughSdl(const Case& c) {
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i].position = SDL_FPoint{c.xy[2 * i], c.xy[2 * i + 1]};
            v[i].color = SDL_Color{255, 255, 255, 255};
            v[i].tex_coord = SDL_FPoint{c.uv[2 * i], c.uv[2 * i + 1]};
        }
        static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
        SDL_RenderGeometry(renderer_, atlas_, v, 4, kIndices, 6);
        SDL_RenderFlush(renderer_);
    }

    // Pixels that differ between the SDL-drawn surface and px.
    int differences(const std::vector<std::uint32_t>& px) const {
        int n = 0;
        for (int y = 0; y < kTargetH; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch);
            for (int x = 0; x < kTargetW; ++x) n += row[x] != px[std::size_t(y) * kTargetW + x];
        }
        return n;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* atlas_ = nullptr;
    std::uint32_t* atlasPx_ = nullptr;
    int atlasPitch_ = 0;
};

TEST_F(QuadMapperTest, EveryPixelAsSdlsGeometry) {
    std::mt19937 rng(2027);
    const QuadMapper::Pixels src{atlasPx_, atlasPitch_, kAtlasW, kAtlasH};
    int drawn = 0, changed = 0, declined = 0;
    for (int i = 0; i < 4000; ++i) {
        const Case c = makeCase(rng, i);
        std::vector<std::uint32_t> mine;
        paintTarget(mine, unsigned(i));
        const std::vector<std::uint32_t> before = mine;
        const bool took = QuadMapper::draw(
            src, QuadMapper::Pixels{mine.data(), kTargetW * 4, kTargetW, kTargetH}, c.xy, c.uv);
        if (!took) {
            EXPECT_TRUE(c.axisAligned) << "case " << i << " declined";
            EXPECT_EQ(mine, before) << "case " << i << " declined after drawing";
            ++declined;
            continue;
        }
        ++drawn;
        changed += mine != before;
        drawThroughSdl(c);
        ASSERT_EQ(differences(mine), 0)
            << "case " << i << ": (" << c.xy[0] << ", " << c.xy[1] << ") (" << c.xy[2] << ", "
            << c.xy[3] << ") (" << c.xy[4] << ", " << c.xy[5] << ") (" << c.xy[6] << ", " << c.xy[7]
            << ") uv " << c.uv[0] << " " << c.uv[1] << " " << c.uv[6] << " " << c.uv[7];
    }
    // Most quads reach the target: the comparison is not of untouched pictures.
    EXPECT_GT(changed, drawn / 2);
    // Some right-angled quads are SDL's rectangles, which the mapper leaves to SDL.
    EXPECT_GT(declined, 0);
}

TEST_F(QuadMapperTest, DeclinesWhatSdlRefuses) {
    const QuadMapper::Pixels src{atlasPx_, atlasPitch_, kAtlasW, kAtlasH};
    std::vector<std::uint32_t> px(std::size_t(kTargetW) * kTargetH, 0);
    const QuadMapper::Pixels dst{px.data(), kTargetW * 4, kTargetW, kTargetH};
    const float turned[8] = {10, 50, 60, 40, 20, 5, 70, -5};
    const float uv[8] = {0, 1, 1, 1, 0, 0, 1, 0};
    const float outOfRange[8] = {0, 1.5f, 1, 1, 0, 0, 1, 0};
    const float nan[8] = {0, NAN, 1, 1, 0, 0, 1, 0};
    const float huge[8] = {10, 50, 6e4f, 40, 20, 5, 70, -5};
    EXPECT_TRUE(QuadMapper::draw(src, dst, turned, uv));
    EXPECT_FALSE(QuadMapper::draw(src, dst, turned, outOfRange));
    EXPECT_FALSE(QuadMapper::draw(src, dst, turned, nan));
    EXPECT_FALSE(QuadMapper::draw(src, dst, huge, uv));
}

}  // namespace
}  // namespace engine::sdl
