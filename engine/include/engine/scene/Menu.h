#pragma once
// A layer holding menu items (MenuItemSprite) that takes touches before every game layer.
//
// Like a layer it is the size of the design screen and placed by its bottom-left corner, at (0,0)
// by default, so an item at (0,0) in a menu placed at p is drawn centred at p. Its opacity cascades
// to the items. It registers at priority -128 and swallows the touches it claims: a touch that
// begins on an enabled, visible item selects it; moving off the item unselects it and moving back
// reselects it; lifting the finger on the same item activates it, anywhere else does nothing.
// setEnabled(false) stops it claiming touches; a touch it had already claimed then ends quietly.

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {

class MenuItemSprite;

class Menu : public Layer {
  public:
    // The priority menus take touches at (before game layers, which use larger numbers).
    static constexpr int kHandlerPriority = -128;

    // An empty menu.
    static Menu* create();
    // A menu with one item (null gives an empty menu).
    static Menu* create(MenuItemSprite* item);
    // A menu with the items, in order (null entries are skipped).
    static Menu* createWithArray(const std::vector<MenuItemSprite*>& items);
    // Initialises the menu with the items (the create functions call this).
    bool initWithArray(const std::vector<MenuItemSprite*>& items);

    // Turns the menu's touch handling on or off.
    void setEnabled(bool enabled);
    // True while the menu takes touches.
    bool isEnabled() const { return enabled_; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

  private:
    // The topmost enabled, visible item under the touch, or null.
    MenuItemSprite* itemForTouch(const Touch* touch) const;
    // Forgets the touch in progress, unselecting its item.
    void dropTouch();

    bool enabled_ = true;
    RefPtr<MenuItemSprite> pressed_;  // the item the claimed touch began on
};

}  // namespace engine
