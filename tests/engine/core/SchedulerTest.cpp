#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../EngineTest.h"
#include "engine/base/Clock.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::kFrame;

class SchedulerTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        director().runWithScene(scene);
        step();
        node = Node::create();
        scene->addChild(node.get());
    }
    // The frame (counted from 1 after scheduling) in which `fired` first became true.
    int framesUntil(const bool& fired, int limit = 1000) {
        for (int f = 1; f <= limit; ++f) {
            step();
            if (fired) return f;
        }
        return -1;
    }
    Scene* scene = nullptr;
    RefPtr<Node> node;
};

TEST_F(SchedulerTest, OneShotsFireInTheFrameTheirDelayIsReached) {
    // The first update counts zero, so a delay d fires in frame 1 + d*60, also after a long
    // wait summed from float frame times.
    for (float delay : {0.0f, kFrame, 0.5f, 1.0f, 2.5f, 10.0f, 60.0f}) {
        SCOPED_TRACE(delay);
        bool fired = false;
        float got = -1;
        node->scheduleOnce(
            [&](float elapsed) {
                fired = true;
                got = elapsed;
            },
            delay);
        EXPECT_EQ(framesUntil(fired, 5000), 1 + static_cast<int>(std::lround(delay * 60)));
        EXPECT_NEAR(got, delay, 1e-3);
        EXPECT_FALSE(node->isScheduled(""));
    }
}

TEST_F(SchedulerTest, OneShotScheduledDuringAnUpdateStartsCountingInTheNext) {
    std::vector<int> frames;
    int frame = 0;
    node->schedule([&](float) { ++frame; }, 0, "counter");
    node->scheduleOnce(
        [&](float) {
            frames.push_back(frame);
            node->scheduleOnce([&](float) { frames.push_back(frame); }, 0);
        },
        0);
    step(3);
    // The counter runs before the one-shots of its update: frame 1 runs the outer call, frame 2
    // the inner one (scheduled during frame 1, first counted in frame 2).
    EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

TEST_F(SchedulerTest, IntervalsCarryTheExcessAndCatchUpOnALongFrame) {
    std::vector<double> times;
    node->schedule(
        [&](float dt) {
            times.push_back(Clock::now());
            EXPECT_FLOAT_EQ(dt, 0.25f);
        },
        0.25f, "tick");
    step(1);  // the zero first update
    double start = Clock::now();
    step(60);  // one second of frames: 4 ticks, at 15, 30, 45, 60 frames
    ASSERT_EQ(times.size(), 4u);
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - start, 0.25 * (i + 1), kFrame * 1.01);
    times.clear();
    step(1, 1.0f);  // one long frame covers four intervals
    EXPECT_EQ(times.size(), 4u);
    times.clear();
    step(1, 0.3f);  // 0.3: one tick, 0.05 carried over
    step(1, 0.2f);  // 0.25: the next tick exactly here
    EXPECT_EQ(times.size(), 2u);
}

TEST_F(SchedulerTest, EveryFrameTimerAndUpdateGetTheFrameDtAfterAZeroFirst) {
    struct Updating : Node {
        void update(float dt) override { dts.push_back(dt); }
        std::vector<float> dts;
    };
    RefPtr<Updating> u(new Updating);
    u->release();
    scene->addChild(u.get());
    std::vector<float> timerDts;
    u->scheduleUpdate();
    u->scheduleUpdate();  // once is enough
    u->schedule([&](float dt) { timerDts.push_back(dt); });
    step(3);
    EXPECT_EQ(u->dts, (std::vector<float>{0, kFrame, kFrame}));
    EXPECT_EQ(timerDts, u->dts);
    u->unscheduleUpdate();
    step();
    EXPECT_EQ(u->dts.size(), 3u);
    EXPECT_EQ(timerDts.size(), 4u);
}

TEST_F(SchedulerTest, NamedKeysReplaceAnonymousOnesAccumulate) {
    int a = 0, b = 0, anon = 0;
    node->scheduleOnce([&](float) { ++a; }, 0, "k");
    node->scheduleOnce([&](float) { ++b; }, 0, "k");
    node->scheduleOnce([&](float) { ++anon; }, 0);
    node->scheduleOnce([&](float) { ++anon; }, 0);
    step();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(anon, 2);
    node->schedule([&](float) { ++anon; }, 0);
    node->schedule([&](float) { ++anon; }, 0);
    node->schedule([&](float) { ++a; }, 0, "named");
    node->unschedule("");  // every anonymous one, the named one stays
    step();
    EXPECT_EQ(anon, 2);
    EXPECT_EQ(a, 1);
    EXPECT_TRUE(node->isScheduled("named"));
}

TEST_F(SchedulerTest, PausedWithTheirNodeAndKeepingTheirTime) {
    bool fired = false;
    node->scheduleOnce([&](float) { fired = true; }, 0.5f);
    step(16);                                 // 0.25 s counted
    node->removeFromParentAndCleanup(false);  // off stage: paused, not cleaned
    step(120);
    EXPECT_FALSE(fired);
    scene->addChild(node.get());
    int frame = framesUntil(fired);
    EXPECT_NEAR(frame, 15, 1);
    // A schedule made while the node is off stage waits for it too.
    bool late = false;
    node->removeFromParentAndCleanup(false);
    node->scheduleOnce([&](float) { late = true; }, 0);
    step(5);
    EXPECT_FALSE(late);
    scene->addChild(node.get());
    step();
    EXPECT_TRUE(late);
}

TEST_F(SchedulerTest, RemovalDuringAnUpdateIsSafe) {
    RefPtr<Node> other = Node::create();
    scene->addChild(other.get());
    int selfCalls = 0, otherCalls = 0;
    // The first timer unschedules itself and everything of the other node, in the same update.
    node->schedule(
        [&](float) {
            ++selfCalls;
            node->unschedule("self");
            other->unscheduleAllSchedules();
        },
        0, "self");
    other->schedule([&](float) { ++otherCalls; }, 0, "x");
    other->scheduleUpdate();
    step(3);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 0);
    EXPECT_EQ(director().getScheduler()->countForTarget(other.get()), 0);
}

TEST_F(SchedulerTest, CallsOnRemovedOrDestroyedNodesNeverRun) {
    int calls = 0;
    Node* removed = Node::create();
    scene->addChild(removed);
    removed->scheduleOnce([&](float) { ++calls; }, 0.1f);
    removed->schedule([&](float) { ++calls; }, 0);
    scene->removeChild(removed);  // cleanup: its schedules go; it is destroyed now
    {
        RefPtr<Node> destroyed = Node::create();
        destroyed->scheduleOnce([&](float) { ++calls; }, 0);
    }
    AutoreleasePool::shared().drain();
    // A node destroyed during an update by another callback, before its own turn.
    RefPtr<Node> victim = Node::create();
    scene->addChild(victim.get());
    node->scheduleOnce([&](float) { victim->removeFromParentAndCleanup(true), victim = nullptr; },
                       0);
    victim->scheduleOnce([&](float) { ++calls; }, 0);
    step(20);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(victim, nullptr);
}

TEST_F(SchedulerTest, CallbackCapturesReleasedByTheSweepMayDestroyNodes) {
    // The only reference of `held` lives in the callback; when the one-shot has run and is swept
    // away, `held` is destroyed and its destructor unschedules its own entries.
    RefPtr<Node> held = Node::create();
    held->schedule([](float) {}, 1.0f, "own");
    bool ran = false;
    node->scheduleOnce([keep = held, &ran](float) { ran = true; }, 0);
    Node* raw = held.get();
    held = nullptr;
    EXPECT_EQ(director().getScheduler()->countForTarget(raw), 1);
    step();
    EXPECT_TRUE(ran);
    EXPECT_EQ(director().getScheduler()->countForTarget(raw), 0);
}

}  // namespace
}  // namespace engine
