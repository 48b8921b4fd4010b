#pragma once
// A running scene with one node in it, stepped by whole frames of 1/60 s, and small probes for the
// action tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/CallFunc.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine_test {

constexpr float kFrame = 1 / 60.f;

// Records every progress value it is given, and its starts and stops.
class Probe : public engine::ActionInterval {
  public:
    static Probe* create(float duration) {
        auto* p = new Probe();
        p->initWithDuration(duration);
        p->autorelease();
        return p;
    }
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        ++starts;
    }
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }
    void update(float t) override { seen.push_back(t); }

    std::vector<float> seen;
    int starts = 0;
    int stops = 0;
};

class ActionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::shared().reset();
        engine::Log::clear();
        scene_ = engine::Scene::create();
        node_ = engine::Node::create();
        scene_->addChild(node_.get());
        engine::Director::shared().runWithScene(scene_.get());
        frame();  // the scene enters: from now on its nodes run
        ASSERT_TRUE(node_->isRunning());
        frameNumber_ = 0;
    }
    void TearDown() override { engine::Director::shared().reset(); }

    // Runs one frame of dt seconds. Frames are numbered from 1 after the set-up.
    void frame(float dt = kFrame) {
        ++frameNumber_;
        engine::Director::shared().mainLoop(dt);
    }
    // Runs n frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // A call that appends `name` to the journal.
    engine::CallFunc* note(const std::string& name) {
        return engine::CallFunc::create([this, name] { journal_.push_back(name); });
    }

    engine::RefPtr<engine::Scene> scene_;
    engine::RefPtr<engine::Node> node_;
    std::vector<std::string> journal_;
    int frameNumber_ = 0;
};

}  // namespace engine_test
