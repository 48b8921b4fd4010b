#include "shell/SceneChangeGuard.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"

namespace {

// Turns off the input of every layer and menu in the subtree: the flags, so that nothing turns
// it on again when entering, and the dispatchers' entries, also of handlers registered by hand.
void silenceInput(engine::Node& node) {
    if (auto* menu = dynamic_cast<engine::Menu*>(&node)) menu->setEnabled(false);
    if (auto* layer = dynamic_cast<engine::Layer*>(&node)) {
        layer->setTouchEnabled(false);
        layer->setKeypadEnabled(false);
        engine::Director::shared().getTouchDispatcher()->removeDelegate(layer);
        engine::Director::shared().getKeypadDispatcher()->removeDelegate(layer);
    }
    for (const engine::RefPtr<engine::Node>& child : node.getChildren()) silenceInput(*child);
}

}  // namespace

bool SceneChangeGuard::claim(const std::string& layerName) {
    if (refused(layerName)) return false;
    claimed_ = true;
    return true;
}

bool SceneChangeGuard::claim(engine::Layer& leaving) {
    if (!claim(leaving.className())) return false;
    silence(leaving);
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

void SceneChangeGuard::silence(engine::Node& node) {
    // Every action and schedule of the node and of its subtree stops.
    node.cleanup();
    silenceInput(node);
}
