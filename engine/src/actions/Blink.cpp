/*
 * Switches the target's visibility in equal slices of the duration, hidden in the first half of
 * each and visible in the second, and puts back the visibility read at start when the action ends
 * or is stopped.
 */
#include "engine/actions/Blink.h"

#include <cmath>

#include "ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

Blink* Blink::create(float duration, int times) {
    if (!actions_detail::checkDuration("Blink", duration)) return nullptr;
    if (times < 1) {
        log("Blink: %d blinks, at least one needed", times);
        return nullptr;
    }
    auto* a = new Blink();
    a->times_ = times;
    return finishCreate(a, a->initWithDuration(duration));
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target_) originalVisible_ = target_->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    // Work in seconds so that a boundary reached by summed frame times counts as reached.
    const double time = static_cast<double>(t) * duration_ + Clock::kTolerance;
    if (t >= 1 || time >= duration_) {
        target_->setVisible(originalVisible_);
        return;
    }
    const double slice = static_cast<double>(duration_) / times_;
    // With duration 2 and 4 blinks a slice is 0.5: time 0.6 leaves 0.1, below 0.25, so the node is
    // hidden.
    target_->setVisible(std::fmod(time, slice) >= slice / 2);
}

void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

}  // namespace engine
