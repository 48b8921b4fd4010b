#pragma once
// The glide of a focus marker (a ring or a frame) to the item that took the focus. An action
// counts no time in its first step, so a plain move would leave the marker where it was in the
// frame after the key; the glide puts it one frame along at once and moves it the rest of the way
// in the remaining time, so the child sees the focus go in the very next frame.

#include "engine/base/Vec2.h"

namespace engine {
class Node;
}

class FocusGlide {
  public:
    // Moves node to target, linearly, in `seconds` from now (frames of 1/60 s): the next frame
    // already shows it one frame's way along. Null does nothing.
    static void to(engine::Node* node, float seconds, const engine::Vec2& target);
};
