#pragma once
// The dog game of the video story: which vehicle does the dog take? The right one is
// the motorcycle.

#include "video/AnimalGameLayer.h"

class DogLayer : public AnimalGameLayer {
  public:
    // A game not yet initialised: its scene makes it and calls init().
    DogLayer();

    // The dog was touched: the vehicle's name, the wait frames and the dog's sounds.
    void dogWaitAnimation() { runWaitAnimation(); }
    // A wrong vehicle was touched: the dog's refusal frames.
    void dogWrongAnimation() { runWrongAnimation(); }
    // Plays the dog's sound.
    void playAnimalSound() { playAnimalEffect(); }

  protected:
    ~DogLayer() override = default;
};
