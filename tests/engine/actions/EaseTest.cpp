// The easing curves against their formulas, and eases driving real actions.

#include <cmath>
#include <functional>

#include "ActionFixture.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBounceOut.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/EaseExponentialOut.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"

using namespace engine;
using engine_test::ActionTest;
using engine_test::Probe;

namespace {

// Written out because the standard headers do not guarantee a constant for it.
constexpr double kPi = 3.14159265358979323846;

double bounce(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
    if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
    return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}

// A sine that decays around 1. The ends are returned as they are because the formula misses 1 at t
// = 1: with a period of 0.3 it gives about 1.0005.
double elastic(double t, double period) {
    if (t == 0 || t == 1) return t;
    return std::pow(2, -10 * t) * std::sin((t - period / 4) * 2 * kPi / period) + 1;
}

// Pairs a way to build an ease with the same curve in double precision, so the engine's float
// result is compared with an independent calculation.
struct EaseCase {
    const char* name;
    std::function<ActionEase*(ActionInterval*)> make;
    std::function<double(double)> curve;
};

// The exponents for `EaseIn` lie at, above and below 1. The elastic ease appears once without a
// period, which must behave as 0.3, and once with its own.
std::vector<EaseCase> easeCases() {
    return {
        {"in-1", [](ActionInterval* a) { return EaseIn::create(a, 1); },
         [](double t) { return t; }},
        {"in-2", [](ActionInterval* a) { return EaseIn::create(a, 2); },
         [](double t) { return t * t; }},
        {"in-0.5", [](ActionInterval* a) { return EaseIn::create(a, 0.5f); },
         [](double t) { return std::sqrt(t); }},
        {"exponential-out", [](ActionInterval* a) { return EaseExponentialOut::create(a); },
         [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
        {"elastic-out", [](ActionInterval* a) { return EaseElasticOut::create(a); },
         [](double t) { return elastic(t, 0.3); }},
        {"elastic-out-0.45", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.45f); },
         [](double t) { return elastic(t, 0.45); }},
        {"bounce-out", [](ActionInterval* a) { return EaseBounceOut::create(a); }, bounce},
    };
}

TEST(EaseCurve, MatchesItsFormulaAndEndsExactly) {
    // Points inside each piece of the bounce, at its joins, and the ends.
    const float points[] = {0,     0.05f, 0.1f,  0.2f,         0.3f,  1 / 2.75f, 0.5f, 0.6f,
                            0.75f, 0.8f,  0.85f, 2.5f / 2.75f, 0.95f, 0.999f,    1};
    for (const EaseCase& c : easeCases()) {
        // The curve is called directly, so no node or update is involved; the delay is there just
        // because an ease needs an inner action.
        RefPtr<ActionEase> ease = c.make(DelayTime::create(1));
        ASSERT_NE(ease.get(), nullptr) << c.name;
        for (float t : points) {
            // A join computed in float may land on either side of the one in `bounce`. Both
            // neighbouring pieces are close to 1 there, so the tolerance holds whichever is
            // chosen.
            EXPECT_NEAR(ease->ease(t), c.curve(t), 1e-5) << c.name << " at " << t;
        }
        // The ends are compared exactly, because an eased action takes its final value from the
        // progress it is given here.
        EXPECT_EQ(ease->ease(0), 0) << c.name;
        EXPECT_EQ(ease->ease(1), 1) << c.name;
    }
}

// The first swing of the elastic curve is near its highest at t = 0.15, where 2^-1.5 adds about
// 0.354 to 1, hence the limit of 1.3. The bounce touches 1 at its joins, so it gets a small
// allowance for float rounding.
TEST(EaseCurve, ElasticOvershootsAndBounceStaysWithinTheRange) {
    RefPtr<ActionEase> elasticEase = EaseElasticOut::create(DelayTime::create(1));
    RefPtr<ActionEase> bounceEase = EaseBounceOut::create(DelayTime::create(1));
    float elasticMax = 0;
    for (int i = 0; i <= 1000; ++i) {
        const float t = i / 1000.f;
        elasticMax = std::max(elasticMax, elasticEase->ease(t));
        EXPECT_GE(bounceEase->ease(t), 0);
        EXPECT_LE(bounceEase->ease(t), 1.0f + 1e-6f);
    }
    EXPECT_GT(elasticMax, 1.3f);
}

using EaseTest = ActionTest;

TEST_F(EaseTest, PassesTheEasedProgressToTheInnerAction) {
    RefPtr<Probe> inner = Probe::create(1);
    RefPtr<ActionEase> ease = EaseIn::create(inner.get(), 2);
    EXPECT_FLOAT_EQ(ease->getDuration(), 1);
    node_->runAction(ease.get());
    // Starting the ease starts its inner action at once, before any update.
    EXPECT_EQ(inner->starts, 1);
    frame();
    // 30 frames are 0.5 s of 1 s, and the inner action must see 0.5 squared, 0.25.
    frames(30);
    EXPECT_NEAR(inner->seen.back(), 0.25f, 1e-4);
    frames(30);
    EXPECT_EQ(inner->seen.back(), 1);
    EXPECT_EQ(inner->stops, 1);
    EXPECT_EQ(node_->numberOfRunningActions(), 0) << "ended in the frame its duration was reached";
}

TEST_F(EaseTest, DrivesMovesAndScales) {
    // A button pop: scale from 0.1 to 1 in 0.3 s, elastic; a board drop in 0.5 s, bouncing.
    RefPtr<Node> button = Node::create();
    scene_->addChild(button.get());
    button->setScale(0.1f);
    button->runAction(EaseElasticOut::create(ScaleTo::create(0.3f, 1)));
    node_->setPosition(100, 800);
    node_->runAction(EaseBounceOut::create(MoveTo::create(0.5f, Vec2(100, 600))));
    frame();
    float maxScale = 0;
    // 30 frames cover both actions: the scale is finished after 18 and the move after 30. The peak
    // has to be collected along the way, since the final scale no longer shows it.
    for (int i = 1; i <= 30; ++i) {
        frame();
        maxScale = std::max(maxScale, button->getScale());
        // After 15 frames half of the 0.5 s has passed. The curve gives 0.765625 there, so the
        // node has dropped 153.125 of its 200 units.
        if (i == 15) {
            EXPECT_NEAR(node_->getPositionY(), 800 - 200 * bounce(0.5), 0.01);
        }
    }
    EXPECT_GT(maxScale, 1.05f) << "the spring overshoots";
    EXPECT_EQ(button->getScale(), 1);
    EXPECT_EQ(node_->getPosition(), Vec2(100, 600));
}

// "b" is due at progress 1 of the sequence, so it depends on the curve ending exactly there. The
// bare formula stops at 1 - 2^-10, about 0.999, which would leave the call waiting.
TEST_F(EaseTest, AnEasedSequenceRunsItsCalls) {
    node_->runAction(
        EaseExponentialOut::create(Sequence::create({note("a"), DelayTime::create(1), note("b")})));
    frame();
    EXPECT_EQ(journal_, (std::vector<std::string>{"a"}));
    frames(60);
    EXPECT_EQ(journal_, (std::vector<std::string>{"a", "b"}));
}

// A missing inner action, an exponent of zero or NaN and a negative period each give null instead
// of an ease.
TEST(EaseCreate, RefusesBadInput) {
    Log::clear();
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_TRUE(Log::contains("EaseIn: null action"));
    EXPECT_EQ(EaseIn::create(DelayTime::create(1), 0), nullptr);
    EXPECT_EQ(EaseIn::create(DelayTime::create(1), NAN), nullptr);
    EXPECT_EQ(EaseElasticOut::create(DelayTime::create(1), -0.3f), nullptr);
    EXPECT_EQ(EaseExponentialOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseBounceOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseElasticOut::create(nullptr), nullptr);
}

}  // namespace
