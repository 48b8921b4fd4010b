#pragma once
// Fades the target to transparent (0) over a time, from its opacity when the action starts.

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
  public:
    // A new autoreleased fade out over `duration` seconds.
    // Null (logged) for a negative or non-finite duration.
    static FadeOut* create(float duration);

  protected:
    FadeOut() = default;
};

}  // namespace engine
