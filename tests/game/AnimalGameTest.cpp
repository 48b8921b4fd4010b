// The video story's animal games through EngineHost: the routing from the menu, the six games'
// layouts, animations, sounds and right answers, the glows, the touch gating and the keys.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "StoryTest.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Clock.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "menu/UnitMenuLayer.h"
#include "menu/UnitMenuScene.h"
#include "nav/NavPostionNodeMap.h"
#include "shell/TargetScenes.h"
#include "video/AnimalGameLayer.h"
#include "video/MouseGameLayer.h"
#include "video/MouseGameScene.h"
#include "video/VideoPlayerManagerANDROID.h"

namespace game_test {
namespace {

using engine::Vec2;

// Adds to the story fixture what the animal games need: opening a game by story position, and
// turning the sound log and an animal's changing frames into plain lists that can be compared with
// a table. The helpers read the engine's clock, so the times are engine seconds, not real ones.
class AnimalGameTest : public StoryTest {
  protected:
    // The game of story position `value`, as the host's scene change makes it.
    AnimalGameLayer* openGame(int value) { return openAt<AnimalGameLayer>(value); }

    // Gives the effects in log order from time `t` on. The 1e-9 keeps a sound logged at `t`
    // itself, as a tap's sounds are when the caller took `t` just before the tap.
    static std::vector<std::string> effectsSince(double t) {
        std::vector<std::string> out;
        for (const engine::SoundLog::Entry& e : engine::SoundLog::entries())
            if (e.op == "playEffect" && e.t >= t - 1e-9) out.push_back(e.file);
        return out;
    }

    // The frames the node shows, frame after frame, until it runs no action (at most `limit`
    // seconds); repeats of the same frame in a row count once. Also gives the time it took.
    static std::vector<std::string> framesShown(engine::Node* node, double& seconds,
                                                double limit = 5) {
        // The frame shown at the start goes in first, so the list is never empty and
        // `shown.back()` below is valid even for a node at rest.
        std::vector<std::string> shown{node->describeFrame()};
        const double start = engine::Clock::now();
        // The limit ends the loop for an action that repeats forever.
        while (node->numberOfRunningActions() > 0 && engine::Clock::now() - start < limit) {
            frames(1);
            if (node->describeFrame() != shown.back()) shown.push_back(node->describeFrame());
        }
        seconds = engine::Clock::now() - start;
        return shown;
    }

    // Builds the expected list for framesShown and drops neighbours that are equal, as that does:
    // {1, 1, 2} gives two names, while {1, 2, 1} keeps all three.
    static std::vector<std::string> names(const std::string& prefix, std::vector<int> numbers) {
        std::vector<std::string> out;
        for (int n : numbers) {
            std::string name = prefix + std::to_string(n) + ".png";
            if (out.empty() || out.back() != name) out.push_back(name);
        }
        return out;
    }
};

// Gives the first child with both this frame and this z order, or null. The layer keeps ownership,
// so the pointer is good only while the child stays in it.
engine::Node* childAt(engine::Node* layer, const std::string& frame, int z) {
    for (const auto& child : layer->getChildren())
        if (child->describeFrame() == frame && child->getZOrder() == z) return child.get();
    return nullptr;
}

// --- The story from the menu -----------------------------------------------------------------

TEST_F(AnimalGameTest, StoryRunsFromTheMenuThroughTheMouseGameToTheChoiceScreen) {
    launchToMenu();
    // A position left over from elsewhere must not survive the opening: the first row starts at 7
    // and ends at 0.
    singleIntAndroid = 7;
    // Each row gives the position before, the event, the video asked for (-1 for none), the scene
    // then running and the position after. Solving the mouse game, for instance, asks for video 1
    // and moves the position from 1 to 2 with the scene unchanged.
    playStory({
        {7, Event::Open, 0, "LoadingScene", 0},
        {0, Event::VideoEnds, -1, "MouseGameScene", 1},
        {1, Event::Solve, 1, "MouseGameScene", 2},
        {2, Event::VideoEnds, -1, "VehicleChooseScene", 3},
    });
}

TEST_F(AnimalGameTest, OpeningTheStoryTwiceMakesOneManagerThatCachesTheCloudFramesOnce) {
    launchToMenu();
    for (int round = 0; round < 2; ++round) {
        openStory();
        EXPECT_EQ(singleIntAndroid, 0);
        // Going back to the menu leaves the story, so the next round is a true second opening.
        engine::Director::shared().replaceScene(UnitMenuScene::create());
        frames(1);
    }
    EXPECT_EQ(videoNumbers(), (std::vector<int>{20, 0, 0}));
    EXPECT_EQ(engine::Ref::liveCountOf("VideoPlayerManagerANDROID"), 1);
    // The live count alone would miss a manager that was freed and made again; the log count shows
    // that init ran once over both rounds.
    EXPECT_EQ(engine::Log::count("VideoPlayerManagerANDROID::init"), 1);
    EXPECT_NE(engine::SpriteFrameCache::shared().spriteFrameByName("air10.png"), nullptr);
}

TEST_F(AnimalGameTest, TheManagersDelayPlayMovIsTheRoutingStep) {
    launchToMenu();
    ASSERT_NE(openAt<VehicleChooseLayer>(2), nullptr);
    key(kEnter);  // video 3
    VideoPlayerManagerANDROID::sharedManagerANDROID()->delayPlayMov();
    frames(1);
    EXPECT_EQ(runningName(), "DogScene");
    EXPECT_EQ(singleIntAndroid, 4);
    EXPECT_TRUE(engine::Log::contains("VideoPlayerManagerANDROID::delayPlayMov 3"));
}

// --- The six games ---------------------------------------------------------------------------

struct GameCase {
    // The story position that opens the game. The other numbers follow from it: the position is
    // `value` + 1 once the game is open, the answer asks for video `value` + 1, and the position
    // then goes to `value` + 2.
    int value;
    std::string scene;
    std::string background;
    std::string animal;
    Vec2 animalAt;
    // The index of a vehicle is its child tag and also its index in `places`; its glow has that
    // tag plus 3. `right` and `wrong` hold the same indexes.
    std::vector<std::string> vehicles;
    std::vector<Vec2> places;
    int right;
    std::vector<int> wrong;
    std::string vehicleSound, animalSound;
    std::string word;
    Vec2 wordAt;
    // Frame names are the prefix, a number and ".png". The numbers are listed as they are seen,
    // from the frame at rest to the one it ends on.
    std::string waitPrefix;
    std::vector<int> waitFrames;
    // Seconds of the whole animation, compared to within about one frame.
    double waitSeconds;
    double soundGap;  // < 0: one animal sound
    std::string wrongPrefix;
    std::vector<int> wrongFrames;
    double wrongSeconds;
};

// Places shared by the games' vehicles and by the glows in the glow test, so a change here moves
// what both expect.
const std::vector<Vec2> kTwo = {{306, 528}, {723, 528}};
const std::vector<Vec2> kHigh = {{180, 562}, {520, 562}, {860, 562}};
const std::vector<Vec2> kLow = {{180, 164}, {520, 164}, {860, 164}};

// The positions go up in threes because a game uses three steps. The mouse opens at 0 and leaves
// 1, its answer leaves 2, the end of the video brings the choice screen and leaves 3, and 3 opens
// the dog.
const GameCase kGames[] = {
    {0,
     "MouseGameScene",
     "s15bg.jpg",
     "s15mouseturn1.png",
     {496, 303},
     {"VehiclePublicbicycle.png", "VehiclePublicmotorcycle.png"},
     kTwo,
     0,
     {1},
     "pubbicycle.mp3",
     "clickmouse.wav",
     "s15word.png",
     {402, 652},
     "s15mouseturn",
     {1, 2, 3, 4, 1, 2, 3, 4, 1},
     1.8,
     1.0,
     "s15mousehead",
     {1, 2, 3, 1, 2, 3, 1},
     0.7},
    {3,
     "DogScene",
     "s16bg.jpg",
     "s16dogtail1.png",
     {540, 268},
     {"VehiclePubliccar.png", "VehiclePublicmotorcycle.png"},
     kTwo,
     1,
     {0},
     "pubmotorcycle.mp3",
     "clickdog.wav",
     "s16word.png",
     {622, 652},
     "s16dogtail",
     {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1},
     1.2,
     1.0,
     "s16doghead",
     {1, 2, 3, 1, 2, 3, 1},
     0.8},
    {6,
     "CatScene",
     "s17bg.jpg",
     "s17catclick1.png",
     {456, 252},
     {"VehiclePublicmotorcycle.png", "VehiclePubliccar.png"},
     kTwo,
     1,
     {0},
     "pubcar.mp3",
     "clickcat.wav",
     "s17word.png",
     {622, 662},
     "s17catclick",
     {1, 2, 1, 2, 1},
     1.0,
     0.5,
     "s17action",
     {1, 2, 3, 1, 2, 3, 1},
     0.7},
    {9,
     "LionScene",
     "s18bg.jpg",
     "s18lion1.png",
     {497, 311},
     {"VehiclePublicbus2.png", "VehiclePublictrain2.png", "VehiclePubliccar2.png"},
     kHigh,
     0,
     {1, 2},
     "pubbus.mp3",
     "clicklion.wav",
     "s18word.png",
     {108, 650},
     "s18lion",
     {1, 2, 3, 2, 1},
     1.0,
     0.6,
     "s18lionno",
     {1, 2, 3, 1, 2, 3, 1},
     0.7},
    {12,
     "CrocScene",
     "s19bg.jpg",
     "s19croc1.png",
     {673, 198},
     {"VehiclePubliccar2.png", "VehiclePublicplane2.png", "VehiclePublicmotorcycle2.png"},
     kHigh,
     1,
     {0, 2},
     "pubplane.mp3",
     "clickcroc.wav",
     "s19word.png",
     {520, 650},
     "s19croc",
     {1, 2, 1, 2, 1},
     1.0,
     0.6,
     "s19crocno",
     {1, 2, 3, 1, 2, 3, 1},
     0.7},
    {15,
     "ElephantScene",
     "s20bg.jpg",
     "s20ele1.png",
     {535, 438},
     {"VehiclePubliccar2.png", "VehiclePublictrain2.png", "VehiclePublicbicycle2.png"},
     kLow,
     1,
     {0, 2},
     "pubtrain.mp3",
     "clickelephant.mp3",
     "s20word.png",
     {530, 112},
     "s20ele",
     {1, 2, 3, 1, 2, 3, 1},
     1.4,
     -1,
     "s20elephoneno",
     {1, 2, 3, 1, 2, 3, 1},
     0.7},
};

// Plays each game in one run of the story: layout, wait animation, wrong vehicles, right answer.
// The order matters, since an answered game takes no more touches, so the right vehicle has to
// come last.
TEST_F(AnimalGameTest, EachGamePlaysItsTable) {
    launchToMenu();
    openStory();
    for (const GameCase& g : kGames) {
        SCOPED_TRACE(g.scene);
        // Drops the requests of the opening and of the game before, so that `videos[0]` further
        // down is this game's own.
        videos.clear();
        AnimalGameLayer* game = openGame(g.value);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(runningName(), g.scene);
        EXPECT_EQ(singleIntAndroid, g.value + 1);

        // Layout: background, animal, vehicles on their glows.
        engine::Node* background = childAt(game, g.background, 1);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->getPosition(), Vec2(512, 384));
        engine::Sprite* animal = game->getAnimalSprite();
        EXPECT_EQ(animal->describeFrame(), g.animal);
        EXPECT_EQ(animal->getPosition(), g.animalAt);
        EXPECT_EQ(animal->getZOrder(), 3);
        ASSERT_GT(animal->getContentSize().width, 0);  // the atlas frame was found
        for (std::size_t tag = 0; tag < g.vehicles.size(); ++tag) {
            engine::Node* vehicle = game->getChildByTag(int(tag));
            ASSERT_NE(vehicle, nullptr);
            EXPECT_EQ(vehicle->describeFrame(), g.vehicles[tag]);
            EXPECT_EQ(vehicle->getPosition(), g.places[tag]);
            EXPECT_EQ(vehicle->getZOrder(), 3);
            // With three vehicles the glows have tags 3, 4 and 5, just past the vehicles' 0, 1 and
            // 2.
            engine::Node* glow = game->getChildByTag(int(tag) + 3);
            ASSERT_NE(glow, nullptr);
            EXPECT_EQ(glow->getPosition(), g.places[tag]);
        }
        // A game with two vehicles uses tags 0 and 1 with glows 3 and 4, so 2 and 5 must be free.
        if (g.vehicles.size() == 2) {
            EXPECT_EQ(game->getChildByTag(2), nullptr);
            EXPECT_EQ(game->getChildByTag(5), nullptr);
        }

        // The wait animation: the vehicle's name, the frames, the animal's sound(s).
        double t0 = engine::Clock::now();
        tap(g.animalAt);
        tap(g.animalAt);  // touched again while it animates: nothing starts again
        double seconds = 0;
        EXPECT_EQ(framesShown(animal, seconds), names(g.waitPrefix, g.waitFrames));
        EXPECT_NEAR(seconds, g.waitSeconds, kFrame + 1e-6);
        // The second animal sound comes up to 1.0 s after the first; this wait makes sure it is in
        // the log before the list is read.
        runFor(1.2);
        // The exact list also proves that the second tap made no sound: a restart would have added
        // the vehicle's name again.
        std::vector<std::string> sounds{g.vehicleSound, g.animalSound};
        if (g.soundGap > 0) sounds.push_back(g.animalSound);
        EXPECT_EQ(effectsSince(t0), sounds);
        std::vector<double> animalTimes = effectTimes(g.animalSound);
        if (g.soundGap > 0) {
            ASSERT_GE(animalTimes.size(), 2u);
            // effectTimes is not cut off at `t0`, so only the last two entries are compared.
            EXPECT_NEAR(animalTimes.back() - animalTimes[animalTimes.size() - 2], g.soundGap,
                        kFrame + 1e-6);
        }

        // Each wrong vehicle: the refusal and "wrong.wav"; touched again while the animal
        // refuses, only the mouse sounds again.
        for (int tag : g.wrong) {
            SCOPED_TRACE(tag);
            t0 = engine::Clock::now();
            tap(g.places[tag]);
            // One frame lets the refusal get going, so that the next tap falls in the middle of
            // it.
            frames(1);
            tap(g.places[tag]);
            const bool mouse = g.value == 0;
            // The count constructor: two "wrong.wav" for the mouse, one for the other animals.
            const std::vector<std::string> refusals(mouse ? 2 : 1, "wrong.wav");
            EXPECT_EQ(effectsSince(t0), refusals);
            EXPECT_EQ(framesShown(animal, seconds), names(g.wrongPrefix, g.wrongFrames));
            // One frame had already run between the two taps before framesShown took its start
            // time, so it is added back here.
            EXPECT_NEAR(seconds + kFrame, g.wrongSeconds, kFrame + 1e-6);
            if (mouse) {
                // The refusing mouse stands at x 512, not at the 496 of its layout.
                EXPECT_EQ(animal->getPosition(), Vec2(512, 303));
            }
            runFor(0.2);
        }
        if (g.value == 0) {
            tap(g.animalAt);  // the wait animation puts the mouse back
            EXPECT_EQ(animal->getPosition(), g.animalAt);
            // Outlasts the 1.8 s wait animation and its second squeak, so neither runs into the
            // answer that follows.
            runFor(2);
        }

        // The right answer: word, particles, the vehicle's name; one video 3.45 s later.
        t0 = engine::Clock::now();
        tap(g.places[g.right]);
        // The three sounds come with the tap itself, before any further frame is run here, and in
        // this order.
        EXPECT_EQ(effectsSince(t0),
                  (std::vector<std::string>{"animalchange.mp3", "jumpword.wav", g.vehicleSound}));
        // Tag 6 is the word's, the first one after the vehicles and glows.
        engine::Node* word = game->getChildByTag(6);
        ASSERT_NE(word, nullptr);
        EXPECT_EQ(word->describeFrame(), g.word);
        EXPECT_EQ(word->getPosition(), g.wordAt);
        EXPECT_EQ(word->getZOrder(), 10);
        // The burst is looked for by type, since its tag is not known here.
        engine::ParticleSystem* burst = nullptr;
        for (const auto& child : game->getChildren())
            if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get())) burst = p;
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->getPosition(), g.places[g.right]);
        EXPECT_EQ(burst->getZOrder(), 1);
        EXPECT_FALSE(game->isTouchEnabled());

        tap(g.places[g.right]);  // answered: nothing more
        tap(g.animalAt);
        // Still the three sounds of the answer: neither the vehicle nor the animal reacted to the
        // two taps.
        EXPECT_EQ(effectsSince(t0).size(), 3u);
        runFor(1.45);
        frames(2);  // the cloud's first frame shows at the first update after it starts
        EXPECT_EQ(animal->describeFrame(), "air1.png");
        runFor(1.0);
        EXPECT_EQ(animal->describeFrame(), "air10.png");
        // The waits so far make 1.45 + 1.0 + 0.95 = 3.40 s and two frames, just short of the 3.45
        // s at which the video is due. The next 0.1 s goes past it.
        runFor(0.95);
        EXPECT_TRUE(videos.empty());
        runFor(0.1);
        ASSERT_EQ(videos.size(), 1u);
        // For the dog, opened at 3, this is video 4, and the position goes on to 5.
        EXPECT_EQ(videos[0].number, g.value + 1);
        EXPECT_NEAR(videos[0].t - t0, 3.45, kFrame + 1e-6);
        EXPECT_EQ(singleIntAndroid, g.value + 2);
        // No sound is logged later than the request, so the host's video starts with the game
        // silent.
        EXPECT_EQ(engine::SoundLog::entries().back().t <= videos[0].t, true);
        // A long wait, to catch a second request and to give the burst time to end.
        runFor(5);
        EXPECT_EQ(videos.size(), 1u);
        EXPECT_EQ(animal->describeFrame(), "air10.png");  // the cloud rests on its last frame
        for (const auto& child : game->getChildren())     // the burst has removed itself
            EXPECT_EQ(dynamic_cast<engine::ParticleSystem*>(child.get()), nullptr);
    }
    // The games report no page view (the menu's own report is the only one).
    for (const Report& r : reports()) EXPECT_EQ(r.name, "ZBMainMenuScene");
}

TEST_F(AnimalGameTest, OneTouchOnTheMouseAndTheBicycleDoesBothAndTheCloudTakesOver) {
    launchToMenu();
    openStory();
    AnimalGameLayer* game = openGame(0);
    ASSERT_NE(game, nullptr);
    const double t0 = engine::Clock::now();
    // Both nodes are hit by the one touch, and neither keeps it from the other.
    tap(Vec2(400, 445));  // inside the mouse's box and the bicycle's
    frames(1);            // the mouse's first squeak comes from the layer's sequence
    // Two reactions are mixed here. The first "pubbicycle.mp3" opens the mouse's wait animation;
    // the next three sounds are the right answer's; the squeak is the wait animation's again, a
    // frame later.
    EXPECT_EQ(effectsSince(t0),
              (std::vector<std::string>{"pubbicycle.mp3", "animalchange.mp3", "jumpword.wav",
                                        "pubbicycle.mp3", "clickmouse.wav"}));
    engine::Sprite* mouse = game->getAnimalSprite();
    runFor(1.45);
    frames(1);
    EXPECT_EQ(mouse->describeFrame(), "air1.png");
    // The wait animation (1.8 s) would still turn the mouse; the cloud shows alone.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        // `rfind("air", 0)` looks at the start of the name only, so 0 means that it begins with
        // "air".
        EXPECT_EQ(mouse->describeFrame().rfind("air", 0), 0u) << mouse->describeFrame();
    }
}

// --- The glows and the focus ------------------------------------------------------------------

TEST_F(AnimalGameTest, TheStoryPositionPicksTheGlows) {
    launchToMenu();
    struct Layout {
        int value;
        std::vector<Vec2> glows;  // tags 3, 4, 5
        float rest, peak;
    };
    const Layout layouts[] = {
        {0, kTwo, 1.0f, 1.1f},    {3, kTwo, 1.0f, 1.1f},    {6, kTwo, 1.0f, 1.1f},
        {-3, kTwo, 1.0f, 1.1f},   {9, kHigh, 0.83f, 0.93f}, {12, kHigh, 0.83f, 0.93f},
        {15, kLow, 0.83f, 0.93f}, {16, {}, 0, 0},           {7, {}, 0, 0},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.value);
        engine::Log::clear();
        singleIntAndroid = l.value;  // any game layer takes its glows from the position
        engine::Director::shared().replaceScene(MouseGameScene::create());
        frames(1);
        auto* game = runningLayer<MouseGameLayer>();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getFocusTag(), 3);
        for (int tag = 3; tag <= 5; ++tag) {
            engine::Node* glow = game->getChildByTag(tag);
            const std::size_t i = std::size_t(tag - 3);
            if (i >= l.glows.size()) {
                EXPECT_EQ(glow, nullptr) << tag;
                continue;
            }
            ASSERT_NE(glow, nullptr) << tag;
            EXPECT_EQ(glow->describeFrame(), "VehiclePublishinning.png");
            EXPECT_EQ(glow->getPosition(), l.glows[i]);
            EXPECT_EQ(glow->getZOrder(), 2);
            EXPECT_EQ(glow->isVisible(), tag == 3) << tag;  // the focus shows 3 alone
        }
        if (l.glows.empty()) {
            EXPECT_TRUE(engine::Log::contains("focused_sp is null"));
            EXPECT_EQ(game->getFocusPoint(), Vec2(0, 0));
        } else {
            EXPECT_FALSE(engine::Log::contains("focused_sp is null"));
            // Two vehicles: a few points off the first one's centre; three: on it.
            EXPECT_EQ(game->getFocusPoint(), l.glows.size() == 2 ? Vec2(293, 537) : l.glows[0]);
            engine::Node* glow = game->getChildByTag(3);
            EXPECT_NEAR(glow->getScale(), l.rest, 0.01);
            runFor(0.5);
            EXPECT_NEAR(glow->getScale(), l.peak, 0.01);
            runFor(0.5);
            EXPECT_NEAR(glow->getScale(), l.rest, 0.01);
            runFor(0.5);
            EXPECT_NEAR(glow->getScale(), l.peak, 0.01);             // forever
            for (int tag = 4; tag < 3 + int(l.glows.size()); ++tag)  // the others rest
                EXPECT_NEAR(game->getChildByTag(tag)->getScale(), l.rest, 0.001) << tag;
        }
        // The row of glows there are: Right stops at the last one, Left at the first.
        NavPostionNodeMap* map = game->getFocusMap();
        ASSERT_NE(map, nullptr);
        const int last = 2 + int(l.glows.size());
        for (int tag = 3; tag <= 5; ++tag) {
            SCOPED_TRACE(tag);
            if (tag > last) {
                EXPECT_EQ(map->getPositionNodeByTag(tag), nullptr);
                continue;
            }
            EXPECT_EQ(map->getPositionNodeLeftTag(tag), std::max(3, tag - 1));
            EXPECT_EQ(map->getPositionNodeRightTag(tag), std::min(last, tag + 1));
            EXPECT_EQ(map->getPositionNodeUpTag(tag), tag);
            EXPECT_EQ(map->getPositionNodeDownTag(tag), tag);
        }
    }
}

TEST_F(AnimalGameTest, ShowWordTwiceAddsTwoWords) {
    launchToMenu();
    openStory();
    AnimalGameLayer* game = openGame(0);
    ASSERT_NE(game, nullptr);
    game->showWord("s15word.png", Vec2(10, 20), game);
    game->showWord("s15word.png", Vec2(30, 40), game);
    // Both words have tag 6, so a lookup by tag would give just one; they are counted by hand.
    int words = 0;
    for (const auto& child : game->getChildren())
        if (child->getTag() == 6 && child->getZOrder() == 10) ++words;
    EXPECT_EQ(words, 2);
    EXPECT_EQ(effectTimes("jumpword.wav").size(), 2u);
}

// --- Touch gating and keys --------------------------------------------------------------------

TEST_F(AnimalGameTest, TouchesWaitForTheHostButBackDoesNot) {
    launchToMenu();
    openStory();
    AnimalGameLayer* game = openGame(3);  // the dog
    ASSERT_NE(game, nullptr);
    isPlayANDROID = true;  // a host video is on screen
    tap(Vec2(540, 268));   // the dog
    tap(kTwo[0]);          // a wrong vehicle
    tap(kTwo[1]);          // the right one
    frames(2);
    EXPECT_TRUE(effectTimes("pubmotorcycle.mp3").empty());
    EXPECT_TRUE(effectTimes("wrong.wav").empty());
    EXPECT_EQ(game->getAnimalSprite()->numberOfRunningActions(), 0);
    EXPECT_FALSE(game->isAnswered());

    key(kBack);  // Back is not gated (Enter and the arrows are, as touches)
    EXPECT_EQ(bridge.callsTo("closeApp").size(), 1u);
    EXPECT_EQ(runningLayer<AnimalGameLayer>(), game);  // the game goes on until the host answers

    wheeloraNativeSetTouch();
    tap(Vec2(540, 268));
    EXPECT_EQ(effectTimes("pubmotorcycle.mp3").size(), 1u);
    EXPECT_GT(game->getAnimalSprite()->numberOfRunningActions(), 0);
}

// The remote, game by game: the focus walks the row and stops at its ends, only the focused glow
// shows and pulses, Enter is a touch at the focused vehicle (the refusal, then the answer once),
// and keys wait while a host video plays and after the answer, as touches do; Back asks to close.
TEST_F(AnimalGameTest, EachGamePlaysByTheRemote) {
    launchToMenu();
    openStory();
    for (const GameCase& g : kGames) {
        SCOPED_TRACE(g.scene);
        AnimalGameLayer* game = openGame(g.value);
        ASSERT_NE(game, nullptr);
        const int count = int(g.vehicles.size());
        engine::Sprite* animal = game->getAnimalSprite();
        // The focus on vehicle `tag`: its glow alone shows and pulses, Enter's point lies on it.
        auto expectFocusOn = [&](int tag) {
            SCOPED_TRACE("focus on " + std::to_string(tag));
            EXPECT_EQ(game->getFocusTag(), tag + 3);
            EXPECT_EQ(game->remoteFocusNode(), game->getChildByTag(tag));
            EXPECT_TRUE(
                game->getChildByTag(tag)->boundingBox().containsPoint(game->getFocusPoint()));
            for (int other = 0; other < count; ++other) {
                engine::Node* glow = game->getChildByTag(other + 3);
                EXPECT_EQ(glow->isVisible(), other == tag) << other;
                EXPECT_EQ(glow->numberOfRunningActions(), other == tag ? 1 : 0) << other;
            }
            const float rest = game->getChildByTag(tag + 3)->getScale();
            frames(16);
            EXPECT_GT(game->getChildByTag(tag + 3)->getScale(), rest + 0.02f);
        };
        auto walkTo = [&](int tag) {
            while (game->getFocusTag() - 3 < tag) key(kRight);
            while (game->getFocusTag() - 3 > tag) key(kLeft);
            frames(1);
        };

        // The walk: the first vehicle at the start, Left and Up/Down keep it, Right to the end
        // and past it, then back.
        expectFocusOn(0);
        for (int code : {int(kLeft), int(kUp), int(kDown)}) key(code);
        frames(1);
        expectFocusOn(0);
        for (int tag = 1; tag < count; ++tag) {
            key(kRight);
            frames(1);
            expectFocusOn(tag);
        }
        key(kRight);
        key(kDown);
        frames(1);
        expectFocusOn(count - 1);
        for (int tag = count - 2; tag >= 0; --tag) {
            key(kLeft);
            frames(1);
            expectFocusOn(tag);
        }

        // A host video on screen: keys wait, as touches do.
        isPlayANDROID = true;
        double t0 = engine::Clock::now();
        key(kRight);
        key(kEnter);
        frames(1);
        EXPECT_EQ(game->getFocusTag(), 3);
        EXPECT_TRUE(effectsSince(t0).empty());
        EXPECT_EQ(animal->numberOfRunningActions(), 0);
        wheeloraNativeSetTouch();

        // Enter on each wrong vehicle: the refusal and "wrong.wav"; Enter again while the
        // animal refuses does what a touch does then (only the mouse sounds again).
        for (int tag : g.wrong) {
            SCOPED_TRACE("wrong " + std::to_string(tag));
            walkTo(tag);
            t0 = engine::Clock::now();
            key(kEnter);
            frames(1);
            key(kEnter);
            EXPECT_EQ(effectsSince(t0),
                      std::vector<std::string>(g.value == 0 ? 2 : 1, "wrong.wav"));
            double seconds = 0;
            EXPECT_EQ(framesShown(animal, seconds), names(g.wrongPrefix, g.wrongFrames));
            EXPECT_FALSE(game->isAnswered());
        }

        // Enter on the right vehicle: the answer, once; then keys change nothing.
        videos.clear();
        walkTo(g.right);
        t0 = engine::Clock::now();
        key(kEnter);
        EXPECT_TRUE(game->isAnswered());
        EXPECT_EQ(effectsSince(t0),
                  (std::vector<std::string>{"animalchange.mp3", "jumpword.wav", g.vehicleSound}));
        for (int code : {int(kEnter), int(kLeft), int(kRight), int(kEnter)}) key(code);
        frames(1);
        EXPECT_EQ(effectsSince(t0).size(), 3u);
        EXPECT_EQ(game->getFocusTag(), g.right + 3);
        runFor(3.5);
        EXPECT_EQ(videoNumbers(), std::vector<int>{g.value + 1});

        // Back stays the close-app request, the game going on until the host answers.
        bridge.clearCalls();
        key(kBack);
        EXPECT_EQ(bridge.callsTo("closeApp").size(), 1u);
        EXPECT_EQ(runningLayer<AnimalGameLayer>(), game);
    }
    // The video-story wording of the close-app request.
    bridge.removeMethod(kWheelora, "closeApp", "()V");
    key(kBack);
    EXPECT_TRUE(engine::Log::contains("jni:此方法不存在"));
}

// --- Leaving, and bad input ------------------------------------------------------------------

TEST_F(AnimalGameTest, LeavingDropsTheAtlasAndComingBackLoadsItAgain) {
    launchToMenu();
    openStory();
    openGame(9);
    auto& cache = engine::SpriteFrameCache::shared();
    EXPECT_NE(cache.spriteFrameByName("s18lion1.png"), nullptr);
    openGame(8);  // the choice screen replaces the lion
    // The layer takes its frames out of the shared cache when it goes, so the lookup finds nothing
    // although the cache itself lives on.
    EXPECT_EQ(cache.spriteFrameByName("s18lion1.png"), nullptr);
    EXPECT_EQ(engine::Ref::liveCountOf("LionLayer"), 0);
    EXPECT_NE(cache.spriteFrameByName("air1.png"), nullptr);  // the story keeps its cloud
    AnimalGameLayer* lion = openGame(9);
    ASSERT_NE(lion, nullptr);
    EXPECT_EQ(lion->getAnimalSprite()->describeFrame(), "s18lion1.png");
    // The name alone would not prove the reload; a width above zero means that the frame was found
    // again.
    EXPECT_GT(lion->getAnimalSprite()->getContentSize().width, 0);
}

TEST_F(AnimalGameTest, WithoutPlayVideoTheAnsweredGameRestsOnTheCloud) {
    launchToMenu();
    openStory();
    AnimalGameLayer* game = openGame(6);  // the cat
    ASSERT_NE(game, nullptr);
    bridge.removeMethod(kWheelora, "playVideo", "(I)V");
    engine::Log::clear();
    tap(kTwo[1]);
    // Long enough for the request at 3.45 s to have been tried and to have failed.
    runFor(4);
    EXPECT_TRUE(engine::Log::contains("jni:此函数不存在"));
    // The failed request must not leave touches waiting for a video that will never end.
    EXPECT_FALSE(isPlayANDROID);
    EXPECT_EQ(singleIntAndroid, 8);  // raised all the same
    EXPECT_EQ(runningLayer<AnimalGameLayer>(), game);
    EXPECT_EQ(game->getAnimalSprite()->describeFrame(), "air10.png");
}

// A copy of the asset pack (links) without some files.
std::string packWithout(const std::string& pack, const std::vector<std::string>& left) {
    // The folder has a fixed name and is used again by later runs, so it may already exist and
    // hold old links.
    const std::string dir = std::string(WHEELORA_BINARY_DIR) + "/game-test-thin-pack";
    ::mkdir(dir.c_str(), 0755);
    DIR* d = ::opendir(pack.c_str());
    if (!d) return "";
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // The old link goes before the name is checked against `left`. A file left out this time
        // thus loses its link from an earlier run, and symlink does not fail because the name is
        // taken.
        const std::string link = dir + "/" + name;
        ::unlink(link.c_str());
        bool skip = false;
        for (const std::string& l : left) skip = skip || name == l;
        if (!skip && ::symlink((pack + "/" + name).c_str(), link.c_str()) != 0) {
            ::closedir(d);
            return "";
        }
    }
    ::closedir(d);
    return dir;
}

TEST_F(AnimalGameTest, MissingAssetsAreLoggedAndTheGameStillPlays) {
    launchToMenu();
    openStory();
    const std::string thin = packWithout(pack, {"s16pics.plist", "s16pics.pvr.ccz", "s16bg.jpg",
                                                "s15Particle1.plist", "VehiclePubliccar.png"});
    ASSERT_FALSE(thin.empty());
    // Set after the story is open, so the cloud frames come from the full pack and only what the
    // dog game loads is missing.
    engine::FileUtils::shared().setAssetRoot(thin);
    engine::Log::clear();
    AnimalGameLayer* dog = openGame(3);
    ASSERT_NE(dog, nullptr);
    EXPECT_TRUE(engine::Log::contains("s16pics"));
    EXPECT_TRUE(engine::Log::contains("s16dogtail1.png"));
    EXPECT_TRUE(engine::Log::contains("s16bg.jpg"));
    tap(Vec2(540, 268));  // the dog has no picture: nothing to touch there
    tap(kTwo[0]);         // the car has no picture either
    frames(1);
    videos.clear();
    // The car and the atlas are gone, but the motorcycle's picture was not left out, so its box
    // can still be touched.
    tap(kTwo[1]);  // the motorcycle is there: the answer still runs
    EXPECT_TRUE(dog->isAnswered());
    EXPECT_TRUE(engine::Log::contains("s15Particle1.plist"));
    runFor(3.5);
    // The missing burst changes nothing in the routing: opened at 3, the dog asks for video 4.
    EXPECT_EQ(videoNumbers(), std::vector<int>{4});
    key(kBack);
    EXPECT_EQ(bridge.callsTo("closeApp").size(), 1u);
    // FileUtils is shared by the whole process; the tests that follow need the full pack.
    engine::FileUtils::shared().setAssetRoot(pack);
}

}  // namespace
}  // namespace game_test
