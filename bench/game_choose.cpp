// One frame of the choose-vehicle game at its busiest, in both levels: the shelf with its labels,
// the animal and its cart, the wobbling thought bubble with the wanted picture (level 1: four
// vehicles, the one wish; level 2: six vehicles, the second wish). Measured with the update and
// the software drawing at 1024 x 768, and with the update alone (no drawing backend). Each
// repetition plays the game from its start to that moment untimed, then times 60 frames (1 s,
// all inside the bubble's open time).

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "FrameProbes.h"
#include "QuietHost.h"
#include "choose/ChooseVechicleLayer.h"
#include "choose/ChooseVechicleScene.h"
#include "engine/core/Director.h"
#include "engine/host/EngineHost.h"
#include "engine/scene/Scene.h"

namespace {

constexpr double kFrame = 1.0 / 60;

ChooseVechicleLayer* game() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<ChooseVechicleLayer*>(scene->getChildren().front().get());
}

// Steps frames until cond holds (at most 20 s of game time).
void stepUntil(const std::function<bool()>& cond) {
    for (int i = 0; i < 1200 && !cond(); ++i) engine::EngineHost::step(kFrame);
}

// A fresh app running the game, seeded, played to the given level's first wish and on into the
// busiest second of its bubble.
void playTo(int level, bool draw) {
    startQuietApp(draw);
    engine::EngineHost::seedRandom(1);
    engine::Director::shared().runWithScene(ChooseVechicleScene::create());
    auto wishFor = [](int wantedLevel, int animal) {
        stepUntil([&] {
            ChooseVechicleLayer* g = game();
            return g && g->getLevel() == wantedLevel && g->getAnimalIndex() == animal &&
                   !g->isInputLocked() && !g->getWantedTypes().empty();
        });
    };
    if (level == 2) {
        // Level 1 by the remote's drop, straight to the wanted slot.
        for (int animal = 1; animal <= 4; ++animal) {
            wishFor(1, animal);
            ChooseVechicleLayer* g = game();
            const std::vector<int>& order = g->getShelfOrder();
            for (std::size_t k = 0; k < order.size(); ++k)
                if (order[k] == g->getWantedTypes()[0])
                    g->setSelectedTag(201 + static_cast<int>(k));
            g->moveDown();
        }
    }
    wishFor(level, 1);
    // Level 1: the first wish from 2.0 s to 3.5 s; level 2: the second from 3.5 s to 5.1 s.
    const double into = level == 1 ? 0.3 : 1.8;
    for (int i = 0; i < static_cast<int>(into / kFrame); ++i) engine::EngineHost::step(kFrame);
}

void BM_ChooseFrame(benchmark::State& state) {
    playTo(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) engine::EngineHost::step(kFrame);
    engine::EngineHost::setBackendFactory(nullptr);
}
// Arguments: level, drawing (1: software drawing at 1024 x 768, 0: update alone).
BENCHMARK(BM_ChooseFrame)
    ->ArgNames({"level", "draw"})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Iterations(60)
    ->Repetitions(9)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
