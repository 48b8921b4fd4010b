// One frame of each screen as the player and the JVM host draw it: the scheduler's update and the
// draw walk onto the software surface of 1024 x 768, with the real asset pack, reached as a host
// reaches it (the launch, nativeCallback, remote keys). Each benchmark reports the mean time of
// one frame (update + draw); screens that change while they are timed (the menu's entrance, the
// fade back) are timed over their whole course and reported per frame. Screens timed at rest also
// report the process's resident memory with the screen up (rss_MiB).
//
//   BM_Screen_MenuColdFirstFrame  from nativeCallback to the end of the menu's first frame, in a
//                                 freshly started app (nothing loaded)
//   BM_Screen_MenuEntrance        the menu's first 3 s (television, buttons, boards)
//   BM_Screen_MenuRest            the menu at rest
//   BM_Screen_Loading             the loading screen (kept, with no destination)
//   BM_Screen_StudyTarget         the study-target page
//   BM_Screen_ParentsPage         the parents' reading page
//   BM_Screen_FadeBack            the 0.3 s fade from the study-target page back to a new menu

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "FrameProbes.h"
#include "QuietHost.h"
#include "engine/core/Director.h"
#include "engine/host/EngineHost.h"
#include "routing/LoadingScene.h"
#include "routing/NativeEntries.h"
#include "shell/Globals.h"
#include "study/ParentsReadScene.h"

namespace {

constexpr double kFrame = 1.0 / 60;
enum Key { kBack = 4, kEnter = 66, kDown = 20 };
using Clock = std::chrono::steady_clock;

void frames(int n) {
    for (int i = 0; i < n; ++i) engine::EngineHost::step(kFrame);
}

// A freshly started app with its renderer (the default software surface), no scene yet.
void startApp() {
    startQuietApp();
}

// The launch up to the menu, with its first frame drawn.
void startAtMenu() {
    startApp();
    wheeloraNativeCallback();
    frames(1);
}

// The study-target page, opened from the menu at rest through the loading screen.
void startAtStudyTarget() {
    startAtMenu();
    frames(240);
    engine::EngineHost::keyDown(kDown);
    engine::EngineHost::keyDown(kDown);
    engine::EngineHost::keyDown(kEnter);
    frames(60);
}

// Times `n` frames after `setUp` (untimed) on every iteration; reports the mean frame.
void perFrame(benchmark::State& state, const std::function<void()>& setUp, int n,
              const std::function<void()>& beforeFrames = nullptr) {
    for (auto _ : state) {
        setUp();
        const auto t0 = Clock::now();
        if (beforeFrames) beforeFrames();
        frames(n);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s / n);
    }
    resetLaunchForTests();
}

// The process's resident memory now, in MiB (0 where /proc is not there).
double residentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Times one frame per iteration of a screen that was set up once; reports the resident memory
// with the screen up.
void steady(benchmark::State& state, const std::function<void()>& setUp) {
    setUp();
    for (auto _ : state) engine::EngineHost::step(kFrame);
    state.counters["rss_MiB"] = residentMiB();
    resetLaunchForTests();
}

void BM_Screen_MenuColdFirstFrame(benchmark::State& state) {
    perFrame(state, startApp, 1, [] { wheeloraNativeCallback(); });
}

void BM_Screen_MenuEntrance(benchmark::State& state) {
    perFrame(state, startAtMenu, 180);
}

void BM_Screen_MenuRest(benchmark::State& state) {
    steady(state, [] {
        startAtMenu();
        frames(240);
    });
}

void BM_Screen_Loading(benchmark::State& state) {
    steady(state, [] {
        startAtMenu();
        frames(240);
        _targetScene = 0;  // nowhere to go: the loading screen stays
        engine::Director::shared().replaceScene(LoadingScene::create());
        frames(60);
    });
}

void BM_Screen_StudyTarget(benchmark::State& state) {
    steady(state, [] {
        startAtStudyTarget();
        frames(60);
    });
}

void BM_Screen_ParentsPage(benchmark::State& state) {
    steady(state, [] {
        startAtMenu();
        frames(240);
        auto* scene = new ParentsReadScene();
        scene->autorelease();
        scene->init();
        engine::Director::shared().replaceScene(scene);
        frames(60);
    });
}

void BM_Screen_FadeBack(benchmark::State& state) {
    perFrame(
        state,
        [] {
            startAtStudyTarget();
            engine::EngineHost::keyDown(kBack);  // makes the new menu (its loading is not a frame)
        },
        18);
}

// A screen timed over its course is set up again for every iteration: a fixed count keeps the run
// short whatever the frame costs.
BENCHMARK(BM_Screen_MenuColdFirstFrame)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen_MenuEntrance)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen_MenuRest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen_Loading)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen_StudyTarget)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen_ParentsPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen_FadeBack)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
