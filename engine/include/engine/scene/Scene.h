#pragma once
// The root of a screen: a node the size of the design screen, anchored at its centre but placed
// by its bottom-left corner, so a scene at (0,0) covers the screen and scales and turns about its
// centre.

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
  public:
    // A new autoreleased scene, or null.
    static Scene* create();
    bool init() override;
    // True for transition scenes: the director delivers no input while one runs.
    virtual bool isTransition() const { return false; }
};

}  // namespace engine
