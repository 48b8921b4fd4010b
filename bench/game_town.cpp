// The small town with every object running at once (the six vehicles with their boards, the
// light's car, the mushroom, the bubble, the little house, the tree, the five clouds raining and
// the flower shown): one frame with the software drawing at 1024 x 768, and the logic alone (the
// same frame without a drawing surface). An object whose chain has ended is started again inside
// the timed frame, as a child touching it would, so every frame runs the whole town.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "FrameProbes.h"
#include "QuietHost.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/host/EngineHost.h"
#include "engine/host/HostBridge.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "routing/NativeEntries.h"
#include "shell/RendererStart.h"
#include "town/SmallTownLayer.h"
#include "town/SmallTownScene.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// True for the objects that are toggled once and stay so: the clouds and the flower.
bool isToggled(int tag) {
    return tag <= 9 || tag == 111;
}

// Touches every idle object for which pick(tag) holds, at its position. Walks a copy of the idle
// list: a touch takes the object it starts (and any other whose box holds the point) out of it.
template <typename Pick>
void touchIdle(SmallTownLayer* town, Pick pick) {
    const std::vector<engine::RefPtr<engine::Sprite>> idle = town->getTouchSprites();
    for (const engine::RefPtr<engine::Sprite>& sprite : idle) {
        if (pick(sprite->getTag())) town->judgeTouchSprite(sprite->getPosition());
    }
}

// Starts every idle object that runs a chain (clouds and the flower are toggled once, at the
// start, and stay raining and shown).
void startIdleObjects(SmallTownLayer* town) {
    touchIdle(town, [](int tag) { return !isToggled(tag); });
}

// The town running with every object started, on a surface from the factory.
SmallTownLayer* runningTown(engine::EngineHost::BackendFactory factory) {
    engine::Log::setEcho(false);
    resetLaunchForTests();
    registerRendererStart();
    engine::HostBridge::setShared(&quietHost());
    engine::EngineHost::setBackendFactory(std::move(factory));
    engine::EngineHost::setPaths(WHEELORA_ASSETS, "/tmp");
    engine::EngineHost::init(1024, 768);
    engine::Director::shared().runWithScene(SmallTownScene::create());
    engine::EngineHost::step(kFrame);
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    auto* town = dynamic_cast<SmallTownLayer*>(scene->getChildren().front().get());
    touchIdle(town, isToggled);
    startIdleObjects(town);
    for (int i = 0; i < 30; ++i) engine::EngineHost::step(kFrame);
    return town;
}

void runFrames(benchmark::State& state, SmallTownLayer* town) {
    for (auto _ : state) {
        startIdleObjects(town);
        engine::EngineHost::step(kFrame);
    }
    // How much ran: the actions of the town's sprites, and the idle list (clouds and flower).
    int actions = 0;
    for (const engine::RefPtr<engine::Node>& sprite : town->getTownNode()->getChildren())
        actions += sprite->numberOfRunningActions();
    state.counters["actions"] = actions;
    state.counters["idle"] = double(town->getTouchSprites().size());
    engine::EngineHost::setBackendFactory(nullptr);
}

void BM_TownFrameEverythingRunning(benchmark::State& state) {
    runFrames(state, runningTown(engine::EngineHost::softwareBackendFactory()));
}
BENCHMARK(BM_TownFrameEverythingRunning)->Unit(benchmark::kMillisecond)->Repetitions(9);

void BM_TownLogicEverythingRunning(benchmark::State& state) {
    runFrames(state,
              runningTown([](int, int) { return std::unique_ptr<engine::RenderBackend>(); }));
}
BENCHMARK(BM_TownLogicEverythingRunning)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

BENCHMARK_MAIN();
