/*
 * Builds an animation from sprite frames and a delay per frame; null frames are skipped and an
 * unusable delay becomes 0, so creation can succeed with no frames at all.
 */
#include "engine/assets/Animation.h"

#include <cmath>
#include <new>

#include "engine/base/Log.h"

namespace engine {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
    Animation* a = new (std::nothrow) Animation();
    if (!a) return nullptr;
    a->frames_.reserve(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i])
            a->frames_.emplace_back(frames[i]);
        else
            log("Animation: frame %zu is null, skipped", i);
    }
    // NaN is not below zero, so it needs the separate finite test.
    if (!std::isfinite(delayPerUnit) || delayPerUnit < 0) {
        log("Animation: delay %g per frame is not a duration, using 0", double(delayPerUnit));
        delayPerUnit = 0;
    }
    a->delay_ = delayPerUnit;
    a->autorelease();
    return a;
}

}  // namespace engine
