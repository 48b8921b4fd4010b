// The desktop player's host, driven as its window loop and its scripts drive it, over the real
// library with a backend that records what is drawn.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "PlayerFixture.h"
#include "PlayerLog.h"
#include "engine/audio/SoundLog.h"
#include "shell/Globals.h"

namespace {

using engine::EngineHost;
using engine::Log;
using PlayerHostTest = PlayerFixture;

// The launch video lasts 180 ticks, three seconds at 60 a second. The checks stand on both sides
// of that limit: at 179 it still shows, at 180 it is gone.
TEST_F(PlayerHostTest, TheLaunchVideoEndsOnTimeWithNativeCallback) {
    start();
    ASSERT_TRUE(host->isShowingVideo());
    EXPECT_EQ(host->videoNumber(), 20);
    ticks(179);
    EXPECT_TRUE(host->isShowingVideo());
    EXPECT_NEAR(host->videoProgress(), 179.0 / 180, 1e-9);
    EXPECT_FALSE(sceneRuns());
    ticks(1);  // three seconds
    EXPECT_FALSE(host->isShowingVideo());
    // The scene is looked for one tick after the video ends, not in the tick that ends it.
    ticks(1);
    EXPECT_TRUE(sceneRuns());
    EXPECT_TRUE(isPlayANDROID);  // the launch video does not answer with nativeSetTouch
}

TEST_F(PlayerHostTest, EnterOrAClickSkipsTheVideoAndNothingElseGetsThrough) {
    start();
    // While the video shows, these keys are reported as not taken and do not end it.
    EXPECT_FALSE(host->keyPressed(SDLK_UP));
    EXPECT_FALSE(host->keyPressed(SDLK_ESCAPE));
    EXPECT_TRUE(host->isShowingVideo());
    EXPECT_TRUE(host->keyPressed(SDLK_RETURN));
    EXPECT_FALSE(host->isShowingVideo());
    ticks(1);
    EXPECT_TRUE(sceneRuns());

    // The bridge is the way the game itself calls its host; "(I)V" stands for one int argument and
    // no result.
    callHost("playVideo", "(I)V", {5});
    EXPECT_EQ(host->videoNumber(), 5);
    // The press alone ends the video, before the button is released.
    host->mouseDown(10, 10);
    EXPECT_FALSE(host->isShowingVideo());
    host->mouseUp(10, 10);  // the click that skipped reaches nobody
    EXPECT_TRUE(Log::contains("nativeChangeScene"));
}

TEST_F(PlayerHostTest, AStoryVideoAnswersWithChangeSceneThenSetTouch) {
    startToFirstScene();
    // The launch has already changed the scene once, so the log is emptied; what is found in it
    // below can only come from video 7.
    Log::clear();
    callHost("playVideo", "(I)V", {7});
    ticks(180);
    EXPECT_FALSE(host->isShowingVideo());
    EXPECT_TRUE(Log::contains("nativeChangeScene"));
    EXPECT_FALSE(isPlayANDROID);
}

TEST_F(PlayerHostTest, TheOverlayIsDrawnOverTheFrameWhileItShows) {
    start();
    ticks(1);
    // drawn is dereferenced next, so a null has to end the test here; the empty check below guards
    // quads[0] in the same way.
    ASSERT_NE(drawn, nullptr);
    const std::vector<engine::Quad>& quads = drawn->frameQuads();
    ASSERT_FALSE(quads.empty());
    // The card covers the whole design screen, under its text and bar.
    EXPECT_EQ(quads[0].pos[0], engine::Vec2(0, 0));
    EXPECT_EQ(quads[0].pos[3], engine::Vec2(1024, 768));
    EXPECT_EQ(quads[0].color.a, 255);
    host->keyPressed(SDLK_RETURN);
    ticks(60);
    // A scene may cover the screen with a background picture of its own. Only a full-screen quad
    // without a texture counts as the video's card, hence the three conditions together.
    for (const engine::Quad& q : drawn->frameQuads())
        EXPECT_FALSE(q.pos[0] == engine::Vec2(0, 0) && q.pos[3] == engine::Vec2(1024, 768) &&
                     q.texture == nullptr);
}

TEST_F(PlayerHostTest, TheCloseConfirmationStaysOrLeaves) {
    startToFirstScene();
    callHost("closeApp", "()V", {});
    ASSERT_TRUE(host->isAskingToClose());
    EXPECT_FALSE(host->keyPressed(SDLK_UP));  // the dialog takes only its two keys
    host->mouseDown(500, 400);                // and clicks on its buttons, not beside them
    host->mouseUp(500, 400);
    EXPECT_TRUE(host->isAskingToClose());
    // Set by hand to show that staying clears it again; a flag left true would outlive the
    // cancelled dialog.
    ispre_exit = true;
    EXPECT_TRUE(host->keyPressed(SDLK_BACKSPACE));
    EXPECT_FALSE(host->isAskingToClose());
    EXPECT_FALSE(ispre_exit);
    // Leaving shows in isRunning() after one tick, as the end of this test checks, so two ticks
    // give a wrong exit time to appear.
    ticks(2);
    EXPECT_TRUE(host->isRunning());

    // Its buttons answer a click as its keys do (surface pixels, origin top left): Stay, then
    // Leave.
    callHost("closeApp", "()V", {});
    // The button is given by its height above the bottom edge, while mouse positions count from
    // the top: 768 - 332 = 436.
    host->mouseDown(647, 768 - 332);
    host->mouseUp(647, 768 - 332);
    EXPECT_FALSE(host->isAskingToClose());
    ticks(2);
    EXPECT_TRUE(host->isRunning());
    callHost("closeApp", "()V", {});
    // No release follows: Leave has to act on the press.
    host->mouseDown(377, 768 - 332);
    ticks(1);
    EXPECT_FALSE(host->isRunning());
}

TEST_F(PlayerHostTest, TheCloseConfirmationLeavesOnEnter) {
    startToFirstScene();
    callHost("closeApp", "()V", {});
    EXPECT_TRUE(host->keyPressed(SDLK_RETURN));
    ticks(1);
    EXPECT_FALSE(host->isRunning());
}

TEST_F(PlayerHostTest, AnalyticsAreAppendedAsJsonLines) {
    start();
    // The method is found by class, name and signature, here a string and an int with no result.
    // It is checked before it is dereferenced for the calls.
    auto m = bridge.findStaticMethod("com/zennabit/wheelora/UmengAnalytics", "sendAnalyticsMeg",
                                     "(Ljava/lang/String;I)V");
    ASSERT_TRUE(m);
    // The second name contains quotes, so its line is valid JSON only if they are escaped.
    for (auto [name, kind] :
         {std::pair<const char*, int>{"ZBMainMenuScene", 1}, {"say \"hi\"", 0}}) {
        engine::HostString s = bridge.newHostString(name);
        bridge.callStaticVoidMethod(*m, {s, kind});
        bridge.deleteLocalRef(s);
    }
    std::ifstream f(host->analyticsPath());
    std::string l1, l2, l3;
    std::getline(f, l1);
    std::getline(f, l2);
    // Two calls must give exactly two lines, so a third read has to fail.
    EXPECT_FALSE(std::getline(f, l3));
    EXPECT_EQ(l1, "{\"t\": 0, \"name\": \"ZBMainMenuScene\", \"kind\": 1}");
    EXPECT_EQ(l2, "{\"t\": 0, \"name\": \"say \\\"hi\\\"\", \"kind\": 0}");
}

TEST_F(PlayerHostTest, AnUnwritableAnalyticsLogIsReportedOnce) {
    // The options are copied before the reset, because host is null after it.
    PlayerHost::Options o = host->options();
    o.dataDir = "/no/such/folder";
    host.reset();  // the old host takes its methods off the bridge
    // This host is never started; constructing it must be enough to put the method back on the
    // bridge.
    host = std::make_unique<PlayerHost>(o, &bridge);
    auto m = bridge.findStaticMethod("com/zennabit/wheelora/UmengAnalytics", "sendAnalyticsMeg",
                                     "(Ljava/lang/String;I)V");
    ASSERT_TRUE(m);
    // Each of the three calls fails to write, yet the log may hold the complaint only once.
    for (int i = 0; i < 3; ++i) {
        engine::HostString s = bridge.newHostString("x");
        bridge.callStaticVoidMethod(*m, {s, 0});
        bridge.deleteLocalRef(s);
    }
    EXPECT_EQ(Log::count("analytics are not kept"), 1);
}

TEST_F(PlayerHostTest, TheKeyboardIsTheRemote) {
    struct Case {
        SDL_Keycode key;
        int code;
    };
    // -1 marks a key the remote does not have. Digits count up from 7 for 0, on the main row and
    // the keypad alike, so 5 gives 7 + 5 = 12. F12 has no code here although keyPressed() takes
    // it, since the player uses it for itself.
    const Case cases[] = {
        {SDLK_UP, 19},     {SDLK_DOWN, 20},     {SDLK_LEFT, 21},  {SDLK_RIGHT, 22},
        {SDLK_RETURN, 66}, {SDLK_KP_ENTER, 66}, {SDLK_ESCAPE, 4}, {SDLK_BACKSPACE, 4},
        {SDLK_m, 82},      {SDLK_0, 7},         {SDLK_9, 16},     {SDLK_KP_0, 7},
        {SDLK_KP_5, 12},   {SDLK_a, -1},        {SDLK_SPACE, -1}, {SDLK_F12, -1}};
    for (const Case& c : cases) EXPECT_EQ(PlayerHost::androidKeyCode(c.key), c.code) << c.key;

    startToFirstScene();
    EXPECT_TRUE(host->keyPressed(SDLK_5));
    EXPECT_FALSE(host->keyPressed(SDLK_a));
    EXPECT_TRUE(host->pressRemoteKey("menu"));
    EXPECT_FALSE(host->pressRemoteKey("volume"));
}

TEST_F(PlayerHostTest, FocusLossIsTheBackgroundOnce) {
    startToFirstScene();
    engine::SoundLog::clear();
    // The finger is still down when the focus goes, which is what makes the later move a stray
    // one.
    host->mouseDown(100, 100);
    host->focusLost();
    // Loss and gain are each reported twice, and the music may still be paused and resumed only
    // once.
    host->focusLost();
    EXPECT_TRUE(host->isInBackground());
    EXPECT_TRUE(engine::Director::shared().isPaused());
    host->mouseMove(120, 120);  // the finger was cancelled with the focus
    host->focusGained();
    host->focusGained();
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_EQ(engine::SoundLog::count("pauseBackgroundMusic"), 1);
    EXPECT_EQ(engine::SoundLog::count("resumeBackgroundMusic"), 1);
    EXPECT_FALSE(Log::contains("moved without a begin"));
}

TEST_F(PlayerHostTest, EveryScreenOpensByNameFromWhateverShows) {
    useAssetPack();
    start();  // the launch video is on screen: opening ends it first
    struct Case {
        const char* name;
        const char* scene;
        bool throughLoading;
        int frames;  // until the scene runs: 0.6 s of loading screen, then the swap
    };
    const Case cases[] = {
        {"puzzle", "PuzzlePicScene", true, 38},
        {"cards", "VehicleFlashCardScene", true, 38},
        {"town", "SmallTownScene", true, 38},
        {"choose", "ChooseVechicleScene", true, 38},
        {"study", "StudyTargetScene", true, 38},
        {"parents", "ParentsReadScene", false, 1},
        {"menu", "UnitMenuScene", false, 1},
        // The story's route asks the host for video 0; its stand-in shows 3 s before the
        // host's scene change opens the first story game.
        {"story", "MouseGameScene", true, 38 + 180},
        {"study", "StudyTargetScene", true, 38},  // from the story's game
    };
    // The cases run in order on one host, each opening from the screen before it. The ticks add up
    // to c.frames: for 38, one tick, then 36, then one more, so the loading screen must still show
    // at tick 37 and the scene at 38.
    for (const Case& c : cases) {
        ASSERT_TRUE(host->openScreen(c.name)) << c.name;
        ticks(1);
        EXPECT_EQ(runningName(), c.throughLoading ? "LoadingScene" : c.scene) << c.name;
        // A screen with one frame has already used it and must be running now.
        if (c.frames > 1) {
            ticks(c.frames - 2);
            EXPECT_EQ(runningName(), "LoadingScene") << c.name;
            ticks(1);
        }
        EXPECT_EQ(runningName(), c.scene) << c.name;
        EXPECT_EQ(_targetScene, 0) << c.name;
        EXPECT_FALSE(host->isShowingVideo()) << c.name;
    }
    EXPECT_EQ(bridge.callsTo("playVideo").size(), 2u);  // the launch's 20 and the story's 0
    // An unknown name is refused and leaves the running scene alone.
    EXPECT_FALSE(host->openScreen("attic"));
    EXPECT_EQ(runningName(), "StudyTargetScene");
}

TEST_F(PlayerHostTest, TheSeedInUseIsSetAndWrittenToTheDataFolder) {
    // The largest 64-bit value shows that no digit is lost on the way to the file; the empty one
    // leaves the choice to the host.
    for (std::optional<std::uint64_t> given :
         {std::optional<std::uint64_t>(18446744073709551615ull), std::optional<std::uint64_t>()}) {
        PlayerHost::Options o = host->options();
        o.seed = given;
        host.reset();
        resetLaunchForTests();
        // An old file is removed, so the line read below was written by this launch.
        std::remove((o.dataDir + "/seed.txt").c_str());
        host = std::make_unique<PlayerHost>(o, &bridge);
        start();
        // Without a given seed the value cannot be foretold; only the agreement of host, engine
        // and file is checked.
        if (given) {
            EXPECT_EQ(host->seed(), *given);
        }
        EXPECT_EQ(host->seed(), EngineHost::randomSeed());
        std::ifstream f(o.dataDir + "/seed.txt");
        std::string line;
        ASSERT_TRUE(std::getline(f, line));
        EXPECT_EQ(line, std::to_string(host->seed()));
    }
}

// F12 saves the description, indented and in its own order, in the data folder, one file per
// press.
TEST_F(PlayerHostTest, F12SavesTheSceneDescriptionIndentedIntoTheDataFolder) {
    startToFirstScene();
    const std::string first = host->options().dataDir + "/scene-001.json";
    const std::string second = host->options().dataDir + "/scene-002.json";
    // Files of an earlier run would satisfy the checks below without any key press.
    std::remove(first.c_str());
    std::remove(second.c_str());
    EXPECT_TRUE(host->keyPressed(SDLK_F12));
    EXPECT_TRUE(host->keyPressed(SDLK_F12));
    std::ifstream f(first);
    std::stringstream text;
    text << f.rdbuf();
    // A search with rfind from position 0 matches only at the very start. The raw text is checked
    // because parsing drops the indentation and the order of the keys.
    EXPECT_EQ(text.str().rfind("{\n  \"time\": ", 0), 0u) << text.str().substr(0, 40);
    // No tick runs between the key press and describe(), so both describe the same moment.
    EXPECT_EQ(nlohmann::json::parse(text.str()), nlohmann::json::parse(host->describe()));
    EXPECT_TRUE(std::ifstream(second).good());
}

// A window run keeps the game's traces in its log file; the terminal shows what went wrong.
TEST(PlayerLogTest, TheTerminalShowsProblemsNotTraces) {
    // The two jni lines differ by a single character, the "not" in "this function does not exist",
    // so the prefix alone cannot decide what is shown.
    const struct {
        const char* line;
        bool shown;
    } cases[] = {
        {"SdlMixerSoundBackend: sound is off: no sound server (PipeWire, PulseAudio)", true},
        {"Plist: cannot read 'UnitMenuList.plist': malformed XML property list", true},
        {"Label: font 'Courier' not found, drawing with DejaVu Sans Bold", true},
        {"no frame s12bus1.png", true},
        {"jni:此函数不存在", true},
        {"jni:此函数存在", false},
        {"UnitMenuLayer::changeFocus 102", false},
        {"sendUmengMsg: ZBMainMenuScene 1", false},
        {"player: playing the stand-in of video 20", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PlayerLog::isForThePlayer(c.line), c.shown) << c.line;
}

}  // namespace
