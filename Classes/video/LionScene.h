#pragma once
// The scene of the lion game; the story's routing makes it when the position is the lion's.

#include "engine/scene/Scene.h"

class LionScene : public engine::Scene {
  public:
    // A new autoreleased scene, or null when its layer cannot initialise.
    static LionScene* create();
    // Adds a new LionLayer, z 0.
    bool init() override;
};
