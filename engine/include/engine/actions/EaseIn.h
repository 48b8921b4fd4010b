#pragma once
// Eases in: progress t becomes t^rate (rate 1 is linear, larger rates start slower).

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseIn : public ActionEase {
  public:
    // A new autoreleased ease-in of `action` with the given rate.
    // Null (logged) for a null action or a rate that is not positive and finite.
    static EaseIn* create(ActionInterval* action, float rate);

    // t^rate.
    float ease(float t) const override;
    // The exponent.
    float getRate() const { return rate_; }

  protected:
    EaseIn() = default;

  private:
    float rate_ = 1;
};

}  // namespace engine
