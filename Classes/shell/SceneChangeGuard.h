#pragma once
// One scene change per layer. A layer that has asked for the next scene goes on running until
// the director swaps it out (a frame later, or after a fade), and in that time a second Back,
// Enter or the win's own return would build a second next scene; the one that never runs is
// destroyed, and its clean-up (sounds unloaded, frames and textures dropped) would strike the
// live one. The layer's guard lets the first request through and refuses the rest.
//
// A layer that claims through claim(layer) also goes quiet from that moment: until the swap it
// would otherwise go on taking touches and keys, and its pending timed steps (a sound, the
// music, a word board, the next level) would run under the fade or after the music was stopped.

#include <string>

namespace engine {
class Layer;
class Node;
}  // namespace engine

class SceneChangeGuard {
  public:
    // True for the layer's first scene change; false for every later one, logged once by name.
    bool claim(const std::string& layerName);
    // As claim(name) with the layer's class name; on the first claim the layer goes quiet
    // (silence). What it shows stands still for the rest of its time on the stage.
    bool claim(engine::Layer& leaving);
    // True once a scene change has been claimed, so that a request (its sound, its report) is
    // dropped whole; the refusal is logged once, as claim logs it.
    bool refused(const std::string& layerName);

    // Stops every action and schedule of node and its whole subtree and turns off the touch and
    // key input of every layer and menu in it, so that nothing of it runs again.
    static void silence(engine::Node& node);

  private:
    bool claimed_ = false;
    bool refusalLogged_ = false;
};
