#pragma once
// Runs an action a number of times in a row; its duration is that many times the action's.
//
// Each round restarts the inner action from the target's state at that moment. Time past the end
// of a round is carried into the next, and one large step runs every round it covers; an instant
// inner action runs once per round (all of them in the first step).

#include "engine/actions/CompositeAction.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Repeat : public CompositeAction<ActionInterval> {
  public:
    // A new autoreleased repeat of `action`, `times` rounds.
    // Null (logged) for a null action or fewer than one round.
    static Repeat* create(FiniteTimeAction* action, int times);

    // The repeated action.
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    // Number of rounds.
    int getTimes() const { return static_cast<int>(times_); }

    // Starts the first round.
    void startWithTarget(Node* target) override;
    // Stops the round under way, then forgets the target.
    void stop() override;
    // True once every round has ended.
    bool isDone() const override;

  protected:
    Repeat() = default;

  private:
    void advanceTo(double time) override;

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned round_ = 0;  // rounds ended
    bool innerStarted_ = false;
};

}  // namespace engine
