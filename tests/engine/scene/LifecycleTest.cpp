/*
 * Writes each probe's lifecycle events into one shared journal and compares it with the exact
 * order expected when scenes are swapped and nodes removed. Other tests count calls, registered
 * delegates and live objects to show that nothing outlives its node. Objects made by the factories
 * are also held by the autorelease pool, so a test that expects destruction must first step or
 * drain the pool. The journal is cleared just before the action under test, to leave out the
 * events of the setup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../EngineTest.h"
#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using testing::EngineTest;

// Shared by the whole file because destructors write to it too, even during teardown; the fixture
// therefore clears it again after the base TearDown.
std::vector<std::string> journal;

// A node that notes its lifecycle as "<tag>.<event>".
class Probe : public Layer {
  public:
    static Probe* make(int tag) {
        auto* p = new Probe;
        p->init();
        p->autorelease();
        p->setTag(tag);
        // Noted after setTag, so the entry carries the right tag.
        note(tag, "created");
        return p;
    }
    ~Probe() override { note(getTag(), "destroyed"); }
    void onEnter() override {
        // The base call comes first in these overrides and passes the event on to the children, so
        // a child's note lands before its parent's.
        Layer::onEnter();
        note(getTag(), "enter");
    }
    void onExit() override {
        Layer::onExit();
        note(getTag(), "exit");
    }
    void cleanup() override {
        Layer::cleanup();
        note(getTag(), "cleanup");
    }
    static void note(int tag, const char* what) {
        journal.push_back(std::to_string(tag) + "." + what);
    }
};

// A screen: a scene wrapping one layer, as every screen of the game is built.
Scene* screen(int tag) {
    Scene* s = Scene::create();
    Probe* layer = Probe::make(tag);
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    s->addChild(Probe::make(tag * 10));  // a nested child
    // The layer is made first but added second. So "2.created" comes before "20.created", while 20
    // enters before 2 and 10 exits before 1.
    s->addChild(layer);
    return s;
}

class LifecycleTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal.clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        journal.clear();
    }
};

TEST_F(LifecycleTest, OldLayerIsDestroyedAtTheNextSwapAfterTheNewSceneWasCreated) {
    director().runWithScene(screen(1));
    step();
    journal.clear();
    director().replaceScene(screen(2));
    // replaceScene leaves the old scene untouched until the next step, so for a while both screens
    // are alive.
    EXPECT_EQ(journal, (std::vector<std::string>{"2.created", "20.created"}));
    journal.clear();
    step();
    // The old scene exits completely, then cleans up, and is destroyed before the new one enters.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"10.exit", "1.exit", "10.cleanup", "1.cleanup",
                                        "10.destroyed", "1.destroyed", "20.enter", "2.enter"}));
    // Only the new layer takes input now.
    EXPECT_EQ(director().getTouchDispatcher()->delegateCount(), 1u);
    EXPECT_EQ(director().getKeypadDispatcher()->delegates().size(), 1u);
}

TEST_F(LifecycleTest, RemovingARunningChildExitsThenCleansUp) {
    director().runWithScene(Scene::create());
    step();
    Probe* child = Probe::make(5);
    child->addChild(Probe::make(6));
    director().getRunningScene()->addChild(child);
    EXPECT_TRUE(child->isRunning());
    journal.clear();
    director().getRunningScene()->removeChild(child, true);
    // The whole subtree exits before any of it is cleaned up.
    EXPECT_EQ(journal, (std::vector<std::string>{"6.exit", "5.exit", "6.cleanup", "5.cleanup"}));
    // Frees both probes, so child must not be used after this. Probe 5 notes its end first, in its
    // destructor body; its child 6 goes with the base class afterwards, which makes 6 the last
    // entry.
    AutoreleasePool::shared().drain();
    EXPECT_EQ(journal.back(), "6.destroyed");
    // Without cleanup: exit only, and the actions and schedules wait, paused.
    RefPtr<Probe> kept = Probe::make(7);
    // The RefPtr keeps the node alive while it has no parent, so it can be added again below.
    director().getRunningScene()->addChild(kept.get());
    int calls = 0;
    kept->schedule([&](float) { ++calls; });
    journal.clear();
    kept->removeFromParentAndCleanup(false);
    EXPECT_EQ(journal, std::vector<std::string>{"7.exit"});
    step(3);
    EXPECT_EQ(calls, 0);
    director().getRunningScene()->addChild(kept.get());
    step();
    // Adding the node again resumes its schedule: one step, one call, and none made up for the
    // three paused steps.
    EXPECT_EQ(calls, 1);
}

TEST_F(LifecycleTest, RemoveAllChildrenExitsAndReleasesEach) {
    director().runWithScene(Scene::create());
    step();
    Scene* s = director().getRunningScene();
    s->addChild(Probe::make(1));
    s->addChild(Probe::make(2));
    // Drops the pool's references, leaving the scene as the only owner. The removal itself then
    // destroys the children, with no later drain.
    AutoreleasePool::shared().drain();
    journal.clear();
    s->removeAllChildrenWithCleanup(true);
    // Siblings are handled one at a time, exit and cleanup together, and released only after the
    // last has been cleaned up.
    EXPECT_EQ(journal, (std::vector<std::string>{"1.exit", "1.cleanup", "2.exit", "2.cleanup",
                                                 "1.destroyed", "2.destroyed"}));
    EXPECT_EQ(s->getChildrenCount(), 0u);
}

TEST_F(LifecycleTest, ScheduledCallsAndActionsOfRemovedNodesNeverRun) {
    director().runWithScene(Scene::create());
    step();
    Scene* s = director().getRunningScene();
    int calls = 0;
    // The action and the scheduled call raise the same counter, so a single zero shows that
    // neither ran.
    struct Count : ActionInstant {
        explicit Count(int* c) : calls(c) {}
        void update(float) override { ++*calls; }
        int* calls;
    };
    Probe* p = Probe::make(1);
    s->addChild(p);
    p->scheduleOnce([&](float) { ++calls; }, 0.2f);
    auto* act = new Count(&calls);
    act->autorelease();
    p->runAction(act);
    p->removeFromParentAndCleanup(true);
    step(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(journal.back(), "1.destroyed");
}

TEST_F(LifecycleTest, HundredReplacementRoundTripsLeaveNothingBehind) {
    director().runWithScene(screen(1));
    step();
    director().replaceScene(screen(2));
    step();
    // The baseline includes one running screen. Screens 1 and 2 are built alike, so the count
    // after any later swap should match it.
    int settled = Ref::liveCount();
    for (int i = 0; i < 100; ++i) {
        director().replaceScene(screen(i % 2 ? 2 : 1));
        step();
        // Something scheduled and run on every screen, still pending when it goes.
        director().getRunningScene()->scheduleOnce([](float) {}, 10);
    }
    EXPECT_EQ(Ref::liveCount(), settled);
    // With the last screen gone too, no object beyond those the fixture started with may remain.
    director().reset();
    EXPECT_EQ(extraLive(), 0);
}

TEST_F(LifecycleTest, LayerDestroyedWhileRegisteredLeavesTheDispatchers) {
    director().runWithScene(Scene::create());
    step();
    {
        // Running but never exited: the destructor must still unregister.
        RefPtr<Layer> l = Layer::create();
        l->setTouchEnabled(true);
        l->setKeypadEnabled(true);
        // Called directly, without a scene, to put the layer in the running state in which it is
        // registered.
        l->onEnter();
        EXPECT_TRUE(director().getTouchDispatcher()->hasDelegate(l.get()));
        // Releases the pool's reference, so the RefPtr is the last owner and the layer dies at the
        // closing brace without onExit having been called.
        AutoreleasePool::shared().drain();
    }
    EXPECT_EQ(director().getTouchDispatcher()->delegateCount(), 0u);
    EXPECT_TRUE(director().getKeypadDispatcher()->delegates().empty());
}

}  // namespace
}  // namespace engine
