// Spawns, repeats and endless repeats: what runs together, rounds, and time carried over.

#include <cmath>

#include "ActionFixture.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

using namespace engine;
using engine_test::ActionTest;
using engine_test::Probe;

namespace {

using SpawnTest = ActionTest;
using RepeatTest = ActionTest;

TEST_F(SpawnTest, RunsTogetherForTheLongestDuration) {
    RefPtr<Probe> longer = Probe::create(1);
    RefPtr<Probe> shorter = Probe::create(0.5f);
    // The spawn takes the longest of 1, 0.5 and 0 s as its duration, and the step after it in the
    // sequence has to wait that long.
    Spawn* spawn = Spawn::create({longer.get(), shorter.get(), note("instant")});
    ASSERT_NE(spawn, nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
    node_->runAction(Sequence::create(spawn, note("after")));
    frame();
    EXPECT_EQ(journal_, (std::vector<std::string>{"instant"}));
    EXPECT_EQ(longer->starts, 1);
    EXPECT_EQ(shorter->starts, 1);
    frames(30);  // 0.5 s since the first step
    EXPECT_EQ(shorter->seen.back(), 1);
    EXPECT_EQ(shorter->stops, 1);
    EXPECT_NEAR(longer->seen.back(), 0.5f, 1e-4);
    const std::size_t shorterUpdates = shorter->seen.size();
    // These frames bring the total to 59/60 s, one frame before the end, so "after" must still be
    // waiting.
    frames(29);
    EXPECT_EQ(shorter->seen.size(), shorterUpdates) << "an ended inner action is left alone";
    EXPECT_EQ(journal_.size(), 1u);
    frame();
    EXPECT_EQ(longer->seen.back(), 1);
    EXPECT_EQ(journal_, (std::vector<std::string>{"instant", "after"}));
}

// The step goes past both the call at 1 s and the probe's end at 2 s. Each must still be finished
// properly, with the probe given exactly 1.
TEST_F(SpawnTest, OneLongStepEndsEveryInnerAction) {
    RefPtr<Probe> a = Probe::create(2);
    node_->runAction(Spawn::create(a.get(), Sequence::create(DelayTime::create(1), note("x"))));
    frame();
    frame(3.f);
    EXPECT_EQ(a->seen.back(), 1);
    EXPECT_EQ(journal_, (std::vector<std::string>{"x"}));
    EXPECT_EQ(node_->numberOfRunningActions(), 0);
}

TEST_F(SpawnTest, RefusesBadLists) {
    CallFunc* same = note("same");
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Spawn::create(note("a"), nullptr), nullptr);
    // An action keeps a single progress and target, so it cannot fill two places in one spawn. The
    // message names the second place.
    EXPECT_EQ(Spawn::create(same, same), nullptr);
    EXPECT_TRUE(Log::contains("Spawn: action at index 1 is listed twice"));
}

TEST_F(RepeatTest, RunsTheRoundsOneAfterAnother) {
    Repeat* repeat = Repeat::create(Sequence::create(note("round"), DelayTime::create(0.5f)), 3);
    ASSERT_NE(repeat, nullptr);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1.5f);
    std::vector<int> roundFrames;
    node_->runAction(
        Sequence::create(repeat, CallFunc::create([&] { roundFrames.push_back(-frameNumber_); })));
    // Runs on beyond frame 91 to catch a fourth round, should one start.
    for (int i = 0; i < 120; ++i) {
        const std::size_t before = journal_.size();
        frame();
        if (journal_.size() > before) roundFrames.push_back(frameNumber_);
    }
    // Rounds at 0, 0.5 and 1.0 s after the first step; the follower at 1.5 s (negated).
    EXPECT_EQ(roundFrames, (std::vector<int>{1, 31, 61, -91}));
}

// With no duration, elapsed time cannot tell which round is due, so all three run in the first
// update and later ones add nothing.
TEST_F(RepeatTest, InstantInnerActionRunsOncePerRoundInTheFirstStep) {
    node_->runAction(Repeat::create(note("i"), 3));
    frame();
    EXPECT_EQ(journal_.size(), 3u);
    frames(3);
    EXPECT_EQ(journal_.size(), 3u);
}

TEST_F(RepeatTest, CarriesTheExcessIntoTheNextRound) {
    node_->runAction(Repeat::create(RotateBy::create(1, 90), 3));
    frame();
    // Two full rounds give 180 degrees and the remaining 0.5 s another 45. The next step has 1 s
    // but just half a round left, so the turn ends at 270.
    frame(2.5f);
    EXPECT_FLOAT_EQ(node_->getRotation(), 225);
    frame(1.f);
    EXPECT_FLOAT_EQ(node_->getRotation(), 270);
    EXPECT_EQ(node_->numberOfRunningActions(), 0);
}

TEST_F(RepeatTest, ForeverCarriesTheExcessOfOneLongStep) {
    node_->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    frame();
    // Rounds add to the rotation without folding it: 2.5 times 360 is 900, and a further quarter
    // turn makes 990.
    frame(2.5f);
    EXPECT_FLOAT_EQ(node_->getRotation(), 900) << "2.5 turns";
    frame(0.25f);
    EXPECT_FLOAT_EQ(node_->getRotation(), 990);
}

TEST_F(RepeatTest, ForeverTurnsSteadilyFrameByFrame) {
    // A win-celebration wheel: -20 degrees per second, for ever.
    node_->runAction(RepeatForever::create(RotateBy::create(1, -20)));
    // One update of zero elapsed time, then 3 s at -20 degrees per second.
    frames(1 + 180);
    EXPECT_NEAR(node_->getRotation(), -60, 1e-3);
    EXPECT_EQ(node_->numberOfRunningActions(), 1);
}

TEST_F(RepeatTest, ForeverRunsCallsOfEveryRoundCovered) {
    node_->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.5f), note("tick"))));
    frame();
    // The step ends exactly on the end of the tenth 0.5 s round, whose call still belongs to this
    // update. The next 30 frames bring the eleventh.
    frame(5.f);
    EXPECT_EQ(journal_.size(), 10u);
    frames(30);
    EXPECT_EQ(journal_.size(), 11u);
}

// An instant uses up no time, so repeating it until the step's time is spent would not end. One
// round per update is the limit, and the first update counts too.
TEST_F(RepeatTest, ForeverRunsAnInstantOncePerUpdate) {
    node_->runAction(RepeatForever::create(note("i")));
    frames(4);
    EXPECT_EQ(journal_.size(), 4u);
}

TEST_F(RepeatTest, StoppingForeverStopsTheRoundUnderWay) {
    RefPtr<Probe> inner = Probe::create(1);
    Action* forever = node_->runAction(RepeatForever::create(inner.get()));
    forever->setTag(7);
    // 90 frames are just under 1.5 s, so the first round has ended and the second is half done.
    // Stopping by tag must pass the stop on to that open round, giving the second stop.
    frames(90);
    EXPECT_EQ(inner->starts, 2);
    EXPECT_EQ(inner->stops, 1);
    node_->stopActionByTag(7);
    EXPECT_EQ(inner->stops, 2);
    EXPECT_EQ(node_->numberOfRunningActions(), 0);
}

TEST_F(RepeatTest, RefusesBadInput) {
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    // Zero rounds are refused, so a repeat that exists has at least one round to run.
    EXPECT_EQ(Repeat::create(note("a"), 0), nullptr);
    EXPECT_TRUE(Log::contains("Repeat: 0 rounds"));
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_TRUE(Log::contains("RepeatForever: null action"));
}

}  // namespace
