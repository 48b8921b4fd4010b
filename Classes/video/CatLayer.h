#pragma once
// The cat game of the video story: which vehicle does the cat take? The right one is
// the car.

#include "video/AnimalGameLayer.h"

class CatLayer : public AnimalGameLayer {
  public:
    // A game not yet initialised: its scene makes it and calls init().
    CatLayer();

    // The cat was touched: the vehicle's name, the wait frames and the cat's sounds.
    void WaitAnimation() { runWaitAnimation(); }
    // A wrong vehicle was touched: the cat's refusal frames.
    void WrongAnimation() { runWrongAnimation(); }
    // Plays the cat's sound.
    void playAnimalSound() { playAnimalEffect(); }

  protected:
    ~CatLayer() override = default;
};
