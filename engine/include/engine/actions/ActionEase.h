#pragma once
// The base of the eases: runs an inner action with its progress reshaped by an easing curve.
//
// The ease lasts as long as the inner action, starts it with itself and passes it ease(t) for
// progress t. Curves may overshoot 1 (elastic); the inner action gets the value as it is. When
// run by a node, time is kept in double precision like a sequence's, so an eased action ends in
// the first update at which its duration has accumulated.

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

class ActionEase : public ActionInterval {
  public:
    // The eased action.
    ActionInterval* getInnerAction() const { return inner_.get(); }
    // The eased progress for linear progress t in [0, 1]; 0 gives 0 and 1 gives 1.
    virtual float ease(float t) const = 0;

    // Starts the inner action.
    void startWithTarget(Node* target) override;
    // Stops the inner action, then forgets the target.
    void stop() override;
    // True once the duration has accumulated.
    bool isDone() const override;
    // Adds dt (none on the first step) and updates for the progress reached.
    void step(float dt) override;
    // Updates the inner action with ease(t).
    void update(float t) override;

  protected:
    ActionEase() = default;
    // Wraps `inner`; false (logged under `name`) for a null action.
    bool initWithAction(const char* name, ActionInterval* inner);

    RefPtr<ActionInterval> inner_;

  private:
    double time_ = 0;
};

}  // namespace engine
