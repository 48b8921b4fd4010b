#pragma once
// A button made of two images: the normal one, and the selected one shown while it is pressed.
// Both become children of the item (anchored at their bottom left, at the item's origin); the
// item is anchored at its centre, takes the normal image's content size and cascades its opacity
// to the images. A menu (Menu) finds
// the item under a finger and calls selected(), unselected() and activate().

#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class MenuItemSprite : public Node {
  public:
    // What activation calls, with the item as sender.
    using Callback = std::function<void(Ref* sender)>;

    // An item with the two images (either may be null) calling `callback` with the item when
    // activated. Returns an autoreleased item, or null when an image already has a parent.
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Callback callback);
    // Initialises the item (create() calls this); false when an image already has a parent.
    bool initWithImages(Node* normalImage, Node* selectedImage, Callback callback);

    // A disabled item ignores activate() and is passed over by its menu.
    void setEnabled(bool enabled);
    // True when the item can be activated.
    bool isEnabled() const { return enabled_; }
    // Calls the callback with this item, when enabled. The callback may remove the item or its
    // menu: the item stays alive until the call returns.
    void activate();
    // Shows the selected image (the finger is on the item).
    void selected();
    // Shows the normal image again.
    void unselected();
    // True while the selected image is shown.
    bool isSelected() const { return selected_; }

    // The image shown normally (null when made without one).
    Node* getNormalImage() const { return normal_.get(); }
    // The image shown while pressed (null when made without one).
    Node* getSelectedImage() const { return selectedImage_.get(); }
    // Replaces the callback.
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // True when the design-space point lies on the item (its content rectangle, with its
    // transforms).
    bool containsWorldPoint(const Vec2& world) const;
    // The normal image's frame.
    std::string describeFrame() const override;

  private:
    RefPtr<Node> normal_;
    RefPtr<Node> selectedImage_;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
