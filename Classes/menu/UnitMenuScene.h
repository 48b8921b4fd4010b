#pragma once
// The main menu's scene: one UnitMenuLayer, drawn at 90 % of its height, with the no-border fit.

#include "engine/scene/Scene.h"

class UnitMenuScene : public engine::Scene {
  public:
    // A new autoreleased main-menu scene, or null when its layer cannot be made.
    static UnitMenuScene* create();
    // Sets the no-border fit and adds a new menu layer scaled to 0.9 in y, z 0.
    bool init() override;
};
