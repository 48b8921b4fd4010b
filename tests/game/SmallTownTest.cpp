// The small town: its layout, every object's chain on the clock, the busy list, the word boards,
// the clouds and the flower, the Enter sequence with its key lock, leaving, two starts of one
// object in one frame, random play, and layout files that are missing or wrong.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/assets/Plist.h"
#include "engine/assets/PlistValue.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "town/SmallTownLayer.h"
#include "town/SmallTownScene.h"

namespace game_test {
namespace {

constexpr float kAny = NAN;  // a value a check leaves alone

const char* const kBoards[] = {"s14trainboard.png", "s14carboard.png",     "s14motoboard.png",
                               "s14busboard.png",   "s14bicycleboard.png", "s14planeboard.png"};

// The town's 23 effects.
const std::vector<std::string> kEffects = {"bicyclebell.mp3",
                                           "busdooropen.mp3",
                                           "busdoorshut.mp3",
                                           "busvoice.mp3",
                                           "car.mp3",
                                           "chimneypop.wav",
                                           "dogbark.mp3",
                                           "flower.wav",
                                           "houseagain.mp3",
                                           "housefly.wav",
                                           "planevoice.mp3",
                                           "rain.mp3",
                                           "s14backgroundvoice.mp3",
                                           "trafficlight.mp3",
                                           "trainup.mp3",
                                           "trainvoice.mp3",
                                           "pubbicycle.mp3",
                                           "pubbus.mp3",
                                           "pubcar.mp3",
                                           "pubplane.mp3",
                                           "pubtrain.mp3",
                                           "pubmotorcycle.mp3",
                                           "motorvoice.mp3"};

// The touchable tags in layout order.
const std::vector<int> kLayoutOrder = {110, 112, 108, 111, 109, 102, 101, 103, 104,
                                       106, 105, 5,   6,   7,   8,   9,   107};

class SmallTownTest : public GameTest {
  protected:
    // The town as the running scene, one frame after it started.
    SmallTownLayer* openTown() {
        launch();
        engine::Director::shared().runWithScene(SmallTownScene::create());
        frames(1);
        town = runningLayer<SmallTownLayer>();
        return town;
    }
    engine::Node* object(int tag) const { return town->getTownNode()->getChildByTag(tag); }
    // How often the tag is in the idle list.
    int idle(int tag) const {
        int n = 0;
        for (const auto& s : town->getTouchSprites()) n += s->getTag() == tag;
        return n;
    }
    std::vector<int> idleTags() const {
        std::vector<int> out;
        for (const auto& s : town->getTouchSprites()) out.push_back(s->getTag());
        return out;
    }
    // Taps the object where it stands.
    void tapObject(int tag) { tap(object(tag)->getPosition()); }
    // Word boards on screen.
    int boards() const {
        int n = 0;
        for (const auto& child : town->getChildren())
            for (const char* b : kBoards) n += child->describeFrame() == b;
        return n;
    }
    engine::Node* board(const std::string& frame) const {
        for (const auto& child : town->getChildren())
            if (child->describeFrame() == frame) return child.get();
        return nullptr;
    }
    static int played(const std::string& file) {
        return engine::SoundLog::count("playEffect", file);
    }

    SmallTownLayer* town = nullptr;
};

TEST_F(SmallTownTest, OpensFromTheMenuAndLaysOutTheTownInLayoutOrder) {
    launchToMenu();
    key(kRight);
    key(kDown);
    key(kEnter);
    runFor(0.7);
    ASSERT_EQ(runningName(), "SmallTownScene");
    town = runningLayer<SmallTownLayer>();
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(engine::View::shared().getPolicy(), engine::ResolutionPolicy::ExactFit);
    const std::vector<Report> sent = reports();
    const auto event = std::find(sent.begin(), sent.end(),
                                 Report{"mainPage-ClickSmallTownLayerMenu", 0});
    const auto page = std::find(sent.begin(), sent.end(), Report{"SmallTownLayer", 1});
    EXPECT_LT(event, page);
    EXPECT_NE(page, sent.end());
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Report{"SmallTownLayer", 1}), 1);

    // Every sprite is a child of the atlas batch node, drawn in the layout's order.
    engine::SpriteBatchNode* node = town->getTownNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), town);
    EXPECT_EQ(node->getZOrder(), 0);
    EXPECT_EQ(node->getTextureFile(), "smalltown.pvr.ccz");
    const engine::PlistValue layout = engine::Plist::readAsset("standerThing.plist");
    const auto& entries = layout["smalltownImage"].arrayItems();
    ASSERT_EQ(node->getChildrenCount(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        engine::Node* sprite = node->getChildren()[i].get();
        EXPECT_EQ(sprite->describeFrame(), entries[i]["image-h"].asString());
        EXPECT_EQ(sprite->getTag(), entries[i]["tag"].asInt());
        EXPECT_EQ(sprite->getPosition(),
                  engine::Vec2(entries[i]["x-h"].asInt(), 768 - entries[i]["y-h"].asInt()));
        EXPECT_GT(sprite->getContentSize().width, 0) << sprite->describeFrame();
    }
    EXPECT_EQ(idleTags(), kLayoutOrder);
    EXPECT_FALSE(object(111)->isVisible());
    EXPECT_TRUE(object(110)->isVisible());
    for (int tag = 5; tag <= 9; ++tag) EXPECT_FALSE(town->isCloudRaining(tag));
    EXPECT_EQ(town->getEnterCount(), 0);

    // Sounds: 23 effects and the music preloaded ("tree.wav" is not), the music and the
    // ambience looping.
    for (const std::string& effect : kEffects)
        EXPECT_EQ(engine::SoundLog::count("preloadEffect", effect), 1) << effect;
    EXPECT_EQ(engine::SoundLog::count("preloadEffect", "tree.wav"), 0);
    EXPECT_EQ(engine::SoundLog::count("preloadBackgroundMusic", "s14backgroundmusic.mp3"), 1);
    bool music = false, ambience = false;
    for (const auto& e : engine::SoundLog::entries()) {
        music |= e.op == "playBackgroundMusic" && e.file == "s14backgroundmusic.mp3" && e.loop;
        ambience |= e.op == "playEffect" && e.file == "s14backgroundvoice.mp3" && e.loop;
    }
    EXPECT_TRUE(music);
    EXPECT_TRUE(ambience);
    EXPECT_TRUE(town->isTouchEnabled());
    EXPECT_TRUE(town->isKeypadEnabled());

    // Left and Right do nothing; a touch on the street picture starts nothing.
    engine::SoundLog::clear();
    key(kLeft);
    key(kRight);
    tap(engine::Vec2(30, 200));
    frames(2);
    EXPECT_EQ(engine::SoundLog::count("playEffect"), 0);
    EXPECT_EQ(idleTags(), kLayoutOrder);
}

// One check of an object's state at a time after its start: t seconds of its sequence plus `lag`
// frames (the bus's drive starts one frame after its 1 s wait). kAny leaves a value unchecked.
struct Check {
    double t;
    int lag;
    float x, y, angle, scale;
    const char* frame;
};

struct Chain {
    int touched;        // the tag touched
    int mover;          // the tag whose sprite runs the chain
    const char* sound;  // the start's own sound
    std::vector<Check> checks;
    double end;  // when the end step makes it idle again
    int endLag;
    float tolerance;
};

TEST_F(SmallTownTest, EachObjectRunsItsChainAndReactsAgainOnlyAfterItsEndStep) {
    const double f = 1.0 / 60;
    const Chain chains[] = {
        {101,
         101,
         "pubtrain.mp3",
         {{0, 0, 473, 449, 0, 1, "s14train1.png"},
          {7, 0, 950, 640, 11, kAny, nullptr},
          {11, 0, 1300, 740, 11, kAny, nullptr},
          {12, 0, 373, 369, 0, kAny, nullptr},
          {14, 0, 473, 449, 0, 1, "s14train1.png"}},
         14,
         0,
         0.01f},
        {103,
         103,
         "car.mp3",
         {{4, 0, 480, 354, -10, kAny, nullptr},
          {9, 0, 1200, 538, -20, kAny, nullptr},
          {10, 0, -200, 354, 0, kAny, nullptr},
          {12, 0, 137, 327, 0, kAny, nullptr}},
         12,
         0,
         0.01f},
        {102,
         103,
         "trafficlight.mp3",
         {{4, 0, 480, 354, -15, kAny, nullptr},
          {9, 0, 1200, 538, -20, kAny, nullptr},
          {10, 0, -200, 354, 0, kAny, nullptr},
          {12, 0, 137 - 337 / 3.0f, 327 + 9, 0, kAny, nullptr},
          {13, 0, 137, 327, 0, kAny, nullptr}},
         13,
         0,
         0.01f},
        {104,
         104,
         "motorvoice.mp3",
         {{1, 0, 849, 463, 0, kAny, nullptr},
          {9, 0, 0, 258, 10, kAny, nullptr},
          {10, 0, 1300, 538, 0, kAny, nullptr},
          {13, 0, 927, 478, 0, kAny, nullptr}},
         13,
         0,
         0.01f},
        {105,
         105,
         "busvoice.mp3",
         {{0.8, 0, 479, 166, 0, kAny, "s14bus3.png"},
          {9, 1, 1300, 166, 0, kAny, nullptr},
          {10, 1, 0, 155, -15, kAny, nullptr},
          {14, 1, 479, 166, 0, kAny, nullptr}},
         14,
         1,
         0.01f},
        {106,
         106,
         "bicyclebell.mp3",
         {{5, 0, 512, 178, -7, kAny, nullptr},
          // The turn is over, the ride goes on for 1.5 s.
          {10, 0, 512 - 712 * 5 / 6.5f, 178 - 30 * 5 / 6.5f, -15, kAny, nullptr},
          {11.5, 0, -200, 148, -15, kAny, nullptr},
          {12.5, 0, 1300, 158, 0, kAny, nullptr},
          {15.5, 0, 845, 164, 0, kAny, "s14bicycle2.png"}},
         15.5,
         0,
         0.01f},
        {107,
         107,
         "planevoice.mp3",
         {{4 - f, 0, 481 + 519 * 239 / 240.0f, 698 + 20 * 239 / 240.0f, kAny, 1 / 240.0f, nullptr},
          {4, 0, 10, 738, kAny, 0.1f, nullptr},
          {8, 0, 481, 698, kAny, 1, nullptr}},
         8,
         0,
         0.01f},
        {108,
         108,
         "chimneypop.wav",
         {{0.2, 0, kAny, kAny, kAny, kAny, "s14mushroom1.png"},
          {0.5, 0, kAny, kAny, kAny, kAny, "s14mushroom2.png"},
          {0.9, 0, kAny, kAny, kAny, kAny, "s14mushroom3.png"},
          {1.3, 0, kAny, kAny, kAny, kAny, "s14mushroom1.png"}},
         1.6,
         0,
         0.01f},
        {109,
         109,
         "housefly.wav",
         {{8 - f, 0, 684 - 37 * 479 / 480.0f, 367 + 533 * 479 / 480.0f, kAny, 1, nullptr},
          {8, 0, 684, 367, kAny, 0.1f, nullptr},
          {8.5, 0, 684, 367, kAny, 1, nullptr}},
         8.5,
         0,
         0.01f},
        {110,
         110,
         "dogbark.mp3",
         {{0.85, 0, kAny, kAny, kAny, kAny, "s14littlehous9.png"},
          {0.95, 0, kAny, kAny, kAny, kAny, "s14littlehous8.png"},
          {1.65, 0, kAny, kAny, kAny, kAny, "s14littlehous9.png"},
          {1.75, 0, kAny, kAny, kAny, kAny, "s14littlehous7.png"},
          {2.35, 0, kAny, kAny, kAny, kAny, "s14littlehous1.png"}},
         2.4,
         0,
         0.01f},
        {112,
         112,
         "tree.wav",
         {{0.2, 0, kAny, kAny, 0.5f, kAny, nullptr},
          {0.4, 0, kAny, kAny, -0.5f, kAny, nullptr},
          {1.0, 0, kAny, kAny, 0.5f, kAny, nullptr},
          {1.2, 0, kAny, kAny, -0.5f, kAny, nullptr}},
         1.2,
         0,
         0.01f},
    };
    for (const Chain& chain : chains) {
        SCOPED_TRACE(chain.touched);
        openTown();
        ASSERT_NE(town, nullptr);
        engine::Node* mover = object(chain.mover);
        const int sounds = played(chain.sound);
        tapObject(chain.touched);
        EXPECT_EQ(played(chain.sound), sounds + 1);
        EXPECT_EQ(idle(chain.touched), 0);  // out of the list at once
        const int endFrame = 1 + int(std::lround(chain.end * 60)) + chain.endLag;
        int done = 0;
        bool ended = false;
        auto endCheck = [&] {
            // One frame before its end step it is still busy: a touch starts nothing.
            frames(endFrame - 1 - done);
            done = endFrame - 1;
            EXPECT_EQ(idle(chain.touched), 0);
            const int before = played(chain.sound), shown = boards();
            tap(chain.touched == chain.mover ? mover->getPosition()
                                             : object(chain.touched)->getPosition());
            EXPECT_EQ(played(chain.sound), before);
            EXPECT_EQ(boards(), shown);
            frames(1);
            done = endFrame;
            EXPECT_EQ(idle(chain.touched), 1);
            EXPECT_EQ(idle(chain.mover), 1);
            ended = true;
        };
        for (const Check& c : chain.checks) {
            SCOPED_TRACE(c.t);
            const int target = 1 + int(std::lround(c.t * 60)) + c.lag;
            if (!ended && target >= endFrame) endCheck();
            frames(target - done);
            done = target;
            if (!std::isnan(c.x)) {
                EXPECT_NEAR(mover->getPositionX(), c.x, chain.tolerance);
            }
            if (!std::isnan(c.y)) {
                EXPECT_NEAR(mover->getPositionY(), c.y, chain.tolerance);
            }
            if (!std::isnan(c.angle)) {
                EXPECT_NEAR(mover->getRotation(), c.angle, chain.tolerance);
            }
            if (!std::isnan(c.scale)) {
                EXPECT_NEAR(mover->getScale(), c.scale, chain.tolerance);
            }
            if (c.frame) {
                EXPECT_EQ(mover->describeFrame(), c.frame);
            }
        }
        if (!ended) endCheck();
        // Idle again: the next touch starts it.
        tap(object(chain.touched)->getPosition());
        EXPECT_EQ(played(chain.sound), sounds + 2);
        EXPECT_EQ(idle(chain.touched), 0);
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace game_test
