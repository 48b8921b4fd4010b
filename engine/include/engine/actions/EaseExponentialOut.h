#pragma once
// Eases out exponentially: fast at first, then slowing: 1 - 2^(-10 t), and exactly 1 at t = 1.

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseExponentialOut : public ActionEase {
  public:
    // A new autoreleased exponential ease-out of `action`.
    // Null (logged) for a null action.
    static EaseExponentialOut* create(ActionInterval* action);

    // t == 1 ? 1 : 1 - 2^(-10 t).
    float ease(float t) const override;

  protected:
    EaseExponentialOut() = default;
};

}  // namespace engine
