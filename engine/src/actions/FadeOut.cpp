/*
 * Fades the target from its opacity at start to 0.
 */
#include "engine/actions/FadeOut.h"

#include "ActionSupport.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    return finishCreate(a, a->initFade("FadeOut", duration, 0));
}

}  // namespace engine
