#pragma once
// Shared UI helpers: sprite-sheet atlases (texture "N.pvr.ccz" with frame list "N.plist"), the
// main menu's buttons and frame animations of cached frames. Keeps no state: what it makes
// belongs to the engine's caches or to the node it is added to.

#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace engine {
class FiniteTimeAction;
class Node;
class Ref;
class SpriteBatchNode;
}  // namespace engine

class PersonalApi {
  public:
    // A menu handler: a member function of the target node, given the pressed item.
    using MenuHandler = void (engine::Node::*)(engine::Ref* sender);

    // Adds a batch node of the atlas texture "<name>.pvr.ccz" (capacity 29) to the layer at z 0
    // and caches the frames of "<name>.plist". Returns the batch node, owned by the layer.
    static engine::SpriteBatchNode* addBatchNode(const std::string& name, engine::Node* layer);
    // Caches the frames of "<name>.plist"; loading the same list again is harmless.
    static void addPlist(const std::string& name);
    // Adds a one-item button menu to target at z 1000, both menu and item tagged `tag`, the item
    // made from two cached frames and calling handler on target. Tags 102 to 106 start hidden at
    // scale 0.1 (the menu's entrance shows them); every button starts disabled.
    static void unitMenuButton(const std::string& normal, const std::string& selected,
                               MenuHandler handler, engine::Node* target,
                               const engine::Vec2& position, int tag);
    // The frame animation "<prefix><n>.png" over the numbers, delay seconds per frame. Frames
    // missing from the sprite-frame cache are left out, each logged as "<owner>: no frame
    // <name>"; null when none is found.
    static engine::FiniteTimeAction* frameAnimation(const std::string& prefix,
                                                    const std::vector<int>& numbers, float delay,
                                                    const std::string& owner);
};
