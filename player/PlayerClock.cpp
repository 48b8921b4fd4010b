/*
 * Turns real time into whole frames: framesFor adds the time, multiplied by the speed, to owed_,
 * gives out the whole frames in it and keeps the remainder for the next call.
 */
#include "PlayerClock.h"

#include <algorithm>
#include <cmath>

#include "PlayerHost.h"

namespace {

const double kSpeeds[] = {0.25, 0.5, 1, 2, 4};
constexpr int kSpeedCount = sizeof kSpeeds / sizeof kSpeeds[0];

}  // namespace

int PlayerClock::framesFor(double realSeconds) {
    if (paused_) {
        int n = steps_;
        steps_ = 0;
        return n;
    }
    if (std::isfinite(realSeconds) && realSeconds > 0) owed_ += realSeconds * speed();
    // A small tolerance, so that real frames of exactly one frame's length give one each.
    int n = int(std::floor(owed_ / PlayerHost::kFrame + 1e-6));
    // With 2.5 frames owed, two are given and half a frame stays; max keeps the tolerance from
    // leaving less than zero.
    owed_ = std::max(0.0, owed_ - n * PlayerHost::kFrame);
    if (n > kMaxFramesPerCall) {
        n = kMaxFramesPerCall;
        owed_ = 0;
    }
    return n;
}

void PlayerClock::togglePause() {
    paused_ = !paused_;
    steps_ = 0;
    owed_ = 0;
}

void PlayerClock::step() {
    if (paused_) ++steps_;
}

void PlayerClock::nextSpeed() {
    speedIndex_ = (speedIndex_ + 1) % kSpeedCount;
}

double PlayerClock::speed() const {
    return kSpeeds[speedIndex_];
}
