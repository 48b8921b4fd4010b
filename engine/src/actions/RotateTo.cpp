/*
 * Turns the target to an absolute angle by the shorter way round, which is worked out once at the
 * start.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    if (!actions_detail::checkDuration("RotateTo", duration)) return nullptr;
    if (!std::isfinite(degrees)) {
        log("RotateTo: invalid angle %g", static_cast<double>(degrees));
        return nullptr;
    }
    auto* a = new RotateTo();
    a->dest_ = degrees;
    return finishCreate(a, a->initWithDuration(duration));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target_) return;
    // The start relative to the destination, folded into [-180, 180): the turn is -r.
    double r = std::fmod(static_cast<double>(target_->getRotation()) - dest_, 360.0);
    // From 350 to 10 the remainder is 340, folded to -20: start_ becomes -10 and the turn is +20.
    if (r >= 180) r -= 360;
    if (r < -180) r += 360;
    start_ = static_cast<float>(dest_ + r);
    diff_ = static_cast<float>(-r);
}

void RotateTo::update(float t) {
    // Start plus turn may miss the destination by rounding, so the end is set directly.
    if (target_) target_->setRotation(t == 1.f ? dest_ : start_ + diff_ * t);
}

}  // namespace engine
