/*
 * Loads sprite-sheet atlases and turns their frames into menu buttons and frame animations.
 * Buttons and animations find their frames by name in the shared SpriteFrameCache, so the plist
 * that holds them must be loaded first, through addPlist or addBatchNode.
 */
#include "shell/PersonalApi.h"

#include "engine/actions/Animate.h"
#include "engine/assets/Animation.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

engine::SpriteBatchNode* PersonalApi::addBatchNode(const std::string& name, engine::Node* layer) {
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(name + ".pvr.ccz", 29);
    if (batch && layer) layer->addChild(batch, 0);
    // Runs even when the batch node could not be made or layer is null, so the frames are cached
    // either way.
    addPlist(name);
    return batch;
}

void PersonalApi::addPlist(const std::string& name) {
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(name + ".plist");
}

void PersonalApi::unitMenuButton(const std::string& normal, const std::string& selected,
                                 MenuHandler handler, engine::Node* target,
                                 const engine::Vec2& position, int tag) {
    engine::Sprite* normalSprite = engine::Sprite::createWithSpriteFrameName(normal);
    engine::Sprite* selectedSprite = engine::Sprite::createWithSpriteFrameName(selected);
    // The target owns the menu, so it outlives every activation of the item.
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(
        normalSprite, selectedSprite, [target, handler](engine::Ref* sender) {
            // The handler is typed as a member of engine::Node. One taken from a derived class
            // must be cast to MenuHandler, and target must then really be of that class.
            if (target && handler) (target->*handler)(sender);
        });
    if (!item) return;
    item->setTag(tag);
    // Both ends are included: 102 and 106 start hidden, while 101 and 107 stay visible at full
    // scale. The item is hidden and not its menu, so showing the button means revealing the item.
    if (tag >= 102 && tag <= 106) {
        item->setVisible(false);
        item->setScale(0.1f);
    }
    engine::Menu* menu = engine::Menu::create(item);
    if (!menu) return;
    menu->setTag(tag);
    menu->setPosition(position);
    // The menu is disabled here, not the item, so a button is brought to life by enabling its
    // menu.
    menu->setEnabled(false);
    if (target) target->addChild(menu, 1000);
}

engine::FiniteTimeAction* PersonalApi::frameAnimation(const std::string& prefix,
                                                      const std::vector<int>& numbers, float delay,
                                                      const std::string& owner) {
    std::vector<engine::SpriteFrame*> frames;
    frames.reserve(numbers.size());
    for (int number : numbers) {
        // Any prefix length works: the name is built, not copied into a buffer.
        const std::string name = prefix + std::to_string(number) + ".png";
        // A missing frame shortens the animation and leaves no gap: for numbers 1 to 4 at 0.1 s
        // with frame 3 absent, it shows 1, 2, 4 in 0.3 s.
        engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().spriteFrameByName(name);
        if (frame) {
            frames.push_back(frame);
        } else {
            engine::log("%s: no frame %s", owner.c_str(), name.c_str());
        }
    }
    if (frames.empty()) return nullptr;
    return engine::Animate::create(engine::Animation::create(frames, delay));
}
