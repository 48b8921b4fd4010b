#pragma once
// The elephant game of the video story: which vehicle does the elephant take? The right one is
// the train.

#include "video/AnimalGameLayer.h"

class ElephantLayer : public AnimalGameLayer {
  public:
    // A game not yet initialised: its scene makes it and calls init().
    ElephantLayer();

    // The elephant was touched: the vehicle's name, the wait frames and the elephant's sounds.
    void WaitAnimation() { runWaitAnimation(); }
    // A wrong vehicle was touched: the elephant's refusal frames.
    void WrongAnimation() { runWrongAnimation(); }
    // Plays the elephant's sound.
    void playAnimalSound() { playAnimalEffect(); }

  protected:
    ~ElephantLayer() override = default;
};
