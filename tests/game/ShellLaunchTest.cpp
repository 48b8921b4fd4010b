// The launch, the renderer start and the host's entry points, driven through EngineHost exactly
// as a host drives them, with the local host bridge standing in for the Java activity.

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>

#include "engine/assets/Texture.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/SilentSoundBackend.h"
#include "engine/audio/SoundEngine.h"
#include "engine/audio/SoundLog.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/View.h"
#include "engine/host/Application.h"
#include "engine/host/EngineHost.h"
#include "engine/host/LocalHostBridge.h"
#include "engine/render/NullBackend.h"
#include "engine/scene/Scene.h"
#include "routing/NativeEntries.h"
#include "shell/CloseAppRequest.h"
#include "shell/Globals.h"
#include "shell/RendererStart.h"

namespace {

using engine::Director;
using engine::EngineHost;
using engine::LocalHostBridge;
using engine::Log;

// The bridge looks a method up by class, name and signature together, so the set-up, the removals
// and the code under test must agree on all three. The class is written with slashes, as JNI
// spells it.
const char* const kWheelora = "com/zennabit/wheelora/Wheelora";
// These texts are compared with whole log lines, so they must match byte for byte, down to the
// missing colon in kDone.
const char* const kFound = "jni:此函数存在";
const char* const kMissing = "jni:此函数不存在";
const char* const kDone = "jni-java函数执行完毕";
// The quiet wording has no line for a method that exists: a call that works logs kQuietDone alone,
// and a missing method logs this line before it.
const char* const kQuietMissing = "jni:此方法不存在";
const char* const kQuietDone = "jni:jni-java 执行完毕";
constexpr double kFrame = 1.0 / 60;

// The position of the first log line equal to text, or -1.
int lineOf(const std::string& text) {
    // An absent line gives -1, so a check such as lineOf(kDone) > lineOf(kFound) shows the order
    // only if kFound is also checked to be at least 0.
    std::vector<std::string> lines = Log::lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text) return static_cast<int>(i);
    return -1;
}

// Each test gets a new bridge but shares the process-wide launch state, sound engine, log and
// backend factory. SetUp puts these in a known state and leaves the launch to the test, so a test
// can change the bridge before it calls launch().
class ShellLaunchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        resetLaunchForTests();
        engine::SoundEngine::shared().reset();
        // The renderer start, the backend factory and the bridge must all be in place before
        // launch() calls EngineHost::init, because the playVideo request is made during that call.
        registerRendererStart();
        EngineHost::setBackendFactory(
            [](int, int) { return std::make_unique<engine::NullBackend>(); });
        engine::HostBridge::setShared(&bridge);
        // No handler is given (the last argument is null). The tests read the recorded call from
        // bridge.calls() instead.
        bridge.setMethod(kWheelora, "playVideo", "(I)V", nullptr);
        bridge.setMethod(kWheelora, "closeApp", "()V", nullptr);
        // Cleared last, so that lines logged by the set-up cannot satisfy a test's log checks.
        Log::clear();
    }
    void TearDown() override {
        resetLaunchForTests();
        EngineHost::setBackendFactory(nullptr);
        // The shared pointer refers to a member of this fixture, so it is dropped here, before the
        // fixture is destroyed.
        engine::HostBridge::setShared(nullptr);
        Log::setEcho(true);
    }
    // The host's start: paths (an asset folder holding one sound), then the renderer start.
    void launch() {
        std::string assets = std::string(WHEELORA_BINARY_DIR) + "/shell-launch-assets";
        ::mkdir(assets.c_str(), 0755);
        // Two silent MPEG frames: the silent backend checks that a sound file is whole.
        const std::string frame = std::string("\xFF\xF3\x80\xC4", 4) + std::string(204, '\0');
        // Each frame is 4 header bytes and 204 zeros, 208 in all, so the file has 416 bytes. The
        // temporary stream closes at the end of the statement, which leaves the file complete
        // before the engine starts.
        std::ofstream(assets + "/music.mp3", std::ios::binary) << frame + frame;
        // The picture is 2 x 2 pixels, the width the second-start test expects after the texture
        // is read again.
        SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(pic, nullptr, 0xFF0000FFu);
        IMG_SavePNG(pic, (assets + "/picture.png").c_str());
        SDL_FreeSurface(pic);
        EngineHost::setPaths(assets, assets);
        EngineHost::init(1024, 768);
    }
    void frames(int n) {
        // Time moves only through these steps: 60 of them make one second, however long the test
        // really takes.
        for (int i = 0; i < n; ++i) EngineHost::step(kFrame);
    }
    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const engine::LocalHostCall& c : bridge.calls()) names.push_back(c.name);
        return names;
    }
    LocalHostBridge bridge;
};

// Runs without launch(), so it sees the values just as SetUp's reset leaves them.
TEST_F(ShellLaunchTest, GlobalsStartWithTheirInitialValues) {
    EXPECT_TRUE(isPlayANDROID);
    EXPECT_EQ(_targetScene, 0);
    EXPECT_EQ(singleIntAndroid, 0);
    EXPECT_EQ(backLevel, 0);
    EXPECT_FALSE(ispre_exit);
}

TEST_F(ShellLaunchTest, TheLaunchConfiguresTheDirectorAndAsksForVideo20Once) {
    launch();
    // An ASSERT, because the next lines index the first call.
    ASSERT_EQ(bridge.calls().size(), 1u);
    EXPECT_EQ(bridge.calls()[0].name, "playVideo");
    EXPECT_EQ(bridge.calls()[0].args, std::vector<engine::LocalHostValue>{20});
    EXPECT_GE(lineOf(kFound), 0);
    EXPECT_GT(lineOf(kDone), lineOf(kFound));
    EXPECT_EQ(lineOf(kMissing), -1);
    EXPECT_TRUE(Log::contains("window size: 1024 x 768"));

    const engine::View& view = engine::View::shared();
    EXPECT_EQ(view.getDesignResolutionSize(), engine::Size(1024, 768));
    EXPECT_EQ(view.getPolicy(), engine::ResolutionPolicy::NoBorder);
    EXPECT_EQ(view.getFrameSize(), engine::Size(1024, 768));
    EXPECT_FALSE(Director::shared().isDisplayStats());
    EXPECT_DOUBLE_EQ(Director::shared().getAnimationInterval(), 1.0 / 60);
    ASSERT_NE(engine::Application::shared(), nullptr);
    EXPECT_TRUE(engine::Application::shared()->isLaunched());

    // No scene runs until the host answers, however long it takes.
    frames(600);
    EXPECT_EQ(Director::shared().getRunningScene(), nullptr);
    EXPECT_EQ(bridge.calls().size(), 1u);
    wheeloraNativeCallback();
    // The callback only prepares the scene; it becomes the running one during the next step.
    frames(1);
    EXPECT_NE(Director::shared().getRunningScene(), nullptr);
}

TEST_F(ShellLaunchTest, AHostWithoutPlayVideoStillWaitsForNativeCallback) {
    // Must come before launch(), which makes the request. The "done" line is still expected, so it
    // does not prove that the method was called.
    bridge.removeMethod(kWheelora, "playVideo", "(I)V");
    launch();
    EXPECT_TRUE(bridge.calls().empty());
    EXPECT_GE(lineOf(kMissing), 0);
    EXPECT_GT(lineOf(kDone), lineOf(kMissing));
    EXPECT_EQ(lineOf(kFound), -1);
    frames(300);
    EXPECT_EQ(Director::shared().getRunningScene(), nullptr);
    wheeloraNativeCallback();
    frames(1);
    EXPECT_NE(Director::shared().getRunningScene(), nullptr);
}

TEST_F(ShellLaunchTest, ASecondRendererStartRebuildsWithoutRelaunching) {
    launch();
    wheeloraNativeCallback();
    frames(2);
    // The application and the scene are compared by address below: the second start must keep the
    // same objects, not build equal ones.
    engine::Application* app = engine::Application::shared();
    engine::Scene* scene = Director::shared().getRunningScene();
    engine::RefPtr<engine::Texture> picture =
        engine::TextureCache::shared().addImage("picture.png");
    ASSERT_TRUE(picture);
    std::uint64_t version = picture->version();
    int posted = 0;
    engine::NotificationCenter::shared().addObserver(this, "event_come_to_foreground",
                                                     [&](engine::Ref*) { ++posted; });
    // Emptied so that the checks below see only what the second start calls and logs.
    bridge.clearCalls();
    Log::clear();

    EngineHost::init(1024, 768);
    frames(2);
    EXPECT_EQ(posted, 1);
    EXPECT_GT(picture->version(), version);  // read again for the new surface
    EXPECT_EQ(picture->width(), 2);
    EXPECT_EQ(engine::Application::shared(), app);
    EXPECT_EQ(Director::shared().getRunningScene(), scene);
    EXPECT_TRUE(bridge.calls().empty());
    EXPECT_EQ(lineOf(kFound), -1);
    EXPECT_EQ(lineOf(kDone), -1);
    EXPECT_EQ(Log::count("Application: a second"), 0);
    EXPECT_TRUE(Log::contains("re-created"));
    // The observer writes to the local variable posted, so it must be gone before the test
    // returns.
    engine::NotificationCenter::shared().removeAllObservers(this);
}

TEST_F(ShellLaunchTest, NativeCallbackRunsOneFirstSceneOnly) {
    wheeloraNativeCallback();  // before the launch: nothing to run it in
    EXPECT_TRUE(Log::contains("nativeCallback before the launch"));
    launch();
    // The early callback is not remembered: after the launch there is still no scene until a new
    // one arrives.
    frames(1);
    EXPECT_EQ(Director::shared().getRunningScene(), nullptr);

    wheeloraNativeCallback();
    wheeloraNativeCallback();  // pending: still the same first scene
    frames(1);
    engine::Scene* first = Director::shared().getRunningScene();
    ASSERT_NE(first, nullptr);
    wheeloraNativeCallback();
    frames(1);
    EXPECT_EQ(Director::shared().getRunningScene(), first);
    // Of the four callbacks, the first is refused before the launch and the second starts the
    // scene. The third, while it is pending, and the fourth, while it runs, each log this line,
    // which gives 2.
    EXPECT_EQ(Log::count("the first scene already runs"), 2);
}

TEST_F(ShellLaunchTest, CloseAnswersFromTheHost) {
    launch();
    wheeloraNativeCallback();
    frames(1);
    engine::Scene* scene = Director::shared().getRunningScene();

    ispre_exit = true;
    isPlayANDROID = true;
    // 4 differs from the initial 0, so a reset by any of these entry points would show.
    singleIntAndroid = 4;
    wheeloraNativecancleCloseApp();
    // Two frames are run because an end of the director would show only at a frame, not in the
    // call itself.
    frames(2);
    EXPECT_FALSE(ispre_exit);
    EXPECT_TRUE(isPlayANDROID);
    EXPECT_EQ(singleIntAndroid, 4);
    EXPECT_EQ(Director::shared().getRunningScene(), scene);
    EXPECT_TRUE(EngineHost::isRunning());

    wheeloraNativeSetTouch();
    EXPECT_FALSE(isPlayANDROID);
    EXPECT_EQ(singleIntAndroid, 4);
    EXPECT_EQ(Director::shared().getRunningScene(), scene);

    // Set again, because the cancel above cleared it and the close must be seen to clear it too.
    ispre_exit = true;
    wheeloraNativecloseApp();
    EXPECT_FALSE(ispre_exit);
    EXPECT_TRUE(EngineHost::isRunning());  // the director ends at its next frame
    frames(1);
    EXPECT_FALSE(EngineHost::isRunning());
    EXPECT_EQ(Director::shared().getRunningScene(), nullptr);
}

TEST_F(ShellLaunchTest, TheCloseAppRequestLogsInEitherWording) {
    launch();
    struct Case {
        HostCallWording wording;
        bool hostHasIt;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {HostCallWording::Announced, true, {kFound, kDone}},
        {HostCallWording::Announced, false, {kMissing, kDone}},
        {HostCallWording::Quiet, true, {kQuietDone}},
        {HostCallWording::Quiet, false, {kQuietMissing, kQuietDone}},
    };
    for (const Case& c : cases) {
        // Each case sets up the method itself, since the case before may have removed it.
        if (c.hostHasIt)
            bridge.setMethod(kWheelora, "closeApp", "()V", nullptr);
        else
            bridge.removeMethod(kWheelora, "closeApp", "()V");
        bridge.clearCalls();
        // The result is dropped on purpose: taking the lines empties the log, so the next take
        // returns only those of this request.
        Log::take();
        requestCloseApp(c.wording);
        std::vector<std::string> traced;
        // Keeps the lines that begin with "jni". The prefix has no colon because kDone begins with
        // "jni-java".
        for (const std::string& l : Log::take())
            if (l.rfind("jni", 0) == 0) traced.push_back(l);
        EXPECT_EQ(traced, c.lines) << c.hostHasIt;
        EXPECT_EQ(callNames(),
                  c.hostHasIt ? std::vector<std::string>{"closeApp"} : std::vector<std::string>{});
    }
    EXPECT_TRUE(EngineHost::isRunning());  // the request alone changes nothing
}

TEST_F(ShellLaunchTest, BackgroundAndForegroundPauseAndResumeDirectorAndMusic) {
    launch();
    wheeloraNativeCallback();
    frames(1);
    engine::SoundEngine::shared().playBackgroundMusic("music.mp3", true);
    frames(60);
    // Drops the entries of the music's start, so that the four operations checked below come from
    // the pause and the resume alone.
    engine::SoundLog::clear();
    auto* silent = engine::SoundEngine::shared().silentBackend();
    ASSERT_NE(silent, nullptr);

    EngineHost::onPause();
    EXPECT_TRUE(Director::shared().isPaused());
    double at = silent->musicPosition();
    // Two seconds of frames, which would move the position if the music still ran.
    frames(120);
    EXPECT_DOUBLE_EQ(silent->musicPosition(), at);
    EngineHost::onResume();
    EXPECT_FALSE(Director::shared().isPaused());
    frames(1);
    EXPECT_NEAR(silent->musicPosition(), at, 1e-9);  // the first dt after resume is 0
    std::vector<engine::SoundLog::Entry> ops = engine::SoundLog::entries();
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[0].op, "pauseBackgroundMusic");
    EXPECT_EQ(ops[1].op, "pauseAllEffects");
    EXPECT_EQ(ops[2].op, "resumeBackgroundMusic");
    EXPECT_EQ(ops[3].op, "resumeAllEffects");
}

}  // namespace
