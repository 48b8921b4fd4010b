// The tour with the GLES backend: taken headless by the player with both renderers, the two sets
// of screenshots agree; and on every screen of it the drawing context is destroyed and made anew
// (the renderer start again, as an Android host after its surface came back), after which the
// next frame is the frame before the loss.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "PlayerScript.h"
#include "PlayerWindow.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/GlesOffscreenContext.h"

namespace {

namespace fs = std::filesystem;

std::string packDir() {
    return std::string(WHEELORA_BINARY_DIR) + "/assets";
}

engine::GlesBackend* glesInUse() {
    auto* wrapper = dynamic_cast<PlayerBackend*>(engine::EngineHost::backend());
    return wrapper ? dynamic_cast<engine::GlesBackend*>(&wrapper->inner()) : nullptr;
}

// The player's host on the asset pack with a data folder of its own (these tests run beside the
// other player tests, in another process).
class GlesTourTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        resetLaunchForTests();
        engine::SoundEngine::shared().reset();
        registerRendererStart();
        engine::HostBridge::setShared(&bridge);
        PlayerHost::Options o;
        o.assetDir = packDir();
        o.dataDir = std::string(WHEELORA_BINARY_DIR) + "/gles-tour-data";
        fs::create_directories(o.dataDir);
        host = std::make_unique<PlayerHost>(o, &bridge);
    }
    void TearDown() override {
        host.reset();
        resetLaunchForTests();
        engine::EngineHost::setBackendFactory(nullptr);
        engine::HostBridge::setShared(nullptr);
        engine::Log::setEcho(true);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) host->tick(kFrame);
    }
    std::string runningName() const {
        engine::Scene* s = engine::Director::shared().getRunningScene();
        return s ? s->className() : "";
    }

    engine::LocalHostBridge bridge;
    std::unique_ptr<PlayerHost> host;
};

TEST_F(GlesTourTest, BothRenderersTakeTheTourWithinThePixelDiffsTolerance) {
    if (!fs::exists(packDir() + "/UnitMenuList.plist")) GTEST_SKIP() << "no asset pack";
    if (!engine::GlesOffscreenContext::create(16, 16)) GTEST_SKIP() << "no EGL context here";
    const std::string root = std::string(WHEELORA_BINARY_DIR) + "/tour-renderers";
    fs::remove_all(root);
    const std::string tour = std::string(WHEELORA_SOURCE_DIR) + "/player/tour.script";
    std::string both;
    for (const char* renderer : {"software", "gles"}) {
        const std::string out = root + "/" + renderer;
        fs::create_directories(out + "/data");
        both += std::string(WHEELORA_PLAYER_EXE) + " --headless --mute --seed 7 --renderer " +
                renderer + " --script " + tour + " --assets " + packDir() + " --out " + out +
                " --data " + out + "/data >" + out + ".log 2>&1 & ";
    }
    ASSERT_EQ(std::system((both + "wait").c_str()), 0);
    // Per channel, 8 of 255 absorbs the two renderers' rounding of blends and tints; the edges of
    // pictures scaled or turned at fractional positions may fall a pixel apart, at most 0.1 % of a
    // screenshot (the worst screen has 0.09 %).
    const std::string diff = std::string(WHEELORA_PIXELDIFF_EXE) + " --tolerance 8 --allow 0.1 " +
                             root + "/software " + root + "/gles >" + root + "/diff.txt";
    const int rc = std::system(diff.c_str());
    std::ifstream report(root + "/diff.txt");
    std::string text((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rc, 0) << text;
    // Every screen was taken with both.
    EXPECT_EQ(text.find("missing"), std::string::npos) << text;
    EXPECT_NE(text.find("75-"), std::string::npos) << text;
}

TEST_F(GlesTourTest, OnEveryScreenANewContextShowsTheFrameBeforeTheLoss) {
    if (!fs::exists(packDir() + "/UnitMenuList.plist")) GTEST_SKIP() << "no asset pack";
    const int w = host->options().width, h = host->options().height;
    auto context = engine::GlesOffscreenContext::create(w, h);
    if (!context) GTEST_SKIP() << "no EGL context here";
    host->start(engine::EngineHost::defaultBackendFactory());
    ASSERT_NE(glesInUse(), nullptr);
    std::ifstream tour(std::string(WHEELORA_SOURCE_DIR) + "/player/tour.script");
    ASSERT_TRUE(tour.good());
    int screens = 0;
    for (std::string line; std::getline(tour, line);) {
        std::string error;
        const auto script = PlayerScript::parse(line, &error);
        ASSERT_TRUE(script) << error;
        if (script->steps().size() != 1) continue;
        const PlayerScriptStep& step = script->steps()[0];
        if (step.kind == PlayerScriptStep::Kind::Describe) continue;
        if (step.kind != PlayerScriptStep::Kind::Snapshot) {
            script->run(*host, host->options().dataDir);
            continue;
        }
        SCOPED_TRACE(step.name);
        ++screens;
        std::vector<std::uint8_t> before, after;
        // The frame before the loss, drawn with no time passing (the player's overlay shows the
        // host's clock of the previous tick until it draws again).
        engine::EngineHost::step(0);
        ASSERT_TRUE(glesInUse()->readPixels(before));
        // The surface goes away with its context: a frame then is not drawn, and says so once.
        context.reset();
        engine::Log::clear();
        engine::EngineHost::step(0);
        engine::EngineHost::step(0);
        EXPECT_EQ(engine::Log::count("its context is not current on this thread"), 1);
        // The host makes a new context current and starts the renderer again.
        context = engine::GlesOffscreenContext::create(w, h);
        ASSERT_NE(context, nullptr);
        engine::EngineHost::init(w, h);
        engine::GlesBackend* gles = glesInUse();
        ASSERT_NE(gles, nullptr);
        EXPECT_EQ(engine::Log::count("first start"), 0);  // nothing restarts
        engine::EngineHost::step(0);
        ASSERT_TRUE(gles->readPixels(after));
        // Every texture on screen was uploaded again: a blank one would show as a difference.
        EXPECT_GT(gles->frameUploadedBytes(), 0u);
        ASSERT_EQ(before.size(), after.size());
        long differing = 0;
        for (std::size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i];
        EXPECT_EQ(differing, 0) << "bytes differ after the context came back";
    }
    EXPECT_GE(screens, 70);
}

TEST_F(GlesTourTest, TheGlesWindowShowsTheFrameAHeadlessGlesRunDraws) {
    if (!fs::exists(packDir() + "/UnitMenuList.plist")) GTEST_SKIP() << "no asset pack";
    auto play = [&](engine::EngineHost::BackendFactory factory) {
        host.reset();
        resetLaunchForTests();
        PlayerHost::Options o;
        o.assetDir = packDir();
        o.dataDir = std::string(WHEELORA_BINARY_DIR) + "/gles-tour-data";
        o.width = 320;
        o.height = 240;
        host = std::make_unique<PlayerHost>(o, &bridge);
        host->start(std::move(factory));
        host->keyPressed(SDLK_RETURN);
        ticks(100);  // the menu's entrance, half way: sprites scaled, moving and fading
        host->keyPressed(SDLK_ESCAPE);
        ticks(2);  // with the close confirmation over it
    };
    std::vector<std::uint8_t> headless;
    {
        auto context = engine::GlesOffscreenContext::create(320, 240);
        if (!context) GTEST_SKIP() << "no EGL context here";
        play(engine::EngineHost::defaultBackendFactory());
        ASSERT_NE(glesInUse(), nullptr);
        ASSERT_TRUE(glesInUse()->readPixels(headless));
        host.reset();
        engine::EngineHost::reset();
    }

    // A window on SDL's offscreen video driver, which makes its ES context through EGL as a
    // display's would: the window's own path, without a display.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    {
        PlayerWindow window;
        if (!window.open("test", 320, 240, PlayerWindow::Renderer::Gles)) {
            ::unsetenv("SDL_VIDEODRIVER");
            GTEST_SKIP() << "no GLES window here";
        }
        play(window.backendFactory());
        window.present("UnitMenuScene   t 1.7 s");
        std::vector<std::uint8_t> shown;
        int w = 0, h = 0;
        ASSERT_TRUE(window.readShown(shown, w, h));
        ASSERT_EQ(w, 320);
        ASSERT_EQ(h, 240);
        ASSERT_EQ(shown.size(), headless.size());
        long differing = 0;
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (i % 4 != 3 && shown[i] != headless[i]) ++differing;
        EXPECT_EQ(differing, 0);
        // No band in this window: its top row is the game's, and F2 leaves the window's size.
        EXPECT_TRUE(window.isOnGame(10, 0));
        EXPECT_EQ(window.toSurface(10, 0), engine::Vec2(10, 0));
        window.toggleStatus();
        EXPECT_EQ(window.toSurface(10, 239), engine::Vec2(10, 239));
        host.reset();
    }
    ::unsetenv("SDL_VIDEODRIVER");
}

TEST_F(GlesTourTest, TheMenuAtRestIsAHandfulOfDrawCalls) {
    if (!fs::exists(packDir() + "/UnitMenuList.plist")) GTEST_SKIP() << "no asset pack";
    auto context =
        engine::GlesOffscreenContext::create(host->options().width, host->options().height);
    if (!context) GTEST_SKIP() << "no EGL context here";
    host->start(engine::EngineHost::defaultBackendFactory());
    host->keyPressed(SDLK_RETURN);
    ticks(240);  // the entrance has played
    ASSERT_EQ(runningName(), "UnitMenuScene");
    engine::GlesBackend* gles = glesInUse();
    ASSERT_NE(gles, nullptr);
    ticks(1);
    EXPECT_LE(gles->frameDrawCalls(), 8);
    EXPECT_EQ(gles->frameUploadedBytes(), 0u);  // at rest nothing is uploaded again
}

}  // namespace
