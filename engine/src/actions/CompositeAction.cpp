/*
 * Gives actions that run other actions a common clock and a way to notice interruption. step() and
 * update() both turn their input into a time in seconds and pass it to advanceTo(). beginRun() and
 * endRun() change the run number, so a hold taken before an inner call shows afterwards whether
 * that run was stopped or restarted.
 */
#include "engine/actions/CompositeAction.h"

#include <type_traits>

#include "ActionSupport.h"

namespace engine {

template <typename Base>
void CompositeAction<Base>::step(float dt) {
    actions_detail::advanceClock(firstStep_, time_, dt);
    if constexpr (std::is_base_of_v<ActionInterval, Base>) {
        // Keeps the interval's own view (its first-step flag, getElapsed) in step with the run's.
        this->firstTick_ = firstStep_;
        this->elapsed_ = static_cast<float>(time_);
    }
    advanceTo(time_);
}

template <typename Base>
void CompositeAction<Base>::update(float t) {
    if constexpr (std::is_base_of_v<FiniteTimeAction, Base>) {
        const double duration = this->duration_;
        advanceTo(t >= 1 ? duration : static_cast<double>(t) * duration);
    } else {
        (void)t;
    }
}

template <typename Base>
void CompositeAction<Base>::beginRun(Node* target) {
    ++runs_;
    // A target without managed actions at the start would otherwise look lost at each later check.
    managed_ = actions_detail::targetStillManaged(target);
    firstStep_ = true;
    time_ = 0;
}

template <typename Base>
void CompositeAction<Base>::endRun() {
    ++runs_;
}

template <typename Base>
typename CompositeAction<Base>::StepHold CompositeAction<Base>::holdForStep() {
    // The reference keeps this action alive while inner callbacks may drop it.
    return StepHold{RefPtr<Ref>(this), runs_};
}

template <typename Base>
bool CompositeAction<Base>::interrupted(const StepHold& hold) const {
    return runs_ != hold.run || (managed_ && !actions_detail::targetStillManaged(this->target_));
}

template <typename Base>
bool CompositeAction<Base>::finishInner(FiniteTimeAction* inner, const StepHold& hold) {
    // Both calls may run callbacks; on false the caller must return without touching its run
    // state.
    inner->update(1);
    if (interrupted(hold)) return false;
    inner->stop();
    return !interrupted(hold);
}

template class CompositeAction<Action>;
template class CompositeAction<ActionInterval>;

}  // namespace engine
