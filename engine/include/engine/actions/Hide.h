#pragma once
// Makes the target invisible, as an instant step.

#include "engine/actions/Action.h"

namespace engine {

class Hide : public ActionInstant {
  public:
    // A new autoreleased hide action.
    static Hide* create();

    // Sets the target invisible.
    void update(float t) override;

  protected:
    Hide() = default;
};

}  // namespace engine
