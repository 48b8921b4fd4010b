/*
 * Shows the frames of an animation over the action's duration, picking the frame index from the
 * time reached and touching the target only when that index changes.
 */
#include "engine/actions/Animate.h"

#include <cmath>

#include "ActionSupport.h"
#include "engine/assets/Animation.h"
#include "engine/scene/Node.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        log("Animate: null animation");
        return nullptr;
    }
    if (animation->getFrames().empty()) {
        log("Animate: animation without frames");
        return nullptr;
    }
    auto* a = new Animate();
    a->animation_ = animation;
    return finishCreate(a, a->initWithDuration(animation->getDuration()));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update of each run sets a frame even if it is the one
    // the last run ended on.
    shown_ = -1;
}

void Animate::update(float t) {
    if (!target_) return;
    const auto& frames = animation_->getFrames();
    const long last = static_cast<long>(frames.size()) - 1;
    const double delay = animation_->getDelayPerUnit();
    long index = last;
    if (t < 1 && delay > 0) {
        // In seconds, so that a frame boundary reached by summed frame times counts as reached.
        const double time = static_cast<double>(t) * duration_ + Clock::kTolerance;
        // With a delay of 0.1 and a time of 0.25 the index is 2; a time past the last frame is
        // held on that frame below.
        index = time <= 0 ? 0 : static_cast<long>(std::floor(time / delay));
        if (index > last) index = last;
    }
    if (index == shown_) return;
    shown_ = index;
    target_->setDisplayFrame(frames[static_cast<std::size_t>(index)].get());
}

}  // namespace engine
