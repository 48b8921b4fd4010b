/*
 * Fades the target in a straight line from the opacity read at start to an end value that
 * initFade() has checked.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, int opacity) {
    auto* a = new FadeTo();
    return finishCreate(a, a->initFade("FadeTo", duration, opacity));
}

bool FadeTo::initFade(const char* name, float duration, int opacity) {
    if (!actions_detail::checkDuration(name, duration)) return false;
    if (opacity < 0 || opacity > 255) {
        log("%s: opacity %d outside 0..255", name, opacity);
        return false;
    }
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target_) start_ = target_->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // An ease that overshoots can pass progress above 1: from 0 to 255, t = 1.2 gives 306, which
    // must be clamped before the cast to a byte.
    double v = std::lround(start_ + (end_ - start_) * static_cast<double>(t));
    if (v < 0) v = 0;
    if (v > 255) v = 255;
    target_->setOpacity(static_cast<std::uint8_t>(v));
}

}  // namespace engine
