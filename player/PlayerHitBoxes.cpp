/*
 * Reads the scene tree to say where a touch can land and which button has the remote's focus; it
 * changes nothing and keeps no state. For touch boxes, a recursive walk from the scene carries
 * down what kind of handler sits above each node, asking the director's touch dispatcher which
 * nodes hold one now. For the focus, the main menu layer gives a tag and a search below it finds
 * the button. Both turn a node's content rectangle into world coordinates.
 */
#include "PlayerHitBoxes.h"

#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Menu.h"
#include "menu/UnitMenuLayer.h"

namespace {

engine::Rect worldBox(const engine::Node& n) {
    const engine::Size& size = n.getContentSize();
    return n.nodeToWorldTransform().applyToRect(engine::Rect(0, 0, size.width, size.height));
}

// The touch handler above a node: none, a layer's, or a menu's.
enum class Under { None, Layer, Menu };

// A node that holds a handler gives no box of its own: it only sets the state for its children,
// replacing that of a handler further up.
void collect(const engine::Node& n, Under under, const engine::TouchDispatcher& touches,
             std::vector<PlayerHitBoxes::Box>& out) {
    // Leaves out the whole subtree, so a visible child of a hidden node gets no box.
    if (!n.isVisible()) return;
    Under here = under;
    if (auto* d = dynamic_cast<const engine::TouchDelegate*>(&n); d && touches.hasDelegate(d)) {
        here = dynamic_cast<const engine::Menu*>(&n) ? Under::Menu : Under::Layer;
    } else if (under != Under::None) {
        // Under a layer, a node without size adds no box, but its children are still visited.
        const engine::Size& size = n.getContentSize();
        if (size.width > 0 && size.height > 0) out.push_back({worldBox(n), under == Under::Menu});
        // A menu hit-tests its items, not the pictures inside them.
        if (under == Under::Menu) return;
    }
    for (const auto& child : n.getChildren()) collect(*child, here, touches, out);
}

// Depth first, and the first match wins; the starting node itself is not tested.
const engine::Node* findByTag(const engine::Node& n, int tag) {
    for (const auto& child : n.getChildren()) {
        if (child->getTag() == tag) return child.get();
        if (const engine::Node* found = findByTag(*child, tag)) return found;
    }
    return nullptr;
}

}  // namespace

std::vector<PlayerHitBoxes::Box> PlayerHitBoxes::touchable(const engine::Node* scene) {
    std::vector<Box> out;
    const engine::TouchDispatcher* touches = engine::Director::shared().getTouchDispatcher();
    if (scene && touches) collect(*scene, Under::None, *touches, out);
    return out;
}

// Looks only at the scene's direct children, and the first menu layer decides. On false, the box
// is left as it was.
bool PlayerHitBoxes::focused(const engine::Node* scene, engine::Rect* box) {
    if (!scene) return false;
    for (const auto& child : scene->getChildren()) {
        auto* menu = dynamic_cast<const UnitMenuLayer*>(child.get());
        if (!menu) continue;
        const engine::Node* button = findByTag(*menu, menu->getFocusTag());
        // A button is a one-item menu: its item is what moves and what a touch hits.
        if (button && dynamic_cast<const engine::Menu*>(button) && !button->getChildren().empty())
            button = button->getChildren().front().get();
        if (!button) return false;
        *box = worldBox(*button);
        return true;
    }
    return false;
}
