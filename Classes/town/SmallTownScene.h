#pragma once
// The small town's scene.
// Until the activity is built, its one layer is a stand-in that names it; Back returns to the menu.

#include "engine/scene/Scene.h"

class SmallTownScene : public engine::Scene {
  public:
    // A new autoreleased scene, or null when its layer cannot be made.
    static SmallTownScene* create();
    // Adds the activity's layer, z 0.
    bool init() override;
};
