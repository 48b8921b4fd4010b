/*
 * Runs several actions on one target at the same time, for as long as the longest lasts. Each gets
 * the same time but its own progress, and is finished and stopped when its own duration is
 * reached. running_ marks the actions that still need a stop and remaining_ counts them down to
 * zero.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "ActionSupport.h"

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* a = new Spawn();
    return finishCreate(a, a->initWithActions(actions.begin(), actions.size()));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new Spawn();
    return finishCreate(a, a->initWithActions(actions.data(), actions.size()));
}

Spawn* Spawn::create(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create({first, second});
}

bool Spawn::initWithActions(FiniteTimeAction* const* actions, std::size_t count) {
    if (count == 0) {
        log("Spawn: no actions");
        return false;
    }
    float longest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!actions[i]) {
            log("Spawn: null action at index %zu", i);
            return false;
        }
        // One object cannot run twice at the same time: it has one target and one progress.
        if (std::find(actions, actions + i, actions[i]) != actions + i) {
            log("Spawn: action at index %zu is listed twice", i);
            return false;
        }
        longest = std::max(longest, actions[i]->getDuration());
        actions_.emplace_back(actions[i]);
    }
    // Kept the same length as actions_, since both are read with one index.
    running_.assign(count, 0);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    beginRun(target);
    remaining_ = actions_.size();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->startWithTarget(target);
        running_[i] = 1;
    }
}

void Spawn::stop() {
    endRun();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // Actions that reached their end were stopped by finishInner(), so the flag prevents a
        // second stop.
        if (running_[i]) actions_[i]->stop();
        running_[i] = 0;
    }
    ActionInterval::stop();
}

bool Spawn::isDone() const {
    return !firstStep_ && remaining_ == 0;
}

void Spawn::advanceTo(double time) {
    if (!target_) return;
    const StepHold hold = holdForStep();
    const bool last = time + Clock::kTolerance >= duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!running_[i]) continue;
        FiniteTimeAction* a = actions_[i].get();
        const double d = a->getDuration();
        // With durations 1 and 3, time 1.5 finishes the first action and gives the second a
        // progress of 0.5.
        if (last || time + Clock::kTolerance >= d) {
            if (!finishInner(a, hold)) return;
            // Cleared only after finishInner(), so a callback that stops this action midway still
            // gets the inner one stopped.
            running_[i] = 0;
            --remaining_;
        } else {
            a->update(static_cast<float>(actions_detail::clampProgress(time / d)));
            // An ordinary update can run callbacks too, for example through a nested sequence, and
            // a stop or restart makes the rest of this loop stale.
            if (interrupted(hold)) return;
        }
    }
}

}  // namespace engine
