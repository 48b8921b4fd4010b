#pragma once
// The small town's scene: one SmallTownLayer.

#include "engine/scene/Scene.h"

class SmallTownScene : public engine::Scene {
  public:
    // A new autoreleased scene, or null when its layer cannot be made.
    static SmallTownScene* create();
    // Adds a new town layer, z 0.
    bool init() override;
};
