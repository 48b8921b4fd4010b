#pragma once
// Turns the target to an absolute angle over a time, the shortest way round.
//
// At the start the target's angle is brought within half a turn of the destination by whole turns
// (the same picture), then turned by at most 180 degrees; a difference of exactly half a turn goes
// clockwise. The action ends with the rotation equal to the destination angle as given.

#include "engine/actions/Action.h"

namespace engine {

class RotateTo : public ActionInterval {
  public:
    // A new autoreleased turn to `degrees` (positive clockwise) over `duration` seconds.
    // Null (logged) for a negative or non-finite duration or angle.
    static RotateTo* create(float duration, float degrees);

    // Works out the shortest turn from the target's angle.
    void startWithTarget(Node* target) override;
    // Sets the rotation on the way; at t = 1 exactly the destination.
    void update(float t) override;

  protected:
    RotateTo() = default;

  private:
    float dest_ = 0;
    float start_ = 0;
    float diff_ = 0;
};

}  // namespace engine
