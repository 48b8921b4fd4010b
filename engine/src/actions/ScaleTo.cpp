/*
 * Scales the target in a straight line on each axis, from the scales read at start to separate end
 * values.
 */
#include "engine/actions/ScaleTo.h"

#include "ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    if (!actions_detail::checkDuration("ScaleTo", duration)) return nullptr;
    auto* a = new ScaleTo();
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return finishCreate(a, a->initWithDuration(duration));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target_) return;
    startX_ = target_->getScaleX();
    startY_ = target_->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Lands exactly on the end values, free of rounding. Progress above 1 still takes the formula
    // below: from 1 to 3, t = 1.1 gives 3.2.
    if (t == 1.f) {
        target_->setScaleX(endX_);
        target_->setScaleY(endY_);
        return;
    }
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

}  // namespace engine
