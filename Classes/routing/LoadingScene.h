#pragma once
// The loading screen between the main menu and an activity: one LoadingLayer.

#include "engine/scene/Scene.h"

class LoadingScene : public engine::Scene {
  public:
    // A new autoreleased loading scene, or null when its layer cannot be made.
    static LoadingScene* create();
    // Adds the loading layer, z 0.
    bool init() override;
};
