#pragma once
// The crocodile game of the video story: which vehicle does the crocodile take? The right one is
// the plane.

#include "video/AnimalGameLayer.h"

class CrocLayer : public AnimalGameLayer {
  public:
    // A game not yet initialised: its scene makes it and calls init().
    CrocLayer();

    // The crocodile was touched: the vehicle's name, the wait frames and the crocodile's sounds.
    void WaitAnimation() { runWaitAnimation(); }
    // A wrong vehicle was touched: the crocodile's refusal frames.
    void WrongAnimation() { runWrongAnimation(); }
    // Plays the crocodile's sound.
    void playAnimalSound() { playAnimalEffect(); }

  protected:
    ~CrocLayer() override = default;
};
