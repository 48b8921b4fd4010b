/*
 * Checks textures, sprite frames and animations made purely in memory, without picture files. A
 * texture is built from raw bytes, frames are cut from it as rectangles, and an animation strings
 * frames together; the tests cover good input at the limits as well as what is refused or left
 * out. The objects belong to the autorelease pool, so the raw pointers hold until the pool is
 * drained, at the latest in TearDown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Animation.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

class TextureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
    void TearDown() override {
        AutoreleasePool::shared().drain();
        Log::setEcho(true);
    }
    static Texture* make(int w, int h) {
        return Texture::createWithRgba(w, h, std::vector<uint8_t>(std::size_t(w) * h * 4, 7), false,
                                       "sheet");
    }
};

TEST_F(TextureTest, RefusesBadSizesAndBuffersWithALineNamingIt) {
    // Each side must lie in 1 to 8192 and the buffer must hold exactly w * h * 4 bytes. The 8193
    // cases bring a buffer of the right size so that only the side can be at fault; 2 x 2 needs 16
    // bytes, so 15 and 17 are both refused.
    struct Case {
        int w, h;
        std::size_t bytes;
    } cases[] = {{0, 4, 0},           {4, -1, 0}, {8193, 1, 8193 * 4},
                 {1, 8193, 8193 * 4}, {2, 2, 15}, {2, 2, 17}};
    for (const Case& c : cases) {
        Log::clear();
        EXPECT_EQ(
            Texture::createWithRgba(c.w, c.h, std::vector<uint8_t>(c.bytes), false, "bad.png"),
            nullptr)
            << c.w << "x" << c.h;
        ASSERT_EQ(Log::lines().size(), 1u);
        EXPECT_TRUE(Log::contains("bad.png"));
    }
    Texture* t = Texture::createWithRgba(8192, 1, std::vector<uint8_t>(8192 * 4), true, "wide");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isPremultiplied());
    EXPECT_EQ(t->getContentSize(), Size(8192, 1));

    // A refused replacement leaves the pixels and the version alone.
    EXPECT_EQ(t->version(), 1u);
    EXPECT_FALSE(t->replacePixels(3, 3, std::vector<uint8_t>(5), false));
    EXPECT_EQ(t->width(), 8192);
    EXPECT_EQ(t->version(), 1u);
    EXPECT_TRUE(t->replacePixels(1, 1, {1, 2, 3, 4}, false));
    EXPECT_EQ(t->version(), 2u);
    EXPECT_EQ(t->pixels(), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST_F(TextureTest, BackendSlotIsReleasedWhenTheTextureDies) {
    struct Seen {
        void* owner = nullptr;
        void* handle = nullptr;
        int calls = 0;
    } seen;
    int marker = 0;
    {
        Texture* t = make(2, 2);
        // After the drain this reference is the only one left, so the release() below destroys the
        // texture at a known point.
        t->retain();
        AutoreleasePool::shared().drain();
        // The callback captures nothing and reaches seen through the owner pointer, so seen must
        // outlive the texture.
        t->setBackendSlot(&seen, &marker, t->version(),
                          [](void* owner, void* handle, const Texture*) {
                              auto* s = static_cast<Seen*>(owner);
                              s->owner = owner;
                              s->handle = handle;
                              ++s->calls;
                          });
        EXPECT_EQ(t->backendHandle(), &marker);
        EXPECT_EQ(t->backendVersion(), 1u);
        t->release();
    }
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.handle, &marker);

    // A cleared slot is not released.
    Texture* t = make(2, 2);
    // There is no retain this time, so the drain below destroys the texture.
    t->setBackendSlot(&seen, &marker, 1, [](void* owner, void*, const Texture*) {
        ++static_cast<Seen*>(owner)->calls;
    });
    t->clearBackendSlot();
    AutoreleasePool::shared().drain();
    EXPECT_EQ(seen.calls, 1);
}

TEST_F(TextureTest, FrameCornersMapToTheSheetUprightEvenWhenStoredTurned) {
    Texture* tex = make(100, 50);
    // Not turned: a 20 x 10 picture at (10, 5).
    SpriteFrame* f =
        SpriteFrame::create(tex, Rect(10, 5, 20, 10), false, Vec2(1, -2), Size(30, 12), "plain");
    ASSERT_NE(f, nullptr);
    Vec2 uv[4];
    // The corners come as bottom-left, bottom-right, top-left, top-right, divided by the sheet's
    // 100 x 50. The lower edge at y 15 gives 15 / 50 = 0.3 and the upper one at y 5 gives 0.1, so
    // v grows downwards.
    f->quadUV(uv);
    EXPECT_EQ(uv[0], Vec2(0.1f, 0.3f));  // bottom-left: x 10, y 15
    EXPECT_EQ(uv[1], Vec2(0.3f, 0.3f));
    EXPECT_EQ(uv[2], Vec2(0.1f, 0.1f));
    EXPECT_EQ(uv[3], Vec2(0.3f, 0.1f));
    EXPECT_EQ(f->getOffset(), Vec2(1, -2));
    EXPECT_EQ(f->getOriginalSize(), Size(30, 12));

    // Turned clockwise: the 20 x 10 picture covers 10 x 20 at (60, 10); its top-left corner is
    // the stored top-right one, its bottom-left the stored top-left.
    SpriteFrame* r =
        SpriteFrame::create(tex, Rect(60, 10, 20, 10), true, Vec2(), Size(20, 10), "r");
    ASSERT_NE(r, nullptr);
    // The stored area spans x 60 to 70 and y 10 to 30, so u runs from 0.6 to 0.7 and v from 0.2 to
    // 0.6. Along the picture's bottom edge u stays at 0.6 while v changes.
    r->quadUV(uv);
    EXPECT_EQ(uv[0], Vec2(0.6f, 0.2f));
    EXPECT_EQ(uv[1], Vec2(0.6f, 0.6f));
    EXPECT_EQ(uv[2], Vec2(0.7f, 0.2f));
    EXPECT_EQ(uv[3], Vec2(0.7f, 0.6f));

    SpriteFrame* whole = SpriteFrame::createWithTexture(tex, Rect(0, 0, 100, 50));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getName(), "sheet");
    EXPECT_EQ(whole->getOriginalSize(), Size(100, 50));
    EXPECT_FALSE(whole->isRotated());
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(TextureTest, FramesThatLeaveTheirTextureAreRefused) {
    Texture* tex = make(100, 50);
    // A turned frame is checked with its sides swapped: 60 x 10 covers 10 x 60 and exceeds the
    // height of 50, and 2 x 10 at x 95 covers 10 across and ends at 105, past the width of 100.
    struct Case {
        Rect r;
        bool rotated;
    } cases[] = {{Rect(90, 0, 20, 10), false}, {Rect(0, 45, 10, 10), false},
                 {Rect(-1, 0, 5, 5), false},   {Rect(0, 0, -5, 5), false},
                 {Rect(0, 0, 60, 10), true},   {Rect(95, 0, 2, 10), true}};
    for (const Case& c : cases) {
        Log::clear();
        EXPECT_EQ(SpriteFrame::create(tex, c.r, c.rotated, Vec2(), c.r.size, "f"), nullptr)
            << c.r.origin.x << "," << c.r.origin.y << " rotated " << c.rotated;
        EXPECT_EQ(Log::lines().size(), 1u);
    }
    // The same 60 x 10 picture fits unturned, and a turned 10 x 60 one fits too.
    EXPECT_NE(SpriteFrame::create(tex, Rect(0, 0, 60, 10), false, Vec2(), Size(60, 10), "f"),
              nullptr);
    // Turned, this one covers 60 x 50 and ends exactly on the lower edge, which is allowed.
    EXPECT_NE(SpriteFrame::create(tex, Rect(0, 0, 50, 60), true, Vec2(), Size(50, 60), "g"),
              nullptr);
    EXPECT_EQ(SpriteFrame::createWithTexture(nullptr, Rect(0, 0, 1, 1)), nullptr);
}

TEST_F(TextureTest, AnimationKeepsItsFramesAndDuration) {
    Texture* tex = make(4, 4);
    SpriteFrame* a = SpriteFrame::createWithTexture(tex, Rect(0, 0, 2, 2));
    SpriteFrame* b = SpriteFrame::createWithTexture(tex, Rect(2, 2, 2, 2));
    // The null is left out and logged, so b moves up to index 1 and the duration is 3 * 0.25 =
    // 0.75; the same frame may appear twice.
    Animation* anim = Animation::create({a, nullptr, b, a}, 0.25f);
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->getFrames().size(), 3u);
    EXPECT_EQ(anim->getFrames()[1].get(), b);
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.75f);
    EXPECT_EQ(Log::count("null"), 1);

    // An empty list is no error: the result is an object whose duration is 0 even with a negative
    // delay.
    Animation* empty = Animation::create({}, -1);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getDuration(), 0);
}

}  // namespace
}  // namespace engine
