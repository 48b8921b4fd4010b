#pragma once
// The picture puzzle's scene: it wraps the one PuzzlePicLayer.

#include "engine/scene/Scene.h"

class PuzzlePicScene : public engine::Scene {
  public:
    // A new autoreleased scene, or null when its layer cannot be made.
    static PuzzlePicScene* create();
    // Adds the puzzle's layer, z 0.
    bool init() override;
};
