// The activity base layer: the win celebration, the numbered frame animation, the way back to
// the menu and the clean-up when leaving the stage; and the shared UI helpers it uses.

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "GameTest.h"
#include "engine/assets/Plist.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "shell/GameBaseLayer.h"
#include "shell/PersonalApi.h"

namespace game_test {
namespace {

// A game layer that only wins.
class WinTestLayer : public GameBaseLayer {
  public:
    int handled = 0;
    void onButton(engine::Ref*) { ++handled; }

  protected:
    ~WinTestLayer() override = default;
};

class GameBaseLayerTest : public GameTest {
  protected:
    // Launches and runs a scene holding one WinTestLayer, initialised as its scene would.
    WinTestLayer* runWinLayer() {
        launch();
        engine::Scene* scene = engine::Scene::create();
        auto* layer = new WinTestLayer();
        EXPECT_TRUE(layer->init());
        scene->addChild(layer);
        engine::Director::shared().runWithScene(scene);
        frames(1);
        return layer;
    }
    static std::string shownFrame(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite && sprite->displayFrame() ? sprite->displayFrame()->getName() : "";
    }
};

TEST_F(GameBaseLayerTest, InitSelfReleasesAndHidesItsBackButton) {
    WinTestLayer* layer = runWinLayer();
    EXPECT_EQ(layer->referenceCount(), 1u);  // the scene's reference only: init autoreleased it
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    auto* back = dynamic_cast<engine::Menu*>(layer->getChildren()[0].get());
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->isVisible());
    EXPECT_EQ(back->getPosition(), engine::Vec2(960, 50));
    EXPECT_EQ(back->getZOrder(), 1000);
    EXPECT_NE(engine::SpriteFrameCache::shared().spriteFrameByName("winlion4.png"), nullptr);
}

TEST_F(GameBaseLayerTest, WinCelebrationThenReturnToTheMenu) {
    WinTestLayer* layer = runWinLayer();
    engine::SoundEngine::shared().playBackgroundMusic("tgfgameWin.mp3", true);
    const double won = engine::Clock::now();
    layer->WinGame();
    EXPECT_EQ(engine::SoundLog::count("stopBackgroundMusic"), 1);
    EXPECT_EQ(engine::SoundLog::count("playEffect", "tgfgameWin.mp3"), 1);

    // Every listed picture, by tag, at its place and at z = tag + 1000.
    const engine::PlistValue list = engine::Plist::readAsset("gamebaseimagelist.plist");
    const auto& entries = list["baseList"].arrayItems();
    ASSERT_FALSE(entries.empty());
    for (const engine::PlistValue& e : entries) {
        const int tag = e["tag"].asInt();
        engine::Node* picture = layer->getChildByTag(tag);
        ASSERT_NE(picture, nullptr) << tag;
        EXPECT_EQ(picture->getZOrder(), tag + 1000);
        EXPECT_EQ(picture->getPosition(), engine::Vec2(e["x-hd"].asInt(), e["y-hd"].asInt()));
        EXPECT_EQ(picture->describeFrame(), e["image-h"].asString());
    }

    // The particle burst at the centre, drawn above tags up to 102 and below the rest.
    frames(1);
    engine::Node* particle = nullptr;
    for (const auto& child : layer->getChildren())
        if (child->className() == "ParticleSystem") particle = child.get();
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->getZOrder(), 1102);
    EXPECT_EQ(particle->getPosition(), engine::Vec2(512, 384));
    bool above = false;
    for (const auto& child : layer->getChildren()) {
        if (child.get() == particle) {
            above = true;
        } else if (child->getTag() >= 101 && child->getTag() <= 108) {
            EXPECT_EQ(above, child->getTag() > 102) << child->getTag();
        }
    }

    // The lion shows its frames 1 to 4, 0.1 s each, looping; the stars turn at their speeds.
    engine::Node* lion = layer->getChildByTag(107);
    std::vector<std::string> seen;
    for (int i = 0; i < 48; ++i) {  // 0.8 s
        const std::string name = shownFrame(lion);
        if (seen.empty() || seen.back() != name) seen.push_back(name);
        frames(1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"winlion1.png", "winlion2.png", "winlion3.png",
                                              "winlion4.png", "winlion1.png", "winlion2.png",
                                              "winlion3.png", "winlion4.png"}));
    runFor(won + 1.0 + kFrame - engine::Clock::now());
    const struct {
        int tag;
        float degrees;
    } turns[] = {{103, -20}, {104, 40}, {105, -80}, {106, 60}, {101, 0}, {108, 0}};
    for (const auto& t : turns)
        EXPECT_NEAR(layer->getChildByTag(t.tag)->getRotation(), t.degrees, 1.5f) << t.tag;

    // 3.5 s after the particle, a fade to a new menu, without the back sound.
    runFor(won + 3.5 - kFrame - engine::Clock::now());
    EXPECT_EQ(runningName(), "Scene");
    frames(2);
    EXPECT_EQ(runningName(), "TransitionFade");
    runFor(0.35);
    EXPECT_EQ(runningName(), "UnitMenuScene");
    EXPECT_EQ(engine::SoundLog::count("playEffect", "basebackaudio.mp3"), 0);
    EXPECT_EQ(engine::Ref::liveCountOf("WinTestLayer"), 0);
}

// A layer asks for one scene change: Back twice in one frame, or a late Back in the last 0.3 s
// before the win's own return, builds one menu, and the live menu keeps its sounds.
TEST_F(GameBaseLayerTest, BackDuringTheCelebrationReturnsOnce) {
    for (double backAt : {kFrame, 3.5 - 0.2}) {
        WinTestLayer* layer = runWinLayer();
        layer->WinGame();
        const double won = engine::Clock::now();
        runFor(backAt);
        engine::SoundLog::clear();
        engine::Log::clear();
        layer->buttonClicked();
        layer->buttonClicked();
        runFor(won + 4 - engine::Clock::now());  // the celebration's own return falls in the fade
        EXPECT_EQ(runningName(), "UnitMenuScene") << backAt;
        engine::AutoreleasePool::shared().drain();
        EXPECT_EQ(engine::Ref::liveCountOf("UnitMenuLayer"), 1) << backAt;
        EXPECT_EQ(engine::Ref::liveCountOf("WinTestLayer"), 0) << backAt;
        EXPECT_EQ(engine::SoundLog::count("playEffect", "basebackaudio.mp3"), 1) << backAt;
        EXPECT_EQ(engine::SoundLog::count("unloadEffect"), 0) << backAt;
        EXPECT_EQ(engine::Log::count("further navigation ignored"), 1) << backAt;
        resetLaunchForTests();
        engine::AutoreleasePool::shared().drain();
    }
}

TEST_F(GameBaseLayerTest, CelebrationWithoutItsFilesStillReturnsToTheMenu) {
    WinTestLayer* layer = runWinLayer();
    const std::string empty = std::string(WHEELORA_BINARY_DIR) + "/game-test-empty-assets";
    ::mkdir(empty.c_str(), 0755);
    engine::FileUtils::shared().setAssetRoot(empty);
    const std::size_t before = layer->getChildrenCount();
    layer->WinGame();
    runFor(1);
    EXPECT_EQ(layer->getChildrenCount(), before);  // no pictures, no particle
    runFor(3);
    EXPECT_EQ(runningName(), "UnitMenuScene");  // an empty menu, but the return still came
    engine::FileUtils::shared().setAssetRoot(pack);
}

TEST(GameBaseLayerZOrder, CelebrationPicturesSitAboveTheGameWithoutOverflow) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const std::pair<int, int> cases[] = {{0, 1000},          {107, 1107},  {kMax - 1000, kMax},
                                         {kMax - 999, kMax}, {kMax, kMax}, {kMin, kMin + 1000}};
    for (const auto& c : cases) EXPECT_EQ(GameBaseLayer::celebrationZOrder(c.first), c.second);
}

TEST_F(GameBaseLayerTest, FrameAnimationOrderAndAnyNameLength) {
    WinTestLayer* layer = runWinLayer();
    // A prefix far beyond 63 characters: the names are built, not copied into a buffer.
    const std::string prefix(120, 'p');
    engine::Texture* texture = engine::TextureCache::shared().addImage("uiback.png");
    ASSERT_NE(texture, nullptr);
    for (int n = 1; n <= 3; ++n) {
        const std::string name = prefix + std::to_string(n) + ".png";
        engine::SpriteFrame* frame = engine::SpriteFrame::create(
            texture, engine::Rect(0, 0, 10, 10), false, engine::Vec2(), engine::Size(10, 10), name);
        engine::SpriteFrameCache::shared().addSpriteFrame(frame, name);
    }
    struct Case {
        std::string prefix;
        int count;
        int direction;
        bool repeat;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"winlion", 3, 1, false, {"winlion3.png", "winlion2.png", "winlion1.png"}},
        {"winlion", 4, 0, false, {"winlion1.png", "winlion2.png", "winlion3.png", "winlion4.png"}},
        {prefix,
         3,
         0,
         true,
         {prefix + "1.png", prefix + "2.png", prefix + "3.png", prefix + "1.png"}},
    };
    for (const Case& c : cases) {
        engine::Sprite* target = engine::Sprite::create();
        layer->addChild(target);
        layer->init_Action_Rest(c.prefix, c.count, target, c.repeat, c.direction, 0.1f);
        std::vector<std::string> seen;
        for (int i = 0; i < 60; ++i) {
            frames(1);
            const std::string name = shownFrame(target);
            if (!name.empty() && (seen.empty() || seen.back() != name)) seen.push_back(name);
            if (seen.size() == c.want.size()) break;
        }
        EXPECT_EQ(seen, c.want) << c.prefix.substr(0, 10);
        runFor(0.2);  // the last frame's own 0.1 s
        EXPECT_EQ(target->numberOfRunningActions(), c.repeat ? 1 : 0);
    }
    // A prefix with no cached frames runs nothing.
    engine::Sprite* none = engine::Sprite::create();
    layer->addChild(none);
    layer->init_Action_Rest("nosuchframe", 5, none, true, 0, 0.1f);
    EXPECT_EQ(none->numberOfRunningActions(), 0);
}

TEST_F(GameBaseLayerTest, LeavingTheStageEmptiesTheLayer) {
    WinTestLayer* layer = runWinLayer();
    engine::RefPtr<WinTestLayer> keep(layer);
    layer->WinGame();
    frames(1);
    EXPECT_GT(layer->getChildrenCount(), 5u);
    engine::Director::shared().replaceScene(engine::Scene::create());
    frames(1);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(layer->numberOfRunningActions(), 0);
    keep.reset();
    // The destructor drops the lion frames.
    EXPECT_EQ(engine::SpriteFrameCache::shared().spriteFrameByName("winlion1.png"), nullptr);
}

TEST_F(GameBaseLayerTest, UnitMenuButtonStatesByTag) {
    WinTestLayer* layer = runWinLayer();
    engine::SpriteBatchNode* batch = PersonalApi::addBatchNode("unitMenu", layer);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getParent(), layer);
    EXPECT_EQ(batch->getZOrder(), 0);
    EXPECT_NE(engine::SpriteFrameCache::shared().spriteFrameByName("unitbtncard_n.png"), nullptr);

    const struct {
        int tag;
        bool visible;
        float scale;
    } cases[] = {{101, true, 1.0f}, {102, false, 0.1f}, {106, false, 0.1f}, {107, true, 1.0f}};
    for (const auto& c : cases) {
        PersonalApi::unitMenuButton("unitbtncard_n.png", "unitbtncard_h.png",
                                    static_cast<PersonalApi::MenuHandler>(&WinTestLayer::onButton),
                                    layer, engine::Vec2(100, 200), c.tag);
        auto* menu = dynamic_cast<engine::Menu*>(layer->getChildByTag(c.tag));
        ASSERT_NE(menu, nullptr) << c.tag;
        auto* item = dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(c.tag));
        ASSERT_NE(item, nullptr) << c.tag;
        EXPECT_EQ(menu->getZOrder(), 1000);
        EXPECT_EQ(menu->getPosition(), engine::Vec2(100, 200));
        EXPECT_FALSE(menu->isEnabled());
        EXPECT_EQ(item->isVisible(), c.visible) << c.tag;
        EXPECT_FLOAT_EQ(item->getScale(), c.scale) << c.tag;
        item->activate();
    }
    EXPECT_EQ(layer->handled, 4);  // the handler reaches the target
}

}  // namespace
}  // namespace game_test
