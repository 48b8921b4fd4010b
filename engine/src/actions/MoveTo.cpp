#include "engine/actions/MoveTo.h"

#include "ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    if (!actions_detail::checkDuration("MoveTo", duration)) return nullptr;
    auto* a = new MoveTo();
    a->end_ = position;
    return finishCreate(a, a->initWithDuration(duration));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    if (!target_) return;
    // start + (end - start) need not give end in floating point: land exactly.
    target_->setPosition(t == 1.f ? end_ : start_ + delta_ * t);
}

}  // namespace engine
