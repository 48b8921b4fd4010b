#pragma once
// Scales the target to given X and Y scales over a time, from its scales when the action starts.

#include "engine/actions/Action.h"

namespace engine {

class ScaleTo : public ActionInterval {
  public:
    // A new autoreleased uniform scale to `scale` over `duration` seconds.
    // Null (logged) for a negative or non-finite duration.
    static ScaleTo* create(float duration, float scale);
    // A new autoreleased scale to (`scaleX`, `scaleY`) over `duration` seconds.
    // Null (logged) for a negative or non-finite duration.
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    // Remembers the target's scales as the start.
    void startWithTarget(Node* target) override;
    // Sets the scales on the way; at t = 1 exactly the end scales.
    void update(float t) override;

  protected:
    ScaleTo() = default;

  private:
    float startX_ = 1;
    float startY_ = 1;
    float endX_ = 1;
    float endY_ = 1;
};

}  // namespace engine
