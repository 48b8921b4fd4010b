#pragma once
// A window of `viewSize` points onto a larger container that the finger drags.
//
// The view is placed by its bottom-left corner; the container's bottom-left corner sits at the
// content offset, in the view's space. The offset runs from minContainerOffset() (view size minus
// the scaled content size: the far end shown) to maxContainerOffset() (0,0); when the content is
// smaller than the view the minimum wins, so short content stays at the top right. Children added
// to the view go into the container.
//
// Dragging moves the content along the allowed direction. A bounceable view (the default) lets the
// content follow the finger past its limits and eases it back afterwards; otherwise the offset is
// held within the limits. After a drag the content glides on and slows down (about 5% per 1/60 s)
// until it nearly stops or runs well past a limit, then is eased back within the limits. Two
// fingers pinch the zoom between the minimum and maximum scales (both 1 by default: no zoom).
// The delegate hears every change of the offset and of the zoom, animated steps included.
// Drawing is not clipped to the view: the backends draw the whole container.

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {

class ScrollViewDelegate;

class ScrollView : public Layer {
  public:
    enum class Direction { Horizontal, Vertical, Both };

    // Seconds an animated offset or zoom change takes.
    static constexpr float kAnimationDuration = 0.15f;

    // A view of the size over the container (a new empty node when null). Touch is enabled.
    // Returns null when the container already has a parent.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    // Initialises the view (create() calls this); false when the container has a parent.
    bool initWithViewSize(const Size& viewSize, Node* container);

    // The size of the window onto the content.
    void setViewSize(const Size& size);
    // The size of the window onto the content.
    const Size& getViewSize() const { return viewSize_; }
    // The node that holds the content.
    Node* getContainer() const { return container_.get(); }

    // The directions a drag moves the content in (default Both).
    void setDirection(Direction direction) { direction_ = direction; }
    // The directions a drag moves the content in.
    Direction getDirection() const { return direction_; }
    // Whether the content may follow the finger past its limits (default true).
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    // True when the content may follow the finger past its limits.
    bool isBounceable() const { return bounceable_; }
    // The delegate told of offset and zoom changes (not owned; null for none).
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    // The delegate, or null.
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // Sets the size of the content (the container's content size).
    void setContentSize(const Size& size) override;
    // The size of the content (the container's), not of the view.
    const Size& getContentSize() const;

    // Moves the content to the offset; a view that does not bounce keeps it within the limits.
    // Animated: eases there over kAnimationDuration, telling the delegate at every step.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Where the container's bottom-left corner lies in the view.
    Vec2 getContentOffset() const;
    // The lowest offset (the far end of the content shown).
    Vec2 minContainerOffset() const;
    // The highest offset: (0, 0), the start of the content shown.
    Vec2 maxContainerOffset() const;

    // Scales the content about the centre of the view, within the scale limits.
    void setZoomScale(float scale, bool animated = false);
    // The container's scale.
    float getZoomScale() const;
    // The smallest zoom scale (default 1).
    void setMinScale(float scale) { minScale_ = scale; }
    // The largest zoom scale (default 1).
    void setMaxScale(float scale) { maxScale_ = scale; }

    // True while a finger drags the content.
    bool isDragging() const { return dragging_; }
    // True while the content glides after a drag.
    bool isDecelerating() const { return decelerating_; }
    // True while an animated offset change runs.
    bool isAnimating() const { return animating_; }

    // Children of the view go into the container.
    using Node::addChild;
    void addChild(Node* child, int z, int tag) override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

  private:
    Vec2 clampOffset(const Vec2& offset) const;
    void applyOffset(const Vec2& offset);
    void zoomAbout(float scale, const Vec2& centreInView);
    bool touchInView(const Touch* touch) const;
    void releaseTouch(Touch* touch, bool glide);
    void stopMotion();
    void decelerate(float dt);
    void animateStep(float dt);
    void relocateContainer(bool animated);

    RefPtr<Node> container_;
    Size viewSize_;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    ScrollViewDelegate* delegate_ = nullptr;
    float minScale_ = 1;
    float maxScale_ = 1;

    // Fingers: the first drags; with a second one down the pair pinches.
    RefPtr<Touch> touches_[2];
    Vec2 lastPoint_;
    Vec2 scrollDistance_;
    bool dragging_ = false;
    bool touchMoved_ = false;
    float pinchStartLength_ = 0;
    float pinchStartScale_ = 1;

    bool decelerating_ = false;
    bool animating_ = false;
    float animElapsed_ = 0;
    Vec2 animFrom_;
    Vec2 animTo_;
    bool zoomAnimating_ = false;
    float zoomElapsed_ = 0;
    float zoomFrom_ = 1;
    float zoomTo_ = 1;
};

}  // namespace engine
