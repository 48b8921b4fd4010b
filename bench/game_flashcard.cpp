// The flash-card book on the software surface of 1024 x 768: one frame (update and draw) while
// the deck flies in and on a sentence page (its picture animating), and the logic alone (no
// drawing) of a sentence-page frame and of a page turn.

#include <benchmark/benchmark.h>

#include "FrameProbes.h"
#include "QuietHost.h"
#include "engine/core/Director.h"
#include "engine/host/EngineHost.h"
#include "flashcard/VehicleFlashCardScene.h"
#include "routing/NativeEntries.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kRight = 22, kLeft = 21, kEnter = 66;

void frames(int n) {
    for (int i = 0; i < n; ++i) engine::EngineHost::step(kFrame);
}

// A fresh app on the software surface, the menu's Enter, and the book just made.
void openBook() {
    startQuietApp();
    wheeloraNativeCallback();
    frames(1);
    engine::EngineHost::keyDown(kEnter);
    frames(40);  // the loading screen's 0.6 s, and the book's first frame
}

// The book's first page turned to the sentence page 1, its touch block over.
void openSentencePage() {
    openBook();
    frames(60);
    engine::EngineHost::keyDown(kRight);
    frames(150);
}

void BM_FlashCardFrame_FlyIn(benchmark::State& state) {
    openBook();
    int inBook = 1;
    for (auto _ : state) {
        if (inBook >= 45) {
            // The fly-in is over by 0.8 s: a new book starts it again.
            state.PauseTiming();
            engine::Director::shared().replaceScene(VehicleFlashCardScene::create());
            frames(1);
            inBook = 1;
            state.ResumeTiming();
        }
        engine::EngineHost::step(kFrame);
        ++inBook;
    }
}
BENCHMARK(BM_FlashCardFrame_FlyIn)->Unit(benchmark::kMillisecond)->Repetitions(9);

void BM_FlashCardFrame_SentencePage(benchmark::State& state) {
    openSentencePage();
    for (auto _ : state) engine::EngineHost::step(kFrame);
}
BENCHMARK(BM_FlashCardFrame_SentencePage)->Unit(benchmark::kMillisecond)->Repetitions(9);

void BM_FlashCardLogic_SentencePage(benchmark::State& state) {
    openSentencePage();
    engine::Director::shared().setRenderBackend(nullptr);
    for (auto _ : state) engine::EngineHost::step(kFrame);
}
BENCHMARK(BM_FlashCardLogic_SentencePage)->Unit(benchmark::kNanosecond)->Repetitions(9);

// Right to page 2 and Left back to page 1, each with the frame after it.
void BM_FlashCardLogic_TurnPage(benchmark::State& state) {
    openSentencePage();
    engine::Director::shared().setRenderBackend(nullptr);
    for (auto _ : state) {
        engine::EngineHost::keyDown(kRight);
        engine::EngineHost::step(kFrame);
        engine::EngineHost::keyDown(kLeft);
        engine::EngineHost::step(kFrame);
    }
}
BENCHMARK(BM_FlashCardLogic_TurnPage)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

BENCHMARK_MAIN();
