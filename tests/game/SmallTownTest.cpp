// The small town: its layout, every object's chain on the clock, the busy list, the word boards,
// the clouds and the flower, the Enter sequence with its key lock, leaving, two starts of one
// object in one frame, random play, and layout files that are missing or wrong.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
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
    const auto event =
        std::find(sent.begin(), sent.end(), Report{"mainPage-ClickSmallTownLayerMenu", 0});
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

TEST_F(SmallTownTest, BusyObjectsIgnoreTouchesAndTheLightWaitsForTheCar) {
    openTown();
    ASSERT_NE(town, nullptr);
    // A second touch on a driving vehicle: no board, no sound, no second chain.
    tapObject(104);
    frames(60);
    EXPECT_EQ(boards(), 1);
    tapObject(104);
    frames(1);
    EXPECT_EQ(boards(), 1);
    EXPECT_EQ(played("pubmotorcycle.mp3"), 1);
    EXPECT_EQ(played("motorvoice.mp3"), 1);
    EXPECT_EQ(object(104)->numberOfRunningActions(), 2);  // its frames and its sequence

    // The car takes the light out with it: the light stays green and dead until the car is back.
    tapObject(103);
    EXPECT_EQ(object(102)->describeFrame(), "s14lightgreen.png");
    EXPECT_EQ(idle(102), 0);
    frames(60);
    tapObject(102);
    EXPECT_EQ(played("trafficlight.mp3"), 0);
    EXPECT_EQ(played("pubcar.mp3"), 1);
    runFor(11);
    frames(1);  // the car's end step, 12 s and its start frame after the touch
    EXPECT_EQ(object(102)->describeFrame(), "s14lightred.png");
    EXPECT_EQ(object(103)->numberOfRunningActions(), 0);
    // Back at the end of the list, the light before the car.
    const std::vector<int> tags = idleTags();
    ASSERT_GE(tags.size(), 2u);
    EXPECT_EQ(tags[tags.size() - 2], 102);
    EXPECT_EQ(tags.back(), 103);
    tapObject(102);
    EXPECT_EQ(played("trafficlight.mp3"), 1);
    EXPECT_EQ(idle(102) + idle(103), 0);

    // Two idle objects under one point start together.
    object(108)->setPosition(object(112)->getPosition());
    tapObject(112);
    EXPECT_EQ(played("tree.wav"), 1);
    EXPECT_EQ(played("chimneypop.wav"), 1);
    EXPECT_EQ(idle(108) + idle(112), 0);
}

TEST_F(SmallTownTest, TheBusIsIdleWhileItsDoorClosesAndStartsAgainFromThere) {
    openTown();
    ASSERT_NE(town, nullptr);
    engine::Node* bus = object(105);
    tapObject(105);
    frames(1 + 14 * 60 + 1);  // BusStop: the wheels stop, the door closes over 1.5 s
    EXPECT_EQ(idle(105), 1);
    ASSERT_NE(town->getBusWheelAction(), nullptr);
    EXPECT_EQ(town->getBusWheelAction()->getTarget(), nullptr);
    EXPECT_EQ(bus->numberOfRunningActions(), 1);
    frames(12);
    EXPECT_EQ(bus->describeFrame(), "s14bus3.png");
    tapObject(105);
    EXPECT_EQ(played("busvoice.mp3"), 2);
    EXPECT_EQ(idle(105), 0);
    runFor(16);
    EXPECT_EQ(idle(105), 1);
    EXPECT_EQ(bus->getPosition(), engine::Vec2(479, 166));
}

TEST_F(SmallTownTest, WordBoardsSlideAndGoAndTwoVehiclesShowTwo) {
    const struct {
        int tag;
        const char* sound;
        const char* frame;
        engine::Vec2 from, to;
        float wait;
        float scale;
    } cases[] = {
        {101, "pubtrain.mp3", "s14trainboard.png", {546, 558}, {646, 578}, 0, 1},
        {103, "pubcar.mp3", "s14carboard.png", {169, 400}, {312, 420}, 0, 1},
        {104, "pubmotorcycle.mp3", "s14motoboard.png", {779, 611}, {639, 561}, 0, 1},
        {105, "pubbus.mp3", "s14busboard.png", {669, 185}, {799, 185}, 1, 1},
        {106, "pubbicycle.mp3", "s14bicycleboard.png", {779, 225}, {629, 245}, 0, 1},
        {107, "pubplane.mp3", "s14planeboard.png", {595, 735}, {785, 735}, 0, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        openTown();
        ASSERT_NE(town, nullptr);
        town->addAudioAndWord(c.tag);
        EXPECT_EQ(played(c.sound), 1);
        engine::Node* shown = board(c.frame);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getZOrder(), 200);
        EXPECT_EQ(shown->getPosition(), c.from);
        const int last = 1 + int(std::lround((c.wait + 2) * 60));
        frames(1 + int(std::lround(c.wait * 60)));
        EXPECT_EQ(shown->getPosition(), c.from);  // the bus's board waits 1 s
        frames(last - 1 - (1 + int(std::lround(c.wait * 60))));
        EXPECT_NEAR(shown->getPositionX(), c.to.x, 2);
        EXPECT_NEAR(shown->getPositionY(), c.to.y, 2);
        EXPECT_NEAR(shown->getScale(), c.scale, 0.01f);
        frames(1);
        EXPECT_EQ(board(c.frame), nullptr);
        TearDown();
        SetUp();
    }
    // No board for the others (the light speaks through the car's tag).
    openTown();
    ASSERT_NE(town, nullptr);
    for (int tag : {102, 108, 5, 0}) town->addAudioAndWord(tag);
    EXPECT_EQ(boards(), 0);
    // Two vehicles started close together show both boards.
    tapObject(101);
    frames(10);
    tapObject(107);
    frames(10);
    EXPECT_NE(board("s14trainboard.png"), nullptr);
    EXPECT_NE(board("s14planeboard.png"), nullptr);
}

TEST_F(SmallTownTest, CloudsToggleTheirRainAndTheFlowerItsVisibility) {
    openTown();
    ASSERT_NE(town, nullptr);
    const struct {
        int tag;
        const char* prefix;
    } clouds[] = {
        {5, "s14cloud"}, {6, "s14cloud"}, {7, "s14cloudi"}, {8, "s14cloudi"}, {9, "s14cloudi"}};
    int rains = 0;
    for (const auto& cloud : clouds) {
        SCOPED_TRACE(cloud.tag);
        engine::Node* sprite = object(cloud.tag);
        for (int touches = 1; touches <= 4; ++touches) {
            tapObject(cloud.tag);
            frames(7);
            const bool raining = touches % 2 == 1;
            rains += raining;
            EXPECT_EQ(town->isCloudRaining(cloud.tag), raining) << touches;
            EXPECT_EQ(idle(cloud.tag), 1);  // never leaves the list
            if (raining) {
                EXPECT_EQ(sprite->describeFrame(), std::string(cloud.prefix) + "2.png");
                frames(12);
                EXPECT_EQ(sprite->describeFrame(), std::string(cloud.prefix) + "3.png");
            } else {
                EXPECT_EQ(sprite->describeFrame(), std::string(cloud.prefix) + "1.png");
                EXPECT_EQ(sprite->numberOfRunningActions(), 0);
            }
        }
        EXPECT_EQ(played("rain.mp3"), rains);
    }
    EXPECT_EQ(boards(), 0);

    // The flower: shown, hidden, shown again; its hidden spot answers.
    engine::Node* flower = object(111);
    for (bool visible : {true, false, true}) {
        tapObject(111);
        EXPECT_EQ(flower->isVisible(), visible);
        EXPECT_EQ(idle(111), 1);
    }
    EXPECT_EQ(played("flower.wav"), 3);
}

TEST_F(SmallTownTest, EnterStartsTheVehiclesInOrderTwoSecondsApart) {
    openTown();
    ASSERT_NE(town, nullptr);
    // The motorcycle is already driving when its press comes: that press is used up.
    tapObject(104);
    const int motoSounds = played("motorvoice.mp3");
    const int order[] = {105, 106, 104, 103, 101, 107};
    for (int press = 1; press <= 7; ++press) {
        SCOPED_TRACE(press);
        const std::vector<int> before = idleTags();
        EXPECT_TRUE(key(kEnter));
        EXPECT_EQ(town->getEnterCount(), press);
        EXPECT_FALSE(town->isKeypadEnabled());
        const std::vector<int> after = idleTags();
        if (press <= 6 && order[press - 1] != 104) {
            EXPECT_EQ(idle(order[press - 1]), 0);
            // The car takes the light; nothing else leaves.
            EXPECT_EQ(before.size() - after.size(), order[press - 1] == 103 ? 2u : 1u);
        } else {
            EXPECT_EQ(after, before);
        }
        // Within the 2 s lock no press is received, not even Back.
        frames(119);
        key(kEnter);
        key(kBack);
        EXPECT_EQ(town->getEnterCount(), press);
        EXPECT_EQ(engine::SoundLog::count("playEffect", "basebackaudio.mp3"), 0);
        // The keys come back 2 s after the frame that follows the press.
        frames(2);
        EXPECT_TRUE(town->isKeypadEnabled());
    }
    EXPECT_EQ(played("motorvoice.mp3"), motoSounds);
    EXPECT_EQ(played("car.mp3"), 1);  // the car's own chain, not the light's
    EXPECT_EQ(played("trafficlight.mp3"), 0);
    EXPECT_EQ(running()->className(), "SmallTownScene");
}

TEST_F(SmallTownTest, BackLeavesStopsTheAmbienceAndUnloadsTheEffects) {
    openTown();
    ASSERT_NE(town, nullptr);
    unsigned ambience = 0;
    for (const auto& e : engine::SoundLog::entries())
        if (e.op == "playEffect" && e.file == "s14backgroundvoice.mp3") ambience = e.id;
    ASSERT_NE(ambience, 0u);
    tapObject(101);
    tapObject(105);
    frames(30);
    EXPECT_TRUE(key(kBack));
    EXPECT_EQ(played("basebackaudio.mp3"), 1);
    EXPECT_EQ(engine::SoundLog::count("stopBackgroundMusic"), 1);
    runFor(0.4);
    EXPECT_EQ(runningName(), "UnitMenuScene");
    int stops = 0;
    for (const auto& e : engine::SoundLog::entries())
        stops += e.op == "stopEffect" && e.id == ambience;
    EXPECT_EQ(stops, 1);
    for (const std::string& effect : kEffects)
        EXPECT_EQ(engine::SoundLog::count("unloadEffect", effect), 1) << effect;
    EXPECT_EQ(engine::SoundLog::count("unloadEffect", "tree.wav"), 0);
    EXPECT_EQ(engine::SpriteFrameCache::shared().spriteFrameByName("s14train1.png"), nullptr);
    EXPECT_EQ(engine::Ref::liveCountOf("SmallTownLayer"), 0);
    const std::vector<Report> sent = reports();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Report{"SmallTownLayer", 2}), 1);
}

// Two starts of one object in one frame start it once, and it comes back to the list once.
TEST_F(SmallTownTest, TwoStartsInOneFrameStartAnObjectOnce) {
    openTown();
    ASSERT_NE(town, nullptr);
    // Two fingers released together on the train.
    const engine::Vec2 px = engine::View::shared().designToPixel(object(101)->getPosition());
    engine::EngineHost::touchesBegin(1, px.x, px.y);
    engine::EngineHost::touchesBegin(2, px.x, px.y);
    engine::EngineHost::touchesEnd(1, px.x, px.y);
    engine::EngineHost::touchesEnd(2, px.x, px.y);
    // A release on the bus and an Enter press (the first: the bus) in one frame.
    tapObject(105);
    key(kEnter);
    // The light and the car released in one frame: the light's chain alone.
    tapObject(102);
    tapObject(103);
    EXPECT_EQ(boards(), 3);
    EXPECT_EQ(played("pubtrain.mp3"), 1);
    EXPECT_EQ(played("trainvoice.mp3"), 1);
    EXPECT_EQ(played("pubbus.mp3"), 1);
    EXPECT_EQ(played("pubcar.mp3"), 1);
    EXPECT_EQ(played("car.mp3"), 0);
    frames(1);
    EXPECT_EQ(played("trainvoice.mp3"), 2);  // heard again as its sequence begins
    EXPECT_EQ(object(101)->numberOfRunningActions(), 2);
    EXPECT_EQ(object(103)->numberOfRunningActions(), 2);
    EXPECT_EQ(object(105)->numberOfRunningActions(), 2);
    runFor(17);
    for (int tag : kLayoutOrder) EXPECT_EQ(idle(tag), 1) << tag;
    // And every later touch starts each of them once.
    tapObject(101);
    EXPECT_EQ(played("pubtrain.mp3"), 2);
    frames(1);
    EXPECT_EQ(object(101)->numberOfRunningActions(), 2);
}

// Random play: whatever the touches and presses, each object is idle in the list once or
// running, never both (clouds and the flower are always in the list).
TEST_F(SmallTownTest, RandomTouchesAndEnterPressesKeepTheListSound) {
    openTown();
    ASSERT_NE(town, nullptr);
    engine::EngineHost::seedRandom(1313);
    std::vector<int> tags = kLayoutOrder;
    auto check = [&](int event) {
        for (int tag : tags) {
            const int n = idle(tag);
            ASSERT_LE(n, 1) << "tag " << tag << " event " << event;
            if (tag <= 9 || tag == 111) continue;
            engine::Node* sprite = object(tag);
            const int actions = sprite->numberOfRunningActions();
            if (tag == 105 && n == 1) {
                // Idle while its door may still close, with its wheels stopped.
                ASSERT_LE(actions, 1) << "event " << event;
                if (town->getBusWheelAction()) {
                    ASSERT_EQ(town->getBusWheelAction()->getTarget(), nullptr);
                }
            } else if (tag == 102) {
                ASSERT_EQ(n, idle(103)) << "event " << event;
            } else {
                ASSERT_EQ(n == 1, actions == 0) << "tag " << tag << " event " << event;
            }
        }
    };
    for (int event = 0; event < 1000; ++event) {
        const std::uint32_t r = engine::Random::next();
        if (r % 8 == 0) {
            key(kEnter);
        } else if (r % 2 == 0) {
            // At or near an object, wherever it is now.
            engine::Node* target = object(tags[(r >> 4) % tags.size()]);
            const engine::Vec2 jitter(float((r >> 12) % 41) - 20, float((r >> 20) % 41) - 20);
            tap(target->getPosition() + jitter, 1 + event % 3);
        } else {
            tap(engine::Vec2(float((r >> 4) % 1024), float((r >> 16) % 768)), 1 + event % 3);
        }
        check(event);
        if (::testing::Test::HasFatalFailure()) return;
        frames(int((r >> 24) % 31));  // sometimes none: several starts in one frame
        check(event);
        if (::testing::Test::HasFatalFailure()) return;
    }
    runFor(20);
    for (int tag : tags) EXPECT_EQ(idle(tag), 1) << tag;
    EXPECT_EQ(town->getTouchSprites().size(), tags.size());
}

// Layout files that are missing or wrong: the town still opens and Back still works.
class SmallTownLayoutTest : public SmallTownTest {
  protected:
    void SetUp() override {
        SmallTownTest::SetUp();
        if (IsSkipped()) return;
        // A copy of the pack made of links, with its own town layout.
        root = packCopyWithout("town-layout-pack", {"standerThing.plist"});
        pack = root;
    }
    void writeLayout(const std::string& text) {
        std::ofstream(root + "/standerThing.plist") << text;
    }
    static engine::PlistValue entry(const char* image, const char* tag, int x, int y) {
        engine::PlistValue e = engine::PlistValue::dict();
        if (image) e.set("image-h", engine::PlistValue::string(image));
        if (tag) e.set("tag", engine::PlistValue::string(tag));
        e.set("x-h", engine::PlistValue::string(std::to_string(x)));
        e.set("y-h", engine::PlistValue::string(std::to_string(y)));
        return e;
    }
    // Opens the town and leaves it with Back.
    void openAndLeave(std::size_t sprites) {
        openTown();
        ASSERT_NE(town, nullptr);
        EXPECT_EQ(town->getTownNode()->getChildrenCount(), sprites);
        tap(engine::Vec2(512, 384));
        key(kEnter);
        frames(121);
        EXPECT_TRUE(key(kBack));
        runFor(0.4);
        EXPECT_EQ(runningName(), "UnitMenuScene");
    }
    std::string root;
};

TEST_F(SmallTownLayoutTest, AMissingOrUnreadableLayoutGivesAnEmptyTown) {
    const struct {
        const char* name;
        const char* text;  // null: no file
        const char* logged;
    } cases[] = {
        {"missing", nullptr, "standerThing.plist"},
        {"malformed", "<plist><dict><key>smalltownImage", "standerThing.plist"},
        {"no array",
         "<plist version=\"1.0\"><dict><key>smalltownImage</key><string>x</string>"
         "</dict></plist>",
         "no smalltownImage array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) writeLayout(c.text);
        engine::Log::clear();
        openAndLeave(0);
        EXPECT_GE(engine::Log::count(c.logged), 1);
        TearDown();
        SetUp();
    }
}

// A layout's y counts from the top and may be any int: a y at either end of the range puts the
// sprite far off its own side of the screen, never wrapped round to the other.
TEST_F(SmallTownLayoutTest, AYAtTheEndsOfTheIntRangeStaysOnItsSide) {
    const struct {
        const char* tag;
        int y;
    } cases[] = {
        {"300", std::numeric_limits<int>::min()},
        {"301", std::numeric_limits<int>::max()},
    };
    engine::PlistValue list = engine::PlistValue::array();
    for (const auto& c : cases) list.push(entry("s14tree.png", c.tag, 300, c.y));
    engine::PlistValue root = engine::PlistValue::dict();
    root.set("smalltownImage", list);
    writeLayout(engine::Plist::toXml(root));
    openTown();
    ASSERT_NE(town, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        engine::Node* sprite = object(std::stoi(c.tag));
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->getPositionY(), float(768.0 - double(c.y)));
    }
    EXPECT_TRUE(key(kBack));
    runFor(0.4);
    EXPECT_EQ(runningName(), "UnitMenuScene");
}

TEST_F(SmallTownLayoutTest, BadEntriesAreSkippedOrLeftAsSceneryEachLoggedOnce) {
    engine::PlistValue list = engine::PlistValue::array();
    list.push(entry(nullptr, "101", 100, 100));          // no image-h: skipped
    list.push(entry("s14car1.png", nullptr, 100, 100));  // no tag: skipped
    list.push(entry("s14car1.png", "car", 100, 100));    // a tag that is no number: skipped
    list.push(entry("s14tree.png", "300", 300, 300));    // outside the tables: scenery
    list.push(entry("nope.png", "101", 500, 400));       // a missing frame: an empty train
    list.push(entry("s14mushroom1.png", "108", 800, 468));
    list.push(entry("s14lightred.png", "102", 700, 100));  // a light without a car
    engine::PlistValue root = engine::PlistValue::dict();
    root.set("smalltownImage", list);
    writeLayout(engine::Plist::toXml(root));
    engine::Log::clear();
    openTown();
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(engine::Log::count("entry 0 has no image-h or tag"), 1);
    EXPECT_EQ(engine::Log::count("entry 1 has no image-h or tag"), 1);
    EXPECT_EQ(engine::Log::count("entry 2 has no image-h or tag"), 1);
    EXPECT_EQ(engine::Log::count("tag 300, is scenery"), 1);
    EXPECT_EQ(engine::Log::count("nope.png"), 1);
    EXPECT_EQ(town->getTownNode()->getChildrenCount(), 4u);
    EXPECT_EQ(idleTags(), (std::vector<int>{101, 108, 102}));
    // The empty train still runs its chain; the scenery never reacts.
    tap(engine::Vec2(500, 368));
    tap(engine::Vec2(300, 468));
    EXPECT_EQ(played("pubtrain.mp3"), 1);
    EXPECT_EQ(idleTags(), (std::vector<int>{108, 102}));
    frames(1 + 14 * 60);
    EXPECT_EQ(idleTags(), (std::vector<int>{108, 102, 101}));
    // Without the car the light has nothing to send off: it stays idle and red, and says why.
    tap(engine::Vec2(700, 668));
    EXPECT_EQ(idleTags(), (std::vector<int>{108, 102, 101}));
    EXPECT_EQ(played("pubcar.mp3"), 0);
    EXPECT_EQ(engine::Log::count("no car to send off"), 1);
    EXPECT_EQ(object(102)->describeFrame(), "s14lightred.png");
    EXPECT_TRUE(key(kBack));
    runFor(0.4);
    EXPECT_EQ(runningName(), "UnitMenuScene");
}

}  // namespace
}  // namespace game_test
