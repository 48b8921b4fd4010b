// Actions that change one property of their node: moves, scales, turns, fades, visibility,
// placement and blinking.

#include <cmath>
#include <functional>

#include "ActionFixture.h"
#include "engine/actions/Blink.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"

using namespace engine;
using engine_test::ActionTest;

namespace {

using PropertyActionTest = ActionTest;

// An angle folded into [0, 360), to compare pictures rather than numbers.
double folded(double degrees) {
    // `fmod` keeps the sign of its first argument, so -90 stays -90 and needs a full turn added to
    // become 270.
    double r = std::fmod(degrees, 360.0);
    return r < 0 ? r + 360 : r;
}

// All three actions take their start from the node as set up here. Halfway, the scales have gone
// from 2 to 1.5 and 2.5, and the rotation from 30 to 30 - 45 = -15.
TEST_F(PropertyActionTest, MovesScalesAndTurnsFromTheStateAtTheStart) {
    node_->setPosition(10, 20);
    node_->setScale(2);
    node_->setRotation(30);
    node_->runAction(Spawn::create(
        {MoveTo::create(1, Vec2(110, 220)), ScaleTo::create(1, 1, 3), RotateBy::create(1, -90)}));
    frame();
    frames(30);
    EXPECT_NEAR(node_->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(node_->getPositionY(), 120, 1e-3);
    EXPECT_NEAR(node_->getScaleX(), 1.5f, 1e-5);
    EXPECT_NEAR(node_->getScaleY(), 2.5f, 1e-5);
    EXPECT_NEAR(node_->getRotation(), -15, 1e-3);
    frames(30);
    // Move and scale must land exactly on the values they were given. The relative turn is a sum,
    // 30 - 90, and is allowed float rounding.
    EXPECT_EQ(node_->getPosition(), Vec2(110, 220));
    EXPECT_EQ(node_->getScaleX(), 1);
    EXPECT_EQ(node_->getScaleY(), 3);
    EXPECT_FLOAT_EQ(node_->getRotation(), -60);
}

// The placement happens in the first update, so the moves count from (100, 100): x ends at 100 -
// 50 = 50 and y at 100 + 10 + 10 = 120. Had they taken the position from when the list was built,
// the node would end at (-45, 25).
TEST_F(PropertyActionTest, MoveByAddsToWhereTheNodeIsWhenItsTurnComes) {
    node_->setPosition(5, 5);
    node_->runAction(
        Sequence::create({Place::create(Vec2(100, 100)), MoveBy::create(0.5f, Vec2(-50, 10)),
                          MoveBy::create(0.5f, Vec2(0, 10))}));
    frame();
    EXPECT_EQ(node_->getPosition(), Vec2(100, 100));
    frames(60);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-4);
    EXPECT_NEAR(node_->getPositionY(), 120, 1e-4);
}

// `from` and `to` may lie outside one full turn; `halfway` tells which way round the node went.
struct TurnCase {
    float from;
    float to;
    double halfway;  // the picture's angle halfway, folded into [0, 360)
};

TEST_F(PropertyActionTest, RotateToTurnsTheShortestWay) {
    // From 350 to 10 the short way is +20, through 0. Start 750 looks like 30, so halfway to 60 is
    // 45. Half turns are ties and go upwards: 0 to 180 passes 90, and 180 to 0 passes 270.
    const TurnCase cases[] = {
        {0, 90, 45},   {0, 270, 315},    {350, 10, 0},     {10, 350, 0},
        {750, 60, 45}, {-170, 170, 180}, {0, 180, 90},     {180, 0, 270},
        {45, 45, 45},  {-720, -90, 315}, {100, -100, 180}, {0, 540, 90},
    };
    for (const TurnCase& c : cases) {
        // Clears whatever an earlier case may have left running, so that it cannot turn the node
        // during this one.
        node_->stopAllActions();
        node_->setRotation(c.from);
        node_->runAction(RotateTo::create(1, c.to));
        frame();
        // Compared as a picture, which leaves the action free to shift its start by whole turns in
        // order to finish on exactly the requested number.
        EXPECT_NEAR(folded(node_->getRotation()), folded(c.from), 1e-3)
            << c.from << " -> " << c.to << ": the start shows the same picture";
        frames(30);
        // The small shift before folding keeps an angle a hair below zero from becoming almost
        // 360, which would fail against an expected 0. It is taken off again afterwards.
        EXPECT_NEAR(folded(node_->getRotation() + 1e-4) - 1e-4, c.halfway, 1e-3)
            << c.from << " -> " << c.to;
        // One frame more than the 30 needed, in case the summed frame times fall just short of 1
        // s.
        frames(31);  // within a frame of the end
        // The raw number must match, not just the picture: a turn to 540 ends at 540, not at 180.
        EXPECT_EQ(node_->getRotation(), c.to) << c.from << " -> " << c.to;
        EXPECT_EQ(node_->numberOfRunningActions(), 0);
    }
}

// The duration covers whatever distance is left, so a node that is already opaque stays at 255
// through a whole fade in.
TEST_F(PropertyActionTest, FadesStartFromTheCurrentOpacity) {
    struct FadeCase {
        const char* name;
        std::uint8_t start;
        std::function<FadeTo*()> make;
        int halfway;
        int end;
    };
    const FadeCase cases[] = {
        {"fade in from 100", 100, [] { return FadeIn::create(1); }, 178, 255},
        {"fade in when opaque", 255, [] { return FadeIn::create(1); }, 255, 255},
        {"fade out from 200", 200, [] { return FadeOut::create(1); }, 100, 0},
        {"fade to 180 from 0", 0, [] { return FadeTo::create(1, 180); }, 90, 180},
        {"fade to 50 from 250", 250, [] { return FadeTo::create(1, 50); }, 150, 50},
    };
    for (const FadeCase& c : cases) {
        node_->stopAllActions();
        node_->setOpacity(c.start);
        node_->runAction(c.make());
        frame();
        EXPECT_EQ(node_->getOpacity(), c.start) << c.name;
        frames(30);
        // Halfway values can be fractions: 100 to 255 gives 177.5, and the tolerance accepts
        // either neighbour.
        EXPECT_NEAR(node_->getOpacity(), c.halfway, 1) << c.name;
        frames(31);  // within a frame of the end
        EXPECT_EQ(node_->getOpacity(), c.end) << c.name;
    }
}

TEST_F(PropertyActionTest, FocusPulseFadesOutAndInForEver) {
    // A focused button: out in 0.7 s, in in 1 s, again and again.
    node_->runAction(
        RepeatForever::create(Sequence::create(FadeOut::create(0.7f), FadeIn::create(1))));
    frame();
    // 42 frames are the 0.7 s fade out and the next 60 the 1 s fade in. The last 21 are half of
    // the second fade out, which has to start from the restored 255 and so reaches about 127.5.
    frames(42);
    EXPECT_EQ(node_->getOpacity(), 0);
    frames(60);
    EXPECT_EQ(node_->getOpacity(), 255);
    frames(21);
    EXPECT_NEAR(node_->getOpacity(), 128, 1);
}

TEST_F(PropertyActionTest, ShowHideAndPlaceAreInstantSteps) {
    node_->runAction(Sequence::create(
        {Hide::create(), DelayTime::create(0.5f), Show::create(), Place::create(Vec2(7, 8))}));
    frame();
    EXPECT_FALSE(node_->isVisible());
    // The delay is the sole step with a length, so after 29 of its 30 frames the node is still
    // hidden. The next frame runs both remaining instants together.
    frames(29);
    EXPECT_FALSE(node_->isVisible());
    frame();
    EXPECT_TRUE(node_->isVisible());
    EXPECT_EQ(node_->getPosition(), Vec2(7, 8));
}

// Visibility after each of `count` frames: '-' hidden, '#' shown.
std::string visibilityPattern(Node* node, int count, const std::function<void()>& frameFn) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        // The frame runs before the node is sampled, so the first character is the state after the
        // first update.
        frameFn();
        out += node->isVisible() ? '#' : '-';
    }
    return out;
}

TEST_F(PropertyActionTest, BlinkHidesThenShowsEachBlinkAndRestoresVisibility) {
    for (bool visibleBefore : {true, false}) {
        node_->setVisible(visibleBefore);
        // Two blinks in 1 s give each 30 frames, hidden for the first 15. The first update has
        // zero elapsed time, so the action ends in frame 61, and the last two of the 62 samples
        // show the restored state.
        node_->runAction(Blink::create(1, 2));
        const std::string pattern = visibilityPattern(node_.get(), 62, [this] { frame(); });
        const char end = visibleBefore ? '#' : '-';
        const std::string expected = std::string(15, '-') + std::string(15, '#') +
                                     std::string(15, '-') + std::string(15, '#') + end + end;
        EXPECT_EQ(pattern, expected) << "visible before: " << visibleBefore;
        EXPECT_EQ(node_->numberOfRunningActions(), 0);
    }
}

TEST_F(PropertyActionTest, BlinkStoppedWhileHiddenRestoresVisibility) {
    node_->runAction(Blink::create(0.5f, 1));
    // Five frames are about 0.07 s, well inside the hidden first half of a 0.5 s blink.
    frames(5);
    ASSERT_FALSE(node_->isVisible());
    node_->stopAllActions();
    EXPECT_TRUE(node_->isVisible());
}

TEST_F(PropertyActionTest, BlinkForEverKeepsBlinking) {
    // An outline that blinks once per 0.5 s until the piece is placed.
    node_->runAction(RepeatForever::create(Blink::create(0.5f, 1)));
    frame();
    const std::string pattern = visibilityPattern(node_.get(), 60, [this] { frame(); });
    // From frame 2: 14 more hidden frames, then 15 shown, 15 hidden, 15 shown, 1 hidden.
    EXPECT_EQ(pattern, std::string(14, '-') + std::string(15, '#') + std::string(15, '-') +
                           std::string(15, '#') + "-");
}

TEST(PropertyActionCreate, RefusesBadDurationsAndValues) {
    Log::clear();
    // NaN and infinity are listed because a plain check for values below zero would let both
    // through.
    const float bad[] = {-1, NAN, INFINITY};
    for (float d : bad) {
        EXPECT_EQ(DelayTime::create(d), nullptr) << d;
        EXPECT_EQ(MoveTo::create(d, Vec2()), nullptr) << d;
        EXPECT_EQ(MoveBy::create(d, Vec2()), nullptr) << d;
        EXPECT_EQ(ScaleTo::create(d, 1), nullptr) << d;
        EXPECT_EQ(RotateBy::create(d, 1), nullptr) << d;
        EXPECT_EQ(RotateTo::create(d, 1), nullptr) << d;
        EXPECT_EQ(FadeIn::create(d), nullptr) << d;
        EXPECT_EQ(FadeOut::create(d), nullptr) << d;
        EXPECT_EQ(FadeTo::create(d, 10), nullptr) << d;
        EXPECT_EQ(Blink::create(d, 2), nullptr) << d;
    }
    EXPECT_TRUE(Log::contains("MoveTo: invalid duration -1"));
    // Out-of-range opacities are refused, not narrowed: in eight bits 256 would become 0 and -1
    // would become 255, both valid opacities.
    EXPECT_EQ(FadeTo::create(1, 256), nullptr);
    EXPECT_EQ(FadeTo::create(1, -1), nullptr);
    EXPECT_TRUE(Log::contains("FadeTo: opacity 256 outside 0..255"));
    EXPECT_EQ(Blink::create(1, 0), nullptr);
    EXPECT_EQ(RotateTo::create(1, NAN), nullptr);
    EXPECT_EQ(CallFunc::create(nullptr), nullptr);
    EXPECT_TRUE(Log::contains("CallFunc: empty function"));
}

}  // namespace
