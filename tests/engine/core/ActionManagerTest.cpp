/*
 * Tests how actions attached to nodes are stepped, ordered, paused, stopped and released by the
 * director's action manager. Two small actions serve as instruments: one logs the progress values
 * it receives and counts its destructions, the other calls a function. Each test attaches them to
 * nodes of a running scene, advances whole frames with step(), and then compares the logged values
 * or the journal. An action attached between frames gets its first value in the next frame, so
 * expected counts include one frame at progress zero for a non-zero duration.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../EngineTest.h"
#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/core/ActionManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::kFrame;

// An interval action that records every progress value it is given.
class Probe : public ActionInterval {
  public:
    // The pool takes over the creation reference, so a probe that is not run or held goes with the
    // next drain. Only the pointer to log is kept: the vector must outlive the probe's updates. A
    // null log records nothing.
    static Probe* make(float duration, std::vector<float>* log = nullptr) {
        auto* p = new Probe;
        p->initWithDuration(duration);
        p->autorelease();
        p->log_ = log;
        return p;
    }
    ~Probe() override { ++destroyed; }
    void update(float t) override {
        if (log_) log_->push_back(t);
        // Called after the value is logged, so a hook that stops this action does not lose the
        // value that triggered it.
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
    // Shared by all probes, hence the reset in the fixture's SetUp; without it, counts would carry
    // over from one test to the next.
    static int destroyed;

  private:
    std::vector<float>* log_ = nullptr;
};
int Probe::destroyed = 0;

// An instant action that calls a function.
class Call : public ActionInstant {
  public:
    static Call* make(std::function<void()> fn) {
        auto* c = new Call;
        c->fn_ = std::move(fn);
        c->autorelease();
        return c;
    }
    void update(float) override { fn_(); }

  private:
    std::function<void()> fn_;
};

class ActionManagerTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Probe::destroyed = 0;
        scene = Scene::create();
        director().runWithScene(scene);
        // The scene starts running only in a frame. This step makes it the running scene, so nodes
        // added afterwards are on stage at once and their actions are not paused.
        step();
    }
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    Scene* scene = nullptr;
    std::vector<std::string> journal;
};

TEST_F(ActionManagerTest, IntervalStepsStartAtZeroAndEndAtTheirDuration) {
    std::vector<float> ts;
    Node* n = addNode();
    Probe* p = Probe::make(3 * kFrame, &ts);
    n->runAction(p);
    EXPECT_TRUE(ts.empty());  // nothing until the next update
    EXPECT_EQ(p->getTarget(), n);
    step(5);
    // Five frames give four values: the first update counts zero time, the next three give 1/3,
    // 2/3 and 1. The action is removed on reaching 1, so the fifth frame adds nothing.
    ASSERT_EQ(ts.size(), 4u);
    EXPECT_FLOAT_EQ(ts[0], 0);
    EXPECT_NEAR(ts[1], 1.0f / 3, 1e-5);
    EXPECT_NEAR(ts[2], 2.0f / 3, 1e-5);
    EXPECT_FLOAT_EQ(ts[3], 1);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
    EXPECT_EQ(Probe::destroyed, 1);  // done, stopped and released
}

TEST_F(ActionManagerTest, LongIntervalsEndInTheFrameTheirDurationIsReached) {
    Node* n = addNode();
    for (float duration : {kFrame, 0.5f, 1.0f, 10.0f, 60.0f}) {
        SCOPED_TRACE(duration);
        std::vector<float> ts;
        n->runAction(Probe::make(duration, &ts));
        int frames = 0;
        // The frame limit ends the loop if an action never finishes; the longest case, 60 s, needs
        // 3601 frames.
        while (n->numberOfRunningActions() > 0 && frames < 5000) {
            step();
            ++frames;
        }
        // One zero frame plus the duration in frames, so 0.5 s takes 1 + 30 = 31. Float frame
        // times summed over a minute must not shift the end by a frame.
        EXPECT_EQ(frames, 1 + static_cast<int>(std::lround(duration * 60)));
        EXPECT_FLOAT_EQ(ts.back(), 1);
        // The value before the last must be below 1, so the end is reached once and not repeated.
        // Even the one-frame duration has two values, 0 and 1.
        EXPECT_LT(ts[ts.size() - 2], 1);
    }
}

TEST_F(ActionManagerTest, ZeroDurationAndInstantActionsFinishInTheirFirstStep) {
    std::vector<float> ts;
    int calls = 0;
    Node* n = addNode();
    n->runAction(Probe::make(0, &ts));
    n->runAction(Call::make([&] { ++calls; }));
    step(3);
    // A zero duration skips progress 0 and gets 1 straight away, and the two later frames add
    // nothing.
    EXPECT_EQ(ts, std::vector<float>{1});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
    // Negative and endless durations are refused by initWithDuration.
    Probe bad;
    EXPECT_FALSE(bad.initWithDuration(-1));
    EXPECT_FALSE(bad.initWithDuration(INFINITY));
    EXPECT_FALSE(bad.initWithDuration(NAN));
}

TEST_F(ActionManagerTest, PerTargetInRunOrderAndTargetsInOrderOfTheirFirstAction) {
    Node* a = addNode();
    Node* b = addNode();
    auto note = [&](std::string s) { return Call::make([this, s] { journal.push_back(s); }); };
    b->runAction(note("b1"));
    a->runAction(note("a1"));
    // b already has a place ahead of a, so b2 runs before a1 although it was attached after it.
    b->runAction(note("b2"));
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"b1", "b2", "a1"}));
    // b keeps its place once its actions are done.
    journal.clear();
    // This time a is given its action first, which would put a2 in front if finished targets lost
    // their place.
    a->runAction(note("a2"));
    b->runAction(note("b3"));
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"b3", "a2"}));
}

TEST_F(ActionManagerTest, ActionsRunDuringAnUpdateStartInTheNext) {
    Node* a = addNode();
    Node* b = addNode();
    a->runAction(Call::make([&] {
        journal.push_back("a");
        // One new action goes to the target being stepped and one to a target whose turn would
        // come later; both must wait for the next frame.
        a->runAction(Call::make([&] { journal.push_back("a-later"); }));
        b->runAction(Call::make([&] { journal.push_back("b-later"); }));
    }));
    step();
    EXPECT_EQ(journal, std::vector<std::string>{"a"});
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "a-later", "b-later"}));
}

TEST_F(ActionManagerTest, StoppingDuringAnUpdateIsSafe) {
    Node* a = addNode();
    std::vector<float> ts;
    Probe* second = Probe::make(1, &ts);
    Probe* first = Probe::make(1);
    // The first action stops the second, then every action of its own target, itself included.
    first->onUpdate = [&] {
        // The second action has not had its first step yet, so its log must stay empty. The next
        // call then removes the action whose update is still on the call stack.
        a->stopAction(second);
        a->stopAllActions();
    };
    a->runAction(first);
    a->runAction(second);
    step(3);
    EXPECT_TRUE(ts.empty());
    EXPECT_EQ(a->numberOfRunningActions(), 0);
    EXPECT_EQ(Probe::destroyed, 2);
}

TEST_F(ActionManagerTest, DestroyingATargetDropsItsActionsEvenMidUpdate) {
    Node* a = addNode();
    RefPtr<Node> victim = addNode();
    std::vector<float> ts;
    a->runAction(Call::make([&] {
        // Leaving without cleanup only pauses the actions, so the one destroyed probe counted
        // below shows that the node's destruction released it.
        victim->removeFromParentAndCleanup(false);  // no cleanup: only destruction drops them
        victim = nullptr;
    }));
    victim->runAction(Probe::make(1, &ts));
    step(3);
    EXPECT_TRUE(ts.empty());
    EXPECT_EQ(Probe::destroyed, 1);
    // The action of a is done, yet a is still counted as a target, in line with keeping its place
    // in the order.
    EXPECT_EQ(director().getActionManager()->targetCount(), 1u);  // only a
}

TEST_F(ActionManagerTest, PausedWithTheirNode) {
    RefPtr<Node> n = addNode();
    std::vector<float> ts;
    n->runAction(Probe::make(10 * kFrame, &ts));
    step(2);
    n->removeFromParentAndCleanup(false);
    step(30);
    // The 30 frames off stage add nothing to the two values logged before. Nine more then make 11,
    // the zero value and ten tenths, so the action resumes where it stopped.
    EXPECT_EQ(ts.size(), 2u);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    scene->addChild(n.get());
    step(9);
    EXPECT_EQ(ts.size(), 11u);
    EXPECT_FLOAT_EQ(ts.back(), 1);
    // An action run on a node off stage waits for it to enter.
    RefPtr<Node> off = Node::create();
    ts.clear();
    off->runAction(Probe::make(1, &ts));
    step(3);
    EXPECT_TRUE(ts.empty());
    scene->addChild(off.get());
    step();
    EXPECT_EQ(ts, std::vector<float>{0});
}

TEST_F(ActionManagerTest, TagsAndMisuse) {
    Node* n = addNode();
    Probe* p = Probe::make(1);
    p->setTag(7);
    n->runAction(p);
    n->runAction(Probe::make(1));
    EXPECT_EQ(n->getActionByTag(7), p);
    // The second probe was given no tag, and looking up -1 must not return it.
    EXPECT_EQ(n->getActionByTag(-1), nullptr);
    EXPECT_EQ(n->getActionByTag(8), nullptr);
    // The refused second run must not add an entry: the count below stays at 2.
    n->runAction(p);  // already running
    EXPECT_EQ(Log::count("already running"), 1);
    EXPECT_EQ(n->runAction(nullptr), nullptr);
    EXPECT_EQ(Log::count("null action"), 1);
    EXPECT_EQ(n->numberOfRunningActions(), 2);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    EXPECT_EQ(p->getTarget(), nullptr);  // stopped
    // A stopped action can run again, from its start (the manager released it: hold it).
    std::vector<float> ts;
    RefPtr<Probe> again = Probe::make(2 * kFrame, &ts);
    n->runAction(again.get());
    step(2);
    n->stopAction(again.get());
    n->runAction(again.get());
    step(1);
    // The values 0 and 0.5 come from the first run; the final 0 shows that running it again starts
    // over instead of going on to 1.
    EXPECT_EQ(ts, (std::vector<float>{0, 0.5f, 0}));
}

}  // namespace
}  // namespace engine
