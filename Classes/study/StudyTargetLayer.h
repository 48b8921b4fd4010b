#pragma once
// The study-target page: the app's learning goals as one picture, with a return plate; Back
// returns to the menu. Takes no touches.

#include "shell/GameBaseLayer.h"

class StudyTargetLayer : public GameBaseLayer {
  public:
    // Sets the no-border fit (construction, like the scene, asks for it).
    StudyTargetLayer();
    // Reports the page view and shows the picture and the plate; enables keys.
    bool init() override;
    // Returns to the menu with the back sound.
    void keyBackClicked() override;

  protected:
    ~StudyTargetLayer() override;
};
