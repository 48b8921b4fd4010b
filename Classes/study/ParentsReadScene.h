#pragma once
// The parents' reading page's scene: one ParentsReadLayer. No route leads here and it has no
// factory; a caller constructs it, runs init() and makes it the running scene.

#include "engine/scene/Scene.h"

class ParentsReadScene : public engine::Scene {
  public:
    // Adds a new ParentsReadLayer, z 0; false when the layer cannot initialise.
    bool init() override;
};
