#pragma once
// Eases out like a spring: overshoots the end and settles on it.
// Progress t becomes 2^(-10 t) · sin((t - period/4) · 2π / period) + 1, exactly 0 at 0 and 1 at 1.

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseElasticOut : public ActionEase {
  public:
    // A new autoreleased elastic ease-out of `action` with the given period (in progress units).
    // Null (logged) for a null action or a period that is not positive and finite.
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);

    // The spring curve above.
    float ease(float t) const override;
    // The period of the oscillation.
    float getPeriod() const { return period_; }

  protected:
    EaseElasticOut() = default;

  private:
    float period_ = 0.3f;
};

}  // namespace engine
