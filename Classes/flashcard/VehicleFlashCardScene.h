#pragma once
// The vehicle flash-card book's scene: one VehicleFlashCardLayer.

#include "engine/scene/Scene.h"

class VehicleFlashCardScene : public engine::Scene {
  public:
    // A new autoreleased scene, or null when its layer cannot be made.
    static VehicleFlashCardScene* create();
    // Adds the book's layer, z 0; false when the layer cannot initialise.
    bool init() override;
};
