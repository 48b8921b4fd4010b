// Cost of one action update (one frame's ActionManager::update) for 1,000 and 10,000 running
// actions, reported per action (median of repetitions).

#include <benchmark/benchmark.h>

#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// A running scene with `count` nodes, each running the action that make() returns.
template <typename Make>
void setUp(int count, Make make) {
    Director& director = Director::shared();
    director.reset();
    Scene* scene = Scene::create();
    for (int i = 0; i < count; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        node->runAction(make(i));
    }
    director.runWithScene(scene);
    director.mainLoop(1 / 60.f);  // the scene enters; its actions take their first step next
    AutoreleasePool::shared().drain();
}

void report(benchmark::State& state) {
    state.counters["per_action"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// One leaf action per node: an endless turn (a win-screen wheel).
void BM_ActionUpdate_RotateForever(benchmark::State& state) {
    setUp(int(state.range(0)),
          [](int i) { return RepeatForever::create(RotateBy::create(1 + (i % 5) * 0.25f, 40)); });
    ActionManager* manager = Director::shared().getActionManager();
    for (auto _ : state) manager->update(1 / 60.f);
    report(state);
    Director::shared().reset();
}

// A composite per node: an endless sequence of a move, an eased scale and a pause.
void BM_ActionUpdate_SequenceForever(benchmark::State& state) {
    setUp(int(state.range(0)), [](int i) {
        return RepeatForever::create(
            Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)),
                              EaseIn::create(ScaleTo::create(0.3f + (i % 3) * 0.1f, 1.2f), 2),
                              DelayTime::create(0.2f)}));
    });
    ActionManager* manager = Director::shared().getActionManager();
    for (auto _ : state) manager->update(1 / 60.f);
    report(state);
    Director::shared().reset();
}

BENCHMARK(BM_ActionUpdate_RotateForever)
    ->Arg(1000)
    ->Arg(10000)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActionUpdate_SequenceForever)
    ->Arg(1000)
    ->Arg(10000)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
