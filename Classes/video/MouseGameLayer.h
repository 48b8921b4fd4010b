#pragma once
// The mouse game of the video story: which vehicle does the mouse take? The right one is
// the bicycle.

#include "video/AnimalGameLayer.h"

class MouseGameLayer : public AnimalGameLayer {
  public:
    // A game not yet initialised: its scene makes it and calls init().
    MouseGameLayer();

    // The mouse was touched: the vehicle's name, the wait frames and the mouse's sounds.
    void mouseTouchAnimation() { runWaitAnimation(); }
    // A wrong vehicle was touched: the mouse's refusal frames.
    void mouseWrongAnimation() { runWrongAnimation(); }
    // Plays the mouse's sound.
    void playMouseSound() { playAnimalEffect(); }

  protected:
    ~MouseGameLayer() override = default;
};
