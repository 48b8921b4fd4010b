// One frame (update, draw walk and software drawing at 1024 x 768) of one particle system from
// the pack's own files with n particles alive, to find how many a frame can afford: the rain of
// "successPuzzle.plist" (small tinted dots falling, a few below the screen at any time) and the
// burst of "shopwin.plist" (large additive stars), each made endless with its count set to n and
// run until the count is reached.

#include <benchmark/benchmark.h>

#include <memory>

#include "FrameProbes.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/assets/PlistValue.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/render/SdlBackend.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

constexpr float kFrame = 1 / 60.f;

void particleFrames(benchmark::State& state, const char* file) {
    Log::setEcho(false);
    Director& d = Director::shared();
    d.reset();
    View::shared().setFrameSize(1024, 768);
    View::shared().setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    FileUtils::shared().setAssetRoot(WHEELORA_ASSETS);
    std::unique_ptr<SdlBackend> backend = SdlBackend::createOffscreen(1024, 768);
    PlistValue dict = Plist::readAsset(file);
    const int n = int(state.range(0));
    dict.set("maxParticles", PlistValue::integer(n));
    dict.set("duration", PlistValue::real(-1));
    // A burst flies off in a second: keep its particles on the screen for the measure.
    if (dict["particleLifespan"].asFloat(0) < 2) {
        dict.set("speed", PlistValue::real(20));
        dict.set("speedVariance", PlistValue::real(10));
        dict.set("sourcePositionVariancex", PlistValue::real(500));
        dict.set("sourcePositionVariancey", PlistValue::real(370));
    }
    Scene* scene = Scene::create();
    ParticleSystem* p = ParticleSystem::createWithDictionary(dict, file);
    p->setPosition(512, 384);
    if (dict["particleLifespan"].asFloat(0) >= 2) p->setPosition(512, 768);
    scene->addChild(p);
    d.setRenderBackend(backend.get());
    d.runWithScene(scene);
    for (int i = 0; i < 60 * 8 && p->getParticleCount() < n; ++i) d.mainLoop(kFrame);
    AutoreleasePool::shared().drain();
    for (auto _ : state) d.mainLoop(kFrame);
    state.counters["alive"] = p->getParticleCount();
    d.setRenderBackend(nullptr);
    d.reset();
    TextureCache::shared().reset();
    SpriteFrameCache::shared().reset();
    AutoreleasePool::shared().drain();
}

void BM_ParticleFrame_Rain(benchmark::State& state) {
    particleFrames(state, "successPuzzle.plist");
}
BENCHMARK(BM_ParticleFrame_Rain)
    ->Arg(100)
    ->Arg(250)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

void BM_ParticleFrame_Stars(benchmark::State& state) {
    particleFrames(state, "shopwin.plist");
}
BENCHMARK(BM_ParticleFrame_Stars)
    ->Arg(100)
    ->Arg(250)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
