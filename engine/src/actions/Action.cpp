/*
 * Turns frame time into progress: an interval's step() advances its clock and passes update() a
 * fraction from 0 to 1, while an instant passes 1 straight away. startWithTarget() resets the
 * state that stepping reads, so it comes before each run.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "ActionSupport.h"
#include "engine/base/Clock.h"

namespace engine {

// --- Action ------------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::step(float dt) {
    (void)dt;
}

void Action::update(float t) {
    (void)t;
}

// --- ActionInterval ----------------------------------------------------------------------------

bool ActionInterval::initWithDuration(float duration) {
    // The negated test also rejects NaN, which fails every comparison.
    if (!(duration >= 0) || !std::isfinite(duration)) return false;
    duration_ = duration;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    clock_ = 0;
    firstTick_ = true;
}

bool ActionInterval::isDone() const {
    // The firstTick_ test keeps a zero-duration action from counting as done before it is stepped.
    return !firstTick_ && elapsed_ + Clock::kTolerance >= duration_;
}

void ActionInterval::step(float dt) {
    // The first step counts no time: an action run during a frame starts where it is.
    actions_detail::advanceClock(firstTick_, clock_, dt);
    elapsed_ = static_cast<float>(clock_);
    double t = 1;
    // Zero duration skips the division and keeps t at 1, as does a clock within tolerance of the
    // end; 0.5 s of 2 s gives 0.25.
    if (duration_ > 0 && clock_ + Clock::kTolerance < duration_)
        t = std::max(0.0, clock_ / duration_);
    update(static_cast<float>(t));
}

// --- ActionInstant -----------------------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    update(1);
    done_ = true;
}

}  // namespace engine
