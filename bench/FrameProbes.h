#pragma once
// The yardsticks every frame benchmark is read against, timed in the same program run so the
// machine's load of the moment is in both: a full-screen copy of opaque texels onto the software
// surface of 1024 x 768, blended (SDL's per-pixel alpha blitter) and unblended (its row copy),
// and a memcpy of the frame's bytes. A frame's cost is quoted as a ratio to the blended copy
// (bench/ratios.py prints the ratios from a run's JSON output).
//
// Include this header in exactly one source file of a benchmark program: it registers the three
// probes.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace frame_probes {

constexpr int kW = 1024, kH = 768;

// A 1024 x 768 ARGB8888 software surface with its renderer, and a texture of opaque texels.
struct ProbeSurface {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;

    explicit ProbeSurface(SDL_BlendMode mode) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STATIC, kW, kH)
                           : nullptr;
        if (!texture) return;
        std::vector<Uint32> px(std::size_t(kW) * kH);
        for (std::size_t i = 0; i < px.size(); ++i) px[i] = 0xff000000u | Uint32(i * 2654435761u);
        SDL_UpdateTexture(texture, nullptr, px.data(), kW * 4);
        SDL_SetTextureBlendMode(texture, mode);
    }
    ~ProbeSurface() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    ProbeSurface(const ProbeSurface&) = delete;
    ProbeSurface& operator=(const ProbeSurface&) = delete;
};

inline void copyProbe(benchmark::State& state, SDL_BlendMode mode) {
    ProbeSurface p(mode);
    if (!p.texture) {
        state.SkipWithError("SDL cannot make the probe's surface");
        return;
    }
    for (auto _ : state) {
        SDL_RenderCopy(p.renderer, p.texture, nullptr, nullptr);
        SDL_RenderFlush(p.renderer);
        benchmark::DoNotOptimize(p.surface->pixels);
    }
}

inline void BM_Probe_BlendedCopy(benchmark::State& state) {
    copyProbe(state, SDL_BLENDMODE_BLEND);
}
BENCHMARK(BM_Probe_BlendedCopy)->Unit(benchmark::kMillisecond)->Repetitions(9);

inline void BM_Probe_UnblendedCopy(benchmark::State& state) {
    copyProbe(state, SDL_BLENDMODE_NONE);
}
BENCHMARK(BM_Probe_UnblendedCopy)->Unit(benchmark::kMillisecond)->Repetitions(9);

inline void BM_Probe_FrameMemcpy(benchmark::State& state) {
    std::vector<Uint32> from(std::size_t(kW) * kH, 0xff336699u), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Probe_FrameMemcpy)->Unit(benchmark::kMillisecond)->Repetitions(9);

}  // namespace frame_probes
