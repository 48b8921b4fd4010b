#pragma once
// The scene of the mouse game; the story's routing makes it when the position is the mouse's.

#include "engine/scene/Scene.h"

class MouseGameScene : public engine::Scene {
  public:
    // A new autoreleased scene, or null when its layer cannot initialise.
    static MouseGameScene* create();
    // Adds a new MouseGameLayer, z 0.
    bool init() override;
};
