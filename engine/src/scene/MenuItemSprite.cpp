/*
 * Makes a button out of one or two image nodes, which it adopts as children and switches between
 * by changing their visibility. initWithImages() checks and attaches the images and ends in the
 * unselected look. selected() and unselected() flip the look, activate() runs the callback while
 * the item is enabled, and containsWorldPoint() tests a point in the item's own space.
 */
#include "engine/scene/MenuItemSprite.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Callback callback) {
    auto* item = new MenuItemSprite;
    return finishCreate(item,
                        item->initWithImages(normalImage, selectedImage, std::move(callback)));
}

bool MenuItemSprite::initWithImages(Node* normalImage, Node* selectedImage, Callback callback) {
    if (!Node::init()) return false;
    // Rejected before anything is stored, because addChild() would ignore such an image and
    // normal_ or selectedImage_ would then point to a node this item does not hold.
    if ((normalImage && normalImage->getParent()) ||
        (selectedImage && selectedImage->getParent()) ||
        (normalImage && normalImage == selectedImage)) {
        log("MenuItemSprite: an image already belongs to another node");
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The images are parts of the button: fading the item (or its menu) fades them.
    setCascadeOpacityEnabled(true);
    callback_ = std::move(callback);
    normal_ = normalImage;
    selectedImage_ = selectedImage;
    for (Node* image : {normalImage, selectedImage}) {
        if (!image) continue;
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image);
    }
    if (normalImage) setContentSize(normalImage->getContentSize());
    unselected();
    return true;
}

void MenuItemSprite::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) unselected();
}

void MenuItemSprite::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may drop the last other reference to this item, so it is held until the call
    // returns.
    RefPtr<MenuItemSprite> keep(this);
    Callback callback = callback_;  // the callback may replace itself
    callback(this);
}

void MenuItemSprite::selected() {
    selected_ = true;
    // Without a selected image the normal one stays visible, so a pressed button does not go
    // blank.
    if (selectedImage_) {
        if (normal_) normal_->setVisible(false);
        selectedImage_->setVisible(true);
    }
}

void MenuItemSprite::unselected() {
    selected_ = false;
    if (normal_) normal_->setVisible(true);
    if (selectedImage_) selectedImage_->setVisible(false);
}

bool MenuItemSprite::containsWorldPoint(const Vec2& world) const {
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return false;
    // A node scaled to nothing covers no point (its transform cannot be inverted).
    const AffineTransform t = nodeToWorldTransform();
    if (t.a * t.d - t.b * t.c == 0) return false;
    Vec2 local = convertToNodeSpace(world);
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

std::string MenuItemSprite::describeFrame() const {
    return normal_ ? normal_->describeFrame() : std::string();
}

}  // namespace engine
