#pragma once
// The state of the draw walk: the backend, and for the node being drawn its node-to-world
// transform (design points) and the opacity it displays.

#include <cstdint>

#include "engine/base/AffineTransform.h"
#include "engine/render/Quad.h"

namespace engine {

class RenderBackend;

class RenderContext {
  public:
    // The part of the state that Node::visit saves and restores around a subtree. setState() and
    // Node::visit copy it field by field: a field added here joins both.
    struct State {
        AffineTransform transform;
        std::uint8_t opacity = 255;
    };

    // A context drawing into the backend (null draws nothing).
    explicit RenderContext(RenderBackend* backend) : backend_(backend) {}

    // The backend drawn into, or null.
    RenderBackend* backend() const { return backend_; }
    // Node-to-world transform of the node being drawn.
    const AffineTransform& transform() const { return state_.transform; }
    // Displayed opacity (0..255) of the node being drawn.
    std::uint8_t opacity() const { return state_.opacity; }
    // The whole current state.
    const State& state() const { return state_; }
    // Replaces the current state (the walk does this on the way down and back up). Field by
    // field, as Node::visit reads it back: a child reading the state just written in other
    // widths waits for the stores to reach the cache.
    void setState(const State& s) {
        state_.transform = s.transform;
        state_.opacity = s.opacity;
    }

    // Draws a quad whose corners are in the current node's space: they are transformed to world
    // space here. Nothing happens without a backend.
    void drawLocalQuad(const Quad& quad);
    // Draws a quad whose corners are already in world (design) space.
    void drawWorldQuad(const Quad& quad);
    // Quads handed to the backend through this context.
    int quadsDrawn() const { return quads_; }

  private:
    RenderBackend* backend_;
    State state_;
    int quads_ = 0;
};

}  // namespace engine
