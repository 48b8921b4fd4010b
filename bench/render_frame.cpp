// Cost of one frame (scheduler update, draw walk and software drawing at 1024 x 768) for 200,
// 2,000 and 20,000 sprites of 32 x 32 pixels from one atlas, through the engine's SDL backend,
// against the same pictures drawn by direct SDL_RenderCopyF calls (what the engine turns
// axis-aligned sprites into) on the same kind of renderer, surface and texture format.
// BM_RenderFrame_EngineVsRaw alternates the two in one loop and reports their ratio
// (engine / raw SDL); BM_RenderFrame_Batch draws the same sprites as children of one
// SpriteBatchNode; BM_RenderFrame_WalkOnly hands the quads to a backend that draws nothing, leaving
// the engine's own work (the scene walk and the quads).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FrameProbes.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/render/SdlBackend.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace {

using namespace engine;

constexpr int kW = 1024, kH = 768, kAtlas = 256, kCell = 32;

// A 256 x 256 atlas of 64 round 32 x 32 pictures with soft (blended) edges.
std::vector<std::uint8_t> atlasPixels() {
    std::vector<std::uint8_t> px(std::size_t(kAtlas) * kAtlas * 4);
    for (int y = 0; y < kAtlas; ++y)
        for (int x = 0; x < kAtlas; ++x) {
            const float dx = float(x % kCell) - 15.5f, dy = float(y % kCell) - 15.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            std::uint8_t* p = &px[(std::size_t(y) * kAtlas + x) * 4];
            p[0] = std::uint8_t(x);
            p[1] = std::uint8_t(y);
            p[2] = std::uint8_t((x / kCell) * 30);
            p[3] = std::uint8_t(d < 12 ? 255 : d < 16 ? (16 - d) * 63 : 0);
        }
    return px;
}

struct Placement {
    int x, y;  // centre in design points (y up)
    int cell;  // which of the 64 pictures
};

std::vector<Placement> placements(int n) {
    std::vector<Placement> out;
    unsigned s = 12345;
    auto next = [&s] { return (s = s * 1103515245u + 12345u) >> 8; };
    for (int i = 0; i < n; ++i)
        out.push_back(
            {int(16 + next() % (kW - 32)), int(16 + next() % (kH - 32)), int(next() % 64)});
    return out;
}

// Takes the quads and draws nothing: what is left of a frame is the engine's own work.
class DiscardingBackend : public RenderBackend {
  public:
    void drawQuad(const Quad& quad) override { benchmark::DoNotOptimize(quad.pos[0]); }
    bool saveSnapshot(const std::string&) override { return false; }
};

// The engine side: a scene of sprites (or one batch node holding them), drawn by an offscreen
// SDL backend.
struct EngineFrame {
    std::unique_ptr<RenderBackend> backend;
    RefPtr<Texture> atlas;

    EngineFrame(int n, bool batched, bool drawn = true) {
        Log::setEcho(false);
        Director& d = Director::shared();
        d.reset();
        View::shared().setFrameSize(kW, kH);
        View::shared().setDesignResolutionSize(kW, kH, ResolutionPolicy::ExactFit);
        if (drawn)
            backend = SdlBackend::createOffscreen(kW, kH);
        else
            backend = std::make_unique<DiscardingBackend>();
        atlas = Texture::createWithRgba(kAtlas, kAtlas, atlasPixels(), false, "atlas");
        Scene* scene = Scene::create();
        Node* parent = scene;
        if (batched) {
            parent = SpriteBatchNode::createWithTexture(atlas.get(), unsigned(n));
            scene->addChild(parent);
        }
        for (const Placement& p : placements(n)) {
            SpriteFrame* f = SpriteFrame::createWithTexture(
                atlas.get(),
                Rect(float(p.cell % 8 * kCell), float(p.cell / 8 * kCell), kCell, kCell));
            Sprite* s = Sprite::createWithSpriteFrame(f);
            s->setPosition(float(p.x), float(p.y));
            parent->addChild(s);
        }
        d.setRenderBackend(backend.get());
        d.runWithScene(scene);
        d.mainLoop(1 / 60.f);
        AutoreleasePool::shared().drain();
    }
    ~EngineFrame() {
        Director::shared().setRenderBackend(nullptr);
        Director::shared().reset();
        AutoreleasePool::shared().drain();
    }
    void frame() { Director::shared().mainLoop(1 / 60.f); }
};

// The raw side: the same pictures as SDL_RenderCopyF calls on a software renderer drawing onto
// an ARGB8888 surface, as the engine's backend does.
struct RawFrame {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    std::vector<SDL_Rect> sources;
    std::vector<SDL_FRect> targets;

    explicit RawFrame(int n) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                    kAtlas, kAtlas);
        const std::vector<std::uint8_t> px = atlasPixels();
        std::vector<std::uint8_t> argb(px.size());
        SDL_ConvertPixels(kAtlas, kAtlas, SDL_PIXELFORMAT_RGBA32, px.data(), kAtlas * 4,
                          SDL_PIXELFORMAT_ARGB8888, argb.data(), kAtlas * 4);
        SDL_UpdateTexture(texture, nullptr, argb.data(), kAtlas * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        for (const Placement& p : placements(n)) {
            sources.push_back({p.cell % 8 * kCell, p.cell / 8 * kCell, kCell, kCell});
            targets.push_back(
                {float(p.x - kCell / 2), float(kH - p.y - kCell / 2), float(kCell), float(kCell)});
        }
    }
    ~RawFrame() {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void frame() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (std::size_t i = 0; i < sources.size(); ++i)
            SDL_RenderCopyF(renderer, texture, &sources[i], &targets[i]);
        SDL_RenderFlush(renderer);
    }
};

void perSprite(benchmark::State& state) {
    state.counters["per_sprite"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_RenderFrame_Engine(benchmark::State& state) {
    EngineFrame e(int(state.range(0)), false);
    for (auto _ : state) e.frame();
    perSprite(state);
}

void BM_RenderFrame_RawSdl(benchmark::State& state) {
    RawFrame r(int(state.range(0)));
    for (auto _ : state) r.frame();
    perSprite(state);
}

void BM_RenderFrame_Batch(benchmark::State& state) {
    EngineFrame e(int(state.range(0)), true);
    for (auto _ : state) e.frame();
    perSprite(state);
}

// The engine's own part of the frame: the scene walk and the quads, handed to a backend that
// draws nothing.
void BM_RenderFrame_WalkOnly(benchmark::State& state) {
    EngineFrame e(int(state.range(0)), false, false);
    for (auto _ : state) e.frame();
    perSprite(state);
}

// Engine and raw frames alternated, so both see the same machine state; reports the ratio.
void BM_RenderFrame_EngineVsRaw(benchmark::State& state) {
    EngineFrame e(int(state.range(0)), false);
    RawFrame r(int(state.range(0)));
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0, rawSeconds = 0;
    std::vector<double> pairRatios;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        e.frame();
        const auto t1 = Clock::now();
        r.frame();
        const auto t2 = Clock::now();
        const double es = std::chrono::duration<double>(t1 - t0).count();
        const double rs = std::chrono::duration<double>(t2 - t1).count();
        engineSeconds += es;
        rawSeconds += rs;
        if (rs > 0) pairRatios.push_back(es / rs);
    }
    const double n = double(state.iterations());
    state.counters["engine_ms"] = engineSeconds / n * 1e3;
    state.counters["raw_ms"] = rawSeconds / n * 1e3;
    state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
    // The median of the frames' own ratios: a load spike during one frame moves it less.
    if (!pairRatios.empty()) {
        const auto mid = pairRatios.begin() + std::ptrdiff_t(pairRatios.size() / 2);
        std::nth_element(pairRatios.begin(), mid, pairRatios.end());
        state.counters["frame_ratio"] = *mid;
    }
}

BENCHMARK(BM_RenderFrame_Engine)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame_RawSdl)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame_Batch)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame_WalkOnly)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrame_EngineVsRaw)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
