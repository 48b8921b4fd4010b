// The launch as a host sees it, with the software surface of 1024 x 768 that headless hosts and
// the JVM get: the renderer start up to the first drawn frame, the same with the first scene
// (the host answering the launch video at once), and one frame of the first scene.

#include <benchmark/benchmark.h>

#include "QuietHost.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/host/EngineHost.h"
#include "engine/host/HostBridge.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "routing/NativeEntries.h"
#include "shell/RendererStart.h"

namespace {

constexpr double kFrame = 1.0 / 60;

void freshProcess() {
    engine::Log::setEcho(false);
    resetLaunchForTests();
    registerRendererStart();
    engine::HostBridge::setShared(&quietHost());
    engine::EngineHost::setPaths(WHEELORA_ASSETS, "/tmp");
}

void BM_InitToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        freshProcess();
        state.ResumeTiming();
        engine::EngineHost::init(1024, 768);
        engine::EngineHost::step(kFrame);
    }
}
BENCHMARK(BM_InitToFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(9);

void BM_InitToFirstSceneFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        freshProcess();
        state.ResumeTiming();
        engine::EngineHost::init(1024, 768);
        wheeloraNativeCallback();
        engine::EngineHost::step(kFrame);
    }
}
BENCHMARK(BM_InitToFirstSceneFrame)->Unit(benchmark::kMillisecond)->Repetitions(9);

void BM_StepFirstScene(benchmark::State& state) {
    freshProcess();
    engine::EngineHost::init(1024, 768);
    wheeloraNativeCallback();
    for (int i = 0; i < 30; ++i) engine::EngineHost::step(kFrame);
    for (auto _ : state) engine::EngineHost::step(kFrame);
}
BENCHMARK(BM_StepFirstScene)->Unit(benchmark::kMillisecond)->Repetitions(9);

// One frame of a plain scene with one large label: the cheapest first scene a launch can show.
void BM_StepTitleScene(benchmark::State& state) {
    freshProcess();
    engine::EngineHost::init(1024, 768);
    engine::Scene* scene = engine::Scene::create();
    engine::Label* title = engine::Label::create("Wheelora", "Helvetica-Bold", 64);
    title->setPosition(512, 384);
    scene->addChild(title);
    engine::Director::shared().runWithScene(scene);
    for (int i = 0; i < 30; ++i) engine::EngineHost::step(kFrame);
    for (auto _ : state) engine::EngineHost::step(kFrame);
}
BENCHMARK(BM_StepTitleScene)->Unit(benchmark::kMillisecond)->Repetitions(9);

}  // namespace

BENCHMARK_MAIN();
