/*
 * Runs actions one after another, each over its own stretch of the total time. initWithActions()
 * stores the end time of each, and advanceTo() walks from the current action to the one that holds
 * the given time, finishing those it passes. current_ moves only forward within a run, so an
 * earlier time leaves the current action at its beginning.
 */
#include "engine/actions/Sequence.h"

#include "ActionSupport.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* a = new Sequence();
    return finishCreate(a, a->initWithActions(actions.begin(), actions.size()));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new Sequence();
    return finishCreate(a, a->initWithActions(actions.data(), actions.size()));
}

Sequence* Sequence::create(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create({first, second});
}

bool Sequence::initWithActions(FiniteTimeAction* const* actions, std::size_t count) {
    if (count == 0) {
        log("Sequence: no actions");
        return false;
    }
    double total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!actions[i]) {
            log("Sequence: null action at index %zu", i);
            return false;
        }
        total += actions[i]->getDuration();
        // Durations 1, 0 and 2 give ends 1, 1 and 3, so a zero-length action shares its end with
        // the one before it.
        ends_.push_back(total);
        actions_.emplace_back(actions[i]);
    }
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    beginRun(target);
    current_ = 0;
    actions_[0]->startWithTarget(target);
    currentStarted_ = true;
}

void Sequence::stop() {
    endRun();
    // At most one action is started at a time; those before it were stopped when they finished.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

bool Sequence::isDone() const {
    return current_ >= actions_.size();
}

void Sequence::advanceTo(double time) {
    if (!target_) return;
    const StepHold hold = holdForStep();
    // The total was rounded to float while ends_ keeps doubles, so reaching duration_ ends all
    // remaining actions.
    const bool last = time + Clock::kTolerance >= duration_;
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_].get();
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double end = ends_[current_];
        if (last || time + Clock::kTolerance >= end) {
            // After an interruption current_ may already belong to a new run, so it is left alone.
            if (!finishInner(a, hold)) return;
            currentStarted_ = false;
            ++current_;
            continue;
        }
        // Not at the end, so this action has a duration (end > its start).
        const double start = current_ == 0 ? 0 : ends_[current_ - 1];
        // With ends 1 and 3, time 2 gives the second action a progress of 0.5.
        a->update(
            static_cast<float>(actions_detail::clampProgress((time - start) / (end - start))));
        return;
    }
}

}  // namespace engine
