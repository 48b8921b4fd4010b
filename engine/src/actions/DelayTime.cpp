/*
 * Lets time pass without changing the target; the duration does all the work, so update() is
 * empty.
 */
#include "engine/actions/DelayTime.h"

#include "ActionSupport.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    if (!actions_detail::checkDuration("DelayTime", duration)) return nullptr;
    auto* a = new DelayTime();
    return finishCreate(a, a->initWithDuration(duration));
}

void DelayTime::update(float) {}

}  // namespace engine
