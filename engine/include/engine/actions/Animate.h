#pragma once
// Plays a frame animation on the target: its frames one after another, each for the same time.
//
// Of n frames, frame i is shown from i/n of the duration on; the last frame stays when the action
// ends, and stopping early leaves the frame shown. The target shows a frame through
// setDisplayFrame, called only when this action's frame changes, so of two animations started on
// one node in one frame, the one started later sets the frame shown.

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Animation;

class Animate : public ActionInterval {
  public:
    // A new autoreleased animate action lasting the animation's duration.
    // Null (logged) for a null animation or one without frames.
    static Animate* create(Animation* animation);

    // The animation played.
    Animation* getAnimation() const { return animation_.get(); }

    // Starts from the first frame.
    void startWithTarget(Node* target) override;
    // Shows the frame for progress t, when it differs from the one this action showed last.
    void update(float t) override;

  protected:
    Animate() = default;

  private:
    RefPtr<Animation> animation_;
    long shown_ = -1;  // index of the frame this action showed last
};

}  // namespace engine
