#pragma once
// Fades the target to full opacity (255) over a time, from its opacity when the action starts.

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
  public:
    // A new autoreleased fade in over `duration` seconds.
    // Null (logged) for a negative or non-finite duration.
    static FadeIn* create(float duration);

  protected:
    FadeIn() = default;
};

}  // namespace engine
