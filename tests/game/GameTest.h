#pragma once
// The game's test fixture: starts the app through EngineHost exactly as a host does (paths, the
// renderer start, the host's nativeCallback), with a local host bridge that records "playVideo",
// "closeApp" and "sendAnalyticsMeg", on the asset pack of the build, stepping frames of 1/60 s.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/SoundEngine.h"
#include "engine/audio/SoundLog.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/host/EngineHost.h"
#include "engine/host/LocalHostBridge.h"
#include "engine/render/NullBackend.h"
#include "engine/scene/Scene.h"
#include "routing/NativeEntries.h"
#include "shell/Globals.h"
#include "shell/RendererStart.h"

namespace game_test {

constexpr double kFrame = 1.0 / 60;
constexpr const char* kWheelora = "com/zennabit/wheelora/Wheelora";
constexpr const char* kUmeng = "com/zennabit/wheelora/UmengAnalytics";

// Android key codes of the remote.
enum Key { kBack = 4, kEnter = 66, kUp = 19, kDown = 20, kLeft = 21, kRight = 22, kMenu = 82 };

// One analytics report as the host received it.
struct Report {
    std::string name;
    int kind;
    bool operator==(const Report& o) const { return name == o.name && kind == o.kind; }
};

inline std::ostream& operator<<(std::ostream& os, const Report& r) {
    return os << "{" << r.name << ", " << r.kind << "}";
}

// The asset pack: the one this build generated, else the main build's.
inline std::string assetPack() {
    const std::string own = std::string(WHEELORA_BINARY_DIR) + "/assets";
    const std::string main = std::string(WHEELORA_SOURCE_DIR) + "/build/assets";
    struct stat st {};
    if (::stat((own + "/UnitMenuList.plist").c_str(), &st) == 0) return own;
    if (::stat((main + "/UnitMenuList.plist").c_str(), &st) == 0) return main;
    return "";
}

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        resetLaunchForTests();
        engine::SoundEngine::shared().reset();
        engine::SoundLog::clear();
        engine::SpriteFrameCache::shared().removeAllSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        registerRendererStart();
        engine::EngineHost::setBackendFactory(
            [](int, int) { return std::make_unique<engine::NullBackend>(); });
        bridge.setMethod(kWheelora, "playVideo", "(I)V", nullptr);
        bridge.setMethod(kWheelora, "closeApp", "()V", nullptr);
        bridge.setMethod(kUmeng, "sendAnalyticsMeg", "(Ljava/lang/String;I)V", nullptr);
        engine::HostBridge::setShared(&bridge);
        engine::Log::clear();
        pack = assetPack();
        if (pack.empty()) GTEST_SKIP() << "no asset pack: build the assets target first";
    }

    void TearDown() override {
        resetLaunchForTests();
        engine::AutoreleasePool::shared().drain();
        engine::EngineHost::setBackendFactory(nullptr);
        engine::HostBridge::setShared(nullptr);
        engine::Log::setEcho(true);
        std::error_code ec;
        for (const std::string& copy : packCopies) std::filesystem::remove_all(copy, ec);
        packCopies.clear();
    }

    // A copy of the asset pack in the build folder, in a folder named `name`: links to the pack's
    // files but those in `left`, which the test may write there itself. Removed in TearDown.
    std::string packCopyWithout(const std::string& name, const std::vector<std::string>& left) {
        namespace fs = std::filesystem;
        // Only the last part of the name counts: the copy stays in the build folder.
        const fs::path copy = fs::path(WHEELORA_BINARY_DIR) / fs::path(name).filename();
        std::error_code ec;
        fs::remove_all(copy, ec);
        fs::create_directories(copy);
        if (std::find(packCopies.begin(), packCopies.end(), copy.string()) == packCopies.end())
            packCopies.push_back(copy.string());
        for (const fs::directory_entry& file : fs::directory_iterator(assetPack())) {
            const fs::path leaf = file.path().filename();
            if (std::find(left.begin(), left.end(), leaf.string()) != left.end()) continue;
            fs::create_symlink(file.path(), copy / leaf);
        }
        return copy.string();
    }

    // Forgets the running app and everything it left in the engine, as between two tests, so
    // that a table can play each row from a fresh start; the host bridge keeps its methods.
    void relaunch() {
        resetLaunchForTests();
        engine::AutoreleasePool::shared().drain();
        engine::SoundEngine::shared().reset();
        engine::SoundLog::clear();
        engine::SpriteFrameCache::shared().removeAllSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        bridge.clearCalls();
        engine::Log::clear();
    }

    // The host's start: paths, the renderer start (which asks for video 20), no scene yet.
    void launch() {
        const std::string writable = std::string(WHEELORA_BINARY_DIR) + "/game-test-data";
        ::mkdir(writable.c_str(), 0755);
        engine::EngineHost::setPaths(pack, writable);
        engine::EngineHost::init(1024, 768);
    }

    // The launch, then the host's nativeCallback after video 20, then one frame: the menu runs.
    void launchToMenu() {
        launch();
        wheeloraNativeCallback();
        frames(1);
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::EngineHost::step(kFrame);
    }
    // Runs frames for about `seconds` (rounded to whole frames).
    static void runFor(double seconds) { frames(static_cast<int>(std::lround(seconds / kFrame))); }
    // Steps frames until cond holds (true) or `seconds` have passed (false).
    static bool runUntil(const std::function<bool()>& cond, double seconds = 12) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (cond()) return true;
            frames(1);
        }
        return cond();
    }

    static bool key(int code) { return engine::EngineHost::keyDown(code); }

    // A finger down, moved or up at a design point (origin bottom left), converted to the
    // surface's pixels as a host hands them over.
    static void touchDown(const engine::Vec2& design, int id = 1) {
        const engine::Vec2 px = engine::View::shared().designToPixel(design);
        engine::EngineHost::touchesBegin(id, px.x, px.y);
    }
    static void touchMove(const engine::Vec2& design, int id = 1) {
        const engine::Vec2 px = engine::View::shared().designToPixel(design);
        engine::EngineHost::touchesMove({id}, {px.x}, {px.y});
    }
    static void touchUp(const engine::Vec2& design, int id = 1) {
        const engine::Vec2 px = engine::View::shared().designToPixel(design);
        engine::EngineHost::touchesEnd(id, px.x, px.y);
    }
    // A tap at a design point.
    static void tap(const engine::Vec2& design, int id = 1) {
        touchDown(design, id);
        touchUp(design, id);
    }

    static engine::Scene* running() { return engine::Director::shared().getRunningScene(); }

    // The running scene's first child as T (the screen's layer), or null.
    template <typename T>
    static T* runningLayer() {
        engine::Scene* scene = running();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front().get());
    }

    // The class name of the running scene ("" when none).
    static std::string runningName() { return running() ? running()->className() : ""; }

    // The analytics reports the host received, oldest first.
    std::vector<Report> reports() const {
        std::vector<Report> out;
        for (const engine::LocalHostCall& c : bridge.callsTo("sendAnalyticsMeg"))
            out.push_back({c.args.at(0).asString(), c.args.at(1).asInt()});
        return out;
    }

    // Times (engine clock) at which the effect was played.
    static std::vector<double> effectTimes(const std::string& file) {
        std::vector<double> out;
        for (const engine::SoundLog::Entry& e : engine::SoundLog::entries())
            if (e.op == "playEffect" && e.file == file) out.push_back(e.t);
        return out;
    }

    engine::LocalHostBridge bridge;
    std::string pack;
    // The pack copies made by packCopyWithout, removed in TearDown.
    std::vector<std::string> packCopies;
};

}  // namespace game_test
