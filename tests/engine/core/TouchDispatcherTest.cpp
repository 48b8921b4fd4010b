/*
 * Checks how TouchDispatcher picks which delegates hear a finger, in what order, and what happens
 * when the set of delegates or the scene changes midway. The fixture runs an empty scene and steps
 * one frame, because touches are dropped until a scene runs. The tests then register Probes that
 * write into one shared journal, so calls to different delegates can be compared as a single
 * ordered list. beganAt, movedTo, endedAt and cancelledAt take design points, while touchesBegan,
 * touchesMoved and touchesCancelled take host pixels. A delegate hears the later events of a
 * finger if it returned true from that finger's began.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../EngineTest.h"
#include "engine/core/TouchDelegate.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/core/View.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using testing::EngineTest;

// A handler that writes each event into a shared journal as "<name>:<event><id>".
struct Probe : TouchDelegate {
    // The journal is borrowed and must outlive the probe. A probe claims its touches unless told
    // otherwise, and claims can be changed between touches.
    Probe(std::string n, std::vector<std::string>* j, bool claim = true)
        : name(std::move(n)), journal(j), claims(claim) {}
    bool onTouchBegan(Touch* t) override {
        note("began", t);
        // Runs after the journal entry but before the claim is returned, so a test can add or
        // remove delegates while the dispatcher is still walking its list.
        if (onBegan) onBegan();
        return claims;
    }
    void onTouchMoved(Touch* t) override { note("moved", t); }
    void onTouchEnded(Touch* t) override { note("ended", t); }
    void onTouchCancelled(Touch* t) override { note("cancelled", t); }
    void note(const char* what, Touch* t) {
        journal->push_back(name + ":" + what + std::to_string(t->getId()));
        // Keeps the position by value, so a test can read it after the touch has ended.
        last = t->getLocation();
    }
    std::string name;
    std::vector<std::string>* journal;
    bool claims;
    Vec2 last;
    std::function<void()> onBegan;
};

class TouchTest : public EngineTest {
  protected:
    // runWithScene alone is not enough: the scene starts with the next frame, so without the step
    // a test's first touches would be dropped.
    void SetUp() override {
        EngineTest::SetUp();
        director().runWithScene(Scene::create());
        step();
    }
    TouchDispatcher& touches() { return *director().getTouchDispatcher(); }
    // One tap in design points.
    void tap(int id, Vec2 at = {10, 10}) {
        touches().beganAt(id, at);
        touches().endedAt(id, at);
    }
    std::vector<std::string> journal;
};

TEST_F(TouchTest, SmallerPriorityFirstThenOrderAdded) {
    Probe late("late", &journal, false), first("first", &journal, false),
        second("second", &journal, false), low("low", &journal, false);
    // Added out of order on purpose. The walk goes -5, -5, 0, 10, and the two equal priorities
    // keep the order they were added in, so first comes before second.
    touches().addTargetedDelegate(&low, 10, false);
    touches().addTargetedDelegate(&first, -5, false);
    touches().addTargetedDelegate(&second, -5, false);
    touches().addTargetedDelegate(&late, 0, false);
    touches().beganAt(1, {0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"first:began1", "second:began1", "late:began1",
                                                 "low:began1"}));
    // Nobody claimed it: its end reaches no one and is no error.
    journal.clear();
    touches().endedAt(1, {0, 0});
    EXPECT_TRUE(journal.empty());
    // An unclaimed finger is still a known one, so its end must not be logged as lacking a begin.
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(TouchTest, ClaimersGetTheRestOfTheirTouchAndASwallowStopsTheWalk) {
    Probe watcher("watcher", &journal), menu("menu", &journal), layer("layer", &journal);
    // The walk runs watcher (-200), menu (-128), layer (0). The watcher claims without swallowing,
    // so the menu is asked too; the menu claims and swallows, so the layer never hears of finger
    // 3.
    touches().addTargetedDelegate(&layer, 0, false);
    touches().addTargetedDelegate(&menu, -128, true);
    touches().addTargetedDelegate(&watcher, -200, false);
    touches().beganAt(3, {1, 2});
    touches().movedTo(3, {5, 6});
    touches().endedAt(3, {7, 8});
    EXPECT_EQ(journal, (std::vector<std::string>{"watcher:began3", "menu:began3", "watcher:moved3",
                                                 "menu:moved3", "watcher:ended3", "menu:ended3"}));
    EXPECT_EQ(menu.last, Vec2(7, 8));
    // The end must also drop the touch record, or the same id could not begin again.
    EXPECT_EQ(touches().liveTouchCount(), 0u);
}

TEST_F(TouchTest, TracksSeveralFingersById) {
    Probe a("a", &journal), b("b", &journal, false);
    touches().addTargetedDelegate(&b, 0, false);
    touches().addTargetedDelegate(&a, 1, false);
    touches().beganAt(1, {0, 0});
    // Finger 1 was refused by b and so belongs to a alone. From here b claims as well, so finger 2
    // belongs to both. Claims are kept per finger: changing the answer now does not give b the
    // cancel of finger 1.
    b.claims = true;
    touches().beganAt(2, {0, 0});
    journal.clear();
    touches().cancelledAt(1, {0, 0});
    touches().endedAt(2, {0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"a:cancelled1", "b:ended2", "a:ended2"}));
}

TEST_F(TouchTest, BadSequencesAreLoggedAndIgnored) {
    Probe a("a", &journal);
    touches().addTargetedDelegate(&a, 0, false);
    // Finger 9 never began, so its move and its end are logged separately, which gives the count
    // of 2 below.
    touches().movedTo(9, {0, 0});
    touches().endedAt(9, {0, 0});
    touches().beganAt(1, {0, 0});
    // A second begin for a live id is dropped: the journal keeps a single entry for finger 1.
    touches().beganAt(1, {5, 5});
    EXPECT_EQ(Log::count("without a begin"), 2);
    EXPECT_EQ(Log::count("began twice"), 1);
    EXPECT_EQ(journal, std::vector<std::string>{"a:began1"});
    // Adding the same delegate again is refused even with another priority and swallow flag, so
    // the count stays at 1.
    touches().addTargetedDelegate(&a, 3, true);
    EXPECT_EQ(Log::count("already registered"), 1);
    EXPECT_EQ(touches().delegateCount(), 1u);
}

TEST_F(TouchTest, HandlerRemovedDuringDispatchIsNeverCalledAgain) {
    Probe first("first", &journal), second("second", &journal);
    touches().addTargetedDelegate(&first, 0, false);
    touches().addTargetedDelegate(&second, 1, false);
    touches().beganAt(1, {0, 0});  // both claim finger 1
    // The removal happens inside the walk for finger 2, before second has had its turn. It must
    // miss that began and also the end of finger 1, which it had claimed earlier. A dispatcher
    // walking a plain copy of its list would still call it.
    first.onBegan = [&] { touches().removeDelegate(&second); };
    touches().beganAt(2, {0, 0});
    touches().endedAt(1, {0, 0});
    touches().endedAt(2, {0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"first:began1", "second:began1", "first:began2",
                                                 "first:ended1", "first:ended2"}));
}

TEST_F(TouchTest, HandlerAddedDuringDispatchJoinsTheNextOne) {
    Probe first("first", &journal, false), added("added", &journal, false);
    touches().addTargetedDelegate(&first, 0, false);
    // The new delegate has the smaller priority -1, yet the walk for finger 1 is already under way
    // and must not include it. For finger 2 it takes its sorted place, ahead of first.
    first.onBegan = [&] {
        touches().addTargetedDelegate(&added, -1, false);
        first.onBegan = nullptr;
    };
    tap(1);
    tap(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:began1", "added:began2", "first:began2"}));
}

TEST_F(TouchTest, HostPixelsAreConvertedThroughTheView) {
    // Twice the 1024x768 design size on both axes, so a pixel is half a point. Pixel y grows
    // downwards and design y upwards: pixel (0, 0) becomes (0, 768) and pixel (2048, 1536) becomes
    // (1024, 0).
    View::shared().setFrameSize(2048, 1536);
    Probe a("a", &journal);
    touches().addTargetedDelegate(&a, 0, false);
    touches().touchesBegan(4, 0, 0);
    EXPECT_EQ(a.last, Vec2(0, 768));
    touches().touchesMoved({4}, {1024}, {768});
    EXPECT_EQ(a.last, Vec2(512, 384));
    // Two ids but one coordinate pair: the shortest array decides, so finger 4 is cancelled and id
    // 5 is left out, with one log line.
    touches().touchesCancelled({4, 5}, {2048}, {1536});  // arrays of unequal length
    EXPECT_EQ(a.last, Vec2(1024, 0));
    EXPECT_EQ(Log::count("using 1"), 1);
    EXPECT_EQ(journal.back(), "a:cancelled4");
}

TEST_F(TouchTest, NoInputBeforeASceneRuns) {
    // Undoes the scene start from SetUp, so that the first tap arrives with no scene at all. It is
    // dropped without a log line.
    director().reset();
    Probe a("a", &journal);
    touches().addTargetedDelegate(&a, 0, false);
    tap(1);
    director().runWithScene(Scene::create());
    EXPECT_TRUE(journal.empty());  // the scene runs from the next frame
    step();
    tap(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:began2", "a:ended2"}));
    EXPECT_TRUE(Log::lines().empty());
    touches().removeDelegate(&a);
}

TEST_F(TouchTest, NoInputWhileATransitionRuns) {
    // Answering true to isTransition is all that marks a scene as a transition; it needs no
    // animation for this test.
    struct Transition : Scene {
        bool isTransition() const override { return true; }
    };
    Probe a("a", &journal);
    touches().addTargetedDelegate(&a, 0, false);
    touches().beganAt(1, {0, 0});  // a finger down before the transition starts
    auto* t = new Transition;
    t->init();
    t->autorelease();
    director().replaceScene(t);
    // replaceScene takes effect with the frame, so the transition is running only after this step.
    step();
    // Finger 1 was claimed by a, but its move and end are withheld as well, not just new touches
    // such as finger 2.
    touches().movedTo(1, {1, 1});
    touches().endedAt(1, {1, 1});
    tap(2);
    EXPECT_EQ(journal, std::vector<std::string>{"a:began1"});
    EXPECT_TRUE(Log::lines().empty());  // the ids stay known, so nothing is "without a begin"
    // Once an ordinary scene runs again, new touches get through without registering the delegate
    // anew.
    director().replaceScene(Scene::create());
    step();
    tap(3);
    EXPECT_EQ(journal.back(), "a:ended3");
    touches().removeDelegate(&a);
}

TEST_F(TouchTest, LayerRegistersWithItsPriorityWhileOnStage) {
    struct TouchLayer : Layer {
        void registerWithTouchDispatcher() override {
            // One above the smallest 32-bit int, which leaves the probe below room to sit directly
            // behind it at -2147483646.
            Director::shared().getTouchDispatcher()->addTargetedDelegate(this, -2147483647, false);
        }
        bool onTouchBegan(Touch*) override {
            ++began;
            return true;
        }
        int began = 0;
    };
    auto* layer = new TouchLayer;
    layer->init();
    layer->autorelease();
    layer->setTouchEnabled(true);
    EXPECT_FALSE(touches().hasDelegate(layer));  // not running yet
    // The scene is already running, so adding the layer brings it on stage at once and triggers
    // the registration that setTouchEnabled had to put off.
    director().getRunningScene()->addChild(layer);
    EXPECT_TRUE(touches().hasDelegate(layer));
    Probe before("before", &journal, false);
    touches().addTargetedDelegate(&before, -2147483647 + 1, false);
    tap(1);
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(journal.size(), 1u);  // after the layer: a greater priority
    // On stage the switch acts at once in both directions, with no frame in between.
    layer->setTouchEnabled(false);
    EXPECT_FALSE(touches().hasDelegate(layer));
    layer->setTouchEnabled(true);
    EXPECT_TRUE(touches().hasDelegate(layer));
    // Leaving the stage must unregister the layer although its touch switch is still on.
    layer->removeFromParentAndCleanup(true);
    EXPECT_FALSE(touches().hasDelegate(layer));
    touches().removeDelegate(&before);
}

}  // namespace
}  // namespace engine
