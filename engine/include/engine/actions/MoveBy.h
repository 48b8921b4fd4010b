#pragma once
// Moves the target by an offset over a time, from wherever it is when the action starts.

#include "engine/actions/Action.h"
#include "engine/base/Vec2.h"

namespace engine {

class MoveBy : public ActionInterval {
  public:
    // A new autoreleased move by `delta` points over `duration` seconds.
    // Null (logged) for a negative or non-finite duration.
    static MoveBy* create(float duration, const Vec2& delta);

    // Remembers the target's position as the start.
    void startWithTarget(Node* target) override;
    // Places the target at start + delta * t.
    void update(float t) override;

  protected:
    MoveBy() = default;

    Vec2 start_;
    Vec2 delta_;
};

}  // namespace engine
