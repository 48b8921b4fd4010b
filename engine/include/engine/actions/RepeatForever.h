#pragma once
// Runs an action again and again until stopped.
//
// Each round restarts the inner action from the target's state at that moment. Time past the end
// of a round is carried into the next, and one large step runs every round it covers (a 1 s turn
// stepped 2.5 s in one go has turned 2.5 times); one step ends at most 100,000 rounds and skips
// any beyond, keeping the phase. An inner action without duration runs once per update. It is not a
// FiniteTimeAction, so it cannot be put inside a sequence, spawn or repeat.

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

class RepeatForever : public Action {
  public:
    // A new autoreleased endless repeat of `action`.
    // Null (logged) for a null action.
    static RepeatForever* create(FiniteTimeAction* action);

    // The repeated action.
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

    // Starts the first round.
    void startWithTarget(Node* target) override;
    // Stops the round under way, then forgets the target.
    void stop() override;
    // Never done: it runs until stopped.
    bool isDone() const override { return false; }
    // Adds dt (none on the first step), ends the rounds it covers and updates the current one.
    void step(float dt) override;

  protected:
    RepeatForever() = default;

  private:
    // True when a callback stopped or restarted this action or destroyed its target since `run`.
    bool interrupted(unsigned run) const;
    RefPtr<FiniteTimeAction> inner_;
    bool firstStep_ = true;
    bool innerStarted_ = false;
    double time_ = 0;       // time into the current round
    unsigned runs_ = 0;     // changes on every start and stop, so a callback's stop is noticed
    bool managed_ = false;  // run through the action manager (not stepped by hand)
};

}  // namespace engine
