// The video story's busiest screens, one frame at a time at 1024 x 768: the elephant game (three
// glows, three vehicles, the largest animal) just after its right answer, while the particle
// burst still flies and the air animation runs (1.45 s to 1.75 s after the answer). Measured with
// the software surface (update and draw) and with the null backend (logic alone).

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/host/EngineHost.h"
#include "engine/host/HostBridge.h"
#include "engine/host/LocalHostBridge.h"
#include "engine/render/NullBackend.h"
#include "engine/scene/Scene.h"
#include "shell/Globals.h"
#include "shell/RendererStart.h"
#include "shell/routing/NativeEntries.h"
#include "video/AnimalGameLayer.h"
#include "video/VideoPlayerManagerANDROID.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// A host that has every method and does nothing with the calls.
engine::LocalHostBridge& quietHost() {
    static engine::LocalHostBridge bridge;
    static bool ready = false;
    if (!ready) {
        bridge.setMethod("com/zennabit/wheelora/Wheelora", "playVideo", "(I)V", nullptr);
        bridge.setMethod("com/zennabit/wheelora/Wheelora", "closeApp", "()V", nullptr);
        bridge.setMethod("com/zennabit/wheelora/UmengAnalytics", "sendAnalyticsMeg",
                         "(Ljava/lang/String;I)V", nullptr);
        ready = true;
    }
    bridge.clearCalls();
    return bridge;
}

void steps(int n) {
    for (int i = 0; i < n; ++i) engine::EngineHost::step(kFrame);
}

// A fresh app on the menu with the story started (the manager has cached the cloud frames).
void startStory(bool draw) {
    engine::Log::setEcho(false);
    resetLaunchForTests();
    registerRendererStart();
    engine::HostBridge::setShared(&quietHost());
    engine::EngineHost::setBackendFactory(
        draw ? engine::EngineHost::softwareBackendFactory()
             : [](int, int) { return std::make_unique<engine::NullBackend>(); });
    engine::EngineHost::setPaths(WHEELORA_ASSETS, "/tmp");
    engine::EngineHost::init(1024, 768);
    wheeloraNativeCallback();
    steps(1);
    VideoPlayerManagerANDROID::sharedManagerANDROID();
}

// The elephant game, answered 1.45 s ago: the cloud's first frame, the burst still alive.
// False when the touch missed the train.
bool elephantAnswered() {
    singleIntAndroid = 15;
    wheeloraNativeChangeScene();
    wheeloraNativeSetTouch();
    steps(30);
    engine::EngineHost::touchesBegin(1, 520, 768 - 164);  // the train
    engine::EngineHost::touchesEnd(1, 520, 768 - 164);
    steps(88);
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    auto* game = scene && !scene->getChildren().empty()
                     ? dynamic_cast<AnimalGameLayer*>(scene->getChildren().front().get())
                     : nullptr;
    return game && game->isAnswered();
}

void animalAnswerFrame(benchmark::State& state, bool draw) {
    startStory(draw);
    if (!elephantAnswered()) {
        state.SkipWithError("the elephant game was not answered");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        engine::EngineHost::step(kFrame);
        if (++frame == 18) {
            state.PauseTiming();
            elephantAnswered();
            frame = 0;
            state.ResumeTiming();
        }
    }
    engine::EngineHost::setBackendFactory(nullptr);
}

void BM_AnimalAnswerFrameDrawn(benchmark::State& state) {
    animalAnswerFrame(state, true);
}
BENCHMARK(BM_AnimalAnswerFrameDrawn)->Unit(benchmark::kMillisecond)->Repetitions(9);

void BM_AnimalAnswerFrameLogic(benchmark::State& state) {
    animalAnswerFrame(state, false);
}
BENCHMARK(BM_AnimalAnswerFrameLogic)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

BENCHMARK_MAIN();
