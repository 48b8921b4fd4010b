#pragma once
// Shared UI helpers: sprite-sheet atlases (texture "N.pvr.ccz" with frame list "N.plist"), the
// main menu's buttons and frame animations of cached frames. What it makes belongs to the
// engine's caches or to the node it is added to.
//
// The one state it keeps is which screens use each atlas. Two screens may use one atlas at once
// (a screen made again while its previous copy still leaves, the celebration's frames under every
// activity): a screen's removal only releases its own use, and the frames leave the cache when
// no screen uses them any more. The uses are forgotten when the engine ends or is reset.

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
    // and caches the frames of "<name>.plist" as a use by the layer. Returns the batch node,
    // owned by the layer.
    static engine::SpriteBatchNode* addBatchNode(const std::string& name, engine::Node* layer);
    // Caches the frames of "<name>.plist"; loading the same list again is harmless. A user (the
    // screen's layer) holds a use until it calls removePlist; without one the frames stay for
    // good (the story's process-wide cloud).
    static void addPlist(const std::string& name, const engine::Node* user = nullptr);
    // Releases the user's use of the atlas; once no use is left its frames leave the cache.
    // A user that holds no use of it changes nothing.
    static void removePlist(const std::string& name, const engine::Node* user);
    // Drops the textures that nothing uses any more, at the start of the next frame: a leaving
    // screen asks this from its destructor, and by then its last nodes (those its members and
    // the autorelease pool still held) are gone too, so its pictures go with it.
    static void removeUnusedTexturesSoon();
    // The number of screens that use the atlas now (0 when it is not in use).
    static int plistUsers(const std::string& name);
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
