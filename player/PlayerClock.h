#pragma once
// The clock the window feeds the engine by: frames of a fixed length (PlayerHost::kFrame), as
// many as the real time passed times the speed. Pausing feeds none, a step while paused feeds
// exactly one, and the speed (x0.25, x0.5, x1, x2, x4) changes how many frames a second of real
// time gets, never a frame's length, so a run plays the same at any speed and replays the same.

class PlayerClock {
  public:
    // The frames to run for `realSeconds` of real time since the last call.
    int framesFor(double realSeconds);
    // Pauses or resumes (a resumed clock does not catch up on the paused time).
    void togglePause();
    bool isPaused() const { return paused_; }
    // While paused: the next framesFor gives one frame more. Running: nothing.
    void step();
    // The next speed: x0.25, x0.5, x1, x2, x4, then x0.25 again.
    void nextSpeed();
    double speed() const;

    // The most frames one call gives, so a stalled window does not race to catch up.
    static constexpr int kMaxFramesPerCall = 8;

  private:
    bool paused_ = false;
    int steps_ = 0;
    int speedIndex_ = 2;
    double owed_ = 0;  // real seconds times speed not yet run as frames
};
