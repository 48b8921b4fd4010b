// The main menu: launch to menu, the entrance time line, the focus graph, Enter and touch on each
// button, and the routes through the loading screen.

#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/assets/Plist.h"
#include "engine/base/Ref.h"
#include "engine/core/View.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "menu/UnitMenuLayer.h"
#include "menu/UnitMenuScene.h"
#include "routing/LoadingLayer.h"
#include "shell/TargetScenes.h"

namespace game_test {
namespace {

const char* const kAppear = "btnAppearMusic.wav";
const char* const kClick = "pubBtnClickAudio.mp3";

class UnitMenuTest : public GameTest {
  protected:
    UnitMenuLayer* menu() const { return runningLayer<UnitMenuLayer>(); }
    engine::Menu* buttonMenu(int tag) const {
        return dynamic_cast<engine::Menu*>(menu()->getChildByTag(tag));
    }
    engine::Node* buttonItem(int tag) const { return buttonMenu(tag)->getChildByTag(tag); }
    // The centre of a button's item in design points.
    engine::Vec2 buttonCentre(int tag) const {
        engine::Node* item = buttonItem(tag);
        const engine::Size s = item->getContentSize();
        return item->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    // The markers are the sprites of the two focus pictures.
    engine::Node* marker(const std::string& picture) const {
        for (const auto& child : menu()->getChildren())
            if (child->describeFrame() == picture) return child.get();
        return nullptr;
    }
    // A fresh menu in place of the running scene, one frame later.
    void freshMenu() {
        engine::Director::shared().replaceScene(UnitMenuScene::create());
        frames(1);
    }
};

TEST_F(UnitMenuTest, LaunchRunsNoSceneUntilTheHostsCallbackThenTheMenu) {
    launch();
    ASSERT_EQ(bridge.callsTo("playVideo").size(), 1u);
    EXPECT_EQ(bridge.callsTo("playVideo")[0].args[0], engine::LocalHostValue(20));
    frames(30);
    EXPECT_EQ(running(), nullptr);

    wheeloraNativeCallback();
    frames(1);
    EXPECT_EQ(runningName(), "UnitMenuScene");
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(reports(), (std::vector<Report>{{"ZBMainMenuScene", 1}}));
    // The layer is drawn at 90 % of its height and full width, with no border.
    EXPECT_FLOAT_EQ(menu()->getScaleY(), 0.9f);
    EXPECT_FLOAT_EQ(menu()->getScaleX(), 1.0f);
    EXPECT_EQ(engine::View::shared().getPolicy(), engine::ResolutionPolicy::NoBorder);
    // The video-story button is built but hidden; the focus starts on 102.
    ASSERT_NE(buttonMenu(101), nullptr);
    EXPECT_FALSE(buttonMenu(101)->isVisible());
    EXPECT_EQ(menu()->getFocusTag(), 102);

    // A second callback from the host starts nothing new.
    engine::Scene* first = running();
    wheeloraNativeCallback();
    frames(2);
    EXPECT_EQ(running(), first);
    EXPECT_EQ(engine::Ref::liveCountOf("UnitMenuLayer"), 1);
}

TEST_F(UnitMenuTest, LayoutPlacesEntriesFromTheTopAndButtonsStartSmallAndDisabled) {
    launchToMenu();
    // The layout's y is measured from the top: every button lies at (x-hd, 768 - y-hd).
    const engine::PlistValue layout = engine::Plist::readAsset("UnitMenuList.plist");
    const auto& entries = layout["publicSprite"].arrayItems();
    ASSERT_GE(entries.size(), 8u);
    for (std::size_t i = 2; i < entries.size(); ++i) {
        const int tag = entries[i]["tag"].asInt();
        engine::Menu* m = buttonMenu(tag);
        ASSERT_NE(m, nullptr) << tag;
        EXPECT_EQ(m->getPosition(),
                  engine::Vec2(entries[i]["x-hd"].asInt(), 768 - entries[i]["y-hd"].asInt()));
        EXPECT_EQ(m->getZOrder(), 1000);
        EXPECT_FALSE(m->isEnabled());
        EXPECT_EQ(buttonItem(tag)->isVisible(), tag == 101);
        EXPECT_FLOAT_EQ(buttonItem(tag)->getScale(), tag == 101 ? 1.0f : 0.1f);
    }
}

// An action takes its first step one frame after it is run, with zero elapsed time, so each
// step of the entrance that starts new actions adds one frame to the nominal times: the scene
// enters one frame after it is made, its first step comes a frame later, and SecondSpriteCome and
// btnCome each start their sequences one frame late.
constexpr double kLag = 4 * kFrame;

TEST_F(UnitMenuTest, EntranceTimeLine) {
    launch();
    wheeloraNativeCallback();
    const double created = engine::Clock::now();
    frames(1);
    const auto at = [&](double seconds) { runFor(created + seconds - engine::Clock::now()); };

    at(0.55);
    for (int tag = 102; tag <= 106; ++tag) {
        EXPECT_FALSE(buttonItem(tag)->isVisible()) << tag;
        EXPECT_FLOAT_EQ(buttonItem(tag)->getScale(), 0.1f) << tag;
    }
    at(2.1 + kLag + kFrame);
    for (int tag = 102; tag <= 106; ++tag) {
        EXPECT_TRUE(buttonItem(tag)->isVisible()) << tag;
        EXPECT_FLOAT_EQ(buttonItem(tag)->getScale(), 1.0f) << tag;
    }
    EXPECT_FALSE(buttonMenu(101)->isVisible());

    // Touches do nothing before 2.6 s.
    at(2.6 - kFrame);
    EXPECT_FALSE(buttonMenu(102)->isEnabled());
    tap(buttonCentre(102));
    frames(1);
    EXPECT_EQ(runningName(), "UnitMenuScene");
    EXPECT_EQ(_targetScene, 0);

    // The television and the boards are in place, the boards turning.
    at(2.6 + kLag + kFrame);
    engine::Node* batch = nullptr;
    for (const auto& child : menu()->getChildren())
        if (child->className() == "SpriteBatchNode") batch = child.get();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getChildByTag(3)->getPosition(), engine::Vec2(271, 380));
    EXPECT_EQ(batch->getChildByTag(4)->getPosition(), engine::Vec2(243, 347));
    EXPECT_EQ(buttonMenu(101)->getPosition(), engine::Vec2(243, 347));
    const struct {
        int tag;
        float x, y;
        bool turns;
    } boards[] = {{5, 495, 663, false},
                  {6, 678, 675, true},
                  {7, 685, 633, true},
                  {8, 474, 608, true},
                  {9, 422, 589, true}};
    for (const auto& b : boards) {
        engine::Node* board = batch->getChildByTag(b.tag);
        EXPECT_EQ(board->getPosition(), engine::Vec2(b.x, b.y)) << b.tag;
        EXPECT_EQ(board->numberOfRunningActions(), b.turns ? 1 : 0) << b.tag;
    }

    // Six appear sounds: two at 0.3 s after the buttons start popping, then one every 0.3 s.
    const std::vector<double> times = effectTimes(kAppear);
    ASSERT_EQ(times.size(), 6u);
    EXPECT_NEAR(times[0] - created, 0.9 + kLag, kFrame + 1e-6);
    const double want[] = {0, 0, 0.3, 0.6, 0.9, 1.2};
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[0], want[i], kFrame + 1e-6) << i;
    EXPECT_EQ(engine::SoundLog::count("playEffect", "boardown.mp3"), 1);
    EXPECT_EQ(engine::SoundLog::count("playEffect", "wheelora.mp3"), 1);

    // From 2.6 s the buttons take touches.
    EXPECT_TRUE(buttonMenu(104)->isEnabled());
    tap(buttonCentre(104));
    EXPECT_EQ(_targetScene, TargetChooseVechicle);
    frames(1);
    EXPECT_EQ(runningName(), "LoadingScene");
}

TEST_F(UnitMenuTest, MenuKeepsItsSoundsAndMarkersAndFreesItsAtlasWhenDestroyed) {
    launchToMenu();
    for (const char* file : {"backhome.mp3", kClick, "wheelora.mp3"})
        EXPECT_EQ(engine::SoundLog::count("preloadEffect", file), 1) << file;
    const struct {
        const char* picture;
        float scale;
    } markers[] = {{"circle_focus.png", 0.8f}, {"long_focus.png", 0.85f}};
    for (const auto& m : markers) {
        engine::Node* node = marker(m.picture);
        ASSERT_NE(node, nullptr) << m.picture;
        EXPECT_EQ(node->getZOrder(), 800111) << m.picture;
        EXPECT_FLOAT_EQ(node->getScale(), m.scale) << m.picture;
        EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0.5f, 0.5f)) << m.picture;
    }
    ASSERT_NE(engine::SpriteFrameCache::shared().spriteFrameByName("unitbtncard_n.png"), nullptr);

    engine::Director::shared().replaceScene(engine::Scene::create());
    frames(1);
    engine::AutoreleasePool::shared().drain();
    ASSERT_EQ(engine::Ref::liveCountOf("UnitMenuLayer"), 0);
    EXPECT_EQ(reports().back(), (Report{"ZBMainMenuScene", 2}));
    for (const char* file : {"backhome.mp3", kClick, "wheelora.mp3"})
        EXPECT_EQ(engine::SoundLog::count("unloadEffect", file), 1) << file;
    EXPECT_EQ(engine::SpriteFrameCache::shared().spriteFrameByName("unitbtncard_n.png"), nullptr);
    EXPECT_EQ(engine::TextureCache::shared().size(), 0u);  // the activity starts with its own only
}

TEST_F(UnitMenuTest, LoadingScreenShowsItsPictureAndLabel) {
    launchToMenu();
    menu()->pushLayer(TargetFlashCard);
    frames(1);
    auto* loading = runningLayer<LoadingLayer>();
    ASSERT_NE(loading, nullptr);
    bool picture = false, label = false;
    for (const auto& child : loading->getChildren()) {
        if (child->describeFrame() == "loading.png") {
            picture = true;
            EXPECT_EQ(child->getPosition(), engine::Vec2(512, 384));
        }
        if (auto* text = dynamic_cast<engine::Label*>(child.get())) {
            label = true;
            EXPECT_EQ(text->getString(), "Loading...");
            EXPECT_EQ(text->getFontName(), "Helvetica-Bold");
            EXPECT_FLOAT_EQ(text->getFontSize(), 20);
            EXPECT_EQ(text->getColor(), (engine::Color3B{255, 204, 0}));
            EXPECT_EQ(text->getPosition(), engine::Vec2(638, 404));
        }
    }
    EXPECT_TRUE(picture);
    EXPECT_TRUE(label);
    EXPECT_EQ(engine::View::shared().getPolicy(), engine::ResolutionPolicy::NoBorder);
    // The loading screen takes no keys: Back does not close the app from here.
    key(kBack);
    EXPECT_TRUE(bridge.callsTo("closeApp").empty());
}

TEST_F(UnitMenuTest, EnterWorksDuringTheEntrance) {
    launchToMenu();
    EXPECT_FALSE(buttonItem(102)->isVisible());
    EXPECT_TRUE(key(kEnter));
    EXPECT_EQ(reports().back(), (Report{"mainPage-ClickVehicleFlashCardMenu", 0}));
    frames(1);
    EXPECT_EQ(runningName(), "LoadingScene");
    runFor(0.65);
    EXPECT_EQ(runningName(), "VehicleFlashCardScene");
}

// Each row: keys pressed on a fresh menu, then the focus and the came-from-105 flag.
struct FocusCase {
    std::vector<int> keys;
    int focus;
    bool flag;
};

TEST_F(UnitMenuTest, FocusGraph) {
    const FocusCase cases[] = {
        {{}, 102, false},
        {{kUp}, 102, false},
        {{kDown}, 104, false},
        {{kLeft}, 102, false},
        {{kRight}, 103, false},
        {{kRight, kUp}, 103, false},
        {{kRight, kDown}, 105, false},
        {{kRight, kLeft}, 102, false},
        {{kRight, kRight}, 103, false},
        {{kDown, kUp}, 102, false},
        {{kDown, kDown}, 106, false},
        {{kDown, kLeft}, 104, false},
        {{kDown, kRight}, 105, false},
        {{kRight, kDown, kUp}, 103, false},
        {{kRight, kDown, kDown}, 106, true},
        {{kRight, kDown, kLeft}, 104, false},
        {{kRight, kDown, kRight}, 105, false},
        {{kDown, kDown, kUp}, 104, false},
        {{kDown, kDown, kDown}, 106, false},
        {{kDown, kDown, kLeft}, 106, false},
        {{kDown, kDown, kRight}, 106, false},
        {{kRight, kDown, kDown, kUp}, 105, false},
        {{kRight, kDown, kDown, kDown}, 106, true},
        {{kRight, kDown, kDown, kLeft, kRight, kUp}, 105, false},
        {{kRight, kDown, kDown, kUp, kLeft, kDown, kUp}, 104, false},
        {{kMenu, 7, 16}, 102, false},  // Menu and digits do nothing
    };
    launchToMenu();
    for (const FocusCase& c : cases) {
        freshMenu();
        std::string path;
        for (int code : c.keys) {
            EXPECT_TRUE(key(code));
            path += std::to_string(code) + " ";
        }
        runFor(0.25);  // the circle marker glides in 0.2 s
        UnitMenuLayer* layer = menu();
        EXPECT_EQ(layer->getFocusTag(), c.focus) << path;
        EXPECT_EQ(layer->cameFrom105(), c.flag) << path;

        // The focused button pulses; the marker that fits its shape is on it.
        engine::Node* focused = buttonMenu(c.focus);
        EXPECT_GE(focused->numberOfRunningActions(), 1) << path;
        engine::Node* circle = marker("circle_focus.png");
        engine::Node* wide = marker("long_focus.png");
        ASSERT_TRUE(circle && wide);
        EXPECT_EQ(wide->isVisible(), c.focus == 106) << path;
        EXPECT_EQ(circle->isVisible(), c.focus != 106) << path;
        if (c.focus == 106) {
            EXPECT_EQ(wide->getPosition(), focused->getPosition()) << path;
        } else {
            EXPECT_EQ(circle->getPosition(), focused->getPosition() + engine::Vec2(-2, 2)) << path;
        }
        EXPECT_EQ(engine::SoundLog::count("playEffect", kClick), 0);
        EXPECT_EQ(runningName(), "UnitMenuScene") << path;
    }
}

TEST_F(UnitMenuTest, KeyOnTheSameButtonRestartsItsPulse) {
    launchToMenu();
    key(kRight);
    runFor(0.5);  // 103 is fading out
    const int faded = buttonMenu(103)->getOpacity();
    EXPECT_LT(faded, 255);
    key(kRight);  // stays on 103: the pulse ends with a fade in, then starts anew
    EXPECT_EQ(menu()->getFocusTag(), 103);
    EXPECT_EQ(buttonMenu(103)->numberOfRunningActions(), 2);
    runFor(1.05);
    EXPECT_EQ(buttonMenu(103)->numberOfRunningActions(), 1);
    // The button left behind fades back in and stops pulsing.
    key(kLeft);
    runFor(1.1);
    EXPECT_EQ(buttonMenu(103)->getOpacity(), 255);
    EXPECT_EQ(buttonMenu(103)->numberOfRunningActions(), 0);
}

TEST_F(UnitMenuTest, FocusOnAMissingButtonIsLoggedAndIgnored) {
    launchToMenu();
    menu()->removeChildByTag(103);
    key(kRight);  // the focus moves to 103, which is not there
    EXPECT_EQ(menu()->getFocusTag(), 103);
    EXPECT_EQ(engine::Log::count("focused_sp is null"), 1);
    key(kLeft);  // no pulse to end on 103
    EXPECT_EQ(engine::Log::count("sprite is null"), 1);
    EXPECT_EQ(menu()->getFocusTag(), 102);
    key(kEnter);  // the table still routes by the focus tag
    EXPECT_EQ(_targetScene, TargetFlashCard);
}

// Each button, its destination scene, its event and its TargetScenes value.
struct RouteCase {
    int tag;
    std::vector<int> keys;  // from the start focus 102
    const char* scene;
    const char* event;
    TargetScenes target;
};

const RouteCase kRoutes[] = {
    {102, {}, "VehicleFlashCardScene", "mainPage-ClickVehicleFlashCardMenu", TargetFlashCard},
    {103, {kRight}, "PuzzlePicScene", "mainPage-ClickPuzzlePicLayerMenu", TargetPuzzlePic},
    {104,
     {kDown},
     "ChooseVechicleScene",
     "mainPage-ClickChooseVechicleLayerMenu",
     TargetChooseVechicle},
    {105, {kRight, kDown}, "SmallTownScene", "mainPage-ClickSmallTownLayerMenu", TargetSmallTown},
    {106, {kDown, kDown}, "StudyTargetScene", "mainPage-ClickStudyTargetMenu", TargetStudyTarget},
};

class UnitMenuRouteTest : public UnitMenuTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UnitMenuRouteTest, EachButtonOpensItsActivityThroughTheLoadingScreen) {
    const bool byEnter = GetParam();
    launchToMenu();
    for (const RouteCase& r : kRoutes) {
        SCOPED_TRACE(r.scene);
        freshMenu();
        backLevel = 0;
        bridge.clearCalls();
        engine::SoundLog::clear();
        if (byEnter) {
            for (int code : r.keys) key(code);
            key(kEnter);
        } else {
            runFor(2.7);
            tap(buttonCentre(r.tag));
        }
        EXPECT_EQ(_targetScene, r.target);
        EXPECT_EQ(engine::SoundLog::count("playEffect", kClick), 1);
        EXPECT_EQ(backLevel, byEnter ? 0 : 2);
        // Enter sends the entry's event; a touch sends none.
        const std::vector<Report> sent = reports();
        if (byEnter) {
            EXPECT_EQ(sent, (std::vector<Report>{{r.event, 0}}));
        } else {
            EXPECT_TRUE(sent.empty());
        }

        frames(1);
        EXPECT_EQ(runningName(), "LoadingScene");
        auto* loading = runningLayer<LoadingLayer>();
        ASSERT_NE(loading, nullptr);
        bool label = false;
        for (const auto& child : loading->getChildren())
            label = label || child->describeText() == "Loading...";
        EXPECT_TRUE(label);
        EXPECT_EQ(engine::Ref::liveCountOf("UnitMenuLayer"), 0);  // the menu was freed

        runFor(0.55);
        EXPECT_EQ(runningName(), "LoadingScene");
        runFor(0.1);
        EXPECT_EQ(runningName(), r.scene);
        EXPECT_EQ(_targetScene, 0);
        // Every activity opened through the loading screen runs with exact fit.
        EXPECT_EQ(engine::View::shared().getPolicy(), engine::ResolutionPolicy::ExactFit);

        // Back returns to a fresh menu, drawn with no border again.
        key(kBack);
        runFor(0.4);
        EXPECT_EQ(runningName(), "UnitMenuScene");
        EXPECT_EQ(engine::View::shared().getPolicy(), engine::ResolutionPolicy::NoBorder);
        EXPECT_EQ(engine::SoundLog::count("playEffect", "basebackaudio.mp3"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(EnterAndTouch, UnitMenuRouteTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Enter" : "Touch"; });

TEST_F(UnitMenuTest, HiddenVideoButtonTakesNoTouch) {
    launchToMenu();
    runFor(2.7);
    EXPECT_TRUE(buttonMenu(101)->isEnabled());
    tap(buttonCentre(101));
    frames(1);
    EXPECT_EQ(_targetScene, 0);
    EXPECT_EQ(runningName(), "UnitMenuScene");
}

TEST_F(UnitMenuTest, BackAsksTheHostToCloseAndTheMenuStays) {
    launchToMenu();
    engine::Scene* scene = running();
    EXPECT_TRUE(key(kBack));
    frames(2);
    EXPECT_EQ(bridge.callsTo("closeApp").size(), 1u);
    EXPECT_TRUE(engine::Log::contains("jni:此函数存在"));
    EXPECT_EQ(running(), scene);
    wheeloraNativecancleCloseApp();
    frames(1);
    EXPECT_EQ(running(), scene);
    EXPECT_EQ(menu()->getFocusTag(), 102);
}

TEST_F(UnitMenuTest, AnalyticsOrderAcrossARouteAndBack) {
    launchToMenu();
    key(kDown);
    key(kDown);
    key(kEnter);
    runFor(0.7);
    ASSERT_EQ(runningName(), "StudyTargetScene");
    key(kBack);
    runFor(0.4);
    ASSERT_EQ(runningName(), "UnitMenuScene");
    // The new menu's page view begins before the study page's ends: the old layer is destroyed
    // only after the fade.
    EXPECT_EQ(reports(), (std::vector<Report>{
                             {"ZBMainMenuScene", 1},
                             {"mainPage-ClickStudyTargetMenu", 0},
                             {"ZBMainMenuScene", 2},
                             {"StudyTargetLayer", 1},
                             {"ZBMainMenuScene", 1},
                             {"StudyTargetLayer", 2},
                         }));
    EXPECT_EQ(bridge.liveStringCount(), 0u);
    EXPECT_EQ(engine::Ref::liveCountOf("StudyTargetLayer"), 0);
    EXPECT_EQ(engine::Ref::liveCountOf("UnitMenuLayer"), 1);
}

// The menu takes one route: from its claim it takes no key or touch, so a second Enter or button
// before the swap is dropped whole (no click, no report) and only one loading screen is built.
TEST_F(UnitMenuTest, RouteChosenTwiceBeforeTheLoadingScreenRunsOpensOnlyTheFirst) {
    launchToMenu();
    engine::SoundLog::clear();
    key(kEnter);  // flash cards
    key(kRight);  // the old menu runs until the swap, but takes no more keys
    key(kEnter);  // puzzle: ignored
    tap(buttonCentre(103));
    EXPECT_EQ(_targetScene, TargetFlashCard);
    EXPECT_EQ(engine::SoundLog::count("playEffect", "pubBtnClickAudio.mp3"), 1);
    EXPECT_EQ(runningLayer<UnitMenuLayer>()->getFocusTag(), 102);  // Right did not move it
    frames(1);
    EXPECT_EQ(runningName(), "LoadingScene");
    engine::AutoreleasePool::shared().drain();
    EXPECT_EQ(engine::Ref::liveCountOf("LoadingLayer"), 1);
    runFor(0.7);
    EXPECT_EQ(runningName(), "VehicleFlashCardScene");
    EXPECT_EQ(engine::Ref::liveCountOf("LoadingLayer"), 0);
    EXPECT_EQ(_targetScene, 0);
}

TEST_F(UnitMenuTest, VideoStoryRouteAsksTheHostForVideoZeroAndKeepsTheLoadingScreen) {
    launchToMenu();
    for (int round = 0; round < 2; ++round) {
        singleIntAndroid = 7;
        isPlayANDROID = false;
        bridge.clearCalls();
        menu()->pushLayer(TargetVideoStory);
        frames(1);
        runFor(0.7);
        EXPECT_EQ(runningName(), "LoadingScene");
        ASSERT_EQ(bridge.callsTo("playVideo").size(), 1u);
        EXPECT_EQ(bridge.callsTo("playVideo")[0].args[0], engine::LocalHostValue(0));
        EXPECT_EQ(singleIntAndroid, 0);
        EXPECT_TRUE(isPlayANDROID);
        EXPECT_EQ(_targetScene, 0);
        runFor(2);
        EXPECT_EQ(runningName(), "LoadingScene");  // until the host's scene change
        freshMenu();
    }
    EXPECT_EQ(engine::Ref::liveCountOf("VideoPlayerManagerANDROID"), 1);

    // Without "playVideo" the flag stays as it was.
    bridge.removeMethod(kWheelora, "playVideo", "(I)V");
    isPlayANDROID = false;
    menu()->pushLayer(TargetVideoStory);
    runFor(0.7);
    EXPECT_FALSE(isPlayANDROID);
    EXPECT_TRUE(engine::Log::contains("jni:此函数不存在"));
}

TEST_F(UnitMenuTest, UnknownDestinationLeavesTheLoadingScreenUp) {
    launchToMenu();
    menu()->pushLayer(static_cast<TargetScenes>(9));
    runFor(0.7);
    EXPECT_EQ(runningName(), "LoadingScene");
    EXPECT_EQ(_targetScene, 0);
    EXPECT_EQ(bridge.callsTo("playVideo").size(), 1u);  // only the launch's video 20
}

}  // namespace
}  // namespace game_test
