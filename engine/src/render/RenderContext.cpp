/*
 * Passes quads to the backend when one is set and counts them, first moving the corners of local
 * ones by the current transform.
 */
#include "engine/render/RenderContext.h"

#include "engine/render/RenderBackend.h"

namespace engine {

void RenderContext::drawLocalQuad(const Quad& quad) {
    if (!backend_) return;
    Quad world = quad;
    for (Vec2& p : world.pos) p = state_.transform.apply(p);
    backend_->drawQuad(world);
    ++quads_;
}

void RenderContext::drawWorldQuad(const Quad& quad) {
    if (!backend_) return;
    backend_->drawQuad(quad);
    ++quads_;
}

}  // namespace engine
