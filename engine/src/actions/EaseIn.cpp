/*
 * Eases an inner action by raising its progress to a fixed power.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>

#include "ActionSupport.h"

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    if (!(rate > 0) || !std::isfinite(rate)) {
        log("EaseIn: invalid rate %g", static_cast<double>(rate));
        return nullptr;
    }
    auto* a = new EaseIn();
    a->rate_ = rate;
    return finishCreate(a, a->initWithAction("EaseIn", action));
}

float EaseIn::ease(float t) const {
    // Rate 2 turns 0.5 into 0.25, a slow start; a rate below 1 starts fast.
    return std::pow(t, rate_);
}

}  // namespace engine
