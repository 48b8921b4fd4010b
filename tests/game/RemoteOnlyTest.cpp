// The whole app played with the remote alone (direction keys, Enter, Back) through EngineHost on
// the real asset pack, seeded: each activity from the menu to its win or last page and back to
// the menu, and the video story from the host's video 0 through every game and choice screen to
// the parade and the last choice screen, the host answering each video request. The test reads
// the screens' state to choose its keys, as a child reads the screen; it presses nothing else.

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "StoryTest.h"
#include "choose/ChooseVechicleLayer.h"
#include "engine/assets/SettingsStore.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "flashcard/VehicleFlashCardLayer.h"
#include "menu/UnitMenuLayer.h"
#include "nav/NavPostionNodeMap.h"
#include "puzzle/PuzzlePicLayer.h"
#include "town/SmallTownLayer.h"
#include "video/AnimalGameLayer.h"
#include "video/VehicleChooseLayer.h"

namespace game_test {
namespace {

class RemoteOnlyTest : public StoryTest {
  protected:
    void SetUp() override {
        StoryTest::SetUp();
        engine::Random::seed(20261231);
    }

    // Presses a key and lets one frame run, as a child's presses come between frames.
    static void press(int code) {
        key(code);
        frames(1);
    }

    // The keys that take the focus from `from` to `to` over a focus map, shortest first; empty
    // when it is there already or cannot get there.
    static std::vector<int> pathOver(const NavPostionNodeMap& map, int from, int to) {
        std::map<int, std::vector<int>> seen{{from, {}}};
        std::deque<int> queue{from};
        while (!queue.empty()) {
            const int at = queue.front();
            queue.pop_front();
            if (at == to) return seen[at];
            const std::pair<int, int> steps[] = {{kUp, map.getPositionNodeUpTag(at)},
                                                 {kDown, map.getPositionNodeDownTag(at)},
                                                 {kLeft, map.getPositionNodeLeftTag(at)},
                                                 {kRight, map.getPositionNodeRightTag(at)}};
            for (const auto& [code, next] : steps) {
                if (next == -1 || seen.count(next)) continue;
                seen[next] = seen[at];
                seen[next].push_back(code);
                queue.push_back(next);
            }
        }
        return {};
    }

    // On a menu at rest: the focus walked from 102 to the button, then Enter; the loading screen
    // runs and the activity is up.
    void openFromMenu(int button, const std::string& scene) {
        auto* menu = runningLayer<UnitMenuLayer>();
        ASSERT_NE(menu, nullptr);
        runFor(3);  // the entrance, for the look of it: the remote works during it as well
        // The menu's map is its own; walk it as its table says.
        const std::map<int, std::vector<int>> routes = {
            {102, {}},
            {103, {kRight}},
            {104, {kDown}},
            {105, {kRight, kDown}},
            {106, {kDown, kDown}},
        };
        for (int code : routes.at(button)) press(code);
        ASSERT_EQ(menu->getFocusTag(), button);
        press(kEnter);
        ASSERT_TRUE(runUntil([&] { return runningName() == scene; }, 2)) << runningName();
        frames(1);
    }

    // The story's start as a host makes it: the menu keeps the story's button hidden, so the
    // host plays video 0 by itself and then answers it, with the menu running.
    void startStory() {
        videos.clear();
        videoEnds();
    }

    // Runs until the menu is back (after a fade); true when it is.
    static bool backAtMenu(double seconds = 6) {
        return runUntil(
            [] { return runningName() == "UnitMenuScene" && runningLayer<UnitMenuLayer>(); },
            seconds);
    }
};

// Where a screen moves its focus marker, the frame right after the key already shows it on its
// way, and it arrives at the newly focused item; in the story games the new glow shows at once.
TEST_F(RemoteOnlyTest, TheFocusMarkerMovesInTheFrameAfterTheKey) {
    struct Case {
        int button;         // the menu button that opens the screen (0: the menu itself)
        std::string scene;  // the screen
        std::function<engine::Node*()> marker;
        std::function<engine::Vec2()> target;  // where the marker ends after Right
    };
    const Case cases[] = {
        {0, "UnitMenuScene",
         [] {
             for (const auto& child : runningLayer<UnitMenuLayer>()->getChildren())
                 if (child->describeFrame() == "circle_focus.png") return child.get();
             return static_cast<engine::Node*>(nullptr);
         },
         [] {
             return runningLayer<UnitMenuLayer>()->getChildByTag(103)->getPosition() +
                    engine::Vec2(-2, 2);
         }},
        {103, "PuzzlePicScene",
         [] { return static_cast<engine::Node*>(runningLayer<PuzzlePicLayer>()->getFocusFrame()); },
         [] { return runningLayer<PuzzlePicLayer>()->focusPosition(1); }},
        {104, "ChooseVechicleScene",
         [] {
             return static_cast<engine::Node*>(
                 runningLayer<ChooseVechicleLayer>()->getFocusFrame());
         },
         [] { return runningLayer<ChooseVechicleLayer>()->getChildByTag(202)->getPosition(); }},
    };
    launchToMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        if (c.button) openFromMenu(c.button, c.scene);
        runFor(c.button ? 1 : 3);
        ASSERT_EQ(runningName(), c.scene);
        engine::Node* marker = c.marker();
        ASSERT_NE(marker, nullptr);
        const engine::Vec2 before = marker->getPosition();
        const engine::Vec2 target = c.target();
        const float away = (target - before).length();
        ASSERT_GT(away, 50);
        press(kRight);
        const float left = (target - marker->getPosition()).length();
        EXPECT_LT(left, away - 5);  // on its way in the first frame
        runFor(0.25);
        EXPECT_LT((target - marker->getPosition()).length(), 0.5f);
        if (!c.button) {
            // The focused button still pulses down to nothing and back; the ring shows alone.
            engine::Node* button = runningLayer<UnitMenuLayer>()->getChildByTag(103);
            ASSERT_TRUE(runUntil([&] { return button->getOpacity() < 8; }, 1));
            EXPECT_TRUE(marker->isVisible());
            EXPECT_EQ(marker->getDisplayedOpacity(), 255);
            EXPECT_LT((target - marker->getPosition()).length(), 0.5f);
        }
        if (c.button) press(kBack);  // on the menu, Back would ask to close the app
        ASSERT_TRUE(backAtMenu());
        frames(1);
    }
    // A story game: the next glow shows, and the old one is gone, in the first frame.
    startStory();
    videoEnds();
    auto* game = runningLayer<AnimalGameLayer>();
    ASSERT_NE(game, nullptr);
    press(kRight);
    EXPECT_TRUE(game->getChildByTag(4)->isVisible());
    EXPECT_FALSE(game->getChildByTag(3)->isVisible());
}

TEST_F(RemoteOnlyTest, FlashCardsToTheLastPageAndBack) {
    launchToMenu();
    openFromMenu(102, "VehicleFlashCardScene");
    auto* cards = runningLayer<VehicleFlashCardLayer>();
    ASSERT_NE(cards, nullptr);
    // Right turns the page once the deck has flown in and a page is shown; the child presses
    // until the last page, then once more (nothing past it).
    for (int i = 0; i < 600 && cards->getPageIndex() < VehicleFlashCardLayer::kPageCount - 1; ++i) {
        press(kRight);
        runFor(0.5);
    }
    EXPECT_EQ(cards->getPageIndex(), VehicleFlashCardLayer::kPageCount - 1);
    press(kRight);
    runFor(1);
    EXPECT_EQ(cards->getPageIndex(), VehicleFlashCardLayer::kPageCount - 1);
    press(kBack);
    EXPECT_TRUE(backAtMenu());
}

TEST_F(RemoteOnlyTest, PuzzleToItsWinAndBackToTheMenu) {
    launchToMenu();
    openFromMenu(103, "PuzzlePicScene");
    auto* puzzle = runningLayer<PuzzlePicLayer>();
    ASSERT_NE(puzzle, nullptr);
    // The frame walks the three slots, Enter on each: every piece goes home by its slot, level
    // after level, until the sixth picture's win fades to the menu by itself.
    auto focusIndex = [] {
        return engine::SettingsStore::shared().getIntegerForKey(PuzzlePicLayer::kFocusIndexKey, 0);
    };
    int levelsSeen = 1;
    for (int round = 0; round < 400 && runningLayer<PuzzlePicLayer>() == puzzle; ++round) {
        const int index = round % 4 < 3 ? round % 4 : 1;  // 0, 1, 2, 1, 0, ...
        for (int i = 0; i < 3 && focusIndex() < index; ++i) press(kRight);
        for (int i = 0; i < 3 && focusIndex() > index; ++i) press(kLeft);
        ASSERT_EQ(focusIndex(), index);
        runFor(0.15);
        press(kEnter);
        runFor(0.6);
        if (runningLayer<PuzzlePicLayer>() == puzzle)
            levelsSeen = std::max(levelsSeen, puzzle->getLevelCount());
    }
    EXPECT_EQ(levelsSeen, 6);
    EXPECT_TRUE(backAtMenu(8));
}

TEST_F(RemoteOnlyTest, ChooseVehicleThroughBothLevelsToTheWinAndBackToTheMenu) {
    launchToMenu();
    openFromMenu(104, "ChooseVechicleScene");
    auto* choose = runningLayer<ChooseVechicleLayer>();
    ASSERT_NE(choose, nullptr);
    int turns = 0;
    int lastAnimal = 0, lastLevel = 0;
    for (int step = 0; step < 2000 && runningLayer<ChooseVechicleLayer>() == choose; ++step) {
        runFor(0.25);
        if (runningLayer<ChooseVechicleLayer>() != choose) break;
        const std::vector<int>& wanted = choose->getWantedTypes();
        if (wanted.empty() || choose->areKeysLocked()) continue;
        if (choose->getAnimalIndex() != lastAnimal || choose->getLevel() != lastLevel) {
            ++turns;
            lastAnimal = choose->getAnimalIndex();
            lastLevel = choose->getLevel();
        }
        // The slot of a wanted vehicle that is not in the cart yet, as the bubble shows it.
        const int slots = choose->getLevel() == 1 ? 4 : 6;
        int target = -1;
        for (int k = 0; k < slots && target == -1; ++k) {
            const int tag = 201 + k;
            const int type = choose->getShelfOrder().at(std::size_t(k));
            const bool isWanted = std::find(wanted.begin(), wanted.end(), type) != wanted.end();
            const bool inCart = choose->getPickStage() == 2 && tag == choose->getFirstPickTag();
            if (isWanted && !inCart && choose->getChildByTag(tag)) target = tag;
        }
        if (target == -1) continue;
        for (int code : pathOver(*choose->getFocusMap(), choose->getFocusTag(), target))
            press(code);
        EXPECT_EQ(choose->getFocusTag(), target);
        press(kEnter);
        runFor(0.5);
    }
    EXPECT_EQ(turns, 8);  // four animals in each level
    EXPECT_TRUE(backAtMenu(8));
}

TEST_F(RemoteOnlyTest, SmallTownThroughItsEnterSequenceAndBack) {
    launchToMenu();
    openFromMenu(105, "SmallTownScene");
    auto* town = runningLayer<SmallTownLayer>();
    ASSERT_NE(town, nullptr);
    // Each Enter starts the next of the six vehicles; pressed again, nothing more starts.
    for (int i = 1; i <= 7; ++i) {
        press(kEnter);
        runFor(4);
    }
    EXPECT_GE(town->getEnterCount(), 6);
    press(kBack);
    EXPECT_TRUE(backAtMenu());
}

TEST_F(RemoteOnlyTest, StudyTargetAndBack) {
    launchToMenu();
    openFromMenu(106, "StudyTargetScene");
    press(kBack);
    EXPECT_TRUE(backAtMenu());
}

TEST_F(RemoteOnlyTest, TheStoryFromVideoZeroToTheLastChoiceScreenAndBack) {
    launchToMenu();
    // The host plays each video it is asked for and answers it.
    auto answer = [&](int number) {
        ASSERT_EQ(videoNumbers(), std::vector<int>{number});
        videos.clear();
        videoEnds();
    };
    startStory();
    const std::vector<int> right = {0, 1, 1, 0, 1, 1};  // the right vehicle of each game
    const std::vector<std::string> scenes = {"MouseGameScene", "DogScene",  "CatScene",
                                             "LionScene",      "CrocScene", "ElephantScene"};
    for (std::size_t k = 0; k < scenes.size(); ++k) {
        SCOPED_TRACE(scenes[k]);
        ASSERT_EQ(runningName(), scenes[k]);
        auto* game = runningLayer<AnimalGameLayer>();
        ASSERT_NE(game, nullptr);
        // The child sees the focus on the first vehicle, walks it to the right one and presses.
        EXPECT_TRUE(game->getChildByTag(3)->isVisible());
        for (int i = 0; i < right[k]; ++i) press(kRight);
        EXPECT_EQ(game->remoteFocusNode(), game->getChildByTag(right[k]));
        EXPECT_TRUE(game->getChildByTag(right[k] + 3)->isVisible());
        press(kEnter);
        EXPECT_TRUE(game->isAnswered());
        ASSERT_TRUE(runUntil([&] { return !videos.empty(); }, 4));
        EXPECT_EQ(game->getAnimalSprite()->describeFrame(), "air10.png");  // the cloud showed
        answer(int(3 * k + 1));
        ASSERT_EQ(runningName(), "VehicleChooseScene");
        auto* choice = runningLayer<VehicleChooseLayer>();
        ASSERT_NE(choice, nullptr);
        // The next button, which Enter takes, wears the focus ring and brings it in with it.
        ASSERT_NE(choice->remoteFocusNode(), nullptr);
        EXPECT_EQ(choice->remoteFocusNode(), choice->getChildByTag(1));
        bool ringed = false;
        for (const auto& child : choice->remoteFocusNode()->getChildren())
            ringed = ringed || (child->describeFrame() == "circle_focus.png" && child->isVisible());
        EXPECT_TRUE(ringed);
        runFor(0.8);
        press(kEnter);
        answer(int(3 * k + 3));
    }
    // The parade plays by itself and asks for video 19; the last choice screen has no next.
    ASSERT_EQ(runningName(), "AllVehicleScene");
    ASSERT_TRUE(runUntil([&] { return !videos.empty(); }, 40));
    answer(19);
    ASSERT_EQ(runningName(), "VehicleChooseScene");
    auto* last = runningLayer<VehicleChooseLayer>();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->remoteFocusNode(), nullptr);
    runFor(0.8);
    press(kEnter);
    press(kRight);
    runFor(0.5);
    EXPECT_TRUE(videos.empty());
    EXPECT_EQ(runningLayer<VehicleChooseLayer>(), last);
    press(kBack);
    EXPECT_TRUE(backAtMenu());
}

}  // namespace
}  // namespace game_test
