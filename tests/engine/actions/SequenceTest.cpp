// Sequences: when each step runs, long frames, progress split across inner actions, stops from
// callbacks, and refused input.

#include <cmath>

#include "ActionFixture.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/AutoreleasePool.h"

using namespace engine;
using engine_test::ActionTest;
using engine_test::kFrame;
using engine_test::Probe;

namespace {

using SequenceTest = ActionTest;

// `runAction` starts the sequence but runs no callback itself, so a caller can finish its own work
// before the first step takes effect.
TEST_F(SequenceTest, CallAtTheHeadRunsInTheNextUpdate) {
    node_->runAction(Sequence::create({note("a"), DelayTime::create(1), note("b")}));
    EXPECT_TRUE(journal_.empty()) << "nothing runs before the next update";
    frame();
    EXPECT_EQ(journal_, (std::vector<std::string>{"a"}));
}

// "Delay d, then call" fires in the first update at which d seconds have accumulated since the
// first step (frame 1, zero elapsed): frame 1 + d * 60.
struct DelayCase {
    // In seconds. The frame beside it counts from 1, so a delay of 0.3 s gives 1 + 18 = 19 and a
    // delay of zero gives 1.
    float delay;
    int firingFrame;
};

// Joins the shared fixture with a parameter source, so each delay gets its own node, scene and
// journal.
class DelayThenCall : public ActionTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayThenCall, FiresWhenTheDelayHasAccumulated) {
    const DelayCase c = GetParam();
    node_->runAction(Sequence::create(DelayTime::create(c.delay), note("call")));
    // Stopping one frame short and then taking a single step pins the call to one exact frame. The
    // five frames after that show that it does not fire again.
    frames(c.firingFrame - 1);
    EXPECT_TRUE(journal_.empty()) << "early, delay " << c.delay;
    frame();
    EXPECT_EQ(journal_.size(), 1u) << "delay " << c.delay;
    frames(5);
    EXPECT_EQ(journal_.size(), 1u);
    EXPECT_EQ(node_->numberOfRunningActions(), 0);
}

// The long delays are the demanding ones: 20 s is the sum of 1200 frame times, and the rounding
// gathered on the way must not push the call into a neighbouring frame.
INSTANTIATE_TEST_SUITE_P(Delays, DelayThenCall,
                         ::testing::Values(DelayCase{0, 1}, DelayCase{0.3f, 19},
                                           DelayCase{0.6f, 37}, DelayCase{1, 61},
                                           DelayCase{1.5f, 91}, DelayCase{3.5f, 211},
                                           DelayCase{20, 1201}));

TEST_F(SequenceTest, StepsOfACallChainFireAtTheirAccumulatedTimes) {
    // The shape of a menu entrance: calls separated by delays, two calls back to back.
    std::vector<std::pair<std::string, int>> fired;
    // `name` is copied because the callback outlives this helper's argument, while `fired`
    // outlives the callbacks' use. The frame number is read when the call runs, not when it is
    // made.
    auto at = [&](const std::string& name) {
        return CallFunc::create([this, &fired, name] { fired.emplace_back(name, frameNumber_); });
    };
    node_->runAction(
        Sequence::create({at("tv"), DelayTime::create(0.3f), at("buttons"), DelayTime::create(1.5f),
                          at("boards"), at("rotation"), DelayTime::create(0.5f), at("enable")}));
    frames(200);
    // The delays add up from frame 1: 18 frames lead to 19, 90 more to 109 and 30 more to 139.
    // "boards" and "rotation" have no delay between them and share a frame.
    const std::vector<std::pair<std::string, int>> expected{
        {"tv", 1}, {"buttons", 19}, {"boards", 109}, {"rotation", 109}, {"enable", 139}};
    EXPECT_EQ(fired, expected);
}

TEST_F(SequenceTest, OneLongStepRunsEveryCallOnceInOrder) {
    auto* inner = Sequence::create({note("c"), DelayTime::create(0.5f), note("d")});
    node_->runAction(
        Sequence::create({note("a"), DelayTime::create(1), note("b"), inner, DelayTime::create(1),
                          note("e"), DelayTime::create(10), note("f")}));
    frame();
    EXPECT_EQ(journal_, (std::vector<std::string>{"a"}));
    // The calls up to "e" are due by 1 + 0.5 + 1 = 2.5 s, so this step passes them all, including
    // those of the nested sequence. "f" is due at 12.5 s, which the next step passes.
    frame(5.f);
    EXPECT_EQ(journal_, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    frame(10.f);
    frames(3);
    EXPECT_EQ(journal_, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(node_->numberOfRunningActions(), 0);
}

TEST_F(SequenceTest, ProgressIsSplitAcrossTheInnerActions) {
    RefPtr<Probe> first = Probe::create(1);
    RefPtr<Probe> second = Probe::create(2);
    node_->runAction(Sequence::create(first.get(), second.get()));
    EXPECT_EQ(first->starts, 1) << "the first inner action starts with the sequence";
    EXPECT_EQ(second->starts, 0);
    frame();
    EXPECT_EQ(first->seen, (std::vector<float>{0}));
    // Of the 1.5 s, the first action takes 1 s, is brought to exactly 1 and stopped. The other 0.5
    // s goes to the second, which lasts 2 s and therefore sees 0.25.
    frame(1.5f);
    EXPECT_EQ(first->seen.back(), 1);
    EXPECT_EQ(first->stops, 1);
    ASSERT_EQ(second->starts, 1);
    // The whole list is compared, so the second action must get its share straight away, without
    // an extra update at 0 first.
    EXPECT_EQ(second->seen, (std::vector<float>{0.25f}));
    // The elapsed time is now 3.5 s in a sequence of 3 s; the surplus must not carry the progress
    // past 1.
    frame(2.f);
    EXPECT_EQ(second->seen.back(), 1);
    EXPECT_EQ(second->stops, 1);
    EXPECT_EQ(node_->numberOfRunningActions(), 0);
}

// The steps are all instant, so "b" is due in the very update in which the callback stops the
// sequence. The check has to come between steps, not just between updates.
TEST_F(SequenceTest, ACallbackThatStopsTheSequenceEndsIt) {
    node_->runAction(Sequence::create(
        {note("a"), CallFunc::create([this] { node_->stopAllActions(); }), note("b")}));
    frames(3);
    EXPECT_EQ(journal_, (std::vector<std::string>{"a"}));
}

TEST_F(SequenceTest, ACallbackThatDestroysTheTargetEndsItSafely) {
    // Only the scene holds this node: removing it destroys it inside the callback.
    Node* doomed = Node::create();
    scene_->addChild(doomed);
    doomed->runAction(Sequence::create(
        {note("a"), DelayTime::create(0.1f),
         CallFunc::create([doomed] { doomed->removeFromParentAndCleanup(true); }), note("after")}));
    // The removal happens in frame 7, and the remaining frames would give "after" its chance to
    // run.
    frames(20);
    EXPECT_EQ(journal_, (std::vector<std::string>{"a"}));
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

TEST_F(SequenceTest, ACallbackThatDestroysTheTargetWithoutCleanupEndsItSafely) {
    // The node's destructor drops its actions without stopping them: what comes after the call
    // inside each composite must notice and never touch the dead node.
    auto destroyer = [](Node* n) {
        // Without clean-up, the removal itself does not stop the actions, so the composites get no
        // warning through their stop path.
        return CallFunc::create([n] { n->removeFromParentAndCleanup(false); });
    };
    // The return type is spelled out because the branches create different classes.
    auto make = [&](int form, Node* n) -> Action* {
        switch (form) {
            case 0:
                // The move follows directly and would be the first step to write to the dead node.
                return Sequence::create(
                    {destroyer(n), MoveBy::create(0.1f, Vec2(1, 1)), note("after")});
            case 1:
                // Both branches end at 0.1 s, so the second is still to be updated when the first
                // has just destroyed the target.
                return Spawn::create(Sequence::create(DelayTime::create(0.1f), destroyer(n)),
                                     Sequence::create(DelayTime::create(0.1f), note("after")));
            case 2:
                // A round takes no time, so all three would run inside a single update.
                return Repeat::create(Sequence::create(destroyer(n), note("after")), 3);
            default:
                return RepeatForever::create(
                    Sequence::create({DelayTime::create(0.1f), destroyer(n), note("after")}));
        }
    };
    for (int form = 0; form < 4; ++form) {
        journal_.clear();
        Node* doomed = Node::create();
        scene_->addChild(doomed);
        AutoreleasePool::shared().drain();  // only the scene holds the node now
        doomed->runAction(make(form, doomed));
        // Forms 0 and 2 destroy the node here, at zero elapsed time. Forms 1 and 3 do so in the 1
        // s step, which also reaches well past every call that must stay silent.
        frame();
        frame(1.f);
        EXPECT_TRUE(journal_.empty()) << "form " << form;
        EXPECT_EQ(scene_->getChildrenCount(), 1u);
    }
}

TEST_F(SequenceTest, StoppingEarlyStopsTheInnerActionUnderWay) {
    RefPtr<Probe> first = Probe::create(1);
    RefPtr<Probe> second = Probe::create(1);
    node_->runAction(Sequence::create(first.get(), second.get()));
    // Less than the first action's 1 s has passed, so a stop has to reach the one under way and
    // leave the second unstarted.
    frames(30);
    node_->stopAllActions();
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(second->starts, 0);
}

TEST_F(SequenceTest, IsPausedWhileItsNodeIsNotRunning) {
    RefPtr<Node> offStage = Node::create();
    offStage->runAction(Sequence::create(DelayTime::create(0.1f), note("a")));
    // Half a second passes off stage, five times the delay, and none of it may count.
    frames(30);
    EXPECT_TRUE(journal_.empty());
    scene_->addChild(offStage.get());
    // The first of these frames has zero elapsed time, so six of them amount to 5/60 s. The
    // seventh reaches 0.1 s.
    frames(6);
    EXPECT_TRUE(journal_.empty()) << "its first step came after it entered";
    frame();
    EXPECT_EQ(journal_, (std::vector<std::string>{"a"}));
}

TEST_F(SequenceTest, FormsAndDuration) {
    Sequence* two = Sequence::create(DelayTime::create(0.25f), DelayTime::create(0.5f));
    ASSERT_NE(two, nullptr);
    EXPECT_FLOAT_EQ(two->getDuration(), 0.75f);
    Sequence* list = Sequence::create(
        std::vector<FiniteTimeAction*>{DelayTime::create(1), note("x"), DelayTime::create(2)});
    ASSERT_NE(list, nullptr);
    // The duration is the sum of the parts, with the call adding nothing: 1 + 0 + 2.
    EXPECT_FLOAT_EQ(list->getDuration(), 3);
    EXPECT_EQ(list->getActionCount(), 3u);
    // A list of one instant step has zero duration, so its progress cannot come from dividing by
    // the length. It must still run its call.
    Sequence* one = Sequence::create({note("only")});
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getDuration(), 0);
    node_->runAction(one);
    frame();
    EXPECT_EQ(journal_, (std::vector<std::string>{"only"}));
}

TEST_F(SequenceTest, RefusesEmptyListsAndNullActions) {
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_TRUE(Log::contains("Sequence: no actions"));
    // One null refuses the whole list. Dropping just that entry would silently change the timing
    // of what follows.
    EXPECT_EQ(Sequence::create({note("a"), nullptr}), nullptr);
    EXPECT_TRUE(Log::contains("Sequence: null action at index 1"));
    EXPECT_EQ(Sequence::create(nullptr, note("b")), nullptr);
    // The negative delay is itself refused and gives null, so the list receives a null at index 1.
    EXPECT_EQ(Sequence::create({note("c"), DelayTime::create(-1)}), nullptr)
        << "a refused inner action makes the list refused";
}

}  // namespace
