#pragma once
// Turns the target by an angle over a time (degrees, positive clockwise).

#include "engine/actions/Action.h"

namespace engine {

class RotateBy : public ActionInterval {
  public:
    // A new autoreleased turn by `degrees` over `duration` seconds.
    // Null (logged) for a negative or non-finite duration.
    static RotateBy* create(float duration, float degrees);

    // Remembers the target's rotation as the start.
    void startWithTarget(Node* target) override;
    // Sets the rotation to start + degrees * t.
    void update(float t) override;

  protected:
    RotateBy() = default;

  private:
    float start_ = 0;
    float angle_ = 0;
};

}  // namespace engine
