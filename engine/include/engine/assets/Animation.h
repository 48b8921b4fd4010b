#pragma once
// A list of sprite frames shown one after another, each for the same time.

#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Animation : public Ref {
  public:
    // An animation of the given frames, each shown for delayPerUnit seconds.
    // Returns an autoreleased animation; null frames are skipped (logged); a negative or
    // non-finite delay counts as 0 (logged). An empty list gives a valid animation of duration 0.
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit);

    // The frames, in order.
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    // Seconds each frame is shown.
    float getDelayPerUnit() const { return delay_; }
    // The whole duration: number of frames times the delay.
    float getDuration() const { return delay_ * float(frames_.size()); }

  private:
    Animation() = default;

    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
};

}  // namespace engine
