#pragma once
// What a screen with a remote focus tells the tools that look at it (the player's hit-box
// overlay): the node that carries the focus now. Screens implement it next to their layer class.

namespace engine {
class Node;
}

class RemoteFocus {
  public:
    virtual ~RemoteFocus();
    // The node the remote acts on now (a button, a vehicle, a tray slot's frame), or null when
    // the screen shows no focus at this moment.
    virtual const engine::Node* remoteFocusNode() const = 0;
};
