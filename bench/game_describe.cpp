// The scene description of the main menu at rest, the text a host reads and the desktop player
// digests for its record's checks (every 6 frames of a recorded run).

#include <benchmark/benchmark.h>

#include "QuietHost.h"
#include "engine/base/Log.h"
#include "engine/host/EngineHost.h"
#include "engine/host/HostBridge.h"
#include "engine/render/RenderBackend.h"
#include "routing/NativeEntries.h"
#include "shell/RendererStart.h"

namespace {

// The menu after its entrance, on a host that has every method and does nothing with the calls.
void menuAtRest() {
    engine::Log::setEcho(false);
    resetLaunchForTests();
    registerRendererStart();
    engine::HostBridge::setShared(&quietHost());
    engine::EngineHost::setBackendFactory(
        [](int, int) { return std::unique_ptr<engine::RenderBackend>(); });
    engine::EngineHost::setPaths(WHEELORA_ASSETS, "/tmp");
    engine::EngineHost::init(1024, 768);
    wheeloraNativeCallback();
    for (int i = 0; i < 4 * 60; ++i) engine::EngineHost::step(1.0 / 60);
}

void BM_DescribeMenu(benchmark::State& state) {
    menuAtRest();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = engine::EngineHost::describeScene();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_DescribeMenu)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
