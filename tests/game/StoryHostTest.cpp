// The video story whatever order the host calls in: a story the host starts itself from any
// screen, scene changes that come early, twice, unasked or late, videos never answered, and the
// choice screen's buttons at every story position.

#include <functional>
#include <string>
#include <vector>

#include "StoryTest.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/View.h"
#include "engine/scene/Sprite.h"
#include "menu/UnitMenuLayer.h"
#include "shell/TargetScenes.h"
#include "video/AnimalGameLayer.h"
#include "video/VehicleChooseLayer.h"
#include "video/VideoPlayerManagerANDROID.h"

namespace game_test {
namespace {

using engine::Vec2;

constexpr const char* kIgnored = "this story screen asked for no video; the call is ignored";

class StoryHostTest : public StoryTest {
  protected:
    // The right vehicle of the running animal game touched.
    void answerGame() {
        auto* game = runningLayer<AnimalGameLayer>();
        ASSERT_NE(game, nullptr);
        tap(game->getChildByTag(game->data().rightTag)->getPosition());
    }
    // From the running menu, the route to an activity, then `seconds` of it.
    void route(TargetScenes target, double seconds) {
        auto* menu = runningLayer<UnitMenuLayer>();
        ASSERT_NE(menu, nullptr);
        menu->pushLayer(target);
        runFor(seconds);
    }
};

// --- The host starts the story itself ---------------------------------------------------------

struct StartCase {
    std::string from;
    std::function<void()> reach;
    bool touchesFirst;  // nativeSetTouch comes with the scene change, just before it
};

TEST_F(StoryHostTest, AStoryTheHostStartsRunsLikeOneStartedFromTheLoadingScreen) {
    const StartCase cases[] = {
        {"the menu", [this] { launchToMenu(); }, false},
        {"the menu, touches let through first", [this] { launchToMenu(); }, true},
        {"the menu after an earlier visit left the position at 14",
         [this] {
             launchToMenu();
             ASSERT_NE(openAt<VehicleChooseLayer>(13), nullptr);
             key(kBack);  // the choice screen's way to the menu keeps the position
             runFor(0.5);
             ASSERT_EQ(runningName(), "UnitMenuScene");
             ASSERT_EQ(singleIntAndroid, 14);
         },
         false},
        {"the town with its music",
         [this] {
             launchToMenu();
             route(TargetSmallTown, 2);
         },
         false},
        {"the puzzle's loading screen",
         [this] {
             launchToMenu();
             route(TargetPuzzlePic, 0.2);
         },
         false},
        {"the fade from the flash cards to the menu",
         [this] {
             launchToMenu();
             route(TargetFlashCard, 2);
             key(kBack);
             frames(3);
         },
         false},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.from);
        TearDown();
        SetUp();
        c.reach();
        if (HasFatalFailure()) return;
        videos.clear();
        engine::Log::clear();
        if (c.touchesFirst) wheeloraNativeSetTouch();
        wheeloraNativeChangeScene();
        frames(1);

        EXPECT_EQ(runningName(), "MouseGameScene");
        EXPECT_EQ(singleIntAndroid, 1);
        EXPECT_EQ(_targetScene, 0);
        EXPECT_EQ(engine::Director::shared().getView()->getPolicy(),
                  engine::ResolutionPolicy::ExactFit);
        EXPECT_FALSE(engine::SoundEngine::shared().isBackgroundMusicPlaying());
        for (int i = 1; i <= 10; ++i) {
            const std::string air = "air" + std::to_string(i) + ".png";
            EXPECT_NE(engine::SpriteFrameCache::shared().spriteFrameByName(air), nullptr) << air;
        }
        auto* game = runningLayer<AnimalGameLayer>();
        ASSERT_NE(game, nullptr);

        // Touches wait for the host, unless it let them through with the scene change.
        answerGame();
        EXPECT_EQ(game->isAnswered(), c.touchesFirst);
        if (!c.touchesFirst) {
            wheeloraNativeSetTouch();
            answerGame();
            ASSERT_TRUE(game->isAnswered());
        }
        // The first win shows the cloud and asks for video 1; nothing else replaces the game.
        runFor(1.45);
        frames(2);
        EXPECT_EQ(game->getAnimalSprite()->describeFrame(), "air1.png");
        EXPECT_FALSE(engine::Log::contains("no frame air"));
        runFor(2.1);
        EXPECT_EQ(videoNumbers(), std::vector<int>{1});
        EXPECT_EQ(singleIntAndroid, 2);
        runFor(1);
        EXPECT_EQ(runningLayer<AnimalGameLayer>(), game);
        EXPECT_FALSE(engine::SoundEngine::shared().isBackgroundMusicPlaying());
    }
}

// --- Scene changes at odd moments while the story runs ---------------------------------------

struct OddCase {
    std::string what;
    std::function<void()> play;  // from the menu
    std::string screen;          // running afterwards
    int value;                   // afterwards
    std::vector<int> asked;      // videos asked for during the play
    int ignoredLines;
};

TEST_F(StoryHostTest, AStoryScreenTakesAChangeOnlyAsTheAnswerToItsOwnRequest) {
    const std::string choice = "VehicleChooseScene";
    const OddCase cases[] = {
        {"early during the parade",
         [this] {
             ASSERT_NE(openAt<AllVehicleLayer>(18), nullptr);
             runFor(10);
             videoEnds();
         },
         "AllVehicleScene",
         19,
         {},
         1},
        {"early during the parade, then the answer to its video 19",
         [this] {
             ASSERT_NE(openAt<AllVehicleLayer>(18), nullptr);
             runFor(10);
             videoEnds();
             runFor(28);
             videoEnds();
             auto* last = runningLayer<VehicleChooseLayer>();
             ASSERT_NE(last, nullptr);
             EXPECT_EQ(last->getChildByTag(1), nullptr);  // nothing follows the parade
         },
         choice,
         21,
         {19},
         1},
        {"early during the mouse game's win",
         [this] {
             ASSERT_NE(openAt<AnimalGameLayer>(0), nullptr);
             answerGame();
             runFor(1);
             videoEnds();
             runFor(2.5);
         },
         "MouseGameScene",
         2,
         {1},
         1},
        {"twice in one breath after the mouse game's video",
         [this] {
             ASSERT_NE(openAt<AnimalGameLayer>(0), nullptr);
             answerGame();
             runFor(3.5);
             wheeloraNativeChangeScene();
             wheeloraNativeChangeScene();
             wheeloraNativeSetTouch();
             frames(1);
         },
         choice,
         3,
         {1},
         1},
        {"twice, a frame apart, after the next button's video 3",
         [this] {
             ASSERT_NE(openAt<VehicleChooseLayer>(2), nullptr);
             key(kEnter);
             wheeloraNativeChangeScene();
             frames(1);
             wheeloraNativeChangeScene();
             wheeloraNativeSetTouch();
             frames(1);
         },
         "DogScene",
         4,
         {3},
         1},
        {"unasked, twice, on a game not yet answered",
         [this] {
             ASSERT_NE(openAt<AnimalGameLayer>(3), nullptr);
             videoEnds();
             videoEnds();
         },
         "DogScene",
         4,
         {},
         1},
        {"unasked on a choice screen before a choice",
         [this] {
             ASSERT_NE(openAt<VehicleChooseLayer>(5), nullptr);
             videoEnds();
         },
         choice,
         6,
         {},
         1},
        {"late, after the child went back to the menu",
         [this] {
             ASSERT_NE(openAt<VehicleChooseLayer>(2), nullptr);
             key(kEnter);  // video 3, not answered yet
             key(kBack);
             runFor(0.5);
             ASSERT_EQ(runningName(), "UnitMenuScene");
             videoEnds();  // the host starts the story again
         },
         "MouseGameScene",
         1,
         {3},
         0},
    };
    for (const OddCase& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        launchToMenu();
        videos.clear();  // the launch's video 20
        c.play();
        if (HasFatalFailure()) return;
        EXPECT_EQ(runningName(), c.screen);
        EXPECT_EQ(singleIntAndroid, c.value);
        EXPECT_EQ(videoNumbers(), c.asked);
        EXPECT_EQ(engine::Log::count(kIgnored), c.ignoredLines);
        // Nothing stands in for the scene that runs: no second screen was made on the way.
        EXPECT_EQ(engine::Director::shared().getNextScene(), nullptr);
    }
}

TEST_F(StoryHostTest, ASceneChangeBeforeTheFirstSceneIsIgnored) {
    launch();
    wheeloraNativeChangeScene();
    frames(1);
    EXPECT_EQ(running(), nullptr);
    EXPECT_EQ(singleIntAndroid, 0);
    EXPECT_TRUE(engine::Log::contains("nativeChangeScene before the first scene; ignored"));
    wheeloraNativeCallback();
    frames(1);
    EXPECT_EQ(runningName(), "UnitMenuScene");
}

// --- The choice screen ------------------------------------------------------------------------

struct PositionCase {
    int position;       // at the scene change
    std::string scene;  // made for it
    int previous;       // the video the previous button asks for, -1: no such button
    int next;           // the video the next button asks for, -1: no such button
};

TEST_F(StoryHostTest, EveryPositionMakesItsSceneAndTheChoiceScreenOffersOnlyStoryVideos) {
    const std::string choice = "VehicleChooseScene";
    const PositionCase cases[] = {
        {0, "MouseGameScene", -1, -1},
        {1, choice, -1, 2},
        {2, choice, -1, 3},
        {3, "DogScene", -1, -1},
        {4, choice, -1, 5},
        {5, choice, 0, 6},
        {6, "CatScene", -1, -1},
        {7, choice, 2, 8},
        {8, choice, 3, 9},
        {9, "LionScene", -1, -1},
        {10, choice, 5, 11},
        {11, choice, 6, 12},
        {12, "CrocScene", -1, -1},
        {13, choice, 8, 14},
        {14, choice, 9, 15},
        {15, "ElephantScene", -1, -1},
        {16, choice, 11, 17},
        {17, choice, 12, 18},
        {18, "AllVehicleScene", -1, -1},
        {19, choice, 14, -1},
        {20, choice, 15, -1},
        {21, choice, 16, -1},
        {22, choice, 17, -1},
        {23, choice, 18, -1},
        {24, choice, 19, -1},
        {25, choice, -1, -1},
    };
    launchToMenu();
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.position);
        openAt<engine::Layer>(c.position);
        EXPECT_EQ(runningName(), c.scene);
        EXPECT_EQ(singleIntAndroid, c.position + 1);
        auto* screen = runningLayer<VehicleChooseLayer>();
        if (!screen) continue;
        EXPECT_EQ(screen->getChildByTag(0) != nullptr, c.previous >= 0);
        EXPECT_EQ(screen->getChildByTag(1) != nullptr, c.next >= 0);
        EXPECT_NE(screen->getChildByTag(2), nullptr);
        // Each button asks for its own video: previous on this screen, next on a second one.
        videos.clear();
        key(kLeft);
        EXPECT_EQ(videoNumbers(),
                  c.previous >= 0 ? std::vector<int>{c.previous} : std::vector<int>{});
        if (c.previous >= 0) {
            screen = openAt<VehicleChooseLayer>(c.position);
            ASSERT_NE(screen, nullptr);
        }
        videos.clear();
        key(kEnter);
        EXPECT_EQ(videoNumbers(), c.next >= 0 ? std::vector<int>{c.next} : std::vector<int>{});
        if (c.previous < 0 && c.next < 0) {
            key(kBack);  // Back is always there
            runFor(0.5);
            EXPECT_EQ(runningName(), "UnitMenuScene");
        }
    }
}

struct UnansweredCase {
    std::string host;              // what the host does with the chosen video
    std::function<void()> answer;  // its part
    int key;                       // the choice: Enter (next) or Left (previous)
    bool backByTouch;              // Back through the touched button instead of the key
    int value;                     // the position afterwards
};

TEST_F(StoryHostTest, BackLeavesTheChoiceScreenWhileTheHostHasNotAnswered) {
    const UnansweredCase cases[] = {
        {"never answers the next button's video", [] {}, kEnter, false, 6},
        {"never answers the previous button's video", [] {}, kLeft, false, 0},
        {"answers with nativeSetTouch only", [] { wheeloraNativeSetTouch(); }, kEnter, false, 6},
        {"answers with nativeSetTouch only; Back touched", [] { wheeloraNativeSetTouch(); }, kEnter,
         true, 6},
    };
    launchToMenu();
    for (const UnansweredCase& c : cases) {
        SCOPED_TRACE(c.host);
        ASSERT_NE(openAt<VehicleChooseLayer>(5), nullptr);
        runFor(0.8);
        key(c.key);
        c.answer();
        runFor(2);
        ASSERT_EQ(runningName(), "VehicleChooseScene");
        if (c.backByTouch)
            tap(Vec2(950, 50));
        else
            key(kBack);
        runFor(0.5);
        EXPECT_EQ(runningName(), "UnitMenuScene");
        EXPECT_EQ(singleIntAndroid, c.value);
        EXPECT_FALSE(VideoPlayerManagerANDROID::hasPendingRequest());
    }
}

}  // namespace
}  // namespace game_test
