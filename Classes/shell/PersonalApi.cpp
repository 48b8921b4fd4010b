/*
 * Tracks which screens use each sprite sheet, and builds buttons and animations from the cached
 * frames. A screen must pass the same address to addPlist() and removePlist(), since that address
 * is the only record of its use. Frames leave the cache with the last use, while textures wait for
 * the purge a frame later. Buttons and animations look frames up by name, so the list holding them
 * has to be loaded first.
 */
#include "shell/PersonalApi.h"

#include <map>
#include <set>

#include "engine/actions/Animate.h"
#include "engine/assets/Animation.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace {

// The users of each atlas by base name; null stands for a use that is never released.
std::map<std::string, std::set<const void*>>& atlasUsers() {
    static std::map<std::string, std::set<const void*>> users;
    // A static initialiser runs once, so the listener is added on the first access only, however
    // often the map is asked for.
    static const bool forgetOnEnd = [] {
        // The end empties the frame cache, a reset puts the engine back: no use outlives them.
        engine::Director::shared().addEndListener([] { users.clear(); });
        return true;
    }();
    (void)forgetOnEnd;
    return users;
}

// The key of the one pending purge, so that several leaving screens ask for one.
const char* const kPurgeKey = "PersonalApi.removeUnusedTextures";
// Only the address matters: it identifies the purge to the scheduler, and the value is never read.
const int kPurgeTarget = 0;

}  // namespace

engine::SpriteBatchNode* PersonalApi::addBatchNode(const std::string& name, engine::Node* layer) {
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(name + ".pvr.ccz", 29);
    if (batch && layer) layer->addChild(batch, 0);
    // Runs even when the batch node could not be made, so the layer holds a use to release either
    // way.
    addPlist(name, layer);
    return batch;
}

void PersonalApi::addPlist(const std::string& name, const engine::Node* user) {
    // A set counts a user once: a screen that adds the same atlas twice still releases it with a
    // single removePlist().
    atlasUsers()[name].insert(user);
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(name + ".plist");
}

void PersonalApi::removePlist(const std::string& name, const engine::Node* user) {
    auto& users = atlasUsers();
    auto it = users.find(name);
    // Erasing tells whether this user held a use. With users A and B, removing A logs one
    // remaining user, removing A again stops here, and removing B drops the frames.
    if (it == users.end() || it->second.erase(user) == 0) return;
    if (!it->second.empty()) {
        engine::log("PersonalApi: %s stays, %zu other screen(s) use it", name.c_str(),
                    it->second.size());
        return;
    }
    users.erase(it);
    engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(name + ".plist");
}

int PersonalApi::plistUsers(const std::string& name) {
    auto& users = atlasUsers();
    auto it = users.find(name);
    return it == users.end() ? 0 : static_cast<int>(it->second.size());
}

void PersonalApi::removeUnusedTexturesSoon() {
    // Scheduled on a static address because the screen that asks is being destroyed and will be
    // gone when the callback runs.
    engine::Director::shared().getScheduler()->scheduleOnce(
        &kPurgeTarget, kPurgeKey,
        [](float) { engine::TextureCache::shared().removeUnusedTextures(); }, 0, false);
}

void PersonalApi::unitMenuButton(const std::string& normal, const std::string& selected,
                                 MenuHandler handler, engine::Node* target,
                                 const engine::Vec2& position, int tag) {
    engine::Sprite* normalSprite = engine::Sprite::createWithSpriteFrameName(normal);
    engine::Sprite* selectedSprite = engine::Sprite::createWithSpriteFrameName(selected);
    // The target owns the menu, so it outlives every activation of the item.
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(
        normalSprite, selectedSprite, [target, handler](engine::Ref* sender) {
            if (target && handler) (target->*handler)(sender);
        });
    if (!item) return;
    item->setTag(tag);
    // Only the item is hidden and shrunk, not the menu around it, so code that reveals the button
    // has to change the item. Tags 101 and 107 fall outside the range and stay visible at full
    // size.
    if (tag >= 102 && tag <= 106) {
        item->setVisible(false);
        item->setScale(0.1f);
    }
    engine::Menu* menu = engine::Menu::create(item);
    if (!menu) return;
    menu->setTag(tag);
    menu->setPosition(position);
    // The menu is what is disabled, so enabling the button later means enabling the menu, not the
    // item.
    menu->setEnabled(false);
    if (target) target->addChild(menu, 1000);
}

engine::FiniteTimeAction* PersonalApi::frameAnimation(const std::string& prefix,
                                                      const std::vector<int>& numbers, float delay,
                                                      const std::string& owner) {
    std::vector<engine::SpriteFrame*> frames;
    frames.reserve(numbers.size());
    // Missing frames shorten the animation instead of leaving a gap: numbers 1 to 4 at 0.1 s with
    // frame 3 absent play 1, 2, 4 in 0.3 s.
    for (int number : numbers) {
        // Any prefix length works: the name is built, not copied into a buffer.
        const std::string name = prefix + std::to_string(number) + ".png";
        engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().spriteFrameByName(name);
        if (frame) {
            frames.push_back(frame);
        } else {
            engine::log("%s: no frame %s", owner.c_str(), name.c_str());
        }
    }
    // Callers must check for null before running the result, as GameBaseLayer::init_Action_Rest
    // does.
    if (frames.empty()) return nullptr;
    return engine::Animate::create(engine::Animation::create(frames, delay));
}
