#pragma once
// The scene of the dog game; the story's routing makes it when the position is the dog's.

#include "engine/scene/Scene.h"

class DogScene : public engine::Scene {
  public:
    // A new autoreleased scene, or null when its layer cannot initialise.
    static DogScene* create();
    // Adds a new DogLayer, z 0.
    bool init() override;
};
