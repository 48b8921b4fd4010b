// Costs of the property-list reader and writer and of one settings write-through.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/assets/SettingsStore.h"
#include "engine/base/Log.h"

namespace {

using engine::Plist;
using engine::PlistValue;

// A layout list like the game's: an array of dicts with a frame name, a tag and text coordinates.
PlistValue layoutList(int entries) {
    PlistValue list = PlistValue::array();
    for (int k = 0; k < entries; ++k) {
        PlistValue item = PlistValue::dict();
        item.set("name", PlistValue::string("s13thing" + std::to_string(k) + ".png"));
        item.set("tag", PlistValue::integer(100 + k));
        // Coordinates are stored as text, so asInt() has to convert them. The remainders keep them
        // inside 1024 x 768: entry 299 gets 17 * 299 = 5083, stored as "987", and 31 * 299 = 9269,
        // stored as "53".
        item.set("x-hd", PlistValue::string(std::to_string(17 * k % 1024)));
        item.set("y-hd", PlistValue::string(std::to_string(31 * k % 768)));
        list.push(item);
    }
    return list;
}

void BM_ParseLayoutXml(benchmark::State& state) {
    // Built once outside the loop, so that the timing covers parsing and not the making of the
    // text.
    std::string xml = Plist::toXml(layoutList(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        PlistValue v = Plist::parse(xml, "bench");
        // Using one field of the result keeps the compiler from dropping the parse as unused work.
        benchmark::DoNotOptimize(v[0]["x-hd"].asInt());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ParseLayoutXml)->Arg(20)->Arg(300);

void BM_WriteLayoutXml(benchmark::State& state) {
    PlistValue list = layoutList(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Plist::toXml(list));
}
BENCHMARK(BM_WriteLayoutXml)->Arg(20)->Arg(300);

void BM_LookupTextNumber(benchmark::State& state) {
    PlistValue list = layoutList(300);
    std::size_t k = 0;
    for (auto _ : state) {
        // The index wraps at the list's 300 entries: lookup 299 reads the last one and lookup 300
        // starts again at entry 0. Both numbers must change together.
        benchmark::DoNotOptimize(list[k % 300]["y-hd"].asInt());
        ++k;
    }
}
BENCHMARK(BM_LookupTextNumber);

// One setIntegerForKey: the whole store written to a temporary file, synced and renamed.
void BM_SettingsWriteThrough(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id in the name keeps benchmark runs going on at the same time out of each
    // other's directory.
    fs::path dir = fs::temp_directory_path() / ("wheelora-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::FileUtils::shared().setWritablePath(dir.string());
    engine::SettingsStore::shared().reset();
    int v = 0;
    // The rising value makes each write differ from the one before, so no pass repeats a value
    // already stored.
    for (auto _ : state) engine::SettingsStore::shared().setIntegerForKey("currentFocusIndex", v++);
    engine::SettingsStore::shared().reset();
    engine::FileUtils::shared().reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_SettingsWriteThrough)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
