#pragma once
// The choose-vehicle game's scene: one ChooseVechicleLayer.

#include "engine/scene/Scene.h"

class ChooseVechicleScene : public engine::Scene {
  public:
    // A new autoreleased scene, or null when its layer cannot initialise.
    static ChooseVechicleScene* create();
    // Adds the game's layer, z 0; false when the layer's initialisation fails.
    bool init() override;
};
