/*
 * Puts the target at a fixed position on update, whatever the progress value is.
 */
#include "engine/actions/Place.h"

#include "ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->position_ = position;
    return finishCreate(a, true);
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

}  // namespace engine
