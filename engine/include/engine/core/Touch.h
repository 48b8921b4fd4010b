#pragma once
// One finger on the screen, in design points with the origin at the bottom left.

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

class Touch : public Ref {
  public:
    Touch(int id, const Vec2& location)
        : id_(id), start_(location), previous_(location), location_(location) {}
    // The host's id of the finger.
    int getId() const { return id_; }
    // Where the finger is now.
    const Vec2& getLocation() const { return location_; }
    // Where it was at the previous event.
    const Vec2& getPreviousLocation() const { return previous_; }
    // Where it went down.
    const Vec2& getStartLocation() const { return start_; }
    // Moves the finger (the dispatcher calls this).
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

  private:
    int id_;
    Vec2 start_, previous_, location_;
};

}  // namespace engine
