#pragma once
// The picture puzzle's scene.
// Until the activity is built, its one layer is a stand-in that names it; Back returns to the menu.

#include "engine/scene/Scene.h"

class PuzzlePicScene : public engine::Scene {
  public:
    // A new autoreleased scene, or null when its layer cannot be made.
    static PuzzlePicScene* create();
    // Adds the activity's layer, z 0.
    bool init() override;
};
