// One touch (began, then ended) from the host, through 100 targeted handlers that all claim it.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDelegate.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Scene.h"

namespace {

// Counts the calls it receives, so a handler that claims the touch gains two per iteration, one
// for began and one for ended.
struct Claimer : engine::TouchDelegate {
    bool onTouchBegan(engine::Touch*) override {
        ++events;
        return true;
    }
    void onTouchEnded(engine::Touch*) override { ++events; }
    long events = 0;
};

void BM_TouchThrough100Handlers(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Director& director = engine::Director::shared();
    director.reset();
    director.runWithScene(engine::Scene::create());
    director.mainLoop(1.0f / 60);
    engine::TouchDispatcher& touches = *director.getTouchDispatcher();
    // Sized once and never grown: the dispatcher is given the elements' addresses, which a
    // reallocation would invalidate.
    std::vector<Claimer> handlers(100);
    // The second argument cycles through -3 to 3 (i = 0 gives -3, i = 6 gives 3, i = 7 gives -3
    // again), so handlers are not added in sorted order.
    for (std::size_t i = 0; i < handlers.size(); ++i)
        touches.addTargetedDelegate(&handlers[i], static_cast<int>(i % 7) - 3, false);
    for (auto _ : state) {
        // Both calls use id 1, so the end belongs to the touch just begun.
        touches.touchesBegan(1, 300, 200);
        touches.touchesEnded(1, 310, 210);
    }
    benchmark::DoNotOptimize(handlers[99].events);
    state.SetItemsProcessed(state.iterations());
    // The handlers are locals, so they are unregistered before they are destroyed on return.
    touches.removeAllDelegates();
    director.reset();
}
BENCHMARK(BM_TouchThrough100Handlers);

}  // namespace

BENCHMARK_MAIN();
