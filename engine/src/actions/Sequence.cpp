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
        ends_.push_back(total);
        actions_.emplace_back(actions[i]);
    }
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++runs_;
    managed_ = actions_detail::targetStillManaged(target);
    current_ = 0;
    time_ = 0;
    actions_[0]->startWithTarget(target);
    currentStarted_ = true;
}

void Sequence::stop() {
    ++runs_;
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

bool Sequence::isDone() const {
    return current_ >= actions_.size();
}

void Sequence::step(float dt) {
    elapsed_ = static_cast<float>(actions_detail::advanceClock(firstTick_, time_, dt));
    advanceTo(time_);
}

void Sequence::update(float t) {
    advanceTo(t >= 1 ? static_cast<double>(duration_) : static_cast<double>(t) * duration_);
}

void Sequence::advanceTo(double time) {
    if (!target_) return;
    // A callback may stop this sequence (and its owner drop it): keep it alive, notice the stop.
    RefPtr<Sequence> keep(this);
    const unsigned run = runs_;
    const bool last = time + Clock::kTolerance >= duration_;
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_].get();
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double end = ends_[current_];
        if (last || time + Clock::kTolerance >= end) {
            a->update(1);
            if (interrupted(run)) return;
            a->stop();
            if (interrupted(run)) return;
            currentStarted_ = false;
            ++current_;
            continue;
        }
        // Not at the end, so this action has a duration (end > its start).
        const double start = current_ == 0 ? 0 : ends_[current_ - 1];
        a->update(
            static_cast<float>(actions_detail::clampProgress((time - start) / (end - start))));
        return;
    }
}

bool Sequence::interrupted(unsigned run) const {
    return runs_ != run || (managed_ && !actions_detail::targetStillManaged(target_));
}

}  // namespace engine
