#pragma once
// The scene of the elephant game; the story's routing makes it when the position is the elephant's.

#include "engine/scene/Scene.h"

class ElephantScene : public engine::Scene {
  public:
    // A new autoreleased scene, or null when its layer cannot initialise.
    static ElephantScene* create();
    // Adds a new ElephantLayer, z 0.
    bool init() override;
};
