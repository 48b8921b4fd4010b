// The whole tour of the player on the full pack, every call that crosses to the host checked; and
// once without each file of a fixed sample across every kind of asset: the app must start, every
// screen of the full tour must still open, nothing may crash, and a log line must name the file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "PlayerHost.h"
#include "PlayerScript.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/host/EngineHost.h"
#include "engine/host/LocalHostBridge.h"
#include "engine/render/NullBackend.h"
#include "engine/scene/Scene.h"
#include "shell/RendererStart.h"

namespace {

namespace fs = std::filesystem;
using engine::EngineHost;
using engine::Log;

// A surface that draws nothing and notes the class of every scene it is asked to draw.
class SceneNotingBackend : public engine::NullBackend {
  public:
    explicit SceneNotingBackend(std::set<std::string>* screens) : screens_(screens) {}
    void beginFrame() override {
        if (engine::Scene* s = engine::Director::shared().getRunningScene())
            screens_->insert(s->className());
    }

  private:
    std::set<std::string>* screens_;
};

struct TourRun {
    std::set<std::string> screens;
    std::vector<std::string> log;
    std::vector<engine::LocalHostCall> hostCalls;  // every call that crossed to the host
};

// Plays the tour over the pack in assetDir, one script line at a time so that the log is taken
// before it wraps.
TourRun playTour(const std::string& assetDir) {
    TourRun run;
    Log::setEcho(false);
    resetLaunchForTests();
    engine::SoundEngine::shared().reset();
    registerRendererStart();
    engine::LocalHostBridge bridge;
    engine::HostBridge::setShared(&bridge);
    PlayerHost::Options o;
    o.assetDir = assetDir;
    o.dataDir = std::string(WHEELORA_BINARY_DIR) + "/missing-asset-data";
    ::mkdir(o.dataDir.c_str(), 0755);
    fs::remove(o.dataDir + "/settings.plist");
    std::ifstream tour(std::string(WHEELORA_SOURCE_DIR) + "/player/tour.script");
    EXPECT_TRUE(tour.good());
    {
        PlayerHost host(o, &bridge);
        std::set<std::string>* screens = &run.screens;
        host.start([screens](int, int) { return std::make_unique<SceneNotingBackend>(screens); });
        for (std::string line; std::getline(tour, line);) {
            std::string error;
            const auto step = PlayerScript::parse(line, &error);
            EXPECT_TRUE(step) << error;
            if (step && step->steps().size() == 1 &&
                step->steps()[0].kind != PlayerScriptStep::Kind::Snapshot &&
                step->steps()[0].kind != PlayerScriptStep::Kind::Describe)
                step->run(host, o.dataDir);
            for (std::string& l : Log::take()) run.log.push_back(std::move(l));
        }
    }
    run.hostCalls = bridge.calls();
    resetLaunchForTests();
    EngineHost::setBackendFactory(nullptr);
    engine::HostBridge::setShared(nullptr);
    Log::setEcho(true);
    return run;
}

std::string packDir() {
    return std::string(WHEELORA_BINARY_DIR) + "/assets";
}

// The tour on the whole pack, played once for the tests of this file.
const TourRun& fullTour() {
    static const TourRun run = playTour(packDir());
    return run;
}

TEST(TourTest, OverTheWholeTourAnalyticsCarryOnlyPageAndEventNames) {
    if (!fs::exists(packDir() + "/UnitMenuList.plist")) GTEST_SKIP() << "no asset pack";
    int reports = 0;
    for (const engine::LocalHostCall& c : fullTour().hostCalls) {
        if (c.name != "sendAnalyticsMeg") {
            EXPECT_TRUE(c.name == "playVideo" || c.name == "closeApp") << c.name;
            continue;
        }
        ++reports;
        EXPECT_EQ(c.classPath, "com/zennabit/wheelora/UmengAnalytics");
        EXPECT_EQ(c.signature, "(Ljava/lang/String;I)V");
        // A name and a kind (event, page begins, page ends), and nothing else.
        ASSERT_EQ(c.args.size(), 2u);
        ASSERT_FALSE(c.args[0].isInt());
        ASSERT_TRUE(c.args[1].isInt());
        EXPECT_GE(c.args[1].asInt(), 0);
        EXPECT_LE(c.args[1].asInt(), 2);
        const std::string& name = c.args[0].asString();
        // Page and event names are words of the game ("ZBMainMenuScene",
        // "mainPage-ClickVehicleFlashCardMenu"): no long runs of digits or hex, as a device id or
        // a time would be, and no separators that would join fields.
        int run = 0, longest = 0;
        for (char ch : name) {
            run = std::isxdigit(static_cast<unsigned char>(ch)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_LT(longest, 8) << name;
        EXPECT_EQ(name.find_first_of(" ,;:=&|{}\"\t\n"), std::string::npos) << name;
    }
    EXPECT_GE(reports, 10);
}

TEST(TourTest, WithoutAnyOneFileTheTourStillOpensEveryScreenAndNamesTheFile) {
    if (!fs::exists(packDir() + "/UnitMenuList.plist")) GTEST_SKIP() << "no asset pack";
    const TourRun& full = fullTour();
    ASSERT_GE(full.screens.size(), 5u);

    // One file of each kind the pack holds: layouts, frame lists, sheets, pictures, sounds,
    // particles.
    const char* const sample[] = {
        "UnitMenuList.plist", "gamebaseimagelist.plist", "unitMenu.plist",
        "unitMenu.pvr.ccz",   "circle_focus.png",        "CFstudyImg.jpg",
        "btnAppearMusic.wav", "pubBtnClickAudio.mp3",    "shopwin.plist",
    };
    const fs::path without = fs::path(WHEELORA_BINARY_DIR) / "missing-asset-pack";
    for (const char* missing : sample) {
        SCOPED_TRACE(missing);
        ASSERT_TRUE(fs::exists(packDir() + "/" + missing));
        // The pack as links, less the one file.
        fs::remove_all(without);
        fs::create_directories(without);
        for (const auto& entry : fs::directory_iterator(packDir()))
            if (entry.path().filename() != missing)
                fs::create_symlink(entry.path(), without / entry.path().filename());

        const TourRun run = playTour(without.string());
        for (const std::string& screen : full.screens)
            EXPECT_TRUE(run.screens.count(screen)) << screen << " did not open";
        bool named = false;
        for (const std::string& line : run.log)
            named = named || line.find(missing) != std::string::npos;
        EXPECT_TRUE(named) << "no log line names " << missing;
    }
    fs::remove_all(without);
}

}  // namespace
