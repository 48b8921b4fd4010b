#pragma once
// The scene of the story's choice screen; the story's routing makes it for every position that
// has no game of its own.

#include "engine/scene/Scene.h"

class VehicleChooseScene : public engine::Scene {
  public:
    // A new autoreleased scene, or null when its layer cannot be made.
    static VehicleChooseScene* create();
    // Adds a new VehicleChooseLayer, z 0, tag 0.
    bool init() override;
};
