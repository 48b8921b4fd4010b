#pragma once
// Helpers shared by the action sources (not part of the public API).

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"

namespace engine {
namespace actions_detail {

// True for a usable duration (finite, not negative); logs one line naming the action otherwise.
inline bool checkDuration(const char* action, float duration) {
    if (std::isfinite(duration) && duration >= 0) return true;
    log("%s: invalid duration %g", action, static_cast<double>(duration));
    return false;
}

// Advances a step clock kept in double precision: the first step counts no time, later ones add
// dt (a negative or NaN dt adds nothing). Clears firstTick and returns the new time.
inline double advanceClock(bool& firstTick, double& time, float dt) {
    if (firstTick) {
        firstTick = false;
        time = 0;
    } else if (dt > 0) {
        time += dt;
    }
    return time;
}

// True while the action manager keeps actions for the target. A callback that destroys the
// target makes the manager drop them without stopping anything, so a composite asks this (by
// address only, never touching the target) before it goes on after an inner action.
inline bool targetStillManaged(const Node* target) {
    return Director::shared().getActionManager()->numberOfRunningActionsInTarget(target) > 0;
}

// Clamps a progress value into [0, 1].
inline double clampProgress(double t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

}  // namespace actions_detail
}  // namespace engine
