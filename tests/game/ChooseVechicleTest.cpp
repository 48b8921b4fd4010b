// The choose-vehicle game through EngineHost on the real asset pack, seeded, in 1/60 s frames:
// whole games by touch and by remote, the time line of a turn, the drop zone, level 2, the
// thought bubble, the remote's and the finger's shared choice, and the clean-up.

#include <algorithm>
#include <cstdint>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "GameTest.h"
#include "choose/ChooseVechicleLayer.h"
#include "choose/ChooseVechicleScene.h"
#include "engine/scene/Sprite.h"
#include "nav/NavPostionNodeMap.h"

namespace game_test {
namespace {

const engine::Vec2 kCart(390, 100);
const engine::Vec2 kAnimalSide(150, 100);  // on the animal, inside the claimed strip

const char* const kAnimalFrames[] = {"s13lion.png", "S13croc.png", "S13rabbit.png", "S13dog.png"};

class ChooseTest : public GameTest {
  protected:
    ChooseVechicleLayer* game() const { return runningLayer<ChooseVechicleLayer>(); }

    // Launches and runs the game's scene, seeded.
    void start(std::uint64_t seed = 7) {
        launch();
        engine::EngineHost::seedRandom(seed);
        engine::Director::shared().runWithScene(ChooseVechicleScene::create());
        frames(1);
        ASSERT_NE(game(), nullptr);
    }

    // Runs to the moment the given visit's bubble has named its wishes and the shelf is open.
    void waitForWish(int level, int animal) {
        ASSERT_TRUE(runUntil([&] {
            ChooseVechicleLayer* g = game();
            return g && g->getLevel() == level && g->getAnimalIndex() == animal &&
                   !g->isInputLocked() && !g->getWantedTypes().empty();
        })) << "level "
            << level << " animal " << animal;
    }

    // The slot tag (201 + index) holding a vehicle type on the current shelf.
    int slotOf(int type) const {
        const std::vector<int>& order = game()->getShelfOrder();
        return 201 + static_cast<int>(std::find(order.begin(), order.end(), type) - order.begin());
    }
    int wantedSlot(std::size_t i) const { return slotOf(game()->getWantedTypes().at(i)); }
    // A slot of the shelf whose vehicle is not wanted.
    int unwantedSlot() const {
        const int slots = game()->getLevel() == 1 ? 4 : 6;
        for (int tag = 201; tag < 201 + slots; ++tag) {
            const int type = game()->getShelfOrder()[static_cast<std::size_t>(tag - 201)];
            if (!ChooseVechicleLayer::xunhuan(game()->getWantedTypes(), type)) return tag;
        }
        return -1;
    }
    engine::Sprite* shelfVehicle(int slotTag) const {
        return game()->getShelfSprites().at(static_cast<std::size_t>(slotTag - 201)).get();
    }

    // A finger from one design point to another, a frame per step.
    static void drag(const engine::Vec2& from, const engine::Vec2& to) {
        touchDown(from);
        frames(1);
        touchMove((from + to) * 0.5f);
        frames(1);
        touchMove(to);
        frames(1);
        touchUp(to);
        frames(1);
    }
    // Drags a shelf vehicle from its home into the cart's zone.
    void dropInCart(int slotTag) { drag(game()->renewToolPic(slotTag), kCart); }

    // Walks the focus to a slot along the declared focus graph, one key per step.
    void focusOn(int slotTag) {
        NavPostionNodeMap* map = game()->getFocusMap();
        std::map<int, std::vector<int>> path{{game()->getFocusTag(), {}}};
        std::queue<int> open;
        open.push(game()->getFocusTag());
        while (!open.empty() && !path.count(slotTag)) {
            const int at = open.front();
            open.pop();
            const std::pair<int, int> steps[] = {{kUp, map->getPositionNodeUpTag(at)},
                                                 {kDown, map->getPositionNodeDownTag(at)},
                                                 {kLeft, map->getPositionNodeLeftTag(at)},
                                                 {kRight, map->getPositionNodeRightTag(at)}};
            for (const auto& [code, next] : steps) {
                if (next == -1 || path.count(next)) continue;
                path[next] = path[at];
                path[next].push_back(code);
                open.push(next);
            }
        }
        ASSERT_TRUE(path.count(slotTag)) << slotTag;
        for (int code : path[slotTag]) key(code);
        ASSERT_EQ(game()->getFocusTag(), slotTag);
    }

    // True when the effect was played within one frame of time t.
    static bool playedAt(const std::string& file, double t) {
        for (double at : effectTimes(file))
            if (std::abs(at - t) <= kFrame + 1e-6) return true;
        return false;
    }
    static int effects(const std::string& file) {
        return engine::SoundLog::count("playEffect", file);
    }

    // The animal's shown frame.
    std::string animalFrame() const {
        engine::Node* animal = game()->getChildByTag(56);
        return animal ? animal->describeFrame() : "";
    }
};

// Plays eight visits by touch, then checks the win and the return to the menu.
TEST_F(ChooseTest, WholeGameByTouch) {
    start(11);
    std::vector<std::string> visitors;
    std::vector<std::vector<int>> shelves;
    double musicAt = -1;
    for (int level = 1; level <= 2; ++level) {
        for (int animal = 1; animal <= 4; ++animal) {
            waitForWish(level, animal);
            if (musicAt < 0) {
                ASSERT_EQ(engine::SoundLog::count("playBackgroundMusic", "s13backgroundmusic.mp3"),
                          1);
                EXPECT_EQ(engine::SoundLog::count("stopBackgroundMusic"), 0);
                musicAt = 1;
            }
            visitors.push_back(animalFrame());
            const int slots = level == 1 ? 4 : 6;
            std::vector<int> shown;
            for (int tag = 201; tag <= 206; ++tag) {
                engine::Node* vehicle = game()->getChildByTag(tag);
                EXPECT_EQ(vehicle != nullptr, tag < 201 + slots) << tag;
                EXPECT_EQ(game()->getChildByTag(tag - 190) != nullptr, tag < 201 + slots) << tag;
                if (vehicle) shown.push_back(game()->getShelfOrder()[tag - 201]);
            }
            std::vector<int> distinct = shown;
            std::sort(distinct.begin(), distinct.end());
            EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
            shelves.push_back(game()->getShelfOrder());

            const std::size_t wishes = game()->getWantedTypes().size();
            ASSERT_EQ(wishes, static_cast<std::size_t>(level));
            for (std::size_t i = 0; i < wishes; ++i) {
                // Level 2 always wants slot 1's vehicle, and two different ones.
                if (level == 2) {
                    EXPECT_TRUE(wantedSlot(0) == 201 || wantedSlot(1) == 201);
                }
                dropInCart(wantedSlot(i));
            }
            EXPECT_TRUE(game()->isInputLocked());
        }
    }
    EXPECT_EQ(visitors,
              (std::vector<std::string>{kAnimalFrames[0], kAnimalFrames[1], kAnimalFrames[2],
                                        kAnimalFrames[3], kAnimalFrames[0], kAnimalFrames[1],
                                        kAnimalFrames[2], kAnimalFrames[3]}));
    EXPECT_NE(shelves[0], shelves[1]);  // a new order each turn

    // After the last goodbye no animal comes: the celebration, then the menu.
    ASSERT_TRUE(runUntil([] { return effects("tgfgameWin.mp3") == 1; }));
    EXPECT_GE(engine::SoundLog::count("stopBackgroundMusic"), 1);
    EXPECT_EQ(game()->getChildByTag(56), nullptr);
    EXPECT_EQ(game()->getChildByTag(201), nullptr);
    ASSERT_TRUE(runUntil([] { return runningName() == "UnitMenuScene"; }, 5));
    EXPECT_EQ(engine::Ref::liveCountOf("ChooseVechicleLayer"), 0);
    // This game reports no page view: only the fresh menu's.
    EXPECT_EQ(reports(), (std::vector<Report>{{"ZBMainMenuScene", 1}}));
}

// Plays eight visits by remote; after each drop that ends a visit Enter and the arrows are dead
// until the next bubble opens.
TEST_F(ChooseTest, WholeGameByRemote) {
    start(5);
    for (int level = 1; level <= 2; ++level) {
        for (int animal = 1; animal <= 4; ++animal) {
            waitForWish(level, animal);
            const std::size_t wishes = game()->getWantedTypes().size();
            for (std::size_t i = 0; i < wishes; ++i) {
                focusOn(wantedSlot(i));
                key(kEnter);
            }
            ASSERT_TRUE(game()->areKeysLocked());
            const int focus = game()->getFocusTag();
            const int pointon = effects("pointon.wav");
            const int bubbles = effects("jumpword.wav");
            // Dead keys all the way to the next bubble.
            ASSERT_TRUE(runUntil([&] {
                if (effects("jumpword.wav") > bubbles || effects("tgfgameWin.mp3") > 0) return true;
                for (int code : {kEnter, kUp, kDown, kLeft, kRight}) key(code);
                return false;
            }));
            if (effects("tgfgameWin.mp3") == 0) {
                EXPECT_EQ(effects("pointon.wav"), pointon);
                EXPECT_EQ(game()->getFocusTag(), level == 1 && animal == 4 ? 201 : focus);
                EXPECT_FALSE(game()->areKeysLocked());
            }
        }
    }
    ASSERT_TRUE(runUntil([] { return runningName() == "UnitMenuScene"; }, 10));
}

// Every direction key from every slot of both shelves moves the focus as the focus table says,
// and the frame follows onto the focused vehicle in 0.1 s. Before each key the frame is moved
// away and the slot dimmed, so a key that keeps the focus (Up on 203 in level 1, Right on 206 in
// level 2) is seen to bring the frame back and to restore the slot's opacity. At the change to
// level 2 the focus goes to slot 1 and the frame to its place on the six-slot shelf.
TEST_F(ChooseTest, FocusTableAndFrame) {
    const struct Row {
        int level, tag, up, down, left, right;
    } table[] = {
        {1, 201, 203, 201, 201, 202}, {1, 202, 204, 202, 201, 202}, {1, 203, 203, 201, 203, 204},
        {1, 204, 204, 202, 203, 204}, {2, 201, 204, 201, 201, 202}, {2, 202, 205, 202, 201, 203},
        {2, 203, 206, 203, 202, 203}, {2, 204, 204, 201, 204, 205}, {2, 205, 205, 202, 204, 206},
        {2, 206, 206, 203, 205, 206},
    };
    const engine::Vec2 away(0, 0);
    start(53);
    engine::Sprite* frame = game()->getFocusFrame();
    runFor(0.1 + kFrame);
    EXPECT_EQ(game()->getFocusTag(), 201);
    EXPECT_EQ(frame->getPosition(), engine::Vec2(310, 435));

    for (const int level : {1, 2}) {
        if (level == 2) {
            for (int animal = 1; animal <= 4; ++animal) {
                waitForWish(1, animal);
                focusOn(wantedSlot(0));
                key(kEnter);
            }
            ASSERT_TRUE(runUntil([&] { return game()->getLevel() == 2; }));
            EXPECT_EQ(game()->getFocusTag(), 201);
            runFor(0.2 + kFrame);
            EXPECT_EQ(frame->getPosition(), engine::Vec2(206, 423));
        }
        waitForWish(level, 1);
        for (const Row& r : table) {
            if (r.level != level) continue;
            const std::pair<int, int> moves[] = {
                {kUp, r.up}, {kDown, r.down}, {kLeft, r.left}, {kRight, r.right}};
            for (const auto& [code, expected] : moves) {
                SCOPED_TRACE(testing::Message()
                             << "level " << level << " slot " << r.tag << " key " << code);
                focusOn(r.tag);
                runFor(0.1 + kFrame);
                engine::Node* from = game()->getChildByTag(r.tag);
                ASSERT_NE(from, nullptr);
                from->setOpacity(100);
                frame->setPosition(away);
                key(code);
                EXPECT_EQ(game()->getFocusTag(), expected);
                EXPECT_EQ(from->getOpacity(), 255);
                runFor(0.1 + kFrame);
                EXPECT_EQ(frame->getPosition(), game()->renewToolPic(expected));
            }
        }
    }
}

// An action takes its first step one frame after it is run, so each timed step comes up to one
// frame after its nominal delay from the step that scheduled it; the time line is checked link by
// link: every event within [delay, delay + 2 frames] of its cause.
struct Link {
    const char* event;
    const char* cause;
    double delay;
};

// The first time (engine clock) of each named event of the running visit: sounds from the sound
// log, node states probed after every frame.
class TimeLine {
  public:
    void probe(ChooseVechicleLayer* g) {
        const double now = engine::Clock::now();
        auto mark = [&](const std::string& name, bool on) {
            if (on && !at_.count(name)) at_[name] = now;
        };
        mark("bubble", g->getChildByTag(36) != nullptr);
        mark("picture", g->getChildByTag(70) != nullptr);
        mark("unlocked", !g->isInputLocked());
        mark("light", g->getChildByTag(18) != nullptr);
        mark("closed", at_.count("bubble") && !g->getChildByTag(36));
        if (engine::Node* animal = g->getChildByTag(56)) {
            mark("stopframe3", animal->describeFrame().find("stop3.png") != std::string::npos);
            mark("door", animal->getPosition() == engine::Vec2(702, 103));
        }
    }
    // Sound events: the first play of each file at or after `from`, and the words in order.
    void sounds(double from, const std::vector<std::string>& words) {
        std::size_t word = 0;
        for (const engine::SoundLog::Entry& e : engine::SoundLog::entries()) {
            if (e.op != "playEffect" || e.t < from - 1e-9) continue;
            if (!at_.count(e.file)) at_[e.file] = e.t;
            if (word < words.size() && e.file == words[word])
                at_["word" + std::to_string(++word)] = e.t;
        }
    }
    void set(const std::string& name, double t) { at_[name] = t; }
    void check(const std::vector<Link>& links) const {
        for (const Link& l : links) {
            SCOPED_TRACE(testing::Message() << l.event << " after " << l.cause);
            ASSERT_TRUE(at_.count(l.event) && at_.count(l.cause));
            const double gap = at_.at(l.event) - at_.at(l.cause);
            EXPECT_GE(gap, l.delay - 1e-6);
            EXPECT_LE(gap, l.delay + 2 * kFrame + 1e-6);
        }
    }

  private:
    std::map<std::string, double> at_;
};

const char* const kWords[] = {"pubbicycle.mp3", "pubcar.mp3",   "pubplane.mp3",
                              "pubbus.mp3",     "pubtrain.mp3", "pubmotorcycle.mp3"};

// The time line of a turn and of its goodbye, in level 1 (the lion) and level 2 (the lion again).
TEST_F(ChooseTest, TurnTimeLine) {
    start(3);
    const double created = engine::Clock::now();
    ASSERT_TRUE(runUntil([] { return effects("walkout.wav") == 1; }, 1));
    EXPECT_NEAR(effectTimes("walkout.wav")[0] - created, 0.3, 2 * kFrame);
    EXPECT_EQ(game()->getChildByTag(301)->getZOrder(), 301);

    for (const int level : {1, 2}) {
        SCOPED_TRACE(level);
        if (level == 2) {
            for (int animal = 2; animal <= 4; ++animal) {
                waitForWish(1, animal);
                focusOn(wantedSlot(0));
                key(kEnter);
            }
            const int walks = effects("walkout.wav");
            ASSERT_TRUE(runUntil([&] { return effects("walkout.wav") > walks; }));
            EXPECT_EQ(game()->getChildByTag(301)->getZOrder(), 388);
        }
        const double T = effectTimes("walkout.wav").back();
        EXPECT_EQ(animalFrame(), "s13lion.png");
        EXPECT_LT(game()->getChildByTag(56)->getPositionX(), 0);
        TimeLine line;
        line.set("T", T);
        runUntil([&] {
            line.probe(game());
            return engine::Clock::now() > T + 5.5;
        });
        std::vector<std::string> words;
        for (int type : game()->getWantedTypes()) words.push_back(kWords[type]);
        ASSERT_EQ(words.size(), static_cast<std::size_t>(level));
        line.sounds(T, words);
        std::vector<Link> links = {
            {"stop.wav", "T", 1.0},         {"stopframe3", "stop.wav", 0},
            {"jumpword.wav", "T", 1.6},     {"bubble", "jumpword.wav", 0},
            {"word1", "jumpword.wav", 0.4}, {"picture", "word1", 0},
            {"unlocked", "word1", 0},
        };
        if (level == 1) {
            links.insert(links.end(), {{"light", "word1", 1.4},
                                       {"backword.wav", "word1", 1.5},
                                       {"closed", "word1", 1.5}});
        } else {
            links.insert(links.end(), {{"word2", "word1", 1.5},
                                       {"light", "word2", 1.5},
                                       {"backword.wav", "word2", 1.6},
                                       {"closed", "word2", 1.6}});
        }
        line.check(links);
        EXPECT_TRUE(game()->getCanReopenBubble());
        EXPECT_EQ(game()->getChildByTag(36), nullptr);
        EXPECT_EQ(game()->getChildByTag(70), nullptr);

        // The drop D that ends the turn, then the goodbye and the next visit.
        const int slot = wantedSlot(0);
        if (level == 1) {
            dropInCart(slot);
            EXPECT_EQ(shelfVehicle(slot)->getTag(), slot + 1000);
        } else {
            focusOn(wantedSlot(1));
            key(kEnter);
            focusOn(slot);
            key(kEnter);
        }
        const double D = engine::Clock::now();
        TimeLine bye;
        bye.set("D", D - kFrame);
        runUntil([&] {
            bye.probe(game());
            return engine::Clock::now() > D + 5;
        });
        bye.sounds(D - kFrame, {"lionbye.mp3"});
        const double walk = level == 1 ? 1.0 : 0.6;
        bye.check({{"pushwalk.mp3", "D", walk},
                   {"door", "pushwalk.mp3", 0.4},
                   {"lionbye.mp3", "pushwalk.mp3", 0.4},
                   {"animalGo.wav", "pushwalk.mp3", 1.5},
                   {"walkout.wav", "animalGo.wav", 2.0}});
        EXPECT_EQ(animalFrame(), "S13croc.png");
        if (level == 1) {
            // The vehicle dropped by touch stays a child of the layer, off the screen.
            engine::Node* gone = game()->getChildByTag(slot + 1000);
            ASSERT_NE(gone, nullptr);
            EXPECT_EQ(gone->getPosition(), engine::Vec2(1402, 63));
        }
    }
}

// The cart's drop zone is strict on every side; a miss sends every shelf vehicle home.
TEST_F(ChooseTest, DropZone) {
    start(9);
    const struct {
        engine::Vec2 at;
        bool in;
    } cases[] = {{{334, 100}, false}, {{446, 100}, false}, {{390, 170}, false}, {{390, 100}, true}};
    waitForWish(1, 1);
    const int slot = wantedSlot(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        const int returns = effects("returnshelf.wav");
        drag(game()->renewToolPic(slot), c.at);
        EXPECT_EQ(game()->getMatched(), c.in ? 1 : 0);
        if (c.in) {
            EXPECT_EQ(shelfVehicle(slot)->getPosition(), engine::Vec2(375, 60));
            continue;
        }
        EXPECT_EQ(effects("returnshelf.wav"), returns + 4);
        EXPECT_EQ(game()->getSelectedTag(), -1);
        for (int tag = 201; tag <= 204; ++tag) {
            engine::Sprite* v = shelfVehicle(tag);
            EXPECT_EQ(v->getPosition(), game()->renewToolPic(tag));
            EXPECT_EQ(v->getZOrder(), 120 + tag - 200);
            EXPECT_EQ(v->describeFrame(), v->displayFrame() ? v->displayFrame()->getName() : "");
        }
        EXPECT_EQ(shelfVehicle(slot)->describeFrame().find("1.png"), std::string::npos);
    }
}

// Where a touch may start, and the choice that touch and remote share.
TEST_F(ChooseTest, ClaimedTouchAreaAndTheSharedChoice) {
    start(9);
    waitForWish(1, 1);
    const int other = unwantedSlot();
    focusOn(other);
    key(kEnter);  // not wanted: only the sound, and it stays chosen
    EXPECT_EQ(game()->getSelectedTag(), other);
    EXPECT_EQ(shelfVehicle(other)->getPosition(), game()->renewToolPic(other));

    // Below y 340 outside 46..270 (on the cart, at the left edge) no touch is claimed.
    for (const engine::Vec2 start : {engine::Vec2(300, 100), engine::Vec2(20, 100)}) {
        touchDown(start);
        touchMove(engine::Vec2(600, 600));
        touchUp(engine::Vec2(600, 600));
        frames(1);
        EXPECT_EQ(shelfVehicle(other)->getPosition(), game()->renewToolPic(other));
    }
    EXPECT_EQ(effects("returnshelf.wav"), 0);

    // Inside the strip the touch is claimed and drags the vehicle Enter chose.
    touchDown(kAnimalSide);
    touchMove(engine::Vec2(600, 600));
    frames(1);
    EXPECT_EQ(shelfVehicle(other)->getPosition(), engine::Vec2(600, 600));
    EXPECT_EQ(shelfVehicle(other)->getZOrder(), 120 + other - 200 + 200);
    touchUp(kCart);  // not wanted: home again
    frames(1);
    EXPECT_EQ(shelfVehicle(other)->getPosition(), game()->renewToolPic(other));
    EXPECT_EQ(game()->getSelectedTag(), -1);
}

// Keys during the walk-in only choose (nothing is wanted yet); touches outside the design space
// pick nothing.
TEST_F(ChooseTest, EarlyKeysAndStrayTouchesLeaveTheGameConsistent) {
    start(43);
    runFor(0.8);  // the lion is walking in
    for (int code : {kEnter, kRight, kEnter, kUp, kLeft, kDown, kEnter}) key(code);
    EXPECT_EQ(effects("pointon.wav"), 3);
    EXPECT_EQ(game()->getSelectedTag(), 201);
    EXPECT_EQ(effects("putincart.mp3"), 0);
    for (const engine::Vec2 p : {engine::Vec2(-40, 900), engine::Vec2(1500, -30)}) {
        touchDown(p);
        touchUp(p);
    }
    waitForWish(1, 1);
    for (const engine::Vec2 p : {engine::Vec2(-40, 900), engine::Vec2(1500, 2000)}) {
        touchDown(p, 3);
        touchMove(p * 2.0f, 3);
        touchUp(p * 2.0f, 3);
    }
    frames(1);
    // The stray touches dragged the vehicle Enter chose, then sent the shelf home.
    EXPECT_EQ(game()->getSelectedTag(), -1);
    for (int tag = 201; tag <= 204; ++tag)
        EXPECT_EQ(shelfVehicle(tag)->getPosition(), game()->renewToolPic(tag)) << tag;
    // The wish is still open and is met once.
    const int wanted = wantedSlot(0);
    dropInCart(wanted);
    dropInCart(wanted == 201 ? 202 : 201);
    EXPECT_EQ(effects("putincart.mp3"), 1);
}

// Level 2 in either order: the first vehicle stays at (365, 60), the hint light comes back, it
// cannot be picked up again; the animal leaves after the second.
TEST_F(ChooseTest, LevelTwoInEitherOrder) {
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "slot-1 vehicle second" : "slot-1 vehicle first");
        start(reversed ? 21 : 22);
        for (int animal = 1; animal <= 4; ++animal) {
            waitForWish(1, animal);
            focusOn(wantedSlot(0));
            key(kEnter);
        }
        waitForWish(2, 1);
        const int first = wantedSlot(reversed ? 1 : 0);
        const int second = wantedSlot(reversed ? 0 : 1);
        dropInCart(first);
        EXPECT_EQ(game()->getPickStage(), 2);
        EXPECT_EQ(game()->getCartFill(), 2);
        EXPECT_EQ(game()->getFirstPickTag(), first);
        EXPECT_FALSE(game()->isInputLocked());
        EXPECT_NE(game()->getChildByTag(18), nullptr);  // the hint light again at once
        EXPECT_EQ(shelfVehicle(first)->getPosition(), engine::Vec2(365, 60));

        const int pointon = effects("pointon.wav");
        drag(engine::Vec2(365, 60), engine::Vec2(600, 600));
        EXPECT_EQ(effects("pointon.wav"), pointon);
        EXPECT_EQ(shelfVehicle(first)->getPosition(), engine::Vec2(365, 60));
        EXPECT_EQ(game()->getSelectedTag(), -1);

        const int bye = effects("pushwalk.mp3");
        dropInCart(second);
        EXPECT_EQ(game()->getSecondPickTag(), second);
        EXPECT_EQ(shelfVehicle(second)->getPosition(), engine::Vec2(385, 60));
        EXPECT_TRUE(game()->isInputLocked());
        runFor(0.65);
        EXPECT_EQ(effects("pushwalk.mp3"), bye + 1);
        runFor(0.4);
        EXPECT_EQ(shelfVehicle(first)->getPosition(), engine::Vec2(772, 60));
        EXPECT_EQ(shelfVehicle(second)->getPosition(), engine::Vec2(792, 60));
        TearDown();
        SetUp();
    }
}

// The bubble shows both wishes 1.5 s apart with their words, and a tap on the animal reopens
// it only once it has closed.
TEST_F(ChooseTest, BubbleReopensOnlyWhenClosed) {
    start(13);
    waitForWish(1, 1);
    frames(2);
    EXPECT_FALSE(game()->getCanReopenBubble());
    tap(kAnimalSide);  // the bubble is open: nothing but the hint light's removal
    frames(1);
    EXPECT_EQ(effects("clickanimal.wav"), 0);

    for (int animal = 1; animal <= 4; ++animal) {
        waitForWish(1, animal);
        focusOn(wantedSlot(0));
        key(kEnter);
    }
    waitForWish(2, 1);
    ASSERT_TRUE(runUntil([&] { return game()->getCanReopenBubble(); }, 4));
    EXPECT_EQ(game()->getChildByTag(36), nullptr);

    const int jumps = effects("jumpword.wav");
    tap(kAnimalSide);
    const double tapped = engine::Clock::now();
    EXPECT_EQ(effects("clickanimal.wav"), 1);
    runFor(0.5 + kFrame);
    EXPECT_EQ(effects("jumpword.wav"), jumps + 1);
    EXPECT_FALSE(game()->getCanReopenBubble());
    EXPECT_NE(game()->getChildByTag(36), nullptr);
    tap(kAnimalSide);  // reopening: no second reopening
    EXPECT_EQ(effects("clickanimal.wav"), 1);

    static const char* const kBoards[] = {"s13board1.png", "s13board2.png", "s13board3.png",
                                          "s13board4.png", "s13board5.png", "s13board6.png"};
    const std::vector<int> wanted = game()->getWantedTypes();
    auto shows = [&](int type) {
        engine::Node* picture = game()->getChildByTag(70);
        return picture && picture->describeFrame() == kBoards[type];
    };
    // 0.5 s to the new bubble, 0.4 s more to the first picture, 1.5 s more to the second (each
    // timed step up to a frame late).
    ASSERT_TRUE(runUntil([&] { return shows(wanted[0]); }, 1.0));
    const double first = engine::Clock::now();
    EXPECT_NEAR(first - tapped, 0.9 + kFrame, 2 * kFrame);
    ASSERT_TRUE(runUntil([&] { return shows(wanted[1]); }, 2.0));
    EXPECT_NEAR(engine::Clock::now() - first, 1.5 + kFrame, kFrame + 1e-6);
    EXPECT_TRUE(playedAt(kWords[wanted[0]], first));
    EXPECT_TRUE(playedAt(kWords[wanted[1]], engine::Clock::now()));
    runFor(1.6);
    EXPECT_EQ(game()->getChildByTag(36), nullptr);
    EXPECT_TRUE(game()->getCanReopenBubble());
}

// From a turn-ending drop to the next animal's bubble there is no bubble, wanted word or hint
// light: not when a tap on the animal came just before the drop (its reopening is pending), nor
// when the drops came before the bubble's own steps had run (level 2).
TEST_F(ChooseTest, TheGoodbyeHasNoBubbleWordOrHintLight) {
    const struct {
        const char* name;
        int level;
        double tapBefore;  // seconds from a tap on the animal to the drop; < 0: no tap
        bool byTouch;
    } rows[] = {
        {"level 1, a tap, the remote's drop a frame later", 1, kFrame, false},
        {"level 1, a tap, a touch drop just before the reopening", 1, 0.4, true},
        {"level 2, both wishes at once", 2, -1, false},
        {"level 2, a tap, then the second wish", 2, kFrame, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        relaunch();
        start(13);
        if (row.level == 2) {
            for (int animal = 1; animal <= 4; ++animal) {
                waitForWish(1, animal);
                focusOn(wantedSlot(0));
                key(kEnter);
            }
        }
        waitForWish(row.level, 1);
        if (row.level == 2) {
            focusOn(wantedSlot(0));
            key(kEnter);
            frames(1);
        }
        if (row.tapBefore >= 0) {
            ASSERT_TRUE(runUntil([&] { return game()->getCanReopenBubble(); }, 5));
            tap(kAnimalSide);
            ASSERT_EQ(effects("clickanimal.wav"), 1);
            runFor(row.tapBefore);
        }
        const int last = wantedSlot(row.level == 1 ? 0 : 1);
        if (row.byTouch) {
            dropInCart(last);
        } else {
            focusOn(last);
            key(kEnter);
        }
        ASSERT_TRUE(game()->areKeysLocked());
        engine::SoundLog::clear();

        double stood = 0;
        for (int frame = 0; frame < 8 * 60; ++frame) {
            frames(1);
            if (!game()->areKeysLocked()) {
                stood = engine::Clock::now();
                break;
            }
            for (int tag : {36, 70, 18})
                EXPECT_EQ(game()->getChildByTag(tag), nullptr)
                    << "tag " << tag << " at frame " << frame << " after the drop";
        }
        ASSERT_GT(stood, 0) << "the next bubble never opened";
        EXPECT_EQ(game()->getAnimalIndex(), 2);
        for (const engine::SoundLog::Entry& e : engine::SoundLog::entries()) {
            if (e.op != "playEffect" || e.t >= stood - 1e-9) continue;
            EXPECT_NE(e.file, "jumpword.wav");
            EXPECT_EQ(std::count(std::begin(kWords), std::end(kWords), e.file), 0) << e.file;
        }
    }
}

// A vehicle the remote already put into the cart counts once: Enter on it only sounds, an
// arrow leaves it alone, and a wrong drop does not pull it back out.
TEST_F(ChooseTest, RemoteCartVehicleCountsOnceAndStaysInTheCart) {
    start(17);
    for (int animal = 1; animal <= 4; ++animal) {
        waitForWish(1, animal);
        focusOn(wantedSlot(0));
        key(kEnter);
    }
    waitForWish(2, 1);
    const int first = wantedSlot(0);
    focusOn(first);
    key(kEnter);
    key(kDown);  // an arrow while it is on its way: stopping it would leave it half-moved
    focusOn(first);
    const int putIn = effects("putincart.mp3");
    const int pointon = effects("pointon.wav");
    key(kEnter);
    key(kEnter);
    EXPECT_EQ(effects("pointon.wav"), pointon + 2);
    EXPECT_EQ(effects("putincart.mp3"), putIn);
    EXPECT_EQ(game()->getPickStage(), 2);
    runFor(0.3);
    engine::Sprite* inCart = shelfVehicle(first);
    EXPECT_EQ(inCart->getPosition(), engine::Vec2(365, 60));
    EXPECT_FLOAT_EQ(inCart->getScale(), 0.8f);

    // A wrong drop sends the shelf home, never the vehicle in the cart.
    const int other = unwantedSlot();
    const int returns = effects("returnshelf.wav");
    dropInCart(other);
    EXPECT_EQ(effects("returnshelf.wav"), returns + 5);
    EXPECT_EQ(inCart->getPosition(), engine::Vec2(365, 60));
    EXPECT_FLOAT_EQ(inCart->getScale(), 0.8f);
    EXPECT_FALSE(game()->isInputLocked());

    focusOn(wantedSlot(1));
    key(kEnter);
    EXPECT_TRUE(game()->isInputLocked());
    EXPECT_EQ(game()->getSecondPickTag(), wantedSlot(1));
}

// After a touch drop that ends the turn, Enter and the arrows do nothing until the next bubble,
// the goodbye takes the dropped vehicle, and Back still leaves.
TEST_F(ChooseTest, KeysDeadAfterATouchDropButBackWorks) {
    start(19);
    waitForWish(1, 1);
    const int wanted = wantedSlot(0);
    const int other = unwantedSlot();
    focusOn(other);
    dropInCart(wanted);
    const int pointon = effects("pointon.wav");
    key(kEnter);
    key(kRight);
    key(kUp);
    EXPECT_EQ(effects("pointon.wav"), pointon);
    EXPECT_EQ(game()->getFocusTag(), other);
    runFor(1.45);
    EXPECT_EQ(shelfVehicle(wanted)->getPosition(), engine::Vec2(782, 60));
    EXPECT_EQ(shelfVehicle(other)->getPosition(), game()->renewToolPic(other));
    key(kBack);
    EXPECT_EQ(effects("basebackaudio.mp3"), 1);
    runFor(0.4);
    EXPECT_EQ(runningName(), "UnitMenuScene");
}

// A vehicle held by a finger goes home when the remote sends another one into the cart.
TEST_F(ChooseTest, HeldVehicleGoesHomeWhenTheRemoteSendsAnother) {
    for (const int level : {1, 2}) {
        SCOPED_TRACE(level);
        start(23);
        if (level == 2) {
            for (int animal = 1; animal <= 4; ++animal) {
                waitForWish(1, animal);
                focusOn(wantedSlot(0));
                key(kEnter);
            }
        }
        waitForWish(level, 1);
        const int other = unwantedSlot();
        const int wanted = wantedSlot(0);
        focusOn(wanted);
        touchDown(game()->renewToolPic(other));
        touchMove(engine::Vec2(600, 300));
        frames(1);
        engine::Sprite* held = shelfVehicle(other);
        ASSERT_EQ(held->getPosition(), engine::Vec2(600, 300));
        const int returns = effects("returnshelf.wav");
        key(kEnter);
        EXPECT_EQ(effects("returnshelf.wav"), returns + 1);
        EXPECT_EQ(held->getPosition(), game()->renewToolPic(other));
        EXPECT_EQ(held->getZOrder(), 120 + other - 200);
        EXPECT_EQ(held->describeFrame().find("1.png"), std::string::npos);
        touchMove(engine::Vec2(500, 500));
        touchUp(engine::Vec2(500, 500));
        frames(1);
        EXPECT_EQ(held->getPosition(), game()->renewToolPic(other));
        runFor(0.3);
        EXPECT_EQ(shelfVehicle(wanted)->getPosition(),
                  level == 1 ? engine::Vec2(375, 60) : engine::Vec2(365, 60));
        TearDown();
        SetUp();
    }
}

// A second finger is not claimed while one plays: one vehicle moves per drop.
TEST_F(ChooseTest, SecondFingerIsNotClaimed) {
    start(29);
    waitForWish(1, 1);
    const int wanted = wantedSlot(0);
    const int other = unwantedSlot();
    touchDown(game()->renewToolPic(wanted), 1);
    touchDown(game()->renewToolPic(other), 2);
    touchMove(engine::Vec2(700, 200), 2);
    touchUp(kCart, 2);
    frames(1);
    EXPECT_EQ(shelfVehicle(other)->getPosition(), game()->renewToolPic(other));
    EXPECT_EQ(shelfVehicle(wanted)->getZOrder(), 120 + wanted - 200 + 200);
    touchMove(kCart, 1);
    touchUp(kCart, 1);
    frames(1);
    EXPECT_EQ(game()->getMatched(), 1);
    EXPECT_EQ(shelfVehicle(wanted)->getTag(), wanted + 1000);
    EXPECT_EQ(shelfVehicle(other)->getTag(), other);
}

// A cancelled touch is a miss: the held vehicle goes home and the next finger plays.
TEST_F(ChooseTest, CancelledTouchPutsTheShelfBack) {
    start(47);
    waitForWish(1, 1);
    const int wanted = wantedSlot(0);
    touchDown(game()->renewToolPic(wanted));
    touchMove(kCart);
    const engine::Vec2 px = engine::View::shared().designToPixel(kCart);
    engine::EngineHost::touchesCancel({1}, {px.x}, {px.y});
    frames(1);
    EXPECT_EQ(game()->getMatched(), 0);
    EXPECT_EQ(shelfVehicle(wanted)->getPosition(), game()->renewToolPic(wanted));
    EXPECT_EQ(shelfVehicle(wanted)->getZOrder(), 120 + wanted - 200);
    EXPECT_EQ(game()->getSelectedTag(), -1);
    dropInCart(wanted);
    EXPECT_EQ(game()->getMatched(), 1);
}

// A tag whose slot is not on the shelf is no match and is logged, in either test.
TEST_F(ChooseTest, OutOfRangeTagsAreNoMatch) {
    start(31);
    waitForWish(1, 1);
    for (const int tag : {205, 206, 299, 999}) {
        SCOPED_TRACE(tag);
        engine::Log::clear();
        game()->setSelectedTag(tag);
        game()->isMatch(kCart);
        EXPECT_EQ(game()->getMatched(), 0);
        EXPECT_FALSE(game()->isMath());
        EXPECT_GE(engine::Log::count("ChooseVechicleLayer: tag " + std::to_string(tag) +
                                     " names no slot of the shelf"),
                  1);
    }
    EXPECT_EQ(game()->renewToolPic(205), engine::Vec2(0, 0));
    EXPECT_EQ(game()->renewToolPic(204), engine::Vec2(720, 654));
}

// Leaving drops the ten atlases' frames and the textures nothing uses any more.
TEST_F(ChooseTest, DestructionDropsTheAtlasesAndUnusedTextures) {
    start(37);
    waitForWish(1, 1);
    engine::SpriteFrameCache& frames_ = engine::SpriteFrameCache::shared();
    for (const char* f : {"s13car.png", "s13lion.png", "s13lionbye1.png", "winlion1.png"})
        EXPECT_NE(frames_.spriteFrameByName(f), nullptr) << f;
    key(kBack);
    runFor(0.5);
    EXPECT_EQ(runningName(), "UnitMenuScene");
    engine::AutoreleasePool::shared().drain();
    EXPECT_EQ(engine::Ref::liveCountOf("ChooseVechicleLayer"), 0);
    for (const char* f : {"s13car.png", "returnBg.png", "s13dream1.png", "s13lion.png",
                          "s13lionbye1.png", "winlion1.png"})
        EXPECT_EQ(frames_.spriteFrameByName(f), nullptr) << f;
    EXPECT_EQ(engine::TextureCache::shared().textureForKey("s13tool.pvr.ccz"), nullptr);
    EXPECT_EQ(engine::TextureCache::shared().textureForKey("s13bg.jpg"), nullptr);
}

// Without any asset the game still runs its turns silently, and Back returns to the menu.
TEST_F(ChooseTest, MissingAssetsAreLoggedAndTheGameGoesOn) {
    launch();
    const std::string empty = std::string(WHEELORA_BINARY_DIR) + "/game-test-empty-assets";
    ::mkdir(empty.c_str(), 0755);
    engine::FileUtils::shared().setAssetRoot(empty);
    engine::EngineHost::seedRandom(41);
    engine::Director::shared().runWithScene(ChooseVechicleScene::create());
    frames(1);
    ASSERT_NE(game(), nullptr);
    waitForWish(1, 1);
    EXPECT_GE(engine::Log::count("s13tool"), 1);
    dropInCart(wantedSlot(0));  // empty sprites have no size: nothing is hit
    focusOn(wantedSlot(0));
    key(kEnter);
    EXPECT_TRUE(game()->areKeysLocked());
    waitForWish(1, 2);
    key(kBack);
    runFor(0.4);
    EXPECT_EQ(runningName(), "UnitMenuScene");
    engine::FileUtils::shared().setAssetRoot(pack);
}

}  // namespace
}  // namespace game_test
