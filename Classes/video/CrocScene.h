#pragma once
// The scene of the crocodile game; the story's routing makes it when the position is the
// crocodile's.

#include "engine/scene/Scene.h"

class CrocScene : public engine::Scene {
  public:
    // A new autoreleased scene, or null when its layer cannot initialise.
    static CrocScene* create();
    // Adds a new CrocLayer, z 0.
    bool init() override;
};
