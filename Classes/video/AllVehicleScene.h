#pragma once
// The scene of the story's closing parade; the story's routing makes it at position 18.

#include "engine/scene/Scene.h"

class AllVehicleScene : public engine::Scene {
  public:
    // A new autoreleased scene, or null when its layer cannot be made.
    static AllVehicleScene* create();
    // Adds a new AllVehicleLayer, z 0.
    bool init() override;
};
