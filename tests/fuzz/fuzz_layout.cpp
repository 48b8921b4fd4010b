// Feeds arbitrary bytes to the main menu as its layout file ("UnitMenuList.plist": the pictures
// and buttons, their frames, places and tags), over the real pack otherwise: the menu must be
// made, run a few frames and go without a crash, whatever the layout holds.
// The pack is $WHEELORA_FUZZ_PACK, else the build's own (build/assets).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/host/EngineHost.h"
#include "engine/render/NullBackend.h"
#include "menu/UnitMenuScene.h"
#include "shell/RendererStart.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kLayout = "UnitMenuList.plist";

// A pack of links to the real one, less the layout, which each input replaces.
fs::path makePack() {
    const char* env = std::getenv("WHEELORA_FUZZ_PACK");
    const fs::path pack = env ? fs::path(env) : fs::path(WHEELORA_BINARY_DIR) / "assets";
    const fs::path dir =
        fs::temp_directory_path() / ("wheelora-fuzz-layout-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(pack, ec))
        if (entry.path().filename() != kLayout)
            fs::create_symlink(entry.path(), dir / entry.path().filename());
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(
            fs::temp_directory_path() / ("wheelora-fuzz-layout-" + std::to_string(getpid())),
            ignored);
    });
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    static const fs::path dir = [] {
        Log::setEcho(false);
        const fs::path d = makePack();
        registerRendererStart();
        EngineHost::setBackendFactory([](int, int) { return std::make_unique<NullBackend>(); });
        EngineHost::setPaths(d.string(), (d / "data").string());
        EngineHost::init(1024, 768);
        return d;
    }();
    std::ofstream(dir / kLayout, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // Run as the app runs it: the menu replaces the one before, a few frames pass.
    if (UnitMenuScene* scene = UnitMenuScene::create()) {
        if (Director::shared().getRunningScene())
            Director::shared().replaceScene(scene);
        else
            Director::shared().runWithScene(scene);
        for (int frame = 0; frame < 3; ++frame) EngineHost::step(1.0 / 60);
    }
    AutoreleasePool::shared().drain();
    Log::clear();
    return 0;
}
