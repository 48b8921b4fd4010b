#pragma once
// Makes the target blink a number of times over a time.
//
// Each blink takes duration / times: hidden in its first half, shown in its second. The
// visibility the target had when the action started is restored at the end and when the action
// is stopped early.

#include "engine/actions/Action.h"

namespace engine {

class Blink : public ActionInterval {
  public:
    // A new autoreleased action of `times` blinks over `duration` seconds.
    // Null (logged) for a negative or non-finite duration or fewer than one blink.
    static Blink* create(float duration, int times);

    // Remembers the target's visibility.
    void startWithTarget(Node* target) override;
    // Hides or shows the target for progress t; at t >= 1 restores the original visibility.
    void update(float t) override;
    // Restores the original visibility, then forgets the target.
    void stop() override;

  protected:
    Blink() = default;

  private:
    int times_ = 1;
    bool originalVisible_ = true;
};

}  // namespace engine
