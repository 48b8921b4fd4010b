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
    ++runs_;
    managed_ = actions_detail::targetStillManaged(target);
    firstStep_ = true;
    time_ = 0;
    inner_->startWithTarget(target);
    innerStarted_ = true;
}

void RepeatForever::stop() {
    ++runs_;
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    // A callback may stop this repeat (and its owner drop it): keep it alive, notice the stop.
    RefPtr<RepeatForever> keep(this);
    const unsigned run = runs_;
    actions_detail::advanceClock(firstStep_, time_, dt);
    if (!innerStarted_) {
        inner_->startWithTarget(target_);
        innerStarted_ = true;
    }
    const double d = inner_->getDuration();
    if (d <= 0) {
        // Nothing to carry over: one round per update.
        inner_->update(1);
        if (interrupted(run)) return;
        inner_->stop();
        innerStarted_ = false;
        return;
    }
    double rounds = 0;
    if (time_ + Clock::kTolerance >= d) {
        rounds = std::floor((time_ + Clock::kTolerance) / d);
        time_ = std::max(0.0, time_ - rounds * d);
        rounds = std::min(rounds, kMaxRoundsPerStep);
    }
    for (double r = 0; r < rounds; ++r) {
        inner_->update(1);
        if (interrupted(run)) return;
        inner_->stop();
        if (interrupted(run)) return;
        inner_->startWithTarget(target_);
    }
    inner_->update(static_cast<float>(actions_detail::clampProgress(time_ / d)));
}

bool RepeatForever::interrupted(unsigned run) const {
    return runs_ != run || (managed_ && !actions_detail::targetStillManaged(target_));
}

}  // namespace engine
