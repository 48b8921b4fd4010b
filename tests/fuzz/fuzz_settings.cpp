// Feeds arbitrary bytes to the settings store as its file: it must read them (or read an empty
// store), answer for any key, and write a file that reads back with the value just set.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SettingsStore.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        Log::setEcho(false);
        const fs::path d =
            fs::temp_directory_path() / ("wheelora-fuzz-settings-" + std::to_string(getpid()));
        fs::create_directories(d);
        FileUtils::shared().setWritablePath(d.string());
        return d;
    }();
    static const bool cleaned = (std::atexit([] { fs::remove_all(dir); }), true);
    (void)cleaned;
    std::ofstream(dir / SettingsStore::kFileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    SettingsStore& store = SettingsStore::shared();
    store.reload();
    const int before = store.getIntegerForKey("level", 7);
    store.setIntegerForKey("level", before ^ 1);
    store.reload();
    if (store.getIntegerForKey("level", 7) != (before ^ 1)) __builtin_trap();
    Log::clear();
    return 0;
}
