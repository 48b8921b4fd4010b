// Each screen's frame drawn by the GLES backend on Mesa's software rasteriser (llvmpipe, an
// offscreen pbuffer of 1024 x 768) beside the software backend (SDL's software renderer), in one
// run: the two are registered one after the other for every screen, so a busy machine loads both
// alike; quote their ratio. Each GLES benchmark also reports its draw calls and uploaded KiB per
// frame (draws, upload_KiB). A frame is the scheduler's update, the draw and, for GLES, glFinish
// (llvmpipe draws on its own threads: without it the frame's drawing would not be counted).
//
//   BM_MenuColdFirstFrame/R  from nativeCallback to the end of the menu's first frame, in a freshly
//                            started app (nothing loaded, nothing uploaded)
//   BM_Screen/R/N            a screen at rest, reached as the menu reaches it (the loading screen
//                            with destination N: 2 cards, 3 puzzle, 4 town, 5 choose, 6 study
//                            target; 0 is the menu itself)
// R is 0 for the software backend, 1 for GLES.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "QuietHost.h"
#include "engine/core/Director.h"
#include "engine/host/EngineHost.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/GlesOffscreenContext.h"
#include "routing/LoadingScene.h"
#include "routing/NativeEntries.h"
#include "shell/Globals.h"

namespace {

constexpr double kFrame = 1.0 / 60;
using Clock = std::chrono::steady_clock;

// The pbuffer context, current on the benchmark thread for the whole run.
bool haveContext() {
    static std::unique_ptr<engine::GlesOffscreenContext> context =
        engine::GlesOffscreenContext::create(1024, 768);
    return context != nullptr;
}

engine::GlesBackend* gles() {
    return dynamic_cast<engine::GlesBackend*>(engine::EngineHost::backend());
}

void frame() {
    engine::EngineHost::step(kFrame);
    if (gles()) glFinish();
}

void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

// A freshly started app drawing with the software backend (renderer 0) or GLES (1).
bool startApp(benchmark::State& state) {
    const bool useGles = state.range(0) == 1;
    if (useGles && !haveContext()) {
        state.SkipWithError("no EGL context");
        return false;
    }
    // As startQuietApp, with the factory of the renderer asked for.
    engine::Log::setEcho(false);
    resetLaunchForTests();
    engine::AutoreleasePool::shared().drain();
    registerRendererStart();
    engine::HostBridge::setShared(&quietHost());
    engine::EngineHost::setBackendFactory(useGles ? engine::EngineHost::defaultBackendFactory()
                                                  : engine::EngineHost::softwareBackendFactory());
    engine::EngineHost::setPaths(WHEELORA_ASSETS, "/tmp");
    engine::EngineHost::init(1024, 768);
    return true;
}

void BM_MenuColdFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        if (!startApp(state)) return;
        const auto t0 = Clock::now();
        wheeloraNativeCallback();
        frame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        if (engine::GlesBackend* g = gles())
            state.counters["upload_KiB"] = double(g->frameUploadedBytes()) / 1024;
    }
    resetLaunchForTests();
}

void BM_Screen(benchmark::State& state) {
    if (!startApp(state)) return;
    wheeloraNativeCallback();
    frames(240);  // the menu's entrance has played
    if (state.range(1) != 0) {
        _targetScene = int(state.range(1));
        engine::Director::shared().replaceScene(LoadingScene::create());
        frames(240);
    }
    long draws = 0;
    double uploaded = 0;
    for (auto _ : state) {
        frame();
        if (engine::GlesBackend* g = gles()) {
            draws += g->frameDrawCalls();
            uploaded += double(g->frameUploadedBytes());
        }
    }
    if (gles()) {
        state.counters["draws"] = double(draws) / double(state.iterations());
        state.counters["upload_KiB"] = uploaded / 1024 / double(state.iterations());
    }
    resetLaunchForTests();
}

BENCHMARK(BM_MenuColdFirstFrame)
    ->ArgName("R")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen)
    ->ArgNames({"R", "N"})
    ->ArgsProduct({{0, 1}, {0}})
    ->ArgsProduct({{0, 1}, {2}})
    ->ArgsProduct({{0, 1}, {3}})
    ->ArgsProduct({{0, 1}, {4}})
    ->ArgsProduct({{0, 1}, {5}})
    ->ArgsProduct({{0, 1}, {6}})
    ->UseRealTime()  // llvmpipe draws on threads of its own
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
