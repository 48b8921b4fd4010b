#pragma once
// Calls a function with the node that runs the action, once, as an instant step.

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class CallFuncN : public ActionInstant {
  public:
    // A new autoreleased action that calls fn(target) when it runs.
    // Null (logged) for an empty function.
    static CallFuncN* create(std::function<void(Node*)> fn);

    // Calls the function with the target (not called without one). The action keeps itself alive
    // during the call, so the function may stop it or remove the target.
    void update(float t) override;

  protected:
    CallFuncN() = default;

  private:
    std::function<void(Node*)> fn_;
};

}  // namespace engine
