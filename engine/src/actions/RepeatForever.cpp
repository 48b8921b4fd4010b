#include "engine/actions/RepeatForever.h"

#include <algorithm>
#include <cmath>

#include "ActionSupport.h"

namespace engine {

namespace {
// The most rounds one step ends; a huge step over a tiny action skips the rest (keeping the phase)
// rather than stall the frame.
constexpr double kMaxRoundsPerStep = 100000;
}  // namespace

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        log("RepeatForever: null action");
        return nullptr;
    }
    auto* a = new RepeatForever();
    a->inner_ = action;
    return finishCreate(a, true);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    beginRun(target);
    inner_->startWithTarget(target);
    innerStarted_ = true;
}

void RepeatForever::stop() {
    endRun();
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    Action::stop();
}

void RepeatForever::advanceTo(double time) {
    if (!target_) return;
    const StepHold hold = holdForStep();
    if (!innerStarted_) {
        inner_->startWithTarget(target_);
        innerStarted_ = true;
    }
    const double d = inner_->getDuration();
    if (d <= 0) {
        // Nothing to carry over: one round per update.
        if (!finishInner(inner_.get(), hold)) return;
        innerStarted_ = false;
        return;
    }
    double rounds = 0;
    if (time + Clock::kTolerance >= d) {
        rounds = std::floor((time + Clock::kTolerance) / d);
        time_ = std::max(0.0, time - rounds * d);
        rounds = std::min(rounds, kMaxRoundsPerStep);
    }
    for (double r = 0; r < rounds; ++r) {
        if (!finishInner(inner_.get(), hold)) return;
        inner_->startWithTarget(target_);
    }
    inner_->update(static_cast<float>(actions_detail::clampProgress(time_ / d)));
}

}  // namespace engine
