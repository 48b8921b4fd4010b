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
    running_.assign(count, 0);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++runs_;
    managed_ = actions_detail::targetStillManaged(target);
    time_ = 0;
    remaining_ = actions_.size();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->startWithTarget(target);
        running_[i] = 1;
    }
}

void Spawn::stop() {
    ++runs_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (running_[i]) actions_[i]->stop();
        running_[i] = 0;
    }
    ActionInterval::stop();
}

bool Spawn::isDone() const {
    return !firstTick_ && remaining_ == 0;
}

void Spawn::step(float dt) {
    elapsed_ = static_cast<float>(actions_detail::advanceClock(firstTick_, time_, dt));
    advanceTo(time_);
}

void Spawn::update(float t) {
    advanceTo(t >= 1 ? static_cast<double>(duration_) : static_cast<double>(t) * duration_);
}

void Spawn::advanceTo(double time) {
    if (!target_) return;
    // A callback may stop this spawn (and its owner drop it): keep it alive, notice the stop.
    RefPtr<Spawn> keep(this);
    const unsigned run = runs_;
    const bool last = time + Clock::kTolerance >= duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!running_[i]) continue;
        FiniteTimeAction* a = actions_[i].get();
        const double d = a->getDuration();
        if (last || time + Clock::kTolerance >= d) {
            a->update(1);
            if (interrupted(run)) return;
            a->stop();
            if (interrupted(run)) return;
            running_[i] = 0;
            --remaining_;
        } else {
            a->update(static_cast<float>(actions_detail::clampProgress(time / d)));
            if (interrupted(run)) return;
        }
    }
}

bool Spawn::interrupted(unsigned run) const {
    return runs_ != run || (managed_ && !actions_detail::targetStillManaged(target_));
}

}  // namespace engine
