/*
 * Eases an inner action so that it starts fast and slows down.
 */
#include "engine/actions/EaseExponentialOut.h"

#include <cmath>

#include "ActionSupport.h"

namespace engine {

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    auto* a = new EaseExponentialOut();
    return finishCreate(a, a->initWithAction("EaseExponentialOut", action));
}

float EaseExponentialOut::ease(float t) const {
    // At 1 the formula gives about 0.999, so the end is returned exactly.
    return t == 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
}

}  // namespace engine
