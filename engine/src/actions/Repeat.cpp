/*
 * Runs one finite action a fixed number of times in a row. advanceTo() finishes each round the
 * time has passed and starts the next, so one long step can end several rounds.
 */
#include "engine/actions/Repeat.h"

#include "ActionSupport.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, int times) {
    if (!action) {
        log("Repeat: null action");
        return nullptr;
    }
    if (times < 1) {
        log("Repeat: %d rounds, at least one needed", times);
        return nullptr;
    }
    auto* a = new Repeat();
    a->inner_ = action;
    a->times_ = static_cast<unsigned>(times);
    const double total = static_cast<double>(action->getDuration()) * a->times_;
    return finishCreate(a, a->initWithDuration(static_cast<float>(total)));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    beginRun(target);
    round_ = 0;
    inner_->startWithTarget(target);
    innerStarted_ = true;
}

void Repeat::stop() {
    endRun();
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    ActionInterval::stop();
}

bool Repeat::isDone() const {
    // Goes by finished rounds rather than time, so the last round gets its final update and stop
    // first.
    return round_ >= times_;
}

void Repeat::advanceTo(double time) {
    if (!target_) return;
    const StepHold hold = holdForStep();
    const double d = inner_->getDuration();
    // duration_ was rounded to float, so reaching it ends the remaining rounds even if d times the
    // rounds is a little larger.
    const bool last = time + Clock::kTolerance >= duration_;
    while (round_ < times_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        // With an inner length of 2, time 5 ends the rounds at 2 and 4, then gives the third a
        // progress of 0.5.
        if (last || time + Clock::kTolerance >= d * (round_ + 1)) {
            if (!finishInner(inner_.get(), hold)) return;
            innerStarted_ = false;
            ++round_;
            continue;
        }
        // Not at the end, so the inner action has a duration.
        inner_->update(static_cast<float>(actions_detail::clampProgress((time - d * round_) / d)));
        return;
    }
}

}  // namespace engine
