#pragma once
// The scene of the cat game; the story's routing makes it when the position is the cat's.

#include "engine/scene/Scene.h"

class CatScene : public engine::Scene {
  public:
    // A new autoreleased scene, or null when its layer cannot initialise.
    static CatScene* create();
    // Adds a new CatLayer, z 0.
    bool init() override;
};
