/*
 * Fades the target from its opacity at start to 255.
 */
#include "engine/actions/FadeIn.h"

#include "ActionSupport.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    return finishCreate(a, a->initFade("FadeIn", duration, 255));
}

}  // namespace engine
