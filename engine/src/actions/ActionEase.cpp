/*
 * Runs an inner interval action on a warped clock: each step turns the time into progress, passes
 * it through ease() and gives the result to the inner action's update().
 */
#include "engine/actions/ActionEase.h"

#include "ActionSupport.h"

namespace engine {

bool ActionEase::initWithAction(const char* name, ActionInterval* inner) {
    if (!inner) {
        log("%s: null action", name);
        return false;
    }
    inner_ = inner;
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    time_ = 0;
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

bool ActionEase::isDone() const {
    // Needs a first step, so a zero-length action is not done before its inner action has been
    // updated.
    return !firstTick_ && time_ + Clock::kTolerance >= duration_;
}

void ActionEase::step(float dt) {
    elapsed_ = static_cast<float>(actions_detail::advanceClock(firstTick_, time_, dt));
    const bool end = time_ + Clock::kTolerance >= duration_;
    // A zero duration counts as the end, so the division is skipped.
    update(end ? 1.f : static_cast<float>(time_ / duration_));
}

void ActionEase::update(float t) {
    if (target_) inner_->update(ease(t));
}

}  // namespace engine
