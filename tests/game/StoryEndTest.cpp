// The end of the video story through EngineHost: the all-vehicles parade with its time line and
// touches, the choice screen between episodes, and the whole story from the menu's route to the
// last choice screen.

#include <map>
#include <string>
#include <vector>

#include "StoryTest.h"
#include "engine/base/Clock.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "menu/UnitMenuLayer.h"
#include "shell/TargetScenes.h"
#include "video/AllVehicleLayer.h"
#include "video/AnimalGameLayer.h"
#include "video/VehicleChooseLayer.h"
#include "video/VideoPlayerManagerANDROID.h"

namespace game_test {
namespace {

using engine::Vec2;

class StoryEndTest : public StoryTest {
  protected:
    // The menu, then the menu's route to the story.
    void startStory() {
        launchToMenu();
        openStory();
    }

    static std::vector<double> opTimes(const std::string& op) {
        std::vector<double> out;
        for (const engine::SoundLog::Entry& e : engine::SoundLog::entries())
            if (e.op == op) out.push_back(e.t);
        return out;
    }
};

constexpr double kWithinAFrame = kFrame + 1e-3;
// An action's first update only starts its clock, so a time measured from the frame that ran it
// comes up to one frame later on top of the frame it falls in.
constexpr double kWithinTwoFrames = 2 * kFrame + 1e-3;

// --- The parade ------------------------------------------------------------------------------

struct ParadeRow {
    int tag;
    std::string frame;
    Vec2 start;
    int z;
    Vec2 wordAt;
    std::string word;
    std::string sound;
    double middle;  // seconds from its parade's start to the middle pass
};

const ParadeRow kParade[] = {
    {1, "s12bicycle1.png", {-100, 129}, 2, {41, 131}, "s21wordbicycle.png", "pubbicycle.mp3", 3.99},
    {2,
     "s12motorcycle1.png",
     {-246, 165},
     2,
     {90, 206},
     "s21wordmotorcycle.png",
     "pubmotorcycle.mp3",
     4.94},
    {3, "s12car1.png", {-539, 184}, 2, {178, 251}, "s21wordcar.png", "pubcar.mp3", 6.85},
    {4, "s12bus1.png", {-1004.75f, 234}, 2, {257, 338}, "s21wordbus.png", "pubbus.mp3", 9.88},
    {5,
     "s12plane1.png",
     {-1515.75f, 237},
     2,
     {252, 369},
     "s21wordplane.png",
     "pubplane.mp3",
     13.21},
    {6, "s12train1.png", {-2053, 274}, 2, {210, 378}, "s21wordtrain.png", "pubtrain.mp3", 16.71},
    {11,
     "s12bicycle1.png",
     {1124, 355},
     1,
     {41, 131},
     "s21wordbicycle.png",
     "pubbicycle.mp3",
     3.99},
    {12,
     "s12motorcycle1.png",
     {1270, 390},
     1,
     {90, 206},
     "s21wordmotorcycle.png",
     "pubmotorcycle.mp3",
     4.94},
    {13, "s12car1.png", {1563, 410}, 1, {178, 251}, "s21wordcar.png", "pubcar.mp3", 6.85},
    {14, "s12bus1.png", {2028.75f, 460}, 1, {257, 338}, "s21wordbus.png", "pubbus.mp3", 9.88},
    {15,
     "s12plane1.png",
     {2539.75f, 463},
     1,
     {252, 369},
     "s21wordplane.png",
     "pubplane.mp3",
     13.21},
    {16, "s12train1.png", {3077, 500}, 1, {399, 377}, "s21wordtrain.png", "pubtrain.mp3", 16.71},
};

TEST_F(StoryEndTest, TheParadeRunsItsTimeLineAndEndsTheGameOnce) {
    startStory();
    videos.clear();
    engine::SoundLog::clear();
    auto* parade = openAt<AllVehicleLayer>(18);
    ASSERT_NE(parade, nullptr);
    EXPECT_EQ(runningName(), "AllVehicleScene");
    EXPECT_EQ(singleIntAndroid, 19);
    const double t0 = engine::Clock::now();
    for (const engine::SoundLog::Entry& e : engine::SoundLog::entries()) {
        if (e.op != "playBackgroundMusic") continue;
        EXPECT_EQ(e.file, "s21backgroundmusic.mp3");
        EXPECT_TRUE(e.loop);
    }
    ASSERT_EQ(opTimes("playBackgroundMusic").size(), 1u);

    // The scenery.
    struct Scenery {
        std::string frame;
        Vec2 at;
        int z;
    };
    for (const Scenery& s :
         {Scenery{"s21bg.png", {512, 384}, 0}, Scenery{"s21bush.png", {137, 55}, 10},
          Scenery{"s21light.png", {503, 686}, 10}}) {
        bool found = false;
        for (const auto& child : parade->getChildren())
            found = found || (child->describeFrame() == s.frame && child->getPosition() == s.at &&
                              child->getZOrder() == s.z);
        EXPECT_TRUE(found) << s.frame;
    }

    // Frame by frame to 39 s: when each word first shows, when each vehicle appears and goes.
    std::map<int, double> shown, appeared, gone;
    std::map<int, bool> mirrored, wordMirrored;
    for (int i = 0; i < int(39 / kFrame); ++i) {
        const double t = engine::Clock::now() - t0;
        for (const ParadeRow& row : kParade) {
            engine::Node* vehicle = parade->getChildByTag(row.tag);
            if (vehicle && !appeared.count(row.tag)) {
                appeared[row.tag] = t;
                auto* sprite = dynamic_cast<engine::Sprite*>(vehicle);
                EXPECT_EQ(sprite->describeFrame(), row.frame);
                EXPECT_EQ(sprite->getPosition(), row.start) << row.tag;
                EXPECT_EQ(sprite->getZOrder(), row.z);
                mirrored[row.tag] = sprite->isFlipX();
                auto* word = dynamic_cast<engine::Sprite*>(sprite->getChildByTag(6));
                ASSERT_NE(word, nullptr) << row.tag;
                EXPECT_EQ(word->describeFrame(), row.word);
                EXPECT_EQ(word->getPosition(), row.wordAt) << row.tag;
                EXPECT_FALSE(word->isVisible());
                wordMirrored[row.tag] = word->isFlipX();
            }
            if (!vehicle && appeared.count(row.tag) && !gone.count(row.tag)) gone[row.tag] = t;
            engine::Node* word = vehicle ? vehicle->getChildByTag(6) : nullptr;
            if (word && word->isVisible() && !shown.count(row.tag)) shown[row.tag] = t;
        }
        if (t > 15 && t < 15.3 - kWithinAFrame) {
            EXPECT_FALSE(parade->isRightParadeIn());
        }
        frames(1);
    }

    const std::vector<double> bySound = opTimes("playEffect");
    for (const ParadeRow& row : kParade) {
        SCOPED_TRACE(row.tag);
        const double start = row.tag > 10 ? 15.3 : 0;
        EXPECT_NEAR(appeared[row.tag], start, kWithinTwoFrames);
        // From the moment its parade was made.
        const double made = appeared[row.tag];
        EXPECT_NEAR(shown[row.tag] - made, row.middle, kWithinTwoFrames);
        EXPECT_NEAR(gone[row.tag] - made, 22, kWithinTwoFrames);
        EXPECT_EQ(mirrored[row.tag], row.tag > 10 && row.tag != 16);
        EXPECT_FALSE(wordMirrored[row.tag]);
        bool spoken = false;
        for (const engine::SoundLog::Entry& e : engine::SoundLog::entries())
            spoken = spoken || (e.op == "playEffect" && e.file == row.sound &&
                                std::abs(e.t - t0 - made - row.middle) <= kWithinTwoFrames);
        EXPECT_TRUE(spoken);
    }
    EXPECT_EQ(bySound.size(), 12u);  // one name per middle pass, nothing else

    // The far train's exit ends the game: one video 19, value 20, the music off 1 s later.
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(videos[0].number, 19);
    EXPECT_NEAR(videos[0].t - t0, 37.3, 3 * kFrame);  // two first updates: the layer's, the train's
    EXPECT_EQ(singleIntAndroid, 20);
    ASSERT_EQ(opTimes("stopBackgroundMusic").size(), 1u);
    EXPECT_NEAR(opTimes("stopBackgroundMusic")[0] - videos[0].t, 1.0, kWithinAFrame);
    EXPECT_EQ(runningLayer<AllVehicleLayer>(), parade);  // the empty landscape stays

    // The choice screen after it has no next button.
    auto* last = openAt<VehicleChooseLayer>(singleIntAndroid);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getChildByTag(1), nullptr);
}

TEST_F(StoryEndTest, TouchesAnswerTheFirstVehicleHitOnceItsWordIsDown) {
    startStory();
    auto* parade = openAt<AllVehicleLayer>(18);
    ASSERT_NE(parade, nullptr);
    const double t0 = engine::Clock::now();
    auto runTo = [&](double t) {
        while (engine::Clock::now() - t0 < t - 1e-9) frames(1);
    };
    auto at = [&](int tag) { return parade->getChildByTag(tag)->getPosition(); };
    auto word = [&](int tag) { return parade->getChildByTag(tag)->getChildByTag(6); };
    auto spoken = [](const std::string& file) { return effectTimes(file).size(); };

    // Before 15.3 s the far road answers nothing.
    runTo(2);
    engine::SoundLog::clear();
    tap(Vec2(1124, 355));
    tap(Vec2(900, 480));
    EXPECT_TRUE(engine::SoundLog::entries().empty());

    // A word showing from the middle pass is neither restarted nor spoken again.
    runTo(4.3);
    ASSERT_TRUE(word(1)->isVisible());
    tap(at(1));
    EXPECT_EQ(spoken("pubbicycle.mp3"), 1u);
    runTo(3.99 + 1 + 2 * kFrame);
    EXPECT_FALSE(word(1)->isVisible());
    // Once it is down a touch shows and speaks it again.
    tap(at(1));
    EXPECT_TRUE(word(1)->isVisible());
    EXPECT_EQ(spoken("pubbicycle.mp3"), 2u);

    // Shown by a touch before the middle pass, the word hides 1 s after the touch.
    runTo(9.3);
    tap(at(4));
    EXPECT_TRUE(word(4)->isVisible());
    EXPECT_EQ(spoken("pubbus.mp3"), 1u);
    runTo(9.88 + kWithinAFrame);  // the middle pass speaks all the same
    EXPECT_EQ(spoken("pubbus.mp3"), 2u);
    runTo(10.3 - kWithinAFrame);
    EXPECT_TRUE(word(4)->isVisible());
    runTo(10.3 + kWithinAFrame);
    EXPECT_FALSE(word(4)->isVisible());
    tap(at(4));  // its middle pass's hide step still runs: silent
    EXPECT_EQ(spoken("pubbus.mp3"), 2u);

    // At 18 s the near train and the far bicycle overlap: the near parade answers first.
    runTo(18);
    const Vec2 overlap(at(11).x, 355);
    ASSERT_TRUE(parade->getChildByTag(6)->boundingBox().containsPoint(overlap));
    ASSERT_TRUE(parade->getChildByTag(11)->boundingBox().containsPoint(overlap));
    tap(overlap);
    EXPECT_EQ(spoken("pubtrain.mp3"), 2u);    // its middle pass, then this touch
    EXPECT_EQ(spoken("pubbicycle.mp3"), 2u);  // the far bicycle stays silent
    EXPECT_FALSE(word(11)->isVisible());
    // The far parade answers where the near one does not.
    runTo(19);
    tap(at(11));
    EXPECT_EQ(spoken("pubbicycle.mp3"), 3u);

    // Where a vehicle has gone, nothing is found.
    runTo(22.5);
    EXPECT_EQ(parade->getChildByTag(1), nullptr);
    const std::size_t before = engine::SoundLog::entries().size();
    tap(Vec2(512 + 3377 - 612, 129));
    EXPECT_EQ(engine::SoundLog::entries().size(), before);

    // While a host video plays touches are claimed and ignored; Back still asks to close.
    isPlayANDROID = true;
    tap(at(12));
    EXPECT_EQ(engine::SoundLog::entries().size(), before);
    key(kBack);
    EXPECT_EQ(bridge.callsTo("closeApp").size(), 1u);
}

TEST_F(StoryEndTest, LeavingTheParadeStopsTheMusicAndDropsItsAtlas) {
    startStory();
    ASSERT_NE(openAt<AllVehicleLayer>(18), nullptr);
    // The host answers video 19 within the second before the parade's own stop of the music.
    ASSERT_TRUE(runUntil([] { return VideoPlayerManagerANDROID::hasPendingRequest(); }, 40));
    runFor(0.5);
    EXPECT_TRUE(opTimes("stopBackgroundMusic").empty());
    const double left = engine::Clock::now();
    videoEnds();
    ASSERT_NE(runningLayer<VehicleChooseLayer>(), nullptr);
    runFor(1);
    ASSERT_EQ(opTimes("stopBackgroundMusic").size(), 1u);  // its scheduled stop went with it
    EXPECT_NEAR(opTimes("stopBackgroundMusic")[0], left, kWithinTwoFrames);
    EXPECT_EQ(engine::SpriteFrameCache::shared().spriteFrameByName("s21bg.png"), nullptr);
    EXPECT_EQ(engine::Ref::liveCountOf("AllVehicleLayer"), 0);
    // The parade reports no page view; the choice screen does.
    for (const Report& r : reports()) EXPECT_NE(r.name, "AllVehicleLayer");
}

TEST_F(StoryEndTest, WithoutPlayVideoTheEmptyLandscapeStaysWithTheValueRaised) {
    startStory();
    auto* parade = openAt<AllVehicleLayer>(18);
    bridge.removeMethod(kWheelora, "playVideo", "(I)V");
    runFor(39);
    EXPECT_TRUE(engine::Log::contains("jni:此函数不存在"));
    EXPECT_EQ(singleIntAndroid, 20);
    EXPECT_EQ(runningLayer<AllVehicleLayer>(), parade);
    for (int tag : {1, 6, 11, 16}) EXPECT_EQ(parade->getChildByTag(tag), nullptr);
    EXPECT_EQ(opTimes("stopBackgroundMusic").size(), 1u);
}

// --- The choice screen -----------------------------------------------------------------------

struct ChoiceCase {
    int created;
    bool previous, next;
};
const ChoiceCase kChoiceCases[] = {{2, false, true}, {5, true, true}, {20, true, false}};

TEST_F(StoryEndTest, TheChoiceScreenShowsTheButtonsOfItsPosition) {
    startStory();
    for (const ChoiceCase& c : kChoiceCases) {
        SCOPED_TRACE(c.created);
        // Entering the stage sets exact fit again, whatever was in force before.
        engine::Director::shared().getView()->setDesignResolutionSize(
            1024, 768, engine::ResolutionPolicy::NoBorder);
        auto* screen = openAt<VehicleChooseLayer>(c.created);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(runningName(), "VehicleChooseScene");
        EXPECT_EQ(screen->getTag(), 0);
        EXPECT_EQ(screen->getZOrder(), 0);
        EXPECT_EQ(engine::Director::shared().getView()->getPolicy(),
                  engine::ResolutionPolicy::ExactFit);
        int begun = 0;
        for (const Report& r : reports()) begun += r == Report{"VehicleChooseLayer", 1};
        EXPECT_EQ(begun, &c - &kChoiceCases[0] + 1);
        engine::Node* curtain = screen->getChildren().front().get();
        EXPECT_EQ(curtain->describeFrame(), "VehiclePubliccurtain.jpg");
        EXPECT_EQ(curtain->getContentSize(), engine::Size(1024, 768));
        EXPECT_EQ(curtain->getPosition(), Vec2(512, 384));

        struct Button {
            int tag;
            bool present;
            std::string frame;
            Vec2 from, to;
        };
        const Button buttons[] = {{0, c.previous, "pu3last.png", {80, 1000}, {80, 690}},
                                  {1, c.next, "pu3next.png", {926, 1000}, {926, 690}},
                                  {2, true, "pu3back.png", {1260, 50}, {950, 50}}};
        for (const Button& b : buttons) {
            engine::Node* button = screen->getChildByTag(b.tag);
            EXPECT_EQ(button != nullptr, b.present) << b.tag;
            if (!button) continue;
            EXPECT_EQ(button->describeFrame(), b.frame);
            EXPECT_GT(button->getContentSize().width, 0);
        }
        runFor(0.35);
        for (const Button& b : buttons) {
            engine::Node* button = screen->getChildByTag(b.tag);
            if (!button) continue;
            const Vec2 half = (b.from + b.to) * 0.5f;
            // Within two frames of the move (310 points in 0.7 s).
            EXPECT_NEAR(button->getPositionX(), half.x, 15) << b.tag;
            EXPECT_NEAR(button->getPositionY(), half.y, 15) << b.tag;
        }
        runFor(0.4);
        for (const Button& b : buttons)
            if (engine::Node* button = screen->getChildByTag(b.tag)) {
                EXPECT_EQ(button->getPosition(), b.to) << b.tag;
            }
    }
}

TEST_F(StoryEndTest, TheChoiceScreenTakesOneChoice) {
    startStory();
    enum Input { Touch, Enter, Right, Left, Back };
    struct Case {
        int created;
        Input first, second;
        std::vector<int> asked;  // videos asked for
        int value;               // afterwards
        bool toMenu;
        int ignored;  // lines logging a refused choice (once per screen)
    };
    const Case cases[] = {
        {2, Left, Enter, {3}, 3, false, 0},     // no previous: Left does nothing, Enter is next
        {2, Enter, Enter, {3}, 3, false, 1},    // next once, the value unchanged
        {5, Right, Right, {6}, 6, false, 1},    // Right as Enter
        {5, Left, Left, {0}, 0, false, 1},      // previous once: 6 - 6, never -6
        {20, Enter, Right, {}, 21, false, 0},   // no next: nothing
        {20, Left, Enter, {15}, 15, false, 0},  // previous after the parade: the elephant
        {8, Back, Enter, {}, 9, true, 1},       // Back, then Enter does not start a story scene
        {8, Back, Back, {}, 9, true, 1},        // one fade only
        {11, Touch, Touch, {6}, 6, false, 1},   // the previous button touched twice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.created);
        auto* screen = openAt<VehicleChooseLayer>(c.created);
        ASSERT_NE(screen, nullptr);
        runFor(0.2);  // the buttons are still coming in: they answer already
        videos.clear();
        engine::SoundLog::clear();
        engine::Log::clear();
        for (Input input : {c.first, c.second}) {
            switch (input) {
                case Touch:
                    tap(screen->getChildByTag(0)->getPosition());
                    break;
                case Enter:
                    key(kEnter);
                    break;
                case Right:
                    key(kRight);
                    break;
                case Left:
                    key(kLeft);
                    break;
                case Back:
                    key(kBack);
                    break;
            }
            wheeloraNativeSetTouch();  // the host lets touches through again at once
        }
        EXPECT_EQ(videoNumbers(), c.asked);
        EXPECT_EQ(singleIntAndroid, c.value);
        frames(1);
        if (c.toMenu) {
            EXPECT_NE(dynamic_cast<engine::TransitionFade*>(running()), nullptr);
            EXPECT_EQ(opTimes("stopBackgroundMusic").size(), 1u);
            runFor(0.35);
            EXPECT_EQ(runningName(), "UnitMenuScene");
            EXPECT_EQ(engine::Ref::liveCountOf("VehicleChooseLayer"), 0);
            EXPECT_EQ(reports().back(), (Report{"VehicleChooseLayer", 2}));
            EXPECT_EQ(engine::SpriteFrameCache::shared().spriteFrameByName("pu3back.png"), nullptr);
        } else {
            EXPECT_EQ(runningName(), "VehicleChooseScene");
        }
        EXPECT_EQ(engine::Log::count("VehicleChooseLayer: a scene change is already under way"),
                  c.ignored);
    }
}

TEST_F(StoryEndTest, WithoutPlayVideoTheChoiceScreenStaysAndBackStillLeaves) {
    startStory();
    ASSERT_NE(openAt<VehicleChooseLayer>(5), nullptr);
    bridge.removeMethod(kWheelora, "playVideo", "(I)V");
    key(kLeft);  // no video is taken: the value is lowered all the same, and again
    key(kLeft);
    key(kEnter);
    EXPECT_EQ(singleIntAndroid, -6);
    EXPECT_EQ(engine::Log::count("jni:此函数不存在"), 3);
    frames(1);
    EXPECT_EQ(runningName(), "VehicleChooseScene");
    key(kBack);
    runFor(0.4);
    EXPECT_EQ(runningName(), "UnitMenuScene");
}

TEST_F(StoryEndTest, TheChoiceScreenIgnoresTouchesUnderAVideoButNotKeys) {
    startStory();
    auto* screen = openAt<VehicleChooseLayer>(5);
    ASSERT_NE(screen, nullptr);
    runFor(0.8);
    videos.clear();
    isPlayANDROID = true;
    tap(Vec2(80, 690));
    tap(Vec2(926, 690));
    tap(Vec2(950, 50));
    frames(1);
    EXPECT_TRUE(videos.empty());
    EXPECT_EQ(singleIntAndroid, 6);
    EXPECT_EQ(runningName(), "VehicleChooseScene");
    videos.clear();
    key(kEnter);
    EXPECT_EQ(videoNumbers(), std::vector<int>{6});
}

// --- The whole story -------------------------------------------------------------------------

TEST_F(StoryEndTest, TheWholeStoryFromTheMenuToTheLastChoiceScreen) {
    launchToMenu();
    videos.clear();
    const std::string choice = "VehicleChooseScene";
    const std::vector<Step> steps = {
        {7, Event::Open, 0, "LoadingScene", 0},
        {0, Event::VideoEnds, -1, "MouseGameScene", 1},
        {1, Event::Solve, 1, "MouseGameScene", 2},
        {2, Event::VideoEnds, -1, choice, 3},
        {3, Event::Next, 3, choice, 3},
        {3, Event::VideoEnds, -1, "DogScene", 4},
        {4, Event::Solve, 4, "DogScene", 5},
        {5, Event::VideoEnds, -1, choice, 6},
        // A replay from the choice screen after the dog game: back to the mouse game.
        {6, Event::Previous, 0, choice, 0},
        {0, Event::VideoEnds, -1, "MouseGameScene", 1},
        {1, Event::Solve, 1, "MouseGameScene", 2},
        {2, Event::VideoEnds, -1, choice, 3},
        {3, Event::Next, 3, choice, 3},
        {3, Event::VideoEnds, -1, "DogScene", 4},
        {4, Event::Solve, 4, "DogScene", 5},
        {5, Event::VideoEnds, -1, choice, 6},
        {6, Event::Next, 6, choice, 6},
        {6, Event::VideoEnds, -1, "CatScene", 7},
        {7, Event::Solve, 7, "CatScene", 8},
        {8, Event::VideoEnds, -1, choice, 9},
        {9, Event::Next, 9, choice, 9},
        {9, Event::VideoEnds, -1, "LionScene", 10},
        {10, Event::Solve, 10, "LionScene", 11},
        {11, Event::VideoEnds, -1, choice, 12},
        {12, Event::Next, 12, choice, 12},
        {12, Event::VideoEnds, -1, "CrocScene", 13},
        {13, Event::Solve, 13, "CrocScene", 14},
        {14, Event::VideoEnds, -1, choice, 15},
        {15, Event::Next, 15, choice, 15},
        {15, Event::VideoEnds, -1, "ElephantScene", 16},
        {16, Event::Solve, 16, "ElephantScene", 17},
        {17, Event::VideoEnds, -1, choice, 18},
        {18, Event::Next, 18, choice, 18},
        {18, Event::VideoEnds, -1, "AllVehicleScene", 19},
        {19, Event::ParadeEnds, 19, "AllVehicleScene", 20},
        {20, Event::VideoEnds, -1, choice, 21},
    };
    singleIntAndroid = 7;
    playStory(steps);
    auto* last = runningLayer<VehicleChooseLayer>();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getChildByTag(1), nullptr);  // no next after the parade
    EXPECT_NE(last->getChildByTag(0), nullptr);
}

}  // namespace
}  // namespace game_test
