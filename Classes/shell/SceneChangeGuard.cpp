/*
 * Works as a one-way latch: claim asks refused first and then sets claimed_, which is not cleared
 * again, so one guard grants a single scene change.
 */
#include "shell/SceneChangeGuard.h"

#include "engine/base/Log.h"

bool SceneChangeGuard::claim(const std::string& layerName) {
    if (refused(layerName)) return false;
    claimed_ = true;
    return true;
}

bool SceneChangeGuard::refused(const std::string& layerName) {
    // Asking before any claim changes nothing, so a caller can test without using up the claim.
    if (!claimed_) return false;
    if (!refusalLogged_) {
        refusalLogged_ = true;
        engine::log("%s: a scene change is already under way; further navigation ignored",
                    layerName.c_str());
    }
    return true;
}
