// Draws a small scene of every kind of UI node through the SDL backend, offscreen, and writes it to
// snapshot-demo.png in the build folder, for people to look at; a few pixels are checked here.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "NodesFixture.h"
#include "engine/base/Random.h"
#include "engine/render/SdlBackend.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace engine {
namespace {

using testing::NodesTest;

constexpr Color4B kSky{40, 70, 120, 255};  // an evening sky, so the additive sparks show
constexpr Color4B kSun{255, 210, 40, 255};
constexpr Color4B kBody{220, 40, 40, 255};
constexpr Color4B kWheel{30, 30, 30, 255};
constexpr Color4B kArrow{40, 160, 60, 255};
constexpr Color4B kArrowTip{20, 60, 200, 255};
constexpr Color4B kClear{0, 0, 0, 0};

// The displayed pictures of the atlas, in their own pixels (y down).
Color4B sun(int x, int y) {
    const float dx = x - 23.5f, dy = y - 23.5f;
    return dx * dx + dy * dy <= 23 * 23 ? kSun : kClear;
}
Color4B car(int x, int y) {  // 64 x 32: a body on two wheels
    const auto wheel = [&](float cx) {
        const float dx = x - cx, dy = y - 24.f;
        return dx * dx + dy * dy <= 7 * 7;
    };
    if (wheel(14) || wheel(50)) return kWheel;
    if (y >= 6 && y < 24 && x >= 2 && x < 62) return kBody;
    return kClear;
}
Color4B arrow(int x, int y) {  // 24 x 48, pointing up; its top rows in the tip colour
    if (y < 24) return std::abs(x - 12) <= y / 2 ? (y < 8 ? kArrowTip : kArrow) : kClear;
    return x >= 8 && x < 16 ? kArrow : kClear;
}

class SnapshotTest : public NodesTest {
  protected:
    void SetUp() override {
        NodesTest::SetUp();
        // The atlas: sun at (0,0), car at (48,0), the arrow stored turned clockwise at (0,48).
        std::vector<Color4B> sheet(128 * 128, kClear);
        auto put = [&](int x, int y, Color4B c) { sheet[std::size_t(y) * 128 + x] = c; };
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) put(x, y, sun(x, y));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) put(48 + x, y, car(x, y));
        for (int y = 0; y < 48; ++y)  // turned 90 degrees clockwise: 48 wide, 24 tall
            for (int x = 0; x < 24; ++x) put(48 - 1 - y, 48 + x, arrow(x, y));
        writePicture("demo.pvr.ccz", 128, 128, [&](int x, int y) { return sheet[y * 128 + x]; });
        writeFrameList("demo",
                       {{"sun.png", 0, 0, 48, 48},
                        {"car.png", 48, 0, 64, 32},
                        {"arrow.png", 0, 48, 24, 48, true}},
                       128, 128);
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("demo.plist"));
        writePicture("sky.png", 4, 4, kSky);
        writePicture("spark.png", 16, 16, [](int x, int y) {
            const float d = std::hypot(x - 7.5f, y - 7.5f) / 8;
            return Color4B{255, 255, 255, std::uint8_t(d >= 1 ? 0 : 255 * (1 - d))};
        });
        writeAsset("burst.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>maxParticles</key><integer>120</integer><key>duration</key><real>0.3</real>
<key>emitterType</key><integer>0</integer><key>angle</key><real>90</real>
<key>angleVariance</key><real>180</real><key>speed</key><real>140</real>
<key>speedVariance</key><real>40</real><key>particleLifespan</key><real>1.2</real>
<key>particleLifespanVariance</key><real>0.2</real><key>gravityx</key><real>0</real>
<key>gravityy</key><real>-60</real><key>startColorRed</key><real>1</real>
<key>startColorGreen</key><real>0.6</real><key>startColorBlue</key><real>0.1</real>
<key>startColorAlpha</key><real>1</real><key>finishColorRed</key><real>1</real>
<key>finishColorGreen</key><real>0.1</real><key>finishColorBlue</key><real>0.4</real>
<key>finishColorAlpha</key><real>0.2</real><key>startParticleSize</key><real>24</real>
<key>finishParticleSize</key><real>8</real><key>blendFuncSource</key><integer>770</integer>
<key>blendFuncDestination</key><integer>1</integer>
<key>textureFileName</key><string>spark.png</string>
</dict></plist>)");
    }
};

TEST_F(SnapshotTest, DemoSceneDrawsThroughTheSdlBackend) {
    std::unique_ptr<SdlBackend> sdl = SdlBackend::createOffscreen(1024, 768);
    ASSERT_NE(sdl, nullptr);
    director().setRenderBackend(sdl.get());

    Sprite* sky = Sprite::create("sky.png");
    sky->setAnchorPoint(Vec2(0, 0));
    sky->setScaleX(256);
    sky->setScaleY(192);
    scene_->addChild(sky, -1);

    SpriteBatchNode* batch = SpriteBatchNode::create("demo.pvr.ccz");
    scene_->addChild(batch);
    Sprite* sunSprite = Sprite::createWithSpriteFrameName("sun.png");
    sunSprite->setPosition(880, 660);
    sunSprite->setScale(2);
    batch->addChild(sunSprite);
    for (int i = 0; i < 3; ++i) {
        Sprite* c = Sprite::createWithSpriteFrameName("car.png");
        c->setPosition(200 + 250 * i, 150);
        c->setScale(2.5f);
        c->setRotation(-8.f * i);  // the later ones climb a little
        c->setFlipX(i == 2);
        batch->addChild(c);
    }
    Sprite* up = Sprite::createWithSpriteFrameName("arrow.png");
    up->setPosition(120, 560);
    up->setScale(3);
    scene_->addChild(up);

    Label* loading = Label::create("Loading...", "Helvetica-Bold", 48);
    loading->setColor(Color3B{255, 204, 0});
    loading->setPosition(512, 620);
    scene_->addChild(loading);
    Label* chinese = Label::create("自行车 bicycle", "Helvetica-Bold", 40);
    chinese->setColor(Color3B{230, 240, 255});
    chinese->setPosition(512, 540);
    scene_->addChild(chinese);

    MenuItemSprite* button =
        MenuItemSprite::create(Sprite::createWithSpriteFrameName("sun.png"),
                               Sprite::createWithSpriteFrameName("car.png"), [](Ref*) {});
    Menu* menu = Menu::create(button);
    menu->setPosition(120, 340);
    menu->setOpacity(160);  // cascades to the button's image
    scene_->addChild(menu);

    Random::seed(3);
    ParticleSystem* fireworks = ParticleSystem::create("burst.plist");
    fireworks->setPosition(512, 360);
    fireworks->setAutoRemoveOnFinish(true);
    scene_->addChild(fireworks, 5);

    step(30);
    ASSERT_GT(fireworks->getParticleCount(), 20);
    const std::string path = std::string(WHEELORA_BINARY_DIR) + "/snapshot-demo.png";
    ASSERT_TRUE(sdl->saveSnapshot(path));
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(sdl->readPixels(px));
    director().setRenderBackend(nullptr);

    // Design points (origin bottom left) to the pixels of the 1024 x 768 frame (rows from the top).
    auto at = [&](float x, float y) {
        const std::uint8_t* p = &px[(std::size_t(767 - int(y)) * 1024 + int(x)) * 4];
        return Color4B{p[0], p[1], p[2], 255};
    };
    EXPECT_EQ(at(10, 10), kSky);
    EXPECT_EQ(at(880, 660), kSun);
    EXPECT_EQ(at(200, 150 + 2.5f * 6), kBody);  // above the wheels' centre line
    // The rotated frame stands upright: its tip colour at the top, its shaft at the bottom.
    EXPECT_EQ(at(120, 560 + 3 * 20), kArrowTip);
    EXPECT_EQ(at(120, 560 - 3 * 20), kArrow);
    // The label: yellow ink somewhere on its line.
    int ink = 0;
    for (int x = 400; x < 624; ++x) {
        const Color4B c = at(float(x), 620);
        ink += c.r > 200 && c.g > 150 && c.b < 100;
    }
    EXPECT_GT(ink, 10);
    // The half-transparent button blends the sun with the sky.
    const Color4B button1 = at(120, 340);
    EXPECT_GT(button1.r, kSky.r);
    EXPECT_LT(button1.r, kSun.r);
}

}  // namespace
}  // namespace engine
