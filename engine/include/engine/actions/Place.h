#pragma once
// Puts the target at a position at once, as an instant step.

#include "engine/actions/Action.h"
#include "engine/base/Vec2.h"

namespace engine {

class Place : public ActionInstant {
  public:
    // A new autoreleased action that places the target at `position` (parent space).
    static Place* create(const Vec2& position);

    // Sets the target's position.
    void update(float t) override;

  protected:
    Place() = default;

  private:
    Vec2 position_;
};

}  // namespace engine
