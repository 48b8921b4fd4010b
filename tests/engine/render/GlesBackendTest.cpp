// The GLES backend on a pbuffer of Mesa's software rasteriser, against the software backend:
// the same small scenes must give the same pixels, textures live and die with their engine
// textures, and a frame is a handful of draw calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../EngineTest.h"
#include "engine/assets/Texture.h"
#include "engine/base/RefPtr.h"
#include "engine/core/View.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/GlesOffscreenContext.h"
#include "engine/render/SdlBackend.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr Color4B kWhite{255, 255, 255, 255};

// A w x h picture whose texels differ from their neighbours in every channel; alpha as given
// (or varying across the picture when alpha < 0). Premultiplied when asked.
Texture* pattern(int w, int h, int alpha, bool premultiplied, const std::string& name) {
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            const int a = alpha >= 0 ? alpha : 40 + (x * 37 + y * 53) % 216;
            const int r = (x * 67 + 30) % 256, g = (y * 89 + 60) % 256, b = ((x + y) * 41) % 256;
            p[0] = std::uint8_t(premultiplied ? r * a / 255 : r);
            p[1] = std::uint8_t(premultiplied ? g * a / 255 : g);
            p[2] = std::uint8_t(premultiplied ? b * a / 255 : b);
            p[3] = std::uint8_t(a);
        }
    return Texture::createWithRgba(w, h, std::move(px), premultiplied, name);
}

// An axis-aligned quad over design x0..x1, y0..y1 (y up) showing the whole texture.
Quad quad(const Texture* t, float x0, float y0, float x1, float y1, Color4B c = kWhite,
          BlendMode blend = BlendMode::Alpha) {
    Quad q;
    q.texture = t;
    q.pos[0] = Vec2(x0, y0);
    q.pos[1] = Vec2(x1, y0);
    q.pos[2] = Vec2(x0, y1);
    q.pos[3] = Vec2(x1, y1);
    q.uv[0] = Vec2(0, 1);
    q.uv[1] = Vec2(1, 1);
    q.uv[2] = Vec2(0, 0);
    q.uv[3] = Vec2(1, 0);
    q.color = c;
    q.blend = blend;
    return q;
}

// The quad turned clockwise by degrees about its centre.
Quad turned(Quad q, float degrees) {
    const Vec2 centre((q.pos[0].x + q.pos[3].x) / 2, (q.pos[0].y + q.pos[3].y) / 2);
    const AffineTransform t = AffineTransform::translation(centre.x, centre.y)
                                  .after(AffineTransform::rotationClockwise(degrees))
                                  .after(AffineTransform::translation(-centre.x, -centre.y));
    for (Vec2& p : q.pos) p = t.apply(p);
    return q;
}

// The quad showing its texture turned a quarter (as an atlas stores a frame turned): the screen's
// right runs up the texture, its down to the texture's right.
Quad quarterTurned(Quad q) {
    q.uv[2] = Vec2(0, 1);
    q.uv[3] = Vec2(0, 0);
    q.uv[0] = Vec2(1, 1);
    q.uv[1] = Vec2(1, 0);
    return q;
}

// The quad mirrored left to right (its uv swapped, as a sprite flipped in x sends it).
Quad flippedX(Quad q) {
    std::swap(q.uv[0], q.uv[1]);
    std::swap(q.uv[2], q.uv[3]);
    return q;
}

struct Difference {
    int largest = 0;  // the largest channel difference of any pixel
    long over = 0;    // pixels differing by more than the tolerance
};

Difference compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                   int tolerance) {
    Difference d;
    if (a.size() != b.size()) return Difference{255, long(std::max(a.size(), b.size()) / 4)};
    for (std::size_t i = 0; i < a.size(); i += 4) {
        int m = 0;
        for (int c = 0; c < 4; ++c) m = std::max(m, std::abs(int(a[i + c]) - int(b[i + c])));
        d.largest = std::max(d.largest, m);
        d.over += m > tolerance;
    }
    return d;
}

class GlesBackendTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        View::shared().reset();
        View::shared().setFrameSize(64, 64);
        View::shared().setDesignResolutionSize(64, 64, ResolutionPolicy::ExactFit);
        context_ = GlesOffscreenContext::create(64, 64);
        if (!context_) GTEST_SKIP() << "no EGL pbuffer context here";
    }
    void TearDown() override {
        AutoreleasePool::shared().drain();
        gles_.reset();
        context_.reset();
        View::shared().reset();
        EngineTest::TearDown();
    }
    // Draws the same quads with both backends on a w x h surface and returns both pictures (the
    // software one after a few frames of the same).
    void drawBoth(int w, int h, const std::function<void(RenderBackend&)>& draw,
                  std::vector<std::uint8_t>& soft, std::vector<std::uint8_t>& gl) {
        auto sdl = SdlBackend::createOffscreen(w, h);
        ASSERT_NE(sdl, nullptr);
        sdl->setClearColor(Color4B{30, 60, 90, 255});
        // Enough frames for the software backend's pre-scaled and pre-turned copies to be made
        // and used.
        for (int frame = 0; frame <= SdlBackend::kPrescaleAfterFrames; ++frame) {
            sdl->beginFrame();
            draw(*sdl);
            sdl->endFrame();
        }
        ASSERT_TRUE(sdl->readPixels(soft));
        sdl.reset();  // gives the textures' slots back
        if (context_->width() != w || context_->height() != h) {
            gles_.reset();
            context_.reset();
            context_ = GlesOffscreenContext::create(w, h);
            ASSERT_NE(context_, nullptr);
        }
        if (!gles_) gles_ = GlesBackend::createForCurrentContext(w, h);
        ASSERT_NE(gles_, nullptr);
        gles_->setClearColor(Color4B{30, 60, 90, 255});
        gles_->beginFrame();
        draw(*gles_);
        gles_->endFrame();
        ASSERT_TRUE(gles_->readPixels(gl));
    }

    std::unique_ptr<GlesOffscreenContext> context_;
    std::unique_ptr<GlesBackend> gles_;
};

TEST_F(GlesBackendTest, SmallScenesDrawWhatTheSoftwareBackendDraws) {
    struct Case {
        const char* name;
        int w, h;                // surface pixels
        float designW, designH;  // design size
        ResolutionPolicy policy;
        std::function<void(RenderBackend&)> draw;
    };
    // The backends round blends apart by a few levels (SDL in 8-bit integers, GL in floats); a
    // shape or a texel in the wrong place differs by far more.
    constexpr int kTolerance = 4;
    Texture* opaque = pattern(8, 8, 255, false, "opaque");
    Texture* straight = pattern(8, 8, -1, false, "straight");
    Texture* pre = pattern(8, 8, -1, true, "pre");
    Texture* npot = pattern(5, 3, -1, false, "npot");
    Texture* sheet = pattern(40, 80, 255, false, "sheet");
    const auto exact = ResolutionPolicy::ExactFit;
    const std::vector<Case> cases = {
        {"opaque", 64, 64, 64, 64, exact,
         [&](RenderBackend& b) { b.drawQuad(quad(opaque, 4, 4, 12, 12)); }},
        {"straight alpha over an opaque picture", 64, 64, 64, 64, exact,
         [&](RenderBackend& b) {
             b.drawQuad(quad(opaque, 0, 0, 32, 32));
             b.drawQuad(quad(straight, 8, 8, 40, 40));
         }},
        {"premultiplied picture, premultiplied opacity", 64, 64, 64, 64, exact,
         [&](RenderBackend& b) {
             b.drawQuad(quad(opaque, 0, 0, 32, 32));
             b.drawQuad(quad(pre, 8, 8, 40, 40, kWhite, BlendMode::Premultiplied));
             b.drawQuad(
                 quad(pre, 30, 30, 62, 62, Color4B{150, 150, 150, 150}, BlendMode::Premultiplied));
         }},
        {"premultiplied opacity on a straight picture", 64, 64, 64, 64, exact,
         [&](RenderBackend& b) {
             b.drawQuad(quad(straight, 8, 8, 40, 40, Color4B{100, 100, 100, 100},
                             BlendMode::Premultiplied));
         }},
        {"additive", 64, 64, 64, 64, exact,
         [&](RenderBackend& b) {
             b.drawQuad(quad(opaque, 0, 0, 32, 32, Color4B{120, 120, 120, 255}));
             b.drawQuad(quad(straight, 8, 8, 40, 40, kWhite, BlendMode::Additive));
             b.drawQuad(
                 quad(pre, 16, 16, 48, 48, Color4B{200, 200, 200, 200}, BlendMode::Additive));
             b.drawQuad(
                 quad(nullptr, 20, 20, 50, 50, Color4B{90, 40, 10, 128}, BlendMode::Additive));
         }},
        {"tinted and translucent", 64, 64, 64, 64, exact,
         [&](RenderBackend& b) {
             b.drawQuad(quad(opaque, 4, 4, 36, 36, Color4B{255, 128, 40, 255}));
             b.drawQuad(quad(straight, 20, 20, 52, 52, Color4B{60, 255, 200, 180}));
             b.drawQuad(quad(nullptr, 0, 40, 64, 60, Color4B{255, 0, 0, 90}));
             b.drawQuad(quad(nullptr, 10, 0, 20, 64, Color4B{0, 0, 0, 0}));  // draws nothing
         }},
        {"scaled, an odd size from a picture of odd sides", 64, 64, 64, 64, exact,
         [&](RenderBackend& b) { b.drawQuad(quad(npot, 3.5f, 7.25f, 40.75f, 29.5f)); }},
        {"shrunk", 64, 64, 64, 64, exact,
         [&](RenderBackend& b) { b.drawQuad(quad(straight, 3, 5, 8, 11)); }},
        {"flipped", 64, 64, 64, 64, exact,
         [&](RenderBackend& b) { b.drawQuad(flippedX(quad(straight, 10, 10, 42, 26))); }},
        {"a quarter-turned frame, scaled", 64, 64, 64, 64, exact,
         [&](RenderBackend& b) {
             b.drawQuad(quarterTurned(quad(straight, 3.3f, 4.6f, 23.7f, 35.2f)));
             b.drawQuad(quarterTurned(quad(npot, 30, 30, 61.5f, 47.25f)));
         }},
        {"rotated", 64, 64, 64, 64, exact,
         [&](RenderBackend& b) {
             b.drawQuad(turned(quad(opaque, 12, 12, 44, 44), 30));
             b.drawQuad(turned(quad(straight, 20, 2, 60, 30, Color4B{255, 200, 100, 220}), -75));
         }},
        {"partly off the surface", 64, 64, 64, 64, exact,
         [&](RenderBackend& b) {
             b.drawQuad(quad(opaque, -20, -12, 20, 28));
             b.drawQuad(quad(straight, 40, 40, 90, 80));
         }},
        {"a frame of a sheet, scaled down past the surface's edges by a fraction", 64, 64, 64, 64,
         exact,
         [&](RenderBackend& b) {
             Quad q = quad(sheet, 0, -0.3f, 64, 64.3f);
             // Texels 2..36 across, 2..73 down of the 40 x 80 sheet.
             q.uv[0] = Vec2(2 / 40.f, 73 / 80.f), q.uv[1] = Vec2(36 / 40.f, 73 / 80.f);
             q.uv[2] = Vec2(2 / 40.f, 2 / 80.f), q.uv[3] = Vec2(36 / 40.f, 2 / 80.f);
             b.drawQuad(q);
         }},
        {"no border on 16:9 (cropped top and bottom)", 64, 36, 32, 24, ResolutionPolicy::NoBorder,
         [&](RenderBackend& b) {
             b.drawQuad(quad(opaque, 0, 0, 16, 24));
             b.drawQuad(quad(straight, 10, 2, 30, 22));
         }},
        {"exact fit on 16:9 (stretched)", 64, 36, 32, 24, exact,
         [&](RenderBackend& b) {
             b.drawQuad(quad(opaque, 0, 0, 16, 24));
             b.drawQuad(quad(straight, 10, 2, 30, 22));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View::shared().setFrameSize(float(c.w), float(c.h));
        View::shared().setDesignResolutionSize(c.designW, c.designH, c.policy);
        std::vector<std::uint8_t> soft, gl;
        drawBoth(c.w, c.h, c.draw, soft, gl);
        const Difference d = compare(soft, gl, kTolerance);
        EXPECT_EQ(d.over, 0) << "pixels over " << kTolerance << ", largest " << d.largest;
    }
}

TEST_F(GlesBackendTest, QuadsOfOneTextureAndBlendAreOneDrawCall) {
    gles_ = GlesBackend::createForCurrentContext(64, 64);
    ASSERT_NE(gles_, nullptr);
    Texture* a = pattern(4, 4, 255, false, "a");
    Texture* b = pattern(4, 4, 255, false, "b");
    gles_->beginFrame();
    for (int i = 0; i < 20; ++i) gles_->drawQuad(quad(a, float(i), 0, float(i) + 4, 4));
    for (int i = 0; i < 5; ++i) gles_->drawQuad(quad(nullptr, 0, float(i), 4, float(i) + 1));
    gles_->drawQuad(quad(b, 0, 0, 4, 4));
    gles_->drawQuad(quad(b, 0, 0, 4, 4, kWhite, BlendMode::Additive));
    gles_->drawQuad(quad(a, 0, 0, 4, 4));
    gles_->endFrame();
    // a x 20, solid x 5, b, b additive, a.
    EXPECT_EQ(gles_->frameDrawCalls(), 5);
    EXPECT_EQ(gles_->frameUploadedBytes(), 2u * 4 * 4 * 4);
    // A second frame of the same pictures uploads nothing.
    gles_->beginFrame();
    gles_->drawQuad(quad(a, 0, 0, 4, 4));
    gles_->drawQuad(quad(b, 0, 0, 4, 4));
    gles_->endFrame();
    EXPECT_EQ(gles_->frameDrawCalls(), 2);
    EXPECT_EQ(gles_->frameUploadedBytes(), 0u);
    // More quads than one draw takes are split, not dropped.
    gles_->beginFrame();
    for (int i = 0; i < GlesBackend::kMaxQuadsPerDraw + 1; ++i)
        gles_->drawQuad(quad(a, 0, 0, 1, 1));
    gles_->endFrame();
    EXPECT_EQ(gles_->frameDrawCalls(), 2);
}

TEST_F(GlesBackendTest, TexturesAreUploadedOnceAgainOnAReloadAndDeletedWithTheirTexture) {
    gles_ = GlesBackend::createForCurrentContext(64, 64);
    ASSERT_NE(gles_, nullptr);
    RefPtr<Texture> t(pattern(4, 4, 255, false, "kept"));
    RefPtr<Texture> gone(pattern(2, 2, 255, false, "gone"));
    gles_->beginFrame();
    gles_->drawQuad(quad(t.get(), 0, 0, 8, 8));
    gles_->drawQuad(quad(gone.get(), 8, 0, 16, 8));
    gles_->endFrame();
    EXPECT_EQ(gles_->texturesHeld(), 2u);
    EXPECT_EQ(gles_->uploadedBytes(), 64u + 16u);
    AutoreleasePool::shared().drain();
    gone = nullptr;  // the last holder: its GL texture goes with it
    EXPECT_EQ(gles_->texturesHeld(), 1u);

    // New pixels (a reload) are uploaded once, and drawn.
    std::vector<std::uint8_t> red(4 * 4 * 4, 0);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    ASSERT_TRUE(t->replacePixels(4, 4, red, false));
    for (int frame = 0; frame < 2; ++frame) {
        gles_->beginFrame();
        gles_->drawQuad(quad(t.get(), 0, 0, 8, 8));
        gles_->endFrame();
        EXPECT_EQ(gles_->frameUploadedBytes(), frame == 0 ? 64u : 0u);
    }
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(gles_->readPixels(px));
    EXPECT_EQ(px[std::size_t(60 * 64 + 2) * 4], 255);  // design (2, 3): the red picture

    // The backend dying first empties the slot, so the texture outlives it safely.
    gles_.reset();
    EXPECT_EQ(t->backendHandle(), nullptr);
}

TEST_F(GlesBackendTest, AFrameWithoutItsContextIsSkippedAndLoggedOnce) {
    gles_ = GlesBackend::createForCurrentContext(64, 64);
    ASSERT_NE(gles_, nullptr);
    Texture* t = pattern(4, 4, 255, false, "t");
    GlesOffscreenContext::releaseCurrent();  // another thread, or a lost context: none current
    EXPECT_FALSE(GlesBackend::hasCurrentContext());
    for (int i = 0; i < 3; ++i) {
        gles_->beginFrame();
        gles_->drawQuad(quad(t, 0, 0, 8, 8));
        gles_->endFrame();
    }
    EXPECT_EQ(gles_->framesSkipped(), 3);
    EXPECT_EQ(gles_->texturesHeld(), 0u);
    EXPECT_EQ(Log::count("its context is not current on this thread"), 1);
    EXPECT_FALSE(gles_->saveSnapshot("/tmp/never.png"));
    ASSERT_TRUE(context_->makeCurrent());
    gles_->beginFrame();
    gles_->drawQuad(quad(t, 0, 0, 8, 8));
    gles_->endFrame();
    EXPECT_EQ(gles_->framesSkipped(), 3);
    EXPECT_EQ(gles_->frameDrawCalls(), 1);
}

TEST_F(GlesBackendTest, TexturesDyingUnderAnotherContextLeaveItsObjectsAlone) {
    gles_ = GlesBackend::createForCurrentContext(64, 64);
    ASSERT_NE(gles_, nullptr);
    RefPtr<Texture> a(pattern(4, 4, 255, false, "a")), b(pattern(4, 4, 255, false, "b"));
    gles_->beginFrame();
    gles_->drawQuad(quad(a.get(), 0, 0, 8, 8));
    gles_->drawQuad(quad(b.get(), 8, 0, 16, 8));
    gles_->endFrame();

    // Another context, current now, whose own texture gets the same GL name as one of those.
    auto other = GlesOffscreenContext::create(64, 64);
    ASSERT_NE(other, nullptr);
    auto second = GlesBackend::createForCurrentContext(64, 64);
    ASSERT_NE(second, nullptr);
    std::vector<std::uint8_t> red(4 * 4 * 4, 0);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    RefPtr<Texture> mine(Texture::createWithRgba(4, 4, red, false, "mine"));
    second->beginFrame();
    second->drawQuad(quad(mine.get(), 0, 0, 64, 64));  // uploaded now, under the name of a's
    second->endFrame();
    AutoreleasePool::shared().drain();
    a = nullptr;  // die while the other context is current: logged once, nothing deleted there
    b = nullptr;
    EXPECT_EQ(Log::count("died while its context was not current"), 1);
    EXPECT_EQ(gles_->texturesHeld(), 0u);
    second->beginFrame();
    second->drawQuad(quad(mine.get(), 0, 0, 64, 64));
    second->endFrame();
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(second->readPixels(px));
    EXPECT_EQ(px[0], 255);  // the other context's texture is whole
    EXPECT_EQ(px[1], 0);
    second.reset();
    mine = nullptr;
    ASSERT_TRUE(context_->makeCurrent());
}

TEST_F(GlesBackendTest, WithoutACurrentContextThereIsNoBackend) {
    GlesOffscreenContext::releaseCurrent();
    EXPECT_EQ(GlesBackend::createForCurrentContext(64, 64), nullptr);
    ASSERT_TRUE(context_->makeCurrent());
    EXPECT_EQ(GlesBackend::createForCurrentContext(0, 64), nullptr);
    EXPECT_NE(GlesBackend::createForCurrentContext(64, 64), nullptr);
}

}  // namespace
}  // namespace engine
