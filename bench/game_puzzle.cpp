// One frame of the picture puzzle while pieces fly to the tray and a picked piece's outline
// blinks: with the software surface of 1024 x 768 that headless hosts and the JVM get (update and
// draw), and with a surface that draws nothing (the logic alone: actions, scheduler, draw walk).
// The app is started as a host does and the puzzle opened from the menu with Right and Enter.

#include <benchmark/benchmark.h>

#include <memory>

#include "FrameProbes.h"
#include "QuietHost.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/host/EngineHost.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "puzzle/PuzzlePicLayer.h"
#include "routing/NativeEntries.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kEnter = 66, kRight = 22;

void steps(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
        engine::EngineHost::step(kFrame);
}

// The app up to a dealt first puzzle level with the first tray piece held by a finger.
PuzzlePicLayer* openPuzzle(bool draw) {
    startQuietApp(draw);
    engine::EngineHost::seedRandom(11);
    wheeloraNativeCallback();
    steps(0.1);
    engine::EngineHost::keyDown(kRight);
    engine::EngineHost::keyDown(kEnter);
    steps(2.0);  // the loading screen, the deal and the outlines' first second
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    auto* layer = scene && !scene->getChildren().empty()
                      ? dynamic_cast<PuzzlePicLayer*>(scene->getChildren().front().get())
                      : nullptr;
    if (!layer || layer->getTrayPieces().size() < 3) return nullptr;
    engine::Sprite* held = layer->getTrayPieces()[0].get();
    const engine::Vec2 at = engine::View::shared().designToPixel(held->getPosition());
    engine::EngineHost::touchesBegin(1, at.x, at.y);
    return layer;
}

// Sends the two pieces that are not held from their places in the picture to their slots again,
// as a deal does: half a second of moving and turning.
void flyAgain(PuzzlePicLayer* layer) {
    for (std::size_t i = 1; i < 3; ++i) {
        engine::Sprite* piece = layer->getTrayPieces()[i].get();
        const engine::Vec2 slot = piece->getPosition();
        piece->stopAllActions();
        piece->setPosition(552, 318);
        piece->runAction(engine::Spawn::create(engine::MoveTo::create(0.5f, slot),
                                               engine::RotateBy::create(0.5f, 270)));
    }
}

void runFrames(benchmark::State& state, bool draw) {
    PuzzlePicLayer* layer = openPuzzle(draw);
    if (!layer) {
        state.SkipWithError("the puzzle did not open");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 25 == 0) {
            state.PauseTiming();
            flyAgain(layer);
            state.ResumeTiming();
        }
        engine::EngineHost::step(kFrame);
    }
}

void BM_PuzzleFrameFlyingAndBlinking(benchmark::State& state) {
    runFrames(state, true);
}
BENCHMARK(BM_PuzzleFrameFlyingAndBlinking)->Unit(benchmark::kMillisecond)->Repetitions(9);

void BM_PuzzleLogicFlyingAndBlinking(benchmark::State& state) {
    runFrames(state, false);
}
BENCHMARK(BM_PuzzleLogicFlyingAndBlinking)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

BENCHMARK_MAIN();
