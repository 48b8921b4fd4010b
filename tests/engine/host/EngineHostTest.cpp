/*
 * Drives EngineHost through its whole life, from calls made too early, through init, frames, input
 * and pause, to the end of the engine, and checks what reaches the Director, the layer, the
 * application and the logs. The fixture installs a factory that supplies a NullBackend as drawing
 * surface and notes each request. Input tests run a scene whose layer turns each event into a
 * string, so one comparison checks both content and order. The host is shared by the whole
 * process, so it is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/assets/FileUtils.h"
#include "engine/audio/SoundEngine.h"
#include "engine/audio/SoundLog.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/host/Application.h"
#include "engine/host/EngineHost.h"
#include "engine/render/NullBackend.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Seconds per frame at 60 frames a second.
constexpr double kFrame = 1.0 / 60;

// A layer that records the keys and touches it gets.
class InputLayer : public Layer {
  public:
    // The layer is autoreleased, so a caller has to add it to a parent to keep it, as
    // startWithLayer does.
    static InputLayer* create() {
        auto* l = new InputLayer;
        l->init();
        l->autorelease();
        return l;
    }
    // Returning true claims the touch, so that its moves and its end come here too.
    bool onTouchBegan(Touch* t) override {
        events.push_back("began " + std::to_string(t->getId()));
        return true;
    }
    void onTouchMoved(Touch* t) override {
        events.push_back("moved " + std::to_string(t->getId()));
    }
    void onTouchEnded(Touch* t) override {
        events.push_back("ended " + std::to_string(t->getId()));
    }
    void onTouchCancelled(Touch* t) override {
        events.push_back("cancelled " + std::to_string(t->getId()));
    }
    void keyBackClicked() override { events.push_back("back"); }
    void keyEnterClicked() override { events.push_back("enter"); }
    void keyDigitClicked(int d) override { events.push_back("digit " + std::to_string(d)); }
    std::vector<std::string> events;
};

// Records the pause and resume calls. An instance only has to exist: the test makes a local one
// and hands it to nobody, and the host still finds it.
class RecordingApp : public Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

class EngineHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        EngineHost::reset();
        // The factory and the hook below capture this fixture, so they must not stay installed
        // after it is gone.
        EngineHost::setBackendFactory([this](int w, int h) {
            sizes.emplace_back(w, h);
            // Whether a surface from an earlier init was still alive when this one was made.
            surfaceAliveAtMake.push_back(EngineHost::backend() != nullptr);
            auto b = std::make_unique<NullBackend>();
            // Only a borrowed pointer: the host owns the surface, so this one is valid until the
            // next init or reset.
            last = b.get();
            return b;
        });
        EngineHost::setRendererStartHook([this](int w, int h) { hookCalls.emplace_back(w, h); });
        // Each test starts with no messages, whatever the reset above logged.
        Log::clear();
        Log::take();
    }
    void TearDown() override {
        // The host is reset first, then the two lambdas that hold a pointer to this fixture are
        // removed.
        EngineHost::reset();
        EngineHost::setRendererStartHook(nullptr);
        EngineHost::setBackendFactory(nullptr);
        Log::setEcho(true);
    }
    // Starts the engine with a scene holding an input layer.
    InputLayer* startWithLayer() {
        EngineHost::init(1024, 768);
        Scene* scene = Scene::create();
        InputLayer* layer = InputLayer::create();
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        scene->addChild(layer);
        Director::shared().runWithScene(scene);
        // One frame lets the Director take up the scene before a test sends it input.
        EngineHost::step(kFrame);
        return layer;
    }

    // Width and height, in call order: what the factory was asked for and what the hook was told.
    std::vector<std::pair<int, int>> sizes, hookCalls;
    NullBackend* last = nullptr;
    std::vector<bool> surfaceAliveAtMake;
};

TEST_F(EngineHostTest, CallsBeforeInitAreLoggedAndHarmless) {
    EngineHost::step(kFrame);
    EngineHost::render();
    EngineHost::touchesBegin(1, 5, 5);
    EngineHost::touchesMove({1}, {6}, {6});
    EngineHost::onPause();
    EXPECT_TRUE(EngineHost::keyDown(66));  // the answer depends on the map alone
    EXPECT_FALSE(EngineHost::isRunning());
    EXPECT_FALSE(EngineHost::snapshot("/tmp/never.png"));
    // The early step must not move the clock.
    EXPECT_DOUBLE_EQ(Clock::now(), 0);
    EXPECT_TRUE(Log::contains("step before init"));
    EXPECT_TRUE(Log::contains("touchesBegin before init"));
    EXPECT_TRUE(Log::contains("onPause with no application"));
    // The description is still a usable answer, with null in place of the scene.
    EXPECT_NE(EngineHost::describeScene().find("\"scene\": null"), std::string::npos);
}

TEST_F(EngineHostTest, InitMakesASurfaceEachTimeAndCallsTheHook) {
    EngineHost::init(0, 768);
    EngineHost::init(800, -1);
    // A size that is zero or negative on either side is turned down before the factory is asked
    // for a surface.
    EXPECT_TRUE(sizes.empty());
    EXPECT_FALSE(EngineHost::isInitialized());
    EXPECT_EQ(Log::count("ignored"), 2);

    EngineHost::init(1280, 720);
    NullBackend* first = last;
    EXPECT_TRUE(EngineHost::isRunning());
    EXPECT_EQ(Director::shared().getRenderBackend(), first);
    EngineHost::init(1280, 720);  // the re-created drawing context
    // The old surface was gone before the new one was made in the new context, so nothing it
    // frees can reach the new one's objects.
    EXPECT_EQ(surfaceAliveAtMake, (std::vector<bool>{false, false}));
    EXPECT_EQ(Director::shared().getRenderBackend(), last);
    EXPECT_EQ(EngineHost::backend(), last);
    // The hook runs at every init, not just the first, since each one brings a new drawing
    // context.
    EXPECT_EQ(hookCalls, (std::vector<std::pair<int, int>>{{1280, 720}, {1280, 720}}));
    EXPECT_EQ(sizes.size(), 2u);

    EngineHost::step(kFrame);
    // The new surface starts its own count, and one step draws one frame on it.
    EXPECT_EQ(last->frames(), 1);
}

TEST_F(EngineHostTest, InitWithoutHookOrSurfaceStillRuns) {
    EngineHost::setRendererStartHook(nullptr);
    // A factory may return null. The host then runs without drawing, and a snapshot reports
    // failure.
    EngineHost::setBackendFactory([](int, int) { return std::unique_ptr<RenderBackend>(); });
    EngineHost::init(1024, 768);
    EXPECT_TRUE(Log::contains("no renderer-start hook"));
    EXPECT_TRUE(Log::contains("no drawing surface"));
    EngineHost::step(kFrame);
    EXPECT_TRUE(EngineHost::isRunning());
    EXPECT_FALSE(EngineHost::snapshot("/tmp/x.png"));
}

TEST_F(EngineHostTest, StepClampsBadDts) {
    EngineHost::init(1024, 768);
    struct Case {
        double dt;
        double advance;
        // Part of the expected message, or nullptr when the step must log nothing.
        const char* logged;
    };
    // Negative steps and NaN count as 0, and anything above kMaxStep is cut to it. NaN is a case
    // of its own because it compares false with every number, so a plain test for less than 0
    // would let it through.
    const Case cases[] = {
        {kFrame, kFrame, nullptr},
        {0, 0, nullptr},
        {-0.5, 0, "step of -0.5 s counts as 0"},
        {std::numeric_limits<double>::quiet_NaN(), 0, "counts as 0"},
        {1000, EngineHost::kMaxStep, "step of 1000 s clamped to 1 s"},
        {std::numeric_limits<double>::infinity(), EngineHost::kMaxStep, "clamped"},
    };
    for (const Case& c : cases) {
        Log::clear();
        // The clock runs on from case to case, so only the difference is compared.
        double before = Clock::now();
        EngineHost::step(c.dt);
        EXPECT_NEAR(Clock::now() - before, c.advance, 1e-6) << c.dt;
        if (c.logged)
            EXPECT_TRUE(Log::contains(c.logged)) << c.dt;
        else
            EXPECT_TRUE(Log::lines().empty()) << c.dt;
    }
}

TEST_F(EngineHostTest, RenderUsesTheRealClockFromTheSecondFrame) {
    EngineHost::init(1024, 768);
    EngineHost::render();
    EXPECT_DOUBLE_EQ(Clock::now(), 0);  // the first frame has no previous one
    EngineHost::render();
    // The real time between two calls is not known in advance, so only its range is checked: not
    // negative and below the largest step.
    EXPECT_GE(Clock::now(), 0);
    EXPECT_LT(Clock::now(), EngineHost::kMaxStep);
    // The first render draws as well, though it moves no time.
    EXPECT_EQ(last->frames(), 2);
}

TEST_F(EngineHostTest, KeysAnswerByTheRemoteMap) {
    InputLayer* layer = startWithLayer();
    // All ten are accepted, but only five give an event in this layer: 4 is back, 23 and 66 are
    // enter, and digits are the code less 7, so 7 gives 0 and 16 gives 9.
    for (int code : {4, 19, 20, 21, 22, 23, 66, 82, 7, 16}) EXPECT_TRUE(EngineHost::keyDown(code));
    // Codes outside the map, among them 17, the one just after the last digit. Each is refused
    // with a message and adds no event.
    for (int code : {24, 25, 0, 17, 67, -1}) {
        Log::clear();
        EXPECT_FALSE(EngineHost::keyDown(code)) << code;
        EXPECT_TRUE(Log::contains("key code " + std::to_string(code) + " is not a remote key"));
    }
    EXPECT_EQ(layer->events,
              (std::vector<std::string>{"back", "enter", "enter", "digit 0", "digit 9"}));
}

TEST_F(EngineHostTest, TouchesReachTheGameAndBadOnesAreLogged) {
    InputLayer* layer = startWithLayer();
    EngineHost::touchesBegin(3, 100, 100);
    EngineHost::touchesMove({3, 9}, {110, 0}, {110, 0});  // 9 never began
    EngineHost::touchesMove({3}, {120, 130}, {120});      // lists of different lengths
    EngineHost::touchesEnd(3, 120, 120);
    EngineHost::touchesEnd(3, 120, 120);  // already ended
    EngineHost::touchesCancel({4}, {}, {});
    // Touch 3 has an x and a y in the uneven lists, so its second move still arrives and the spare
    // x is dropped. The second end, and the cancel of a touch that never began, add nothing.
    EXPECT_EQ(layer->events,
              (std::vector<std::string>{"began 3", "moved 3", "moved 3", "ended 3"}));
    EXPECT_TRUE(Log::contains("1 ids, 2 xs and 1 ys"));
    EXPECT_TRUE(Log::contains("0 xs and 0 ys"));
    // The move of touch 9, which never began, leaves a message.
    EXPECT_GE(Log::count("9"), 1);
}

TEST_F(EngineHostTest, PauseAndResumeReachTheApplication) {
    // Made before init, so the host has an application to tell.
    RecordingApp app;
    EngineHost::init(1024, 768);
    EngineHost::onPause();
    EngineHost::onResume();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(EngineHostTest, LogsAndSoundLogAreTakenOnce) {
    EngineHost::init(1024, 768);
    // Drops what init logged, so that the text below can be compared whole.
    Log::take();
    log("first line");
    log("second line");
    EXPECT_EQ(EngineHost::takeLog(), "first line\nsecond line\n");
    EXPECT_EQ(EngineHost::takeLog(), "");

    SoundLog::take();
    // The call is recorded even with no music to pause.
    SoundEngine::shared().pauseBackgroundMusic();
    std::string sound = EngineHost::takeSoundLog();
    EXPECT_NE(sound.find("\"op\": \"pauseBackgroundMusic\""), std::string::npos);
    EXPECT_EQ(EngineHost::takeSoundLog(), "");
}

TEST_F(EngineHostTest, SetPathsLogsMissingFolders) {
    EngineHost::setPaths(WHEELORA_SOURCE_DIR, "/no/such/folder");
    EXPECT_FALSE(Log::contains("asset folder"));
    EXPECT_TRUE(Log::contains("the writable folder /no/such/folder does not exist"));
    EXPECT_EQ(FileUtils::shared().getAssetRoot(), WHEELORA_SOURCE_DIR);
    // A missing folder is reported but still set.
    EXPECT_EQ(FileUtils::shared().getWritablePath(), "/no/such/folder");
    // The paths belong to the shared FileUtils, so they are cleared for the tests that follow.
    FileUtils::shared().reset();
}

TEST_F(EngineHostTest, EndStopsTheEngine) {
    startWithLayer();
    Director::shared().end();
    EXPECT_TRUE(EngineHost::isRunning());  // until the next frame
    EngineHost::step(kFrame);
    EXPECT_FALSE(EngineHost::isRunning());
    // Stepping an ended engine must do no harm, and keys are still answered from the map, as
    // before init.
    EngineHost::step(kFrame);
    EXPECT_TRUE(EngineHost::keyDown(66));
    EXPECT_NE(EngineHost::describeScene().find("\"scene\": null"), std::string::npos);
}

}  // namespace
}  // namespace engine
