#pragma once
// The player's host over the real library, without a window: a data folder of its own, the
// local host bridge, and a start on a backend that records what is drawn (or the software
// surface, for pixels and screenshots).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "PlayerBackend.h"
#include "PlayerHost.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/host/EngineHost.h"
#include "engine/host/LocalHostBridge.h"
#include "engine/render/NullBackend.h"
#include "engine/scene/Scene.h"
#include "shell/RendererStart.h"

constexpr double kFrame = PlayerHost::kFrame;
const char* const kWheelora = "com/zennabit/wheelora/Wheelora";

inline std::string dataDir() {
    std::string d = std::string(WHEELORA_BINARY_DIR) + "/player-test-data";
    ::mkdir(d.c_str(), 0755);
    return d;
}

class PlayerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        resetLaunchForTests();
        registerRendererStart();
        engine::HostBridge::setShared(&bridge);
        PlayerHost::Options o;
        o.assetDir = dataDir();
        o.dataDir = dataDir();
        o.videoSeconds = 3;
        std::remove((o.dataDir + "/analytics.jsonl").c_str());
        host = std::make_unique<PlayerHost>(o, &bridge);
    }
    void TearDown() override {
        host.reset();
        resetLaunchForTests();
        engine::EngineHost::setBackendFactory(nullptr);
        engine::HostBridge::setShared(nullptr);
        engine::Log::setEcho(true);
    }
    void start() {
        host->start([this](int, int) {
            auto b = std::make_unique<engine::NullBackend>();
            drawn = b.get();
            return b;
        });
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) host->tick(kFrame);
    }
    // Starts, skips the launch video and lets the first scene run.
    void startToFirstScene() {
        start();
        host->keyPressed(SDLK_RETURN);
        ticks(2);
    }
    // Calls a host method as the game does.
    void callHost(const char* name, const char* sig, std::vector<engine::HostValue> args) {
        auto m = bridge.findStaticMethod(kWheelora, name, sig);
        ASSERT_TRUE(m);
        bridge.callStaticVoidMethod(*m, args);
    }
    bool sceneRuns() const { return engine::Director::shared().getRunningScene() != nullptr; }
    std::string runningName() const {
        engine::Scene* s = engine::Director::shared().getRunningScene();
        return s ? s->className() : "";
    }
    // A new host with these options, after the old one has gone and the launch is forgotten,
    // as in a new process (sound ids from 1 again).
    void remake(const PlayerHost::Options& o) {
        host.reset();
        resetLaunchForTests();
        engine::SoundEngine::shared().reset();
        registerRendererStart();
        host = std::make_unique<PlayerHost>(o, &bridge);
    }
    // The host again, playing on the built asset pack.
    void useAssetPack() {
        PlayerHost::Options o = host->options();
        o.assetDir = std::string(WHEELORA_BINARY_DIR) + "/assets";
        remake(o);
    }

    engine::LocalHostBridge bridge;
    std::unique_ptr<PlayerHost> host;
    engine::NullBackend* drawn = nullptr;
};
