#pragma once
// Runs an action again and again until stopped.
//
// Each round restarts the inner action from the target's state at that moment. Time past the end
// of a round is carried into the next, and one large step runs every round it covers (a 1 s turn
// stepped 2.5 s in one go has turned 2.5 times); one step ends at most 100,000 rounds and skips
// any beyond, keeping the phase. An inner action without duration runs once per update. It is not a
// FiniteTimeAction, so it cannot be put inside a sequence, spawn or repeat.

#include "engine/actions/CompositeAction.h"
#include "engine/base/RefPtr.h"

namespace engine {

class RepeatForever : public CompositeAction<Action> {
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

  protected:
    RepeatForever() = default;

  private:
    // Ends the rounds that time covers (time_ then counts from the current round's start) and
    // updates the current one.
    void advanceTo(double time) override;

    RefPtr<FiniteTimeAction> inner_;
    bool innerStarted_ = false;
};

}  // namespace engine
