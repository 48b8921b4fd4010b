/*
 * Follows one touch from press to release over the item children. A press selects the topmost
 * usable item under it, moving off and back on toggles the selection, and a release activates the
 * item only if the touch is still on it. Between those calls pressed_ holds the item and also
 * makes the menu refuse a second touch. Cancelling, disabling and leaving the stage drop the press
 * without activating.
 */
#include "engine/scene/Menu.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/MenuItemSprite.h"

namespace engine {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(MenuItemSprite* item) {
    return createWithArray(item ? std::vector<MenuItemSprite*>{item}
                                : std::vector<MenuItemSprite*>{});
}

Menu* Menu::createWithArray(const std::vector<MenuItemSprite*>& items) {
    auto* menu = new Menu;
    return finishCreate(menu, menu->initWithArray(items));
}

bool Menu::initWithArray(const std::vector<MenuItemSprite*>& items) {
    if (!Layer::init()) return false;
    setPosition(Vec2(0, 0));
    setCascadeOpacityEnabled(true);
    for (MenuItemSprite* item : items)
        if (item) addChild(item);
    setTouchEnabled(true);
    return true;
}

void Menu::setEnabled(bool enabled) {
    if (!enabled) dropTouch();
    enabled_ = enabled;
}

void Menu::registerWithTouchDispatcher() {
    Director::shared().getTouchDispatcher()->addTargetedDelegate(this, kHandlerPriority, true);
}

MenuItemSprite* Menu::itemForTouch(const Touch* touch) const {
    const auto& children = getChildren();
    // The last child in drawing order is drawn on top, so it is asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Children of other types give null here and are skipped, so they do not shield an item
        // beneath them.
        auto* item = dynamic_cast<MenuItemSprite*>(it->get());
        if (item && item->isVisible() && item->isEnabled() &&
            item->containsWorldPoint(touch->getLocation()))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (!enabled_ || pressed_ || !isRunning()) return false;
    // A hidden ancestor hides the menu while its own flag stays true, so the whole chain is
    // checked.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    MenuItemSprite* item = itemForTouch(touch);
    if (!item) return false;
    pressed_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!pressed_) return;
    // An enabled item lying over the pressed one counts as having moved off it.
    bool onItem = itemForTouch(touch) == pressed_.get();
    if (onItem && !pressed_->isSelected())
        pressed_->selected();
    else if (!onItem && pressed_->isSelected())
        pressed_->unselected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!pressed_) return;
    RefPtr<Menu> keep(this);  // the item's callback may remove the menu
    // This reference keeps the item alive once pressed_ is cleared, which happens first so that a
    // callback disabling the menu finds no press to drop.
    RefPtr<MenuItemSprite> item = pressed_;
    pressed_.reset();
    item->unselected();
    // An item taken out of the menu while pressed is not activated.
    if (item->getParent() == this && itemForTouch(touch) == item.get()) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
    (void)touch;
    dropTouch();
}

void Menu::onExit() {
    // A press left behind would make onTouchBegan refuse new touches after the menu returns.
    dropTouch();
    Layer::onExit();
}

void Menu::dropTouch() {
    if (!pressed_) return;
    RefPtr<MenuItemSprite> item = pressed_;
    pressed_.reset();
    item->unselected();
}

}  // namespace engine
