#pragma once
// Moves the target to a position over a time, from wherever it is when the action starts.

#include "engine/actions/MoveBy.h"

namespace engine {

class MoveTo : public MoveBy {
  public:
    // A new autoreleased move to `position` (parent space) over `duration` seconds.
    // Null (logged) for a negative or non-finite duration.
    static MoveTo* create(float duration, const Vec2& position);

    // Remembers the start and the offset from it to the destination.
    void startWithTarget(Node* target) override;
    // Places the target on the way; at t = 1 exactly at the destination.
    void update(float t) override;

  protected:
    MoveTo() = default;

  private:
    Vec2 end_;
};

}  // namespace engine
