#pragma once
// Makes the target visible, as an instant step.

#include "engine/actions/Action.h"

namespace engine {

class Show : public ActionInstant {
  public:
    // A new autoreleased show action.
    static Show* create();

    // Sets the target visible.
    void update(float t) override;

  protected:
    Show() = default;
};

}  // namespace engine
