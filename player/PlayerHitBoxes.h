#pragma once
// What the hit-box overlay shows of the running scene: the box of every node that a touch can
// reach (the visible nodes under a layer or menu that holds a touch handler now: a game layer
// hit-tests its sprites' bounding boxes, a menu its items), and the node with the remote's focus
// on every screen that has one (its layer is a RemoteFocus). Boxes are in design points,
// axis-aligned around the node's content as drawn.

#include <vector>

#include "engine/base/Rect.h"

namespace engine {
class Node;
}

class PlayerHitBoxes {
  public:
    struct Box {
        engine::Rect rect;
        bool menuItem = false;  // under a menu (its items), else under a touch-taking layer
    };

    // The boxes of the touchable nodes of the scene, in drawing order (none for null).
    static std::vector<Box> touchable(const engine::Node* scene);
    // The box of the focused node; false when the screen has no focus the player knows.
    static bool focused(const engine::Node* scene, engine::Rect* box);
};
