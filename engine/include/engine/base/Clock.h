#pragma once
// The engine's clock: seconds of frames run so far. The director advances it once per frame;
// the sound log and the scene description read it.

namespace engine {

class Clock {
  public:
    // Seconds of frames run so far.
    static double now();
    // Adds one frame's dt (the director calls this).
    static void advance(double dt);
    // Back to zero (tests).
    static void reset();
};

}  // namespace engine
