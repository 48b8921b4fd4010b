/*
 * Moves the target by a fixed offset from the position read at start.
 */
#include "engine/actions/MoveBy.h"

#include "ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    if (!actions_detail::checkDuration("MoveBy", duration)) return nullptr;
    auto* a = new MoveBy();
    a->delta_ = delta;
    return finishCreate(a, a->initWithDuration(duration));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target_) start_ = target_->getPosition();
}

void MoveBy::update(float t) {
    // Computed from start_ rather than the current position, so rounding does not build up over
    // the steps.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

}  // namespace engine
