// The software drawing path's shortcuts (unblended opaque rectangles, pre-scaled copies, the
// skipped clear, strip fills) against a plain re-drawing of the same quads the way the backend
// drew them before the shortcuts: RGBA byte order, every textured copy blended and scaled as it is
// drawn, every fill a blended fill. Also the pre-scale cache's bound, and a new drawing context
// restoring a texture that only a sprite still holds.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "../EngineTest.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/View.h"
#include "engine/render/SdlBackend.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
constexpr int kSide = 128;

// Hands every quad to the SDL backend and keeps the last frame's quads.
class Recorder : public RenderBackend {
  public:
    explicit Recorder(SdlBackend& inner) : inner_(inner) {}
    void beginFrame() override {
        quads.clear();
        inner_.beginFrame();
    }
    void drawQuad(const Quad& q) override {
        quads.push_back(q);
        inner_.drawQuad(q);
    }
    void endFrame() override { inner_.endFrame(); }
    bool saveSnapshot(const std::string& path) override { return inner_.saveSnapshot(path); }
    std::vector<Quad> quads;

  private:
    SdlBackend& inner_;
};

// The quads drawn the old way onto an RGBA32 software surface of kSide x kSide (design points
// are pixels, y up). Handles what the scenes below draw: axis-aligned copies, upright (perhaps
// flipped) or stored turned clockwise (even width minus height), and solid rectangles.
std::vector<std::uint8_t> drawTheOldWay(const std::vector<Quad>& quads) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const Quad& q : quads) {
        Color4B c = q.color;
        if (q.blend == BlendMode::Premultiplied && c.a > 0 && c.a < 255) {
            auto un = [&](std::uint8_t v) {
                return std::uint8_t(std::min(255, (v * 255 + c.a / 2) / c.a));
            };
            c = Color4B{un(c.r), un(c.g), un(c.b), c.a};
        }
        const float x = q.pos[2].x, y = kSide - q.pos[2].y;
        const float w = q.pos[1].x - q.pos[0].x, h = q.pos[2].y - q.pos[0].y;
        if (!q.texture) {
            SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            const SDL_FRect dst{x, y, w, h};
            SDL_RenderFillRectF(r, &dst);
            continue;
        }
        const Texture& t = *q.texture;
        std::vector<std::uint8_t> px = t.pixels();
        if (t.isPremultiplied())
            for (std::size_t i = 0; i < px.size(); i += 4)
                for (int k = 0; k < 3; ++k)
                    px[i + k] = px[i + 3] == 0
                                    ? 0
                                    : std::uint8_t(std::min<unsigned>(
                                          255, (px[i + k] * 255u + px[i + 3] / 2) / px[i + 3]));
        SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             t.width(), t.height());
        SDL_UpdateTexture(tex, nullptr, px.data(), t.width() * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        const float u0 = std::min({q.uv[0].x, q.uv[1].x, q.uv[2].x}) * float(t.width());
        const float v0 = std::min({q.uv[0].y, q.uv[1].y, q.uv[2].y}) * float(t.height());
        const bool turned = std::fabs(q.uv[2].y - q.uv[3].y) > 1e-6f;
        const float su = std::fabs(q.uv[1].x - q.uv[2].x) * float(t.width());
        const float sv = std::fabs(q.uv[1].y - q.uv[2].y) * float(t.height());
        const SDL_Rect src{int(std::lround(u0)), int(std::lround(v0)), int(std::lround(su)),
                           int(std::lround(sv))};
        if (!turned) {
            // A flipped picture: its top-right corner lies left of its top-left in the texture,
            // or its bottom above its top.
            const int flip = (q.uv[3].x < q.uv[2].x ? SDL_FLIP_HORIZONTAL : 0) |
                             (q.uv[0].y < q.uv[2].y ? SDL_FLIP_VERTICAL : 0);
            const SDL_FRect dst{x, y, w, h};
            SDL_RenderCopyExF(r, tex, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        } else {
            const SDL_FRect dst{x + (w - h) / 2, y + (h - w) / 2, h, w};
            SDL_RenderCopyExF(r, tex, &src, &dst, -90.0, nullptr, SDL_FLIP_NONE);
        }
        SDL_DestroyTexture(tex);
    }
    std::vector<std::uint8_t> out(std::size_t(kSide) * kSide * 4);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), kSide * 4);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return out;
}

// The quads drawn as SDL geometry with one colour, the way the backend draws quads at an angle
// without its copies, onto an ARGB8888 software surface of kSide x kSide (design points are
// pixels, y up). Textures are straight, not opaque.
std::vector<std::uint8_t> drawAsGeometry(const std::vector<Quad>& quads) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const Quad& q : quads) {
        const Texture& t = *q.texture;
        const std::vector<std::uint8_t>& px = t.pixels();
        SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, t.width(), t.height());
        void* dst = nullptr;
        int pitch = 0;
        SDL_LockTexture(tex, nullptr, &dst, &pitch);
        SDL_ConvertPixels(t.width(), t.height(), SDL_PIXELFORMAT_RGBA32, px.data(), t.width() * 4,
                          SDL_PIXELFORMAT_ARGB8888, dst, pitch);
        SDL_UnlockTexture(tex);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i].position = SDL_FPoint{q.pos[i].x, float(kSide) - q.pos[i].y};
            v[i].color = SDL_Color{q.color.r, q.color.g, q.color.b, q.color.a};
            v[i].tex_coord = SDL_FPoint{q.uv[i].x, q.uv[i].y};
        }
        static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
        SDL_RenderGeometry(r, tex, v, 4, kIndices, 6);
        SDL_DestroyTexture(tex);
    }
    std::vector<std::uint8_t> out(std::size_t(kSide) * kSide * 4);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), kSide * 4);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return out;
}

// The largest channel difference between two pictures, and how many pixels differ over 4.
struct Difference {
    int largest = 0;
    int over = 0;
};
Difference compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    Difference d;
    for (std::size_t i = 0; i < a.size() && i < b.size(); i += 4) {
        int px = 0;
        for (int k = 0; k < 4; ++k) px = std::max(px, std::abs(a[i + k] - b[i + k]));
        d.largest = std::max(d.largest, px);
        d.over += px > 4;
    }
    return d;
}

class SdlFastPathTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        View::shared().setFrameSize(kSide, kSide);
        View::shared().setDesignResolutionSize(kSide, kSide, ResolutionPolicy::ExactFit);
        backend_ = SdlBackend::createOffscreen(kSide, kSide);
        ASSERT_NE(backend_, nullptr);
        recorder_ = std::make_unique<Recorder>(*backend_);
    }
    void TearDown() override {
        director().setRenderBackend(nullptr);
        EngineTest::TearDown();
        TextureCache::shared().reset();
        AutoreleasePool::shared().drain();
        recorder_.reset();
        backend_.reset();
    }
    std::vector<std::uint8_t> frame() {
        std::vector<std::uint8_t> px;
        EXPECT_TRUE(backend_->readPixels(px));
        return px;
    }

    std::unique_ptr<SdlBackend> backend_;
    std::unique_ptr<Recorder> recorder_;
};

// A 64 x 32 sheet: the left half opaque (a gradient), the right half a soft-edged disc on clear.
Texture* mixedSheet() {
    std::vector<std::uint8_t> px(64 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &px[(std::size_t(y) * 64 + x) * 4];
            p[0] = std::uint8_t(x * 4);
            p[1] = std::uint8_t(y * 8);
            p[2] = std::uint8_t(255 - x * 3);
            const float d = std::hypot(float(x) - 47.5f, float(y) - 15.5f);
            p[3] = x < 32 ? 255 : std::uint8_t(d < 10 ? 255 : d < 16 ? (16 - d) * 40 : 0);
        }
    return Texture::createWithRgba(64, 32, px, false, "mixed");
}

// A premultiplied button picture: a translucent rim around an opaque centre.
Texture* premultipliedButton() {
    std::vector<std::uint8_t> px(20 * 20 * 4);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            std::uint8_t* p = &px[(std::size_t(y) * 20 + x) * 4];
            const bool rim = x < 3 || y < 3 || x > 16 || y > 16;
            const unsigned a = rim ? 128 : 255;
            p[0] = std::uint8_t(250 * a / 255);
            p[1] = std::uint8_t(120 * a / 255);
            p[2] = std::uint8_t(30 * a / 255);
            p[3] = std::uint8_t(a);
        }
    return Texture::createWithRgba(20, 20, px, true, "button");
}

TEST_F(SdlFastPathTest, EveryShortcutDrawsWhatThePlainPathDraws) {
    Texture* sheet = mixedSheet();
    SpriteFrame* opaque =
        SpriteFrame::create(sheet, Rect(0, 0, 32, 32), false, Vec2(), Size(32, 32), "o");
    SpriteFrame* soft =
        SpriteFrame::create(sheet, Rect(32, 0, 32, 32), false, Vec2(), Size(32, 32), "s");
    // Stored turned: 16 x 8 of the opaque half shows as 8 x 16.
    SpriteFrame* turned =
        SpriteFrame::create(sheet, Rect(4, 4, 8, 16), true, Vec2(), Size(8, 16), "t");
    ASSERT_TRUE(opaque && soft && turned);
    EXPECT_TRUE(opaque->isOpaque());
    EXPECT_FALSE(soft->isOpaque());
    EXPECT_FALSE(sheet->isOpaque());

    Scene* scene = Scene::create();
    auto place = [&](SpriteFrame* f, float x, float y, float scale) {
        Sprite* s = Sprite::createWithSpriteFrame(f);
        s->setPosition(x, y);
        s->setScale(scale);
        scene->addChild(s);
        return s;
    };
    place(opaque, 20, 108, 1.0f);                // unblended copy
    place(opaque, 60.3f, 100.7f, 0.9f);          // fixed scale: pre-scaled, unblended
    place(soft, 100.2f, 95.4f, 1.3f);            // fixed scale: pre-scaled, blended
    place(soft, 30, 50, 1.0f)->setOpacity(200);  // blended, faded
    place(turned, 70, 40, 1.0f);                 // quarter turn, unblended
    Sprite* button = Sprite::createWithTexture(premultipliedButton());
    button->setPosition(100, 30);
    scene->addChild(button);

    director().setRenderBackend(recorder_.get());
    director().runWithScene(scene);
    for (int i = 0; i < 12; ++i) {
        // The button pops in and fades: a new size and opacity every frame.
        button->setScale(0.5f + 0.07f * float(i));
        button->setOpacity(std::uint8_t(40 + 18 * i));
        step();
        const Difference d = compare(frame(), drawTheOldWay(recorder_->quads));
        EXPECT_EQ(d.over, 0) << "frame " << i << ": largest difference " << d.largest;
    }
    // The two fixed scales have their copies; the popping button has none.
    EXPECT_EQ(backend_->prescaledHeld(), 2u);

    // A fade's veil over the last frame's quads, reaching past the target's edges.
    Quad veil;
    const Vec2 corners[4] = {Vec2(-3.5f, -2), Vec2(140, -2), Vec2(-3.5f, 90.6f), Vec2(140, 90.6f)};
    std::copy(corners, corners + 4, veil.pos);
    for (std::uint8_t alpha : {1, 77, 128, 254}) {
        veil.color = Color4B{20, 10, 0, alpha};
        std::vector<Quad> quads = recorder_->quads;
        backend_->beginFrame();
        for (const Quad& q : quads) backend_->drawQuad(q);
        backend_->drawQuad(veil);
        backend_->endFrame();
        quads.push_back(veil);
        const Difference d = compare(frame(), drawTheOldWay(quads));
        EXPECT_EQ(d.over, 0) << "veil " << int(alpha) << ": largest difference " << d.largest;
    }
}

TEST_F(SdlFastPathTest, CopiesScaledToANewSizeEveryFrameDrawWhatThePlainPathDraws) {
    // Pulsing and popping pictures are never pre-scaled: they are scaled unblended onto the
    // scratch picture and blended from there. Soft-edged, opaque, faded, tinted, reaching past
    // each edge of the target and squashed one way only, against SDL's own scaled copies.
    Texture* sheet = mixedSheet();
    SpriteFrame* opaque =
        SpriteFrame::create(sheet, Rect(0, 0, 32, 32), false, Vec2(), Size(32, 32), "o");
    SpriteFrame* soft =
        SpriteFrame::create(sheet, Rect(32, 0, 32, 32), false, Vec2(), Size(32, 32), "s");
    ASSERT_TRUE(opaque && soft);
    Scene* scene = Scene::create();
    Sprite* backdrop = Sprite::createWithTexture(mixedSheet());
    backdrop->setScale(4);
    backdrop->setPosition(64, 64);
    scene->addChild(backdrop);
    struct Case {
        SpriteFrame* frame;
        float x, y;
        Color3B tint;
        std::uint8_t opacity;
        float growX, growY;  // scale gained a frame, each way
    } cases[] = {
        {soft, 30.3f, 90.6f, {255, 255, 255}, 255, 0.09f, 0.09f},
        {opaque, 90.2f, 90.1f, {255, 255, 255}, 255, 0.07f, 0.07f},  // opaque, inside
        {opaque, 4.4f, 40, {255, 255, 255}, 255, 0.08f, 0.08f},      // opaque, past the left
        {soft, 64, 125.5f, {255, 255, 255}, 255, 0.11f, 0.05f},      // past the top
        {soft, 124.6f, 30, {255, 255, 255}, 180, 0.06f, 0.1f},       // past the right, faded
        {soft, 60, 3.2f, {255, 140, 60}, 255, 0.1f, 0.1f},           // past the bottom, tinted
        {soft, 70.5f, 60.5f, {200, 255, 90}, 120, -0.04f, 0.03f},    // tinted, faded, squashed
    };
    std::vector<Sprite*> sprites;
    for (const Case& c : cases) {
        Sprite* s = Sprite::createWithSpriteFrame(c.frame);
        s->setPosition(c.x, c.y);
        s->setColor(c.tint);
        s->setOpacity(c.opacity);
        scene->addChild(s);
        sprites.push_back(s);
    }
    director().setRenderBackend(recorder_.get());
    director().runWithScene(scene);
    for (int i = 0; i < 10; ++i) {
        for (std::size_t k = 0; k < sprites.size(); ++k) {
            sprites[k]->setScaleX(0.8f + cases[k].growX * float(i));
            sprites[k]->setScaleY(0.8f + cases[k].growY * float(i));
        }
        step();
        const Difference d = compare(frame(), drawTheOldWay(recorder_->quads));
        EXPECT_EQ(d.over, 0) << "frame " << i << ": largest difference " << d.largest;
    }
    EXPECT_EQ(backend_->prescaledHeld(), 1u);  // the backdrop's only
    EXPECT_EQ(backend_->geometryDrawn(), 0);
}

TEST_F(SdlFastPathTest, FlippedPicturesArePreDrawnAndDrawWhatSdlsFlippedCopyDraws) {
    // Flipped one way, the other and both, at full size and scaled, opaque, soft-edged and faded,
    // still or moving by whole pixels: every frame against SDL's own flipped copy, before and
    // after the pre-drawn copies are made.
    Texture* sheet = mixedSheet();
    SpriteFrame* opaque =
        SpriteFrame::create(sheet, Rect(0, 0, 32, 32), false, Vec2(), Size(32, 32), "o");
    SpriteFrame* soft =
        SpriteFrame::create(sheet, Rect(32, 0, 32, 32), false, Vec2(), Size(32, 32), "s");
    ASSERT_TRUE(opaque && soft);
    Scene* scene = Scene::create();
    struct Case {
        SpriteFrame* frame;
        float x, y, scale;
        bool flipX, flipY;
        std::uint8_t opacity;
        float dx;  // whole pixels a frame
    } cases[] = {
        {soft, 20, 108, 1.0f, true, false, 255, 1},
        {soft, 60, 108, 1.0f, false, true, 255, 0},
        {soft, 100, 108, 1.0f, true, true, 255, 0},
        {opaque, 20, 70, 1.0f, true, false, 255, 0},
        {opaque, 60.4f, 70.2f, 0.9f, true, false, 255, 0},
        {soft, 100.3f, 64.6f, 1.3f, false, true, 255, 0},
        {soft, 30, 25, 1.0f, true, false, 150, -1},
        {opaque, 90, 25, 1.2f, true, true, 200, 0},
    };
    std::vector<Sprite*> sprites;
    for (const Case& c : cases) {
        Sprite* s = Sprite::createWithSpriteFrame(c.frame);
        s->setPosition(c.x, c.y);
        s->setScale(c.scale);
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        s->setOpacity(c.opacity);
        scene->addChild(s);
        sprites.push_back(s);
    }
    director().setRenderBackend(recorder_.get());
    director().runWithScene(scene);
    for (int i = 0; i < 12; ++i) {
        for (std::size_t k = 0; k < sprites.size(); ++k)
            sprites[k]->setPosition(cases[k].x + cases[k].dx * float(i), cases[k].y);
        step();
        const Difference d = compare(frame(), drawTheOldWay(recorder_->quads));
        EXPECT_EQ(d.over, 0) << "frame " << i << ": largest difference " << d.largest;
    }
    // Every flipped picture has its pre-drawn copy, none is drawn through SDL's flipped copy; the
    // faded one shares the copy of the first (same texels, size and flip).
    EXPECT_EQ(backend_->prescaledHeld(), std::size(cases) - 1);
    EXPECT_EQ(backend_->geometryDrawn(), 0);
}

// A 120 x 100 card: an opaque picture inside a soft border 6 pixels wide and a clear corner.
Texture* softEdgedCard() {
    std::vector<std::uint8_t> px(120 * 100 * 4);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x) {
            std::uint8_t* p = &px[(std::size_t(y) * 120 + x) * 4];
            p[0] = std::uint8_t(x * 2), p[1] = std::uint8_t(y * 2), p[2] = std::uint8_t(x ^ y);
            const int edge = std::min({x, y, 119 - x, 99 - y});
            p[3] = edge >= 6 ? 255 : std::uint8_t(edge * 40);
            if (x < 10 && y < 10) p[3] = 0;
        }
    return Texture::createWithRgba(120, 100, px, false, "card");
}

TEST_F(SdlFastPathTest, LargeMostlyOpaqueCopiesDrawTheirInteriorUnblended) {
    // The card unscaled, scaled (a pre-scaled copy) and faded (blended whole), over a backdrop:
    // the frames are those of blending each card whole, once the interiors are copied apart.
    Scene* scene = Scene::create();
    Sprite* backdrop = Sprite::createWithTexture(mixedSheet());
    backdrop->setScale(4);
    backdrop->setPosition(64, 64);
    scene->addChild(backdrop);
    struct Case {
        float x, y, scale;
        std::uint8_t opacity;
    } cases[] = {{60, 60, 1.0f, 255}, {70.4f, 50.7f, 1.06f, 255}, {40, 90, 0.5f, 140}};
    for (const Case& c : cases) {
        Sprite* s = Sprite::createWithTexture(softEdgedCard());
        s->setPosition(c.x, c.y);
        s->setScale(c.scale);
        s->setOpacity(c.opacity);
        scene->addChild(s);
    }
    director().setRenderBackend(recorder_.get());
    director().runWithScene(scene);
    for (int i = 0; i < 8; ++i) {
        step();
        const Difference d = compare(frame(), drawTheOldWay(recorder_->quads));
        EXPECT_EQ(d.over, 0) << "frame " << i << ": largest difference " << d.largest;
    }
    // At least the unscaled card from its first frame and the scaled one once its copy is made
    // (the backdrop's opaque half is copied apart too).
    EXPECT_GE(backend_->splitCopiesDrawn(), 8 + 5);
}

TEST_F(SdlFastPathTest, CopiesHiddenUnderLaterUnblendedCopiesAreLeftOutWithoutChangingTheFrame) {
    // A fanned stack of mostly opaque cards: unscaled, at a fixed scale (pre-scaled), flipped,
    // reaching past the target's left and bottom edges, and a faded one on top that covers
    // nothing; then the same quads with a translucent veil or a solid rectangle drawn under the
    // last two cards, which the cards under it must be drawn before.
    Scene* scene = Scene::create();
    Sprite* backdrop = Sprite::createWithTexture(mixedSheet());
    backdrop->setScale(4);
    backdrop->setPosition(64, 64);
    scene->addChild(backdrop);
    struct Case {
        float x, y, scale;
        bool flipX;
        std::uint8_t opacity;
    } cases[] = {{60, 60, 1.0f, false, 255}, {66.3f, 62.6f, 0.9f, false, 255},
                 {58, 66, 1.0f, true, 255},  {12, 20, 1.0f, false, 255},
                 {70, 64, 1.0f, false, 255}, {72, 58, 0.8f, false, 160}};
    for (const Case& c : cases) {
        Sprite* s = Sprite::createWithTexture(softEdgedCard());
        s->setPosition(c.x, c.y);
        s->setScale(c.scale);
        s->setFlipX(c.flipX);
        s->setOpacity(c.opacity);
        scene->addChild(s);
    }
    director().setRenderBackend(recorder_.get());
    director().runWithScene(scene);
    for (int i = 0; i < 6; ++i) {
        step();
        const Difference d = compare(frame(), drawTheOldWay(recorder_->quads));
        EXPECT_EQ(d.over, 0) << "frame " << i << ": largest difference " << d.largest;
    }
    EXPECT_GT(backend_->pixelsSkipped(), 6 * 100 * 80);

    const std::vector<Quad> stack = recorder_->quads;
    for (const Color4B colour : {Color4B{20, 200, 90, 120}, Color4B{200, 20, 90, 255}}) {
        Quad rect;
        const Vec2 corners[4] = {Vec2(0, 40), Vec2(118, 40), Vec2(0, 90), Vec2(118, 90)};
        std::copy(corners, corners + 4, rect.pos);
        rect.color = colour;
        // Under the last two cards, over the rest.
        std::vector<Quad> quads(stack.begin(), stack.end() - 2);
        quads.push_back(rect);
        quads.insert(quads.end(), stack.end() - 2, stack.end());
        backend_->beginFrame();
        for (const Quad& q : quads) backend_->drawQuad(q);
        backend_->endFrame();
        const Difference d = compare(frame(), drawTheOldWay(quads));
        EXPECT_EQ(d.over, 0) << "alpha " << int(colour.a) << ": largest difference " << d.largest;
    }
}

TEST_F(SdlFastPathTest, QuadsHeldAtAnAngleDrawWhatGeometryDraws) {
    // Sprites at fixed angles, scaled, faded and tinted, moving by fractions of a pixel every
    // frame, and one turning: drawn as copies of pre-drawn copies once held, through the scratch
    // picture before. Each frame is compared with SDL's geometry drawing the same quads.
    Texture* sheet = mixedSheet();
    SpriteFrame* opaque =
        SpriteFrame::create(sheet, Rect(0, 0, 32, 32), false, Vec2(), Size(32, 32), "o");
    SpriteFrame* soft =
        SpriteFrame::create(sheet, Rect(32, 0, 32, 32), false, Vec2(), Size(32, 32), "s");
    ASSERT_TRUE(opaque && soft);
    Scene* scene = Scene::create();
    struct Placed {
        Sprite* sprite;
        float x, y, dx, dy;
    };
    std::vector<Placed> placed;
    auto place = [&](SpriteFrame* f, float x, float y, float angle, float scale, float dx,
                     float dy) {
        Sprite* s = Sprite::createWithSpriteFrame(f);
        s->setRotation(angle);
        s->setScale(scale);
        scene->addChild(s);
        placed.push_back({s, x, y, dx, dy});
        return s;
    };
    place(opaque, 30, 40, -10, 1.0f, 0.37f, 0.21f);
    place(soft, 80, 90, 11, 1.3f, -0.29f, 0.43f);
    place(opaque, 90, 30, 33, 0.9f, 0.5f, -0.5f)->setOpacity(150);
    place(soft, 40, 95, -47, 1.0f, 0.13f, -0.61f);
    place(soft, -4, 64, 20, 1.0f, 0.0f, 0.3f);                     // partly off the target
    Sprite* tinted = place(soft, 100, 100, 25, 0.8f, 0.3f, 0.1f);  // a tinted particle
    tinted->setColor(Color3B{255, 251, 66});
    tinted->setOpacity(122);
    Sprite* turning = place(soft, 64, 64, 0, 1.1f, 0.2f, 0.2f);  // a new angle every frame

    director().setRenderBackend(recorder_.get());
    director().runWithScene(scene);
    for (int i = 0; i < 12; ++i) {
        for (Placed& p : placed) p.sprite->setPosition(p.x + p.dx * i, p.y + p.dy * i);
        turning->setRotation(3.0f + 7.0f * float(i));
        step();
        const std::vector<std::uint8_t> expected = drawAsGeometry(recorder_->quads);
        const Difference d = compare(frame(), expected);
        EXPECT_EQ(d.over, 0) << "frame " << i << ": largest difference " << d.largest;
    }
    // The held angles have their copies (a moving one a few whole-pixel shapes); the turning one
    // went through the scratch picture; only the tinted one was left to geometry.
    EXPECT_GE(backend_->prescaledHeld(), 5u);
    EXPECT_EQ(backend_->geometryDrawn(), 12);
    EXPECT_LE(backend_->prescaledBytes(), SdlBackend::kPrescaleBudgetBytes);
}

TEST_F(SdlFastPathTest, PrescaledCopiesStayWithinTheirBudgetAndGoWhenUnused) {
    // Sixteen 512 x 512 pictures drawn at 1.5: 2.25 MiB each once scaled, 36 MiB in all.
    std::vector<RefPtr<Texture>> pictures;
    for (int i = 0; i < 16; ++i)
        pictures.push_back(Texture::createWithRgba(
            512, 512, std::vector<std::uint8_t>(512 * 512 * 4, std::uint8_t(i * 15)), false, "p"));
    auto drawAll = [&] {
        backend_->beginFrame();
        for (const RefPtr<Texture>& t : pictures) {
            Quad q;
            q.texture = t.get();
            const Vec2 pos[4] = {Vec2(0, -640), Vec2(768, -640), Vec2(0, 128), Vec2(768, 128)};
            const Vec2 uv[4] = {Vec2(0, 1), Vec2(1, 1), Vec2(0, 0), Vec2(1, 0)};
            std::copy(pos, pos + 4, q.pos);
            std::copy(uv, uv + 4, q.uv);
            q.color = Color4B{255, 255, 255, 255};
            backend_->drawQuad(q);
        }
        backend_->endFrame();
    };
    for (int i = 0; i < 10; ++i) {
        drawAll();
        EXPECT_LE(backend_->prescaledBytes(), SdlBackend::kPrescaleBudgetBytes);
    }
    EXPECT_GT(backend_->prescaledHeld(), 0u);
    EXPECT_EQ(backend_->prescaledBytes(), backend_->prescaledHeld() * 768 * 768 * 4);

    // Frames that draw none of them let the copies go.
    for (int i = 0; i <= SdlBackend::kPrescaleIdleFrames; ++i) {
        backend_->beginFrame();
        backend_->endFrame();
    }
    EXPECT_EQ(backend_->prescaledHeld(), 0u);
    EXPECT_EQ(backend_->prescaledBytes(), 0u);

    // An animated scale, a new size every frame, never makes a copy.
    for (int i = 0; i < 60; ++i) {
        backend_->beginFrame();
        Quad q;
        q.texture = pictures[0].get();
        const float s = 10.f + float(i);
        const Vec2 pos[4] = {Vec2(0, 0), Vec2(s, 0), Vec2(0, s), Vec2(s, s)};
        const Vec2 uv[4] = {Vec2(0, 1), Vec2(1, 1), Vec2(0, 0), Vec2(1, 0)};
        std::copy(pos, pos + 4, q.pos);
        std::copy(uv, uv + 4, q.uv);
        q.color = Color4B{255, 255, 255, 255};
        backend_->drawQuad(q);
        backend_->endFrame();
    }
    EXPECT_EQ(backend_->prescaledHeld(), 0u);
}

TEST_F(SdlFastPathTest, TheClearIsSkippedOnlyUnderAnOpaqueFullTargetCopy) {
    RefPtr<Texture> wall = Texture::createWithRgba(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 200),
                                                   false, "wall");  // alpha 200
    RefPtr<Texture> solid =
        Texture::createWithRgba(2, 2, std::vector<std::uint8_t>(2 * 2 * 4, 255), false, "solid");
    auto drawOver = [&](const Texture* t, float from) {
        backend_->setClearColor(Color4B{0, 0, 255, 255});
        backend_->beginFrame();
        Quad q;
        q.texture = t;
        const Vec2 pos[4] = {Vec2(from, from), Vec2(kSide, from), Vec2(from, kSide),
                             Vec2(kSide, kSide)};
        const Vec2 uv[4] = {Vec2(0, 1), Vec2(1, 1), Vec2(0, 0), Vec2(1, 0)};
        std::copy(pos, pos + 4, q.pos);
        std::copy(uv, uv + 4, q.uv);
        q.color = Color4B{255, 255, 255, 255};
        backend_->drawQuad(q);
        backend_->endFrame();
        return frame();
    };
    std::vector<std::uint8_t> px = drawOver(solid.get(), 0);  // opaque, covers all: no clear
    EXPECT_EQ(backend_->clearsSkipped(), 1);
    EXPECT_EQ(std::count(px.begin(), px.end(), 255), std::ptrdiff_t(px.size()));
    px = drawOver(solid.get(), 1);  // one pixel short at the bottom left: cleared
    EXPECT_EQ(backend_->clearsSkipped(), 1);
    const std::size_t bottomLeft = std::size_t(kSide - 1) * kSide * 4;
    EXPECT_EQ(px[bottomLeft + 2], 255);
    EXPECT_EQ(px[bottomLeft + 0], 0);
    px = drawOver(wall.get(), 0);  // covers all but blends: cleared, blue shows through
    EXPECT_EQ(backend_->clearsSkipped(), 1);
    EXPECT_GT(px[2], px[0]);
}

TEST_F(SdlFastPathTest, ANewContextRestoresATextureThatOnlyASpriteHolds) {
    const fs::path root = fs::temp_directory_path() / ("wheelora-fast-" + std::to_string(getpid()));
    fs::create_directories(root);
    FileUtils::shared().reset();
    FileUtils::shared().setAssetRoot(root.string());
    // A 3 x 2 picture as a PNG file.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < 6; ++i)
        static_cast<Uint32*>(s->pixels)[i] =
            SDL_MapRGBA(s->format, Uint8(40 * i), Uint8(200 - 30 * i), 90, 255);
    const int saved = IMG_SavePNG(s, (root / "pic.png").c_str());
    SDL_FreeSurface(s);
    ASSERT_EQ(saved, 0);
    Texture* loaded = TextureCache::shared().addImage("pic.png");
    ASSERT_NE(loaded, nullptr);
    Sprite* sprite = Sprite::createWithTexture(loaded);
    sprite->setPosition(10, 10);
    Scene* scene = Scene::create();
    scene->addChild(sprite);
    // The cache lets go of everything, as a screen does when it closes.
    TextureCache::shared().removeAllTextures();
    EXPECT_EQ(TextureCache::shared().size(), 0u);

    director().setRenderBackend(backend_.get());
    director().runWithScene(scene);
    step();
    const std::vector<std::uint8_t> before = frame();
    EXPECT_FALSE(sprite->getTexture()->hasPixels());  // kept once: in the SDL texture only

    // The context is lost and made again: a new backend, the old one gone with its copies.
    auto next = SdlBackend::createOffscreen(kSide, kSide);
    director().setRenderBackend(next.get());
    backend_ = std::move(next);
    step();
    EXPECT_EQ(frame(), before);
    // Pixel (0, 0) of the picture sits at the sprite's top-left corner: (8.5, 11) rounds to (8,
    // 117).
    const std::uint8_t* p = &before[(std::size_t(kSide - 10 - 1) * kSide + 8) * 4];
    EXPECT_EQ(int(p[1]), 200);
    FileUtils::shared().reset();
    fs::remove_all(root);
}

TEST_F(SdlFastPathTest, AWholePictureFrameOfADrawnTextureDoesNotReadItsFileAgain) {
    const fs::path root =
        fs::temp_directory_path() / ("wheelora-whole-" + std::to_string(getpid()));
    fs::create_directories(root);
    FileUtils::shared().reset();
    FileUtils::shared().setAssetRoot(root.string());
    // A 4 x 2 picture whose right half is translucent.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < 8; ++i)
        static_cast<Uint32*>(s->pixels)[i] =
            SDL_MapRGBA(s->format, 200, 100, 50, Uint8(i % 4 < 2 ? 255 : 128));
    const int saved = IMG_SavePNG(s, (root / "half.png").c_str());
    SDL_FreeSurface(s);
    ASSERT_EQ(saved, 0);
    Texture* loaded = TextureCache::shared().addImage("half.png");
    ASSERT_NE(loaded, nullptr);
    Scene* scene = Scene::create();
    scene->addChild(Sprite::createWithTexture(loaded));
    director().setRenderBackend(backend_.get());
    director().runWithScene(scene);
    step();
    ASSERT_FALSE(loaded->hasPixels());  // the SDL texture holds them now

    // Another sprite of the whole picture is judged from the texture, without a read.
    Sprite* again = Sprite::createWithTexture(loaded);
    EXPECT_FALSE(again->displayFrame()->isOpaque());
    EXPECT_FALSE(loaded->hasPixels());
    // A frame of part of it still reads the picture to judge its rectangle.
    EXPECT_TRUE(SpriteFrame::createWithTexture(loaded, Rect(0, 0, 2, 2))->isOpaque());
    EXPECT_FALSE(SpriteFrame::createWithTexture(loaded, Rect(1, 0, 2, 2))->isOpaque());
    FileUtils::shared().reset();
    fs::remove_all(root);
}

}  // namespace
}  // namespace engine
