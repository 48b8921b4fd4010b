#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../EngineTest.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/assets/PvrCcz.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/View.h"
#include "engine/render/SdlBackend.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using P = PlistValue;

constexpr Color4B kMagenta{255, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

// The 4 x 2 picture every atlas below holds, one distinct opaque colour per pixel.
Color4B picture(int row, int col) {
    return Color4B{std::uint8_t(40 * col + 10), std::uint8_t(60 * row + 20), 200, 255};
}

// An RGBA picture that can be written as a sheet.
struct Canvas {
    int w, h;
    std::vector<std::uint8_t> px;
    Canvas(int w_, int h_, Color4B fill) : w(w_), h(h_), px(std::size_t(w_) * h_ * 4) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) set(x, y, fill);
    }
    void set(int x, int y, Color4B c) {
        std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
};

// A snapshot read back from its PNG file.
struct Shot {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    Color4B at(int x, int y) const {
        const std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    }
};

::testing::AssertionResult same(Color4B got, Color4B want, int slack = 0) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= slack && d(got.g, want.g) <= slack && d(got.b, want.b) <= slack &&
        d(got.a, want.a) <= slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a)
           << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ","
           << int(want.a) << ")";
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

class SdlBackendTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = fs::temp_directory_path() / ("wheelora-render-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        FileUtils::shared().reset();
        FileUtils::shared().setAssetRoot(root_.string());
        TextureCache::shared().reset();
        SpriteFrameCache::shared().reset();
        View::shared().setFrameSize(64, 64);
        View::shared().setDesignResolutionSize(64, 64, ResolutionPolicy::ExactFit);
        backend_ = SdlBackend::createOffscreen(64, 64);
        ASSERT_NE(backend_, nullptr);
    }
    void TearDown() override {
        Director::shared().setRenderBackend(nullptr);
        EngineTest::TearDown();
        SpriteFrameCache::shared().reset();
        TextureCache::shared().reset();
        AutoreleasePool::shared().drain();
        backend_.reset();
        FileUtils::shared().reset();
        fs::remove_all(root_);
    }
    Shot snapshot() {
        const std::string path = (root_ / "shot.png").string();
        EXPECT_TRUE(backend_->saveSnapshot(path));
        Shot shot;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return shot;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        shot.w = s->w;
        shot.h = s->h;
        shot.px.resize(std::size_t(s->w) * s->h * 4);
        for (int y = 0; y < s->h; ++y)
            std::memcpy(&shot.px[std::size_t(y) * s->w * 4],
                        static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, s->w * 4);
        SDL_FreeSurface(s);
        return shot;
    }
    // An axis-aligned quad covering design x0..x1, y0..y1 (y up) showing the whole texture.
    static Quad quad(const Texture* t, float x0, float y0, float x1, float y1, Color4B c,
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
    void writeList(const std::string& name, int format, P frames) {
        P meta = P::dict();
        meta.set("format", P::integer(format));
        meta.set("textureFileName", P::string("atlas.pvr.ccz"));
        P root = P::dict();
        root.set("frames", frames);
        root.set("metadata", meta);
        ASSERT_TRUE(Plist::writeXmlFile(root, (root_ / name).string()));
    }
    // Expects the 4 x 2 picture upright with its top-left pixel at screen (x, y), and the clear
    // colour (never the sheet's magenta) on the ring of pixels around it.
    void expectPictureAt(const Shot& shot, int x, int y) {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_TRUE(same(shot.at(x + c, y + r), picture(r, c)))
                    << "row " << r << " col " << c;
        for (int c = -1; c <= 4; ++c) {
            EXPECT_TRUE(same(shot.at(x + c, y - 1), kBlack)) << "above, col " << c;
            EXPECT_TRUE(same(shot.at(x + c, y + 2), kBlack)) << "below, col " << c;
        }
        for (int r = 0; r < 2; ++r) {
            EXPECT_TRUE(same(shot.at(x - 1, r + y), kBlack)) << "left, row " << r;
            EXPECT_TRUE(same(shot.at(x + 4, r + y), kBlack)) << "right, row " << r;
        }
    }

    fs::path root_;
    std::unique_ptr<SdlBackend> backend_;
};

TEST_F(SdlBackendTest, OffscreenNeedsNoDisplayAndSnapshotsTheFrame) {
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    Canvas red(2, 2, Color4B{255, 0, 0, 255});
    Texture* t = Texture::createWithRgba(2, 2, red.px, false, "red");
    backend_->setClearColor(Color4B{0, 0, 255, 255});
    backend_->beginFrame();
    backend_->drawQuad(quad(t, 10, 10, 20, 30, Color4B{255, 255, 255, 255}));
    backend_->endFrame();
    Shot shot = snapshot();
    ASSERT_EQ(shot.w, 64);
    ASSERT_EQ(shot.h, 64);
    // Design y 10..30 is pixel rows 34..53 (y down).
    EXPECT_TRUE(same(shot.at(10, 34), Color4B{255, 0, 0, 255}));
    EXPECT_TRUE(same(shot.at(19, 53), Color4B{255, 0, 0, 255}));
    EXPECT_TRUE(same(shot.at(20, 40), Color4B{0, 0, 255, 255}));
    EXPECT_TRUE(same(shot.at(15, 33), Color4B{0, 0, 255, 255}));
    EXPECT_TRUE(same(shot.at(15, 54), Color4B{0, 0, 255, 255}));
    EXPECT_EQ(backend_->copiesDrawn(), 1);

    EXPECT_FALSE(backend_->saveSnapshot((root_ / "no" / "such" / "x.png").string()));
    EXPECT_TRUE(Log::contains("no/such/x.png"));
}

TEST_F(SdlBackendTest, FollowsTheViewMapping) {
    // Design 32 x 32 on a 64 x 64 frame: every design point is 2 x 2 pixels.
    View::shared().setDesignResolutionSize(32, 32, ResolutionPolicy::ExactFit);
    backend_->beginFrame();
    backend_->drawQuad(quad(nullptr, 0, 0, 4, 2, Color4B{0, 255, 0, 255}));
    backend_->endFrame();
    Shot shot = snapshot();
    EXPECT_TRUE(same(shot.at(0, 63), Color4B{0, 255, 0, 255}));
    EXPECT_TRUE(same(shot.at(7, 60), Color4B{0, 255, 0, 255}));
    EXPECT_TRUE(same(shot.at(8, 62), kBlack));
    EXPECT_TRUE(same(shot.at(3, 59), kBlack));
}

TEST_F(SdlBackendTest, BlendsStraightPremultipliedAndAdditiveQuads) {
    const Color4B white{255, 255, 255, 255};
    Canvas half(1, 1, Color4B{200, 100, 0, 128});
    Canvas halfPre(1, 1, Color4B{100, 50, 0, 128});  // the same colour, premultiplied
    Texture* straight = Texture::createWithRgba(1, 1, half.px, false, "straight");
    Texture* pre = Texture::createWithRgba(1, 1, halfPre.px, true, "pre");
    backend_->setClearColor(Color4B{0, 0, 100, 255});
    backend_->beginFrame();
    backend_->drawQuad(quad(straight, 0, 0, 8, 8, white));
    backend_->drawQuad(quad(pre, 8, 0, 16, 8, white, BlendMode::Premultiplied));
    // Opacity 128 on an opaque white picture, as a sprite fading a premultiplied picture sends it.
    Canvas opaque(1, 1, white);
    Texture* op = Texture::createWithRgba(1, 1, opaque.px, true, "opaque");
    backend_->drawQuad(
        quad(op, 16, 0, 24, 8, Color4B{128, 128, 128, 128}, BlendMode::Premultiplied));
    // Additive: the source times its alpha, added.
    backend_->drawQuad(quad(straight, 24, 0, 32, 8, white, BlendMode::Additive));
    // A solid tinted quad and a fully transparent one.
    backend_->drawQuad(quad(nullptr, 32, 0, 40, 8, Color4B{255, 0, 0, 64}));
    backend_->drawQuad(quad(nullptr, 40, 0, 48, 8, Color4B{255, 0, 0, 0}));
    // A tint: colour times texture.
    backend_->drawQuad(quad(op, 48, 0, 56, 8, Color4B{0, 255, 128, 255}));
    backend_->endFrame();
    Shot shot = snapshot();
    const int y = 60;
    // 200 * 128/255 + 0, 100 * 128/255, 100 * 127/255.
    EXPECT_TRUE(same(shot.at(4, y), Color4B{100, 50, 50, 255}, 2));
    EXPECT_TRUE(same(shot.at(12, y), Color4B{100, 50, 50, 255}, 2));
    EXPECT_TRUE(same(shot.at(20, y), Color4B{128, 128, 178, 255}, 2));
    EXPECT_TRUE(same(shot.at(28, y), Color4B{100, 50, 100, 255}, 2));
    EXPECT_TRUE(same(shot.at(36, y), Color4B{64, 0, 75, 255}, 2));
    EXPECT_TRUE(same(shot.at(44, y), Color4B{0, 0, 100, 255}));
    EXPECT_TRUE(same(shot.at(52, y), Color4B{0, 255, 128, 255}, 1));
}

TEST_F(SdlBackendTest, FlippedAndQuarterTurnedPicturesAreCopiedTexelExact) {
    Canvas sheet(4, 2, kMagenta);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) sheet.set(c, r, picture(r, c));
    Texture* t = Texture::createWithRgba(4, 2, sheet.px, false, "pic");
    // The eight ways a rectangle of texels can lie under a screen rectangle: uv as a function of
    // the screen position (s right, t down, both 0..1).
    using Map = Vec2 (*)(float s, float t);
    const Map maps[] = {
        [](float s, float t) { return Vec2(s, t); },
        [](float s, float t) { return Vec2(1 - s, t); },
        [](float s, float t) { return Vec2(s, 1 - t); },
        [](float s, float t) { return Vec2(1 - s, 1 - t); },
        [](float s, float t) { return Vec2(t, s); },
        [](float s, float t) { return Vec2(1 - t, s); },
        [](float s, float t) { return Vec2(t, 1 - s); },
        [](float s, float t) { return Vec2(1 - t, 1 - s); },
    };
    for (int m = 0; m < 8; ++m) {
        for (bool mirroredNode : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "map " << m << (mirroredNode ? " mirrored" : ""));
            const bool turned = m >= 4;
            const int w = turned ? 2 : 4, h = turned ? 4 : 2;
            // Screen corners bottom-left, bottom-right, top-left, top-right, at design (10, 10).
            const Vec2 st[4] = {Vec2(0, 1), Vec2(1, 1), Vec2(0, 0), Vec2(1, 0)};
            Quad q = quad(t, 10, 10, 10.f + w, 10.f + h, Color4B{255, 255, 255, 255});
            for (int i = 0; i < 4; ++i) q.uv[i] = maps[m](st[i].x, st[i].y);
            if (mirroredNode) {
                // A node with scale x -1 hands the corners over right to left.
                std::swap(q.pos[0], q.pos[1]);
                std::swap(q.pos[2], q.pos[3]);
            }
            const long copies = backend_->copiesDrawn();
            backend_->beginFrame();
            backend_->drawQuad(q);
            backend_->endFrame();
            EXPECT_EQ(backend_->copiesDrawn(), copies + 1);
            Shot shot = snapshot();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Which corner's uv ended up where: a mirrored node shows the uv of the
                    // right-hand corners on the left.
                    const float s = (x + 0.5f) / w, tt = (y + 0.5f) / h;
                    const Vec2 uv = maps[m](mirroredNode ? 1 - s : s, tt);
                    const Color4B want = picture(int(uv.y * 2), int(uv.x * 4));
                    EXPECT_TRUE(same(shot.at(10 + x, 64 - 10 - h + y), want)) << x << "," << y;
                }
            EXPECT_TRUE(same(shot.at(9, 64 - 10 - 1), kBlack));
            EXPECT_TRUE(same(shot.at(10 + w, 64 - 10 - 1), kBlack));
        }
    }
    EXPECT_EQ(backend_->geometryDrawn(), 0);

    // Turned 45 degrees about (40, 40): geometry.
    Quad turned = quad(nullptr, 0, 0, 0, 0, Color4B{0, 255, 0, 255});
    turned.pos[0] = Vec2(40, 30);
    turned.pos[1] = Vec2(50, 40);
    turned.pos[2] = Vec2(30, 40);
    turned.pos[3] = Vec2(40, 50);
    backend_->beginFrame();
    backend_->drawQuad(turned);
    backend_->endFrame();
    EXPECT_EQ(backend_->geometryDrawn(), 1);
    Shot shot = snapshot();
    EXPECT_TRUE(same(shot.at(40, 24), Color4B{0, 255, 0, 255}));  // the centre
    EXPECT_TRUE(same(shot.at(32, 17), kBlack));                   // a corner of its bounding box
}

// Every way a picture can lie in its texture (stored turned either way, flipped), for sizes whose
// width minus height is odd as well as even, at whole and half-pixel positions: the screen shows
// the source picture pixel for pixel.
TEST_F(SdlBackendTest, TurnedPicturesOfEveryShapeDrawPixelIdenticalToTheSource) {
    const int sizes[][2] = {{4, 2}, {5, 2}, {3, 4}, {1, 2}, {6, 3}, {7, 7}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        auto source = [](int x, int y) {
            return Color4B{std::uint8_t(30 * x + 5), std::uint8_t(30 * y + 5), 120, 255};
        };
        // The picture stored upright, and turned a quarter clockwise (h x w texels).
        Canvas upright(w, h, kMagenta), turned(h, w, kMagenta);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                upright.set(x, y, source(x, y));
                turned.set(h - 1 - y, x, source(x, y));
            }
        Texture* tu = Texture::createWithRgba(w, h, upright.px, false, "upright");
        Texture* tt = Texture::createWithRgba(h, w, turned.px, false, "turned");
        // uv of the picture's point (s right, t down) in each stored form.
        struct Form {
            const Texture* texture;
            Vec2 (*uv)(float s, float t);
        };
        const Form forms[] = {
            {tu, [](float s, float t) { return Vec2(s, t); }},
            {tt, [](float s, float t) { return Vec2(1 - t, s); }},
        };
        for (const Form& form : forms)
            for (bool flipX : {false, true})
                for (float at : {10.f, 10.5f}) {
                    SCOPED_TRACE(::testing::Message()
                                 << w << " x " << h << (form.texture == tt ? " turned" : "")
                                 << (flipX ? " flipped" : "") << " at " << at);
                    Quad q =
                        quad(form.texture, at, at, at + w, at + h, Color4B{255, 255, 255, 255});
                    const Vec2 st[4] = {Vec2(0, 1), Vec2(1, 1), Vec2(0, 0), Vec2(1, 0)};
                    for (int i = 0; i < 4; ++i)
                        q.uv[i] = form.uv(flipX ? 1 - st[i].x : st[i].x, st[i].y);
                    backend_->beginFrame();
                    backend_->drawQuad(q);
                    backend_->endFrame();
                    const Shot shot = snapshot();
                    // SDL truncates a copy's position to whole pixels.
                    const int left = int(at), top = int(64 - at - h);
                    for (int y = -1; y <= h; ++y)
                        for (int x = -1; x <= w; ++x) {
                            const bool inside = x >= 0 && y >= 0 && x < w && y < h;
                            const Color4B want = inside ? source(flipX ? w - 1 - x : x, y) : kBlack;
                            EXPECT_TRUE(same(shot.at(left + x, top + y), want))
                                << "pixel " << x << "," << y;
                        }
                }
    }
}

TEST_F(SdlBackendTest, RotatedTrimmedAndFormatThreeFramesShowTheRightPixels) {
    // A 16 x 8 magenta sheet holding the 4 x 2 picture three times:
    //  - turned clockwise at (0, 0), covering 2 x 4;
    //  - upright at (4, 0);
    //  - turned clockwise at (10, 2), for the format-3 list.
    Canvas sheet(16, 8, kMagenta);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            // Turned clockwise: picture (r, c) lands at stored column h-1-r, row c.
            sheet.set(0 + (1 - r), 0 + c, picture(r, c));
            sheet.set(4 + c, 0 + r, picture(r, c));
            sheet.set(10 + (1 - r), 2 + c, picture(r, c));
        }
    ASSERT_TRUE(PvrCcz::writeRgba8888((root_ / "atlas.pvr.ccz").string(), 16, 8, sheet.px.data()));

    auto frame2 = [](const char* rect, bool rotated, const char* offset, const char* source) {
        P d = P::dict();
        d.set("frame", P::string(rect));
        d.set("rotated", P::boolean(rotated));
        d.set("offset", P::string(offset));
        d.set("sourceSize", P::string(source));
        return d;
    };
    P frames2 = P::dict();
    // Trimmed from 8 x 6, the picture's top left at (1, 3): offset (1+2-4, 3-(3+1)) = (-1, -1).
    frames2.set("turned.png", frame2("{{0,0},{4,2}}", true, "{-1,-1}", "{8,6}"));
    frames2.set("upright.png", frame2("{{4,0},{4,2}}", false, "{0,0}", "{4,2}"));
    writeList("atlas.plist", 2, frames2);
    P f3 = P::dict();
    f3.set("textureRect", P::string("{{10,2},{2,4}}"));
    f3.set("textureRotated", P::boolean(true));
    f3.set("spriteSize", P::string("{4,2}"));
    f3.set("spriteSourceSize", P::string("{6,4}"));
    f3.set("spriteOffset", P::string("{1,0}"));  // trimmed from the left: picture at (2, 1)
    P aliases = P::array();
    aliases.push(P::string("three-alias"));
    f3.set("aliases", aliases);
    P frames3 = P::dict();
    frames3.set("three.png", f3);
    writeList("atlas3.plist", 3, frames3);

    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("atlas.plist"));
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("atlas3.plist"));
    ASSERT_TRUE(Log::lines().empty()) << Log::lines()[0];

    Scene* scene = Scene::create();
    auto place = [&](const char* name, float x, float y) {
        Sprite* s = Sprite::createWithSpriteFrameName(name);
        s->setPosition(x, y);
        scene->addChild(s);
        return s;
    };
    // Sprites are anchored at their centre; content is the untrimmed size.
    place("turned.png", 12, 52);   // 8 x 6 at x 8..16, y 49..55; picture x 9..13, y 50..52
    place("upright.png", 32, 52);  // 4 x 2 at x 30..34, y 51..53
    place("three-alias", 12, 22);  // 6 x 4 at x 9..15, y 20..24; picture x 11..15, y 21..23
    director().setRenderBackend(backend_.get());
    director().runWithScene(scene);
    step();
    Shot shot = snapshot();
    // Design (x, y top) is pixel (x, 64 - y).
    expectPictureAt(shot, 9, 64 - 52);
    expectPictureAt(shot, 30, 64 - 53);
    expectPictureAt(shot, 11, 64 - 23);
}

TEST_F(SdlBackendTest, KeepsOneSdlTexturePerTextureAndFreesIt) {
    Canvas red(2, 2, Color4B{255, 0, 0, 255});
    RefPtr<Texture> t = Texture::createWithRgba(2, 2, red.px, false, "t");
    AutoreleasePool::shared().drain();
    auto draw = [&] {
        backend_->beginFrame();
        backend_->drawQuad(quad(t.get(), 0, 0, 4, 4, Color4B{255, 255, 255, 255}));
        backend_->drawQuad(quad(t.get(), 8, 0, 12, 4, Color4B{255, 255, 255, 255}));
        backend_->endFrame();
    };
    draw();
    EXPECT_EQ(backend_->texturesHeld(), 1u);
    void* handle = t->backendHandle();
    EXPECT_NE(handle, nullptr);
    draw();
    EXPECT_EQ(t->backendHandle(), handle);

    // New pixels: uploaded again at the next draw.
    Canvas green(2, 2, Color4B{0, 255, 0, 255});
    ASSERT_TRUE(t->replacePixels(2, 2, green.px, false));
    draw();
    EXPECT_TRUE(same(snapshot().at(1, 62), Color4B{0, 255, 0, 255}));
    EXPECT_EQ(t->backendVersion(), t->version());

    // A second backend takes the texture over; the first lets its copy go.
    auto other = SdlBackend::createOffscreen(8, 8);
    other->beginFrame();
    other->drawQuad(quad(t.get(), 0, 0, 4, 4, Color4B{255, 255, 255, 255}));
    other->endFrame();
    EXPECT_EQ(backend_->texturesHeld(), 0u);
    EXPECT_EQ(other->texturesHeld(), 1u);
    EXPECT_EQ(t->backendOwner(), other.get());
    // The backend dies first: the texture's slot is emptied.
    other.reset();
    EXPECT_EQ(t->backendHandle(), nullptr);

    // The texture dies first: the backend forgets it.
    draw();
    EXPECT_EQ(backend_->texturesHeld(), 1u);
    t.reset();
    EXPECT_EQ(backend_->texturesHeld(), 0u);
}

TEST_F(SdlBackendTest, ResizeKeepsDrawingAndRefusesBadSizes) {
    Canvas red(1, 1, Color4B{255, 0, 0, 255});
    RefPtr<Texture> t = Texture::createWithRgba(1, 1, red.px, false, "t");
    backend_->beginFrame();
    backend_->drawQuad(quad(t.get(), 0, 0, 4, 4, Color4B{255, 255, 255, 255}));
    backend_->endFrame();
    ASSERT_TRUE(backend_->resize(32, 16));
    EXPECT_EQ(backend_->texturesHeld(), 0u);
    View::shared().setFrameSize(32, 16);
    View::shared().setDesignResolutionSize(32, 16, ResolutionPolicy::ExactFit);
    backend_->beginFrame();
    backend_->drawQuad(quad(t.get(), 0, 0, 4, 4, Color4B{255, 255, 255, 255}));
    backend_->endFrame();
    Shot shot = snapshot();
    EXPECT_EQ(shot.w, 32);
    EXPECT_EQ(shot.h, 16);
    EXPECT_TRUE(same(shot.at(0, 15), Color4B{255, 0, 0, 255}));
    EXPECT_TRUE(same(shot.at(4, 15), kBlack));

    Log::clear();
    EXPECT_FALSE(backend_->resize(0, 10));
    EXPECT_FALSE(backend_->resize(10, 9000));
    EXPECT_EQ(backend_->width(), 32);
    EXPECT_EQ(Log::lines().size(), 2u);
    EXPECT_EQ(SdlBackend::createOffscreen(-1, 4), nullptr);
}

TEST_F(SdlBackendTest, AVeilAndATurnedQuadStillDrawAsCopiesAfterAResize) {
    // The veil strip and the scratch picture are made at one size by one SDL renderer; a resize
    // gives a new renderer and size, so both must be made again rather than reused.
    Canvas green(16, 16, Color4B{0, 255, 0, 255});
    RefPtr<Texture> t = Texture::createWithRgba(16, 16, green.px, false, "t");
    const Color4B veilColour{0, 0, 255, 128};
    auto drawBoth = [&] {
        // A diamond about (40, 40) (geometry unless copied through the scratch picture), then a
        // translucent veil over the whole target.
        Quad turned = quad(t.get(), 0, 0, 0, 0, Color4B{255, 255, 255, 255});
        turned.pos[0] = Vec2(40, 30);
        turned.pos[1] = Vec2(50, 40);
        turned.pos[2] = Vec2(30, 40);
        turned.pos[3] = Vec2(40, 50);
        backend_->beginFrame();
        backend_->drawQuad(turned);
        backend_->drawQuad(
            quad(nullptr, 0, 0, float(backend_->width()), float(backend_->height()), veilColour));
        backend_->endFrame();
    };
    drawBoth();
    const Shot before = snapshot();
    ASSERT_TRUE(backend_->resize(128, 96));
    View::shared().setFrameSize(128, 96);
    View::shared().setDesignResolutionSize(128, 96, ResolutionPolicy::ExactFit);
    drawBoth();
    const Shot after = snapshot();

    EXPECT_EQ(backend_->geometryDrawn(), 0);
    // The diamond's centre, green under the veil, at design (40, 40) in both sizes.
    EXPECT_TRUE(same(after.at(40, 96 - 40), before.at(40, 64 - 40)));
    EXPECT_GT(after.at(40, 96 - 40).g, 100);
    // The veil covers the new width and height, past the old ones, as it covers the old target.
    const Color4B veiled = before.at(2, 2);
    EXPECT_TRUE(same(veiled, Color4B{0, 0, 128, 255}, 1));
    for (const auto& xy : {std::pair<int, int>{2, 2}, {127, 2}, {2, 95}, {127, 95}, {100, 70}})
        EXPECT_TRUE(same(after.at(xy.first, xy.second), veiled)) << xy.first << ", " << xy.second;
}

TEST_F(SdlBackendTest, WindowDrawsThroughItsFrameTextureAndReadsItBack) {
    // SDL's dummy video driver gives a window with no display.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto window = SdlBackend::createWindow("test", 64, 64);
    if (!window) GTEST_SKIP() << "no dummy video driver: " << Log::lines().back();
    Canvas red(2, 2, Color4B{255, 0, 0, 255});
    RefPtr<Texture> t = Texture::createWithRgba(2, 2, red.px, false, "red");
    for (int frame = 0; frame < 2; ++frame) {  // the second frame shows the frame texture works on
        window->beginFrame();
        window->drawQuad(quad(t.get(), 0, 0, 8, 8, Color4B{255, 255, 255, 255}));
        window->endFrame();
    }
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(window->readPixels(px));
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &px[(std::size_t(y) * 64 + x) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(same(at(0, 63), Color4B{255, 0, 0, 255}));
    EXPECT_TRUE(same(at(8, 63), kBlack));
    ASSERT_TRUE(window->resize(32, 32));
    window->beginFrame();
    window->endFrame();
    EXPECT_TRUE(window->readPixels(px));
    EXPECT_EQ(px.size(), 32u * 32 * 4);
    t.reset();
    window.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// With this backend the director's, pictures are decoded straight into its SDL textures: the
// texture holds no pixels of its own, draws, answers opacity questions from the SDL copy, and is
// read from its file again for another backend. Broken files only log, whichever way they break.
TEST_F(SdlBackendTest, PicturesDecodeIntoTheSdlTextureAndBrokenFilesOnlyLog) {
    Director::shared().setRenderBackend(backend_.get());
    Canvas sheet(4, 2, kMagenta);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) sheet.set(c, r, picture(r, c));
    sheet.set(3, 1, Color4B{0, 0, 0, 0});  // one clear pixel: only a region can be opaque
    ASSERT_TRUE(PvrCcz::writeRgba8888((root_ / "a.pvr.ccz").string(), 4, 2, sheet.px.data()));
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(sheet.px.data(), 4, 2, 32, 16, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(s, (root_ / "b.png").string().c_str()), 0);
    SDL_FreeSurface(s);

    for (const char* name : {"a.pvr.ccz", "b.png"}) {
        SCOPED_TRACE(name);
        const std::size_t held = backend_->texturesHeld();
        Texture* t = TextureCache::shared().addImage(name);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->hasPixels());
        EXPECT_EQ(t->backendOwner(), backend_.get());
        EXPECT_EQ(backend_->texturesHeld(), held + 1);
        EXPECT_FALSE(t->isOpaque());
        EXPECT_TRUE(t->isRectOpaque(0, 0, 4, 1));
        EXPECT_FALSE(t->isRectOpaque(2, 1, 2, 1));
        EXPECT_FALSE(t->hasPixels());  // answered from the SDL copy
        backend_->beginFrame();
        backend_->drawQuad(quad(t, 10, 60, 14, 62, Color4B{255, 255, 255, 255}));
        backend_->endFrame();
        const Shot shot = snapshot();
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_TRUE(same(shot.at(10 + c, 2 + r), r == 1 && c == 3 ? kBlack : picture(r, c)))
                    << "row " << r << " col " << c;
        // Turned (SDL's geometry, through a pre-drawn copy), texel for texel as the same picture
        // held in memory.
        RefPtr<Texture> twin = Texture::createWithRgba(4, 2, sheet.px, false, "twin");
        auto turned = [&](const Texture* which) {
            Quad q = quad(which, 0, 0, 1, 1, Color4B{255, 255, 255, 255});
            const Vec2 at[4] = {Vec2(20, 20), Vec2(48, 30), Vec2(14, 36), Vec2(42, 46)};
            for (int i = 0; i < 4; ++i) q.pos[i] = at[i];
            backend_->beginFrame();
            backend_->drawQuad(q);
            backend_->endFrame();
            return snapshot();
        };
        const Shot lent = turned(t), inMemory = turned(twin.get());
        EXPECT_FALSE(same(lent.at(31, 64 - 33), kBlack));  // drawn at all
        EXPECT_EQ(lent.px, inMemory.px);
        EXPECT_TRUE(Log::lines().empty());
    }

    // Broken in the header, in the compressed pixels, cut short, or with damaged image data
    // (which the decoder finds only once it writes into the SDL texture).
    const std::string pvr = readAll(root_ / "a.pvr.ccz"), png = readAll(root_ / "b.png");
    std::string damaged = png;
    const std::size_t idat = damaged.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    for (std::size_t i = idat + 6; i < idat + 14 && i < damaged.size(); ++i) damaged[i] ^= 0x5a;
    const std::pair<const char*, std::string> broken[] = {
        {"cut-head.pvr.ccz", pvr.substr(0, 20)},
        {"cut-stream.pvr.ccz", pvr.substr(0, pvr.size() - 6)},
        {"cut.png", png.substr(0, png.size() / 2)},
        {"damaged.png", damaged}};
    const std::size_t held = backend_->texturesHeld();
    for (const auto& [name, bytes] : broken) {
        SCOPED_TRACE(name);
        writeAll(root_ / name, bytes);
        Log::clear();
        EXPECT_EQ(TextureCache::shared().addImage(name), nullptr);
        ASSERT_EQ(Log::lines().size(), 1u);
        EXPECT_TRUE(Log::contains(name)) << Log::lines()[0];
        EXPECT_EQ(backend_->texturesHeld(), held);
    }

    // Another backend takes b.png over after its file was cut short: it draws nothing and logs.
    Texture* b = TextureCache::shared().textureForKey("b.png");
    ASSERT_NE(b, nullptr);
    writeAll(root_ / "b.png", png.substr(0, png.size() / 2));
    auto other = SdlBackend::createOffscreen(64, 64);
    Log::clear();
    other->beginFrame();
    other->drawQuad(quad(b, 10, 60, 14, 62, Color4B{255, 255, 255, 255}));
    other->endFrame();
    EXPECT_TRUE(Log::contains("b.png"));
    EXPECT_TRUE(Log::contains("cannot make an SDL texture"));
    const std::string path = (root_ / "other.png").string();
    ASSERT_TRUE(other->saveSnapshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    for (int c = 0; c < 4; ++c) {
        const std::uint8_t* p =
            static_cast<std::uint8_t*>(rgba->pixels) + 2 * rgba->pitch + 4 * (10 + c);
        EXPECT_TRUE(same(Color4B{p[0], p[1], p[2], p[3]}, kBlack)) << "col " << c;
    }
    SDL_FreeSurface(rgba);
}

}  // namespace
}  // namespace engine
