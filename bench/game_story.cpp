// The video story's busiest screens, one frame at a time at 1024 x 768: the elephant game (three
// glows, three vehicles, the largest animal) just after its right answer, while the particle
// burst still flies and the air animation runs (1.45 s to 1.75 s after the answer), and the
// all-vehicles parade with both parades on screen (18 s to 21 s). Measured with the software
// surface (update and draw) and with the null backend (logic alone), each window of frames in a
// freshly started app, beside the probes of FrameProbes.h.

#include <benchmark/benchmark.h>

#include <memory>

#include "FrameProbes.h"
#include "QuietHost.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/host/EngineHost.h"
#include "engine/scene/Scene.h"
#include "routing/NativeEntries.h"
#include "shell/Globals.h"
#include "video/AllVehicleLayer.h"
#include "video/AnimalGameLayer.h"

namespace {

constexpr double kFrame = 1.0 / 60;

void steps(int n) {
    for (int i = 0; i < n; ++i) engine::EngineHost::step(kFrame);
}

// A fresh app on the menu, where the host starts the story: the mouse game runs, touches on.
void startStory(bool draw) {
    startQuietApp(draw);
    wheeloraNativeCallback();
    steps(1);
    wheeloraNativeChangeScene();
    wheeloraNativeSetTouch();
    steps(1);
}

void tapDesign(float x, float y) {
    engine::EngineHost::touchesBegin(1, x, 768 - y);
    engine::EngineHost::touchesEnd(1, x, 768 - y);
}

// A fresh app whose story has come to the screen made at `position`: the mouse game is answered
// (the bicycle), and the host answers its video request there.
void reachStory(bool draw, int position) {
    startStory(draw);
    tapDesign(306, 528);
    steps(int(3.5 * 60));
    singleIntAndroid = position;
    wheeloraNativeChangeScene();
    wheeloraNativeSetTouch();
}

// A fresh app brought to the busy moment by `setUp`; false (with the reason in `why`) when it did
// not get there or a picture of the scene is missing.
bool freshBusyScene(bool draw, bool (*setUp)(bool), const char*& why) {
    engine::Log::clear();
    if (!setUp(draw)) {
        why = "the screen did not reach its busy moment";
        return false;
    }
    if (engine::Log::contains("no frame")) {
        why = "the scene misses frames of its atlas";
        return false;
    }
    return true;
}

// Frames of a screen at its busy moment. Every `window` frames the app starts again and is
// brought to that moment anew (untimed), so every measured frame shows a complete scene made the
// way a child reaches it, never one made again inside an app that had it already.
void busyFrames(benchmark::State& state, bool draw, bool (*setUp)(bool), int window) {
    const char* why = "";
    if (!freshBusyScene(draw, setUp, why)) {
        state.SkipWithError(why);
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        engine::EngineHost::step(kFrame);
        if (++frame == window) {
            state.PauseTiming();
            const bool ok = freshBusyScene(draw, setUp, why);
            frame = 0;
            state.ResumeTiming();
            if (!ok) {
                state.SkipWithError(why);
                break;
            }
        }
    }
    engine::EngineHost::setBackendFactory(nullptr);
}

// The elephant game, answered 1.45 s ago: the cloud's first frame, the burst still alive.
// False when the touch missed the train.
bool elephantAnswered(bool draw) {
    reachStory(draw, 15);
    steps(30);
    tapDesign(520, 164);  // the train
    steps(88);
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    auto* game = scene && !scene->getChildren().empty()
                     ? dynamic_cast<AnimalGameLayer*>(scene->getChildren().front().get())
                     : nullptr;
    return game && game->isAnswered();
}

void BM_AnimalAnswerFrameDrawn(benchmark::State& state) {
    busyFrames(state, true, elephantAnswered, 18);
}
BENCHMARK(BM_AnimalAnswerFrameDrawn)->Unit(benchmark::kMillisecond)->Repetitions(9);

void BM_AnimalAnswerFrameLogic(benchmark::State& state) {
    busyFrames(state, false, elephantAnswered, 18);
}
BENCHMARK(BM_AnimalAnswerFrameLogic)->Unit(benchmark::kMicrosecond)->Repetitions(9);

// The parade, 18 s in: the near parade's train and plane and the far parade's first four vehicles
// drive, words show. False when the far parade has not come.
bool bothParades(bool draw) {
    reachStory(draw, 18);
    steps(18 * 60);
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    auto* parade = scene && !scene->getChildren().empty()
                       ? dynamic_cast<AllVehicleLayer*>(scene->getChildren().front().get())
                       : nullptr;
    return parade && parade->isRightParadeIn() && parade->getChildByTag(6);
}

void BM_ParadeFrameDrawn(benchmark::State& state) {
    busyFrames(state, true, bothParades, 180);
}
BENCHMARK(BM_ParadeFrameDrawn)->Unit(benchmark::kMillisecond)->Repetitions(9);

void BM_ParadeFrameLogic(benchmark::State& state) {
    busyFrames(state, false, bothParades, 180);
}
BENCHMARK(BM_ParadeFrameLogic)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

BENCHMARK_MAIN();
