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

    // How close before a duration, delay or interval (seconds) counts as having reached it. Frame
    // times summed over a long wait drift by microseconds, and without this a 1 s wait stepped at
    // 1/60 s would end a frame late; it is far below one frame, so nothing fires a frame early.
    // Actions and timers share it, so both keep the same frame-exact timing.
    static constexpr double kTolerance = 1e-4;
};

}  // namespace engine
