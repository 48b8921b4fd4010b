#pragma once
// The lion game of the video story: which vehicle does the lion take? The right one is
// the bus.

#include "video/AnimalGameLayer.h"

class LionLayer : public AnimalGameLayer {
  public:
    // A game not yet initialised: its scene makes it and calls init().
    LionLayer();

    // The lion was touched: the vehicle's name, the wait frames and the lion's sounds.
    void WaitAnimation() { runWaitAnimation(); }
    // A wrong vehicle was touched: the lion's refusal frames.
    void WrongAnimation() { runWrongAnimation(); }
    // Plays the lion's sound.
    void playAnimalSound() { playAnimalEffect(); }

  protected:
    ~LionLayer() override = default;
};
