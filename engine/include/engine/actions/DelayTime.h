#pragma once
// Waits for a time and changes nothing: the pause between the steps of a sequence.

#include "engine/actions/Action.h"

namespace engine {

class DelayTime : public ActionInterval {
  public:
    // A new autoreleased delay of `duration` seconds.
    // Null (logged) for a negative or non-finite duration.
    static DelayTime* create(float duration);

    // Does nothing: a delay only takes time.
    void update(float t) override;

  protected:
    DelayTime() = default;
};

}  // namespace engine
