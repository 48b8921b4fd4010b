#pragma once
// One scene change per layer. A layer that has asked for the next scene goes on running until
// the director swaps it out (a frame later, or after a fade), and in that time a second Back,
// Enter or the win's own return would build a second next scene; the one that never runs is
// destroyed, and its clean-up (sounds unloaded, frames and textures dropped) would strike the
// live one. The layer's guard lets the first request through and refuses the rest.

#include <string>

class SceneChangeGuard {
  public:
    // True for the layer's first scene change; false for every later one, logged once by name.
    bool claim(const std::string& layerName);
    // True once a scene change has been claimed, so that a request (its sound, its report) is
    // dropped whole; the refusal is logged once, as claim logs it.
    bool refused(const std::string& layerName);

  private:
    bool claimed_ = false;
    bool refusalLogged_ = false;
};
