#pragma once
// Calls a function once, as an instant step (typically of a sequence).

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
  public:
    // A new autoreleased action that calls fn when it runs.
    // Null (logged) for an empty function.
    static CallFunc* create(std::function<void()> fn);

    // Calls the function. The action keeps itself alive during the call, so the function may stop
    // it or remove its target.
    void update(float t) override;

  protected:
    CallFunc() = default;

  private:
    std::function<void()> fn_;
};

}  // namespace engine
