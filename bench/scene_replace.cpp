// One scene replacement: a new 200-node screen is built, swapped in at the next frame, and the
// old one exits, is cleaned up and destroyed.

#include <benchmark/benchmark.h>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

// A long action, so that every node has something to stop on the way out.
class Wait : public engine::ActionInterval {
  public:
    static Wait* create() {
        auto* w = new Wait;
        w->initWithDuration(60);
        w->autorelease();
        return w;
    }
};

engine::Scene* buildScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    scene->addChild(layer);
    // A scene, a layer and 198 nodes in two levels, each with an action and a one-shot.
    for (int i = 0; i < 18; ++i) {
        engine::Node* group = engine::Node::create();
        group->setPosition(i * 50.0f, 100);
        layer->addChild(group, i % 3, 100 + i);
        for (int j = 0; j < 10; ++j) {
            engine::Node* n = engine::Node::create();
            n->setContentSize(engine::Size(40, 40));
            n->setRotation(j * 10.0f);
            group->addChild(n, j - 5, j);
            n->runAction(Wait::create());
            n->scheduleOnce([](float) {}, 30);
        }
    }
    return scene;
}

void BM_ReplaceA200NodeScene(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Director& director = engine::Director::shared();
    director.reset();
    director.runWithScene(buildScene());
    director.mainLoop(1.0f / 60);
    for (auto _ : state) {
        director.replaceScene(buildScene());
        director.mainLoop(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations());
    director.reset();
}
BENCHMARK(BM_ReplaceA200NodeScene);

}  // namespace

BENCHMARK_MAIN();
