/*
 * Places sprites in a scene, steps a frame and compares the quad handed to the backend with
 * numbers worked out by hand. The geometry tests reduce a quad to its bounding box, while flips
 * and turned frames are also checked through the texture coordinates of each corner. The remaining
 * tests cover missing pictures, colour under the two alpha conventions and the exchange of frames.
 * Quads are read after a step, since the backend lists what the last frame drew.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "NodesFixture.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

using testing::NodesTest;

// The axis-aligned box around a quad's corners.
Rect boxOf(const Quad& q) {
    // Starting from a real corner rather than zero keeps the box right when the quad lies wholly
    // away from the origin.
    float x0 = q.pos[0].x, x1 = x0, y0 = q.pos[0].y, y1 = y0;
    for (const Vec2& p : q.pos) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Compares with a tolerance, since rotation through sine and cosine leaves small rounding errors
// that exact equality would reject.
void expectRectNear(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.origin.x, b.origin.x, 1e-3);
    EXPECT_NEAR(a.origin.y, b.origin.y, 1e-3);
    EXPECT_NEAR(a.size.width, b.size.width, 1e-3);
    EXPECT_NEAR(a.size.height, b.size.height, 1e-3);
}

class SpriteTest : public NodesTest {};

TEST_F(SpriteTest, BoundingBoxFollowsAnchorScaleAndRotationAndMatchesTheDrawnQuad) {
    writePicture("box.png", 40, 20);
    struct Case {
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Rect expected;
    };
    const float diag = 60 * std::sqrt(0.5f);  // (40 + 20) * cos 45
    // First case: 40 x 20 doubled is 80 x 40, and a quarter turn makes it 40 x 80. Centred on
    // (100, 50), its lower left corner is (80, 10). Third case: the size becomes 20 x 60 and the
    // anchor is the top right corner, so the origin is (100 - 20, 50 - 60) = (80, -10).
    const Case cases[] = {
        {{0.5f, 0.5f}, 2, 2, 90, {80, 10, 40, 80}},
        {{0, 0}, 1, 1, 90, {100, 10, 20, 40}},  // clockwise: the picture hangs below its anchor
        {{1, 1}, 0.5f, 3, 0, {80, -10, 20, 60}},
        {{0.5f, 0.5f}, 1, 1, 45, {100 - diag / 2, 50 - diag / 2, diag, diag}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        Sprite* s = Sprite::create("box.png");
        s->setPosition(100, 50);
        s->setAnchorPoint(c.anchor);
        s->setScaleX(c.scaleX);
        s->setScaleY(c.scaleY);
        s->setRotation(c.rotation);
        scene_->addChild(s);
        step();
        expectRectNear(s->boundingBox(), c.expected);
        ASSERT_EQ(backend_.frameQuads().size(), 1u);
        expectRectNear(boxOf(backend_.frameQuads()[0]), c.expected);
        // Each case expects exactly one quad, so the sprite must leave the scene before the next
        // one is added.
        s->removeFromParentAndCleanup(true);
    }
}

TEST_F(SpriteTest, MissingPictureOrFrameGivesAnEmptySpriteAndOneLogLine) {
    // The sprites are made through functions, so that creation, which writes the log line, happens
    // inside the loop after the log is cleared.
    const std::vector<std::pair<std::string, std::function<Sprite*()>>> cases = {
        {"absent.png", [] { return Sprite::create("absent.png"); }},
        {"absent-part.png", [] { return Sprite::create("absent-part.png", Rect(0, 0, 4, 4)); }},
        {"absent_frame.png", [] { return Sprite::createWithSpriteFrameName("absent_frame.png"); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        Log::clear();
        Sprite* s = make();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(Log::count(name), 1);
        EXPECT_EQ(s->getContentSize(), Size());
        EXPECT_EQ(s->displayFrame(), nullptr);
        // The requested name is kept even though nothing was loaded, so a description can still
        // tell which picture is absent.
        EXPECT_EQ(s->describeFrame(), name);
        s->setPosition(10, 10);
        // Moving and flipping a sprite that has no frame must work and still draw nothing.
        s->setFlipX(true);
        scene_->addChild(s);
        step();
        EXPECT_TRUE(backend_.frameQuads().empty());
        s->removeFromParentAndCleanup(true);
    }
}

TEST_F(SpriteTest, TrimmedFrameIsDrawnAtItsOffsetAndFlipsAboutTheCentre) {
    writePicture("sheet.pvr.ccz", 64, 64);
    // A 20 x 10 picture cut from a 40 x 30 original, its centre 5 right and 3 below the original's.
    writeFrameList("sheet", {{"trim.png", 2, 2, 20, 10, false, 5, -3, 40, 30}}, 64, 64);
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist"));
    Sprite* s = Sprite::createWithSpriteFrameName("trim.png");
    // The size is that of the untrimmed original, so anchors and layout do not depend on how much
    // was cut away.
    EXPECT_EQ(s->getContentSize(), Size(40, 30));
    EXPECT_EQ(s->describeFrame(), "trim.png");
    s->setAnchorPoint(Vec2(0, 0));
    scene_->addChild(s);
    step();
    ASSERT_EQ(backend_.frameQuads().size(), 1u);
    Quad plain = backend_.frameQuads()[0];
    // The original's centre is (20, 15), and the offset (5, -3) moves the picture's centre to (25,
    // 12). Taking off half of 20 x 10 gives the corner (15, 7).
    expectRectNear(boxOf(plain), Rect(15, 7, 20, 10));

    s->setFlipX(true);
    step();
    Quad flipped = backend_.frameQuads()[0];
    // The offset is mirrored along with the picture: the centre goes to 20 - 5 = 15, so the left
    // edge is at 5. Height is untouched.
    expectRectNear(boxOf(flipped), Rect(5, 7, 20, 10));
    // Corners 0 and 1 share one horizontal edge, 2 and 3 the other, so a horizontal flip swaps the
    // coordinates within each pair.
    EXPECT_EQ(flipped.uv[0], plain.uv[1]);
    EXPECT_EQ(flipped.uv[3], plain.uv[2]);

    // The first flip is undone so that the vertical one is measured alone.
    s->setFlipX(false);
    s->setFlipY(true);
    step();
    Quad upsideDown = backend_.frameQuads()[0];
    // The vertical offset changes sign: the centre is at 15 + 3 = 18, and the bottom edge at 13.
    expectRectNear(boxOf(upsideDown), Rect(15, 13, 20, 10));
    EXPECT_EQ(upsideDown.uv[0], plain.uv[2]);
    EXPECT_EQ(upsideDown.uv[3], plain.uv[1]);
}

TEST_F(SpriteTest, RotatedFrameIsDrawnUprightWithTheFrameCorners) {
    writePicture("sheet.pvr.ccz", 64, 64);
    writeFrameList("sheet", {{"turned.png", 10, 4, 30, 12, true}}, 64, 64);
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist"));
    SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName("turned.png");
    ASSERT_NE(frame, nullptr);
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    s->setPosition(100, 100);
    scene_->addChild(s);
    step();
    ASSERT_EQ(backend_.frameQuads().size(), 1u);
    const Quad& q = backend_.frameQuads()[0];
    // The frame is listed as 30 x 12 and must appear so despite being stored turned. Centred on
    // (100, 100), it starts at (100 - 15, 100 - 6).
    expectRectNear(boxOf(q), Rect(85, 94, 30, 12));
    Vec2 uv[4];
    frame->quadUV(uv);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(q.uv[i], uv[i]) << i;
}

TEST_F(SpriteTest, QuadColourCarriesColourAndOpacityInTheTexturesAlphaConvention) {
    // Both textures hold the same 2 x 2 white pixels, four bytes each. They differ in the flag for
    // premultiplied alpha, so a difference between the quads comes from that flag.
    Texture* straight = Texture::createWithRgba(2, 2, std::vector<uint8_t>(16, 255), false, "s");
    Texture* premultiplied =
        Texture::createWithRgba(2, 2, std::vector<uint8_t>(16, 255), true, "p");
    Sprite* a = Sprite::createWithTexture(straight);
    Sprite* b = Sprite::createWithTexture(premultiplied);
    Sprite* hidden = Sprite::createWithTexture(straight);
    for (Sprite* s : {a, b}) {
        s->setColor(Color3B{200, 100, 0});
        s->setOpacity(51);
        scene_->addChild(s);
    }
    hidden->setOpacity(0);
    scene_->addChild(hidden);
    step();
    ASSERT_EQ(backend_.frameQuads().size(), 2u);  // the transparent one is skipped
    const Quad& qa = backend_.frameQuads()[0];
    const Quad& qb = backend_.frameQuads()[1];
    EXPECT_EQ(qa.blend, BlendMode::Alpha);
    EXPECT_EQ(qa.color, (Color4B{200, 100, 0, 51}));
    EXPECT_EQ(qb.blend, BlendMode::Premultiplied);
    // With premultiplied alpha the colour is scaled by the opacity: 200 * 51 / 255 = 40 and 100 *
    // 51 / 255 = 20. The straight texture's quad keeps 200 and 100 and leaves the scaling to
    // blending.
    EXPECT_EQ(qb.color, (Color4B{40, 20, 0, 51}));
    EXPECT_EQ(qa.texture, straight);
}

TEST_F(SpriteTest, DisplayFrameChangesPictureAndSize) {
    Texture* t =
        Texture::createWithRgba(32, 32, std::vector<uint8_t>(32 * 32 * 4, 255), false, "t");
    SpriteFrame* small =
        SpriteFrame::create(t, Rect(0, 0, 8, 8), false, Vec2(), Size(8, 8), "small");
    SpriteFrame* big =
        SpriteFrame::create(t, Rect(8, 8, 16, 12), false, Vec2(), Size(16, 12), "big");
    // Differs from big in name and object only, to show that a displayed frame is matched by its
    // content and not by its pointer.
    SpriteFrame* bigTwin =
        SpriteFrame::create(t, Rect(8, 8, 16, 12), false, Vec2(), Size(16, 12), "twin");
    Sprite* s = Sprite::createWithSpriteFrame(small);
    EXPECT_TRUE(s->isFrameDisplayed(small));
    EXPECT_FALSE(s->isFrameDisplayed(big));
    s->setDisplayFrame(big);
    EXPECT_EQ(s->displayFrame(), big);
    EXPECT_EQ(s->getContentSize(), Size(16, 12));
    EXPECT_EQ(s->describeFrame(), "big");
    EXPECT_TRUE(s->isFrameDisplayed(bigTwin));  // same texture and rectangle
    EXPECT_FALSE(s->isFrameDisplayed(small));
    EXPECT_FALSE(s->isFrameDisplayed(nullptr));
    s->setDisplayFrame(nullptr);  // ignored
    EXPECT_EQ(s->displayFrame(), big);
    // The refused null leaves the big frame in place and is reported once.
    EXPECT_EQ(Log::count("null frame"), 1);
}

}  // namespace
}  // namespace engine
