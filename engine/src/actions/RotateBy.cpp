/*
 * Turns the target by a fixed angle from the rotation read at start.
 */
#include "engine/actions/RotateBy.h"

#include "ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    if (!actions_detail::checkDuration("RotateBy", duration)) return nullptr;
    auto* a = new RotateBy();
    a->angle_ = degrees;
    return finishCreate(a, a->initWithDuration(duration));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target_) start_ = target_->getRotation();
}

void RotateBy::update(float t) {
    // The angle is not folded, so 720 makes two full turns; using start_ keeps rounding from
    // building up.
    if (target_) target_->setRotation(start_ + angle_ * t);
}

}  // namespace engine
