// The composites' shared guard: once their target is destroyed mid-run, nothing more of a
// sequence, a spawn or a repeat runs, however deep the call that destroyed it and however long
// the step.

#include <functional>
#include <string>
#include <vector>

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

namespace {

using CompositeActionTest = ActionTest;

// Runs seven shapes, each with both clean-up settings and both step lengths, 28 runs in all. Every
// run must end with an empty journal, one child in the scene and fewer live objects than before
// its action was built.
TEST_F(CompositeActionTest, NoCallbackRunsOnceItsTargetIsDestroyedMidRun) {
    // Each form destroys its node 0.25 s in, from a call at some depth, and has a call "after"
    // that is due then or later.
    using Kill = std::function<FiniteTimeAction*()>;
    // `make` takes a factory for the destroying call, not a finished action, so every run builds
    // fresh actions whose call is bound to that run's own node.
    struct Form {
        const char* name;
        std::function<Action*(const Kill& kill)> make;
    };
    const std::vector<Form> forms = {
        {"sequence",
         [&](const Kill& kill) {
             return Sequence::create({DelayTime::create(0.25f), kill(), note("after")});
         }},
        {"sequence around a spawn",
         [&](const Kill& kill) {
             // The move makes the spawn last 1 s, so the node dies at 0.25 s with 0.75 s of
             // movement still to be applied and "after" not due until 1 s.
             return Sequence::create(
                 Spawn::create(Sequence::create(DelayTime::create(0.25f), kill()),
                               MoveBy::create(1, Vec2(5, 5))),
                 note("after"));
         }},
        {"spawn, the call due later",
         [&](const Kill& kill) {
             // The call sits in a sibling branch, 0.25 s behind the destruction: several updates
             // later when stepping by frames, but within the same update in the long step.
             return Spawn::create(Sequence::create(DelayTime::create(0.25f), kill()),
                                  Sequence::create(DelayTime::create(0.5f), note("after")));
         }},
        {"spawn, the call due in the same step",
         [&](const Kill& kill) {
             // Both inner actions are instant, so they fall due in one update. Listing the
             // destroying call first leaves "after" still to be run by a spawn whose target has
             // just gone.
             return Sequence::create(DelayTime::create(0.25f),
                                     Spawn::create(kill(), note("after")));
         }},
        {"repeat",
         [&](const Kill& kill) {
             return Repeat::create(
                 Sequence::create({DelayTime::create(0.25f), kill(), note("after")}), 3);
         }},
        {"repeat of spawns",
         [&](const Kill& kill) {
             // A round lasts 0.3 s, so the call is due 0.05 s after the destruction, and a second
             // round would make it due again at 0.6 s.
             return Repeat::create(
                 Spawn::create(Sequence::create(DelayTime::create(0.25f), kill()),
                               Sequence::create(DelayTime::create(0.3f), note("after"))),
                 2);
         }},
        {"repeat forever",
         [&](const Kill& kill) {
             // This form has no end of its own. A 2 s step would cover eight rounds of 0.25 s, so
             // the loop has to notice the lost target inside the first one.
             return RepeatForever::create(
                 Sequence::create({DelayTime::create(0.25f), kill(), note("after")}));
         }},
    };
    for (const Form& form : forms) {
        for (bool cleanup : {false, true}) {
            for (bool oneLongStep : {false, true}) {
                SCOPED_TRACE(std::string(form.name) + (cleanup ? ", with clean-up" : "") +
                             (oneLongStep ? ", one long step" : ", frame by frame"));
                journal_.clear();
                Node* doomed = Node::create();
                scene_->addChild(doomed);
                // Were the pool still holding its reference, removal from the scene would not
                // destroy the node and the situation under test would not arise.
                AutoreleasePool::shared().drain();  // only the scene holds the node now
                // Counted after the drain, so leftovers of earlier runs are not included, but
                // while the node is alive. Freeing the node and all its actions therefore gives a
                // strictly lower count, while one leaked action would bring it back up to this
                // value.
                const int liveBefore = Ref::liveCount();
                // The raw pointer is deliberate: a counted reference in the callback would keep
                // the node alive.
                Kill kill = [doomed, cleanup] {
                    return CallFunc::create(
                        [doomed, cleanup] { doomed->removeFromParentAndCleanup(cleanup); });
                };
                Action* action = form.make(kill);
                ASSERT_NE(action, nullptr);
                doomed->runAction(action);
                // The first update counts as zero elapsed time and only starts the clock. The 2 s
                // that follow come as one step or as 120 frames.
                frame();
                if (oneLongStep)
                    frame(2.f);
                else
                    frames(120);
                EXPECT_TRUE(journal_.empty());
                EXPECT_EQ(scene_->getChildrenCount(), 1u) << "only the fixture's node is left";
                AutoreleasePool::shared().drain();
                EXPECT_LT(Ref::liveCount(), liveBefore) << "the node and its actions are freed";
            }
        }
    }
}

TEST_F(CompositeActionTest, NoCallbackRunsOnceAnotherNodeDestroysTheTarget) {
    // The node that destroys the target got its action first, so it is updated first in the same
    // action update as the target's composites.
    Node* doomed = Node::create();
    scene_->addChild(doomed);
    AutoreleasePool::shared().drain();
    node_->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([doomed] {
                                          doomed->removeFromParentAndCleanup(false);
                                      })));
    doomed->runAction(Sequence::create(DelayTime::create(0.25f), note("sequence")));
    doomed->runAction(Spawn::create(DelayTime::create(1),
                                    Sequence::create(DelayTime::create(0.25f), note("spawn"))));
    doomed->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.25f), note("repeat")), 2));
    frame();
    // All four delays of 0.25 s run out within this step. The destroying call comes first, so the
    // target's three actions lose their node before their own turn in the same update.
    frame(1.f);
    EXPECT_TRUE(journal_.empty());
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

}  // namespace
