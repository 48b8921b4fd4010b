#pragma once
// The study-target page's scene: one StudyTargetLayer.

#include "engine/scene/Scene.h"

class StudyTargetScene : public engine::Scene {
  public:
    // A new autoreleased scene, or null when its layer cannot be made.
    static StudyTargetScene* create();
    // Sets the no-border fit (the loading screen later switches to exact fit), then adds the layer.
    bool init() override;
};
