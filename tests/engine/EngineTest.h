#pragma once
// A fixture for engine tests: every test starts and ends with a director reset, with the log's
// echo off, and steps the clock in frames of 1/60 s.

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"

namespace engine::testing {

constexpr float kFrame = 1.0f / 60;

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Director::shared().reset();
        Log::clear();
        baseline_ = Ref::liveCount();
    }
    void TearDown() override { Director::shared().reset(); }

    static Director& director() { return Director::shared(); }
    // Runs `frames` frames of dt each.
    static void step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) Director::shared().mainLoop(dt);
    }
    // Engine objects alive now beyond those alive when the test started.
    int extraLive() const { return Ref::liveCount() - baseline_; }

    int baseline_ = 0;
};

}  // namespace engine::testing
