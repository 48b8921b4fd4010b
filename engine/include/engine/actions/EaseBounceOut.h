#pragma once
// Eases out like a dropped ball: reaches the end and bounces back on it three times, smaller each
// time (the piecewise parabolas of 7.5625 t² over the spans ending at 1, 2, 2.5 and 2.75 / 2.75).

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseBounceOut : public ActionEase {
  public:
    // A new autoreleased bounce ease-out of `action`.
    // Null (logged) for a null action.
    static EaseBounceOut* create(ActionInterval* action);

    // The bounce curve above.
    float ease(float t) const override;

  protected:
    EaseBounceOut() = default;
};

}  // namespace engine
