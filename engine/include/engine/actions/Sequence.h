#pragma once
// Runs actions one after another; its duration is the sum of theirs.
//
// Each inner action starts when the one before it ends (the first with the sequence), and
// instant ones at their place in the order. One large step runs every action it covers, in
// order, exactly once, so a long frame never skips a call. A sequence only moves forward: eased
// progress that falls back (an elastic ease) holds the current action and never restarts one
// that ended, and progress past the end ends them all.
//
// Time is kept in double precision when the sequence is run by a node, so that a delay of d
// seconds ends in the first update at which d seconds have accumulated.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/CompositeAction.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Sequence : public CompositeAction<ActionInterval> {
  public:
    // A new autoreleased sequence of the actions, in order.
    // Null (logged) for an empty list or a null action.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    // A new autoreleased sequence of the actions, in order.
    // Null (logged) for an empty list or a null action.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // A new autoreleased sequence of two actions.
    // Null (logged) when either is null.
    static Sequence* create(FiniteTimeAction* first, FiniteTimeAction* second);

    // Number of inner actions.
    std::size_t getActionCount() const { return actions_.size(); }
    // The inner action at index i (i < getActionCount()).
    FiniteTimeAction* getActionAt(std::size_t i) const { return actions_[i].get(); }

    // Rewinds to the first action and starts it.
    void startWithTarget(Node* target) override;
    // Stops the inner action under way, then forgets the target.
    void stop() override;
    // True once every inner action has ended.
    bool isDone() const override;

  protected:
    Sequence() = default;

  private:
    bool initWithActions(FiniteTimeAction* const* actions, std::size_t count);
    void advanceTo(double time) override;

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // end time of each inner action, from the sequence's start
    std::size_t current_ = 0;   // the first inner action that has not ended
    bool currentStarted_ = false;
};

}  // namespace engine
