#include "PlayerHitBoxes.h"

#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Menu.h"
#include "nav/RemoteFocus.h"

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

}  // namespace

std::vector<PlayerHitBoxes::Box> PlayerHitBoxes::touchable(const engine::Node* scene) {
    std::vector<Box> out;
    const engine::TouchDispatcher* touches = engine::Director::shared().getTouchDispatcher();
    if (scene && touches) collect(*scene, Under::None, *touches, out);
    return out;
}

bool PlayerHitBoxes::focused(const engine::Node* scene, engine::Rect* box) {
    if (!scene) return false;
    // The screen's layer says which node has the focus; a transition holds the scenes it
    // joins, so the focus of the one coming in shows through a fade too.
    for (const auto& child : scene->getChildren()) {
        if (auto* screen = dynamic_cast<const RemoteFocus*>(child.get())) {
            const engine::Node* node = screen->remoteFocusNode();
            if (!node) return false;
            *box = worldBox(*node);
            return true;
        }
        if (focused(child.get(), box)) return true;
    }
    return false;
}
