#pragma once
// The loading screen: "loading.png" and "Loading..." for 0.6 s, then the destination kept in
// `_targetScene`. Leaving the stage switches the screen fit to exact fit, after the destination
// was made, so every activity opened from here runs with exact fit.

#include "engine/scene/Layer.h"

class LoadingLayer : public engine::Layer {
  public:
    // A new autoreleased loading layer, or null.
    static LoadingLayer* create();
    // Shows the picture and the label and schedules ReplaceMySecene 0.6 s later.
    bool init() override;
    // Opens the destination in `_targetScene` (1: asks the host for the first story video and
    // stays; 2 to 6: replaces the running scene; anything else: nothing), then clears it to 0.
    void ReplaceMySecene();
    // The host started the video story over the loading screen: its own step never runs, and
    // no destination is left pending.
    void leaveForStory();
    // Sets the exact-fit policy, then leaves the stage.
    void onExit() override;
};
