#pragma once
// Runs actions together; its duration is the longest of theirs.
//
// All inner actions start with the spawn and are updated in the order given; each ends at its
// own duration (instant ones at the first step).

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/CompositeAction.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Spawn : public CompositeAction<ActionInterval> {
  public:
    // A new autoreleased spawn of the actions.
    // Null (logged) for an empty list, a null action or one action listed twice.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    // A new autoreleased spawn of the actions.
    // Null (logged) for an empty list, a null action or one action listed twice.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    // A new autoreleased spawn of two actions.
    // Null (logged) when either is null or both are the same.
    static Spawn* create(FiniteTimeAction* first, FiniteTimeAction* second);

    // Number of inner actions.
    std::size_t getActionCount() const { return actions_.size(); }
    // The inner action at index i (i < getActionCount()).
    FiniteTimeAction* getActionAt(std::size_t i) const { return actions_[i].get(); }

    // Starts every inner action.
    void startWithTarget(Node* target) override;
    // Stops the inner actions that have not ended, then forgets the target.
    void stop() override;
    // True once every inner action has ended.
    bool isDone() const override;

  protected:
    Spawn() = default;

  private:
    bool initWithActions(FiniteTimeAction* const* actions, std::size_t count);
    void advanceTo(double time) override;

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<char> running_;  // started and not ended, per inner action
    std::size_t remaining_ = 0;  // inner actions that have not ended
};

}  // namespace engine
