/*
 * Shows a container node, which can be scrolled and zoomed, through a window of the view's size.
 * Children and the content size go to the container, whose position is the scroll offset. One
 * finger drags and two pinch; after the release the content glides on in decelerate or is brought
 * back inside its limits by relocateContainer. After setup, offsets reach the container through
 * applyOffset, which also tells the delegate. The flags for glide and animations go with scheduled
 * steps and must change together with them.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Touch.h"
#include "engine/scene/ScrollViewDelegate.h"

namespace engine {
namespace {

const char* const kDecelerateKey = "ScrollView.decelerate";
const char* const kAnimateKey = "ScrollView.animate";
const char* const kZoomKey = "ScrollView.zoom";
// Per 1/60 s, the gliding content keeps this share of its speed.
constexpr float kDecelerationPerFrame = 0.95f;
// Gliding stops below this many points per 1/60 s.
constexpr float kStopDistance = 1.0f;
// Gliding stops once the content runs past a limit by this share of the view.
constexpr float kBounceShare = 0.2f;

// Starts fast and slows towards the end: 0 gives 0, 0.5 gives 0.875 and 1 gives 1.
float easeOutCubic(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView;
    return finishCreate(view, view->initWithViewSize(viewSize, container));
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    if (container && container->getParent()) {
        log("ScrollView: the container already has a parent");
        return false;
    }
    container_ = container ? container : Node::create();
    if (!container_) return false;
    // With the anchor at its origin, the container's position is the scroll offset itself and
    // scaling leaves that origin in place; the offset limits and zoomAbout count on both.
    container_->ignoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2(0, 0));
    container_->setPosition(Vec2(0, 0));
    Node::addChild(container_.get(), 0, container_->getTag());
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (container_) container_->setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    static const Size none;
    return container_ ? container_->getContentSize() : none;
}

void ScrollView::addChild(Node* child, int z, int tag) {
    // The container is the view's own child; passing it on would add it to itself.
    if (child && child == container_.get()) {
        Node::addChild(child, z, tag);
        return;
    }
    container_->addChild(child, z, tag);
}

// The lowest offset, at which the far edge of the scaled content meets the far edge of the view: a
// view 100 wide over content 300 wide gives -200 at scale 1 and -500 at scale 2.
Vec2 ScrollView::minContainerOffset() const {
    const Size& content = getContentSize();
    return Vec2(viewSize_.width - content.width * container_->getScaleX(),
                viewSize_.height - content.height * container_->getScaleY());
}

Vec2 ScrollView::maxContainerOffset() const {
    return Vec2(0, 0);
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    // For content 60 wide in a view 100 wide the limits cross over, 40 and 0: an offset of 10
    // becomes 0, then 40.
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // The upper limit first, so that short content rests at the minimum.
    return Vec2(std::max(std::min(offset.x, hi.x), lo.x), std::max(std::min(offset.y, hi.y), lo.y));
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

// With bouncing on, the target may lie past the limits; otherwise it is clamped. The immediate
// path ends a running scroll animation, whose next step would overwrite the offset, but leaves a
// glide alone, since decelerate moves the content through this very call.
void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    const Vec2 target = bounceable_ ? offset : clampOffset(offset);
    if (animated) {
        stopMotion();
        animating_ = true;
        animElapsed_ = 0;
        animFrom_ = getContentOffset();
        animTo_ = target;
        schedule([this](float dt) { animateStep(dt); }, 0, kAnimateKey);
        return;
    }
    if (animating_) {
        animating_ = false;
        unschedule(kAnimateKey);
    }
    applyOffset(target);
}

void ScrollView::applyOffset(const Vec2& offset) {
    container_->setPosition(offset);
    if (delegate_) {
        RefPtr<ScrollView> keep(this);  // the delegate may remove the view
        delegate_->scrollViewDidScroll(this);
    }
}

void ScrollView::animateStep(float dt) {
    animElapsed_ += dt;
    const float t = std::min(1.0f, animElapsed_ / kAnimationDuration);
    const Vec2 at = animFrom_.lerp(animTo_, easeOutCubic(t));
    if (t >= 1) {
        // Unscheduled before the delegate hears of the last step, so that an animation it starts
        // in the callback is not cancelled here.
        animating_ = false;
        unschedule(kAnimateKey);
        applyOffset(animTo_);
        return;
    }
    applyOffset(at);
}

float ScrollView::getZoomScale() const {
    return container_->getScale();
}

void ScrollView::setZoomScale(float scale, bool animated) {
    scale = std::max(minScale_, std::min(maxScale_, scale));
    // zoomAbout divides by the current scale, so a scale of zero must not be set here.
    if (!std::isfinite(scale) || scale <= 0) return;
    if (animated) {
        zoomAnimating_ = true;
        zoomElapsed_ = 0;
        zoomFrom_ = getZoomScale();
        zoomTo_ = scale;
        schedule(
            [this](float dt) {
                zoomElapsed_ += dt;
                const float t = std::min(1.0f, zoomElapsed_ / kAnimationDuration);
                const Vec2 centre(viewSize_.width / 2, viewSize_.height / 2);
                if (t >= 1) {
                    zoomAnimating_ = false;
                    unschedule(kZoomKey);
                }
                zoomAbout(zoomFrom_ + (zoomTo_ - zoomFrom_) * easeOutCubic(t), centre);
            },
            0, kZoomKey);
        return;
    }
    if (zoomAnimating_) {
        zoomAnimating_ = false;
        unschedule(kZoomKey);
    }
    zoomAbout(scale, Vec2(viewSize_.width / 2, viewSize_.height / 2));
}

void ScrollView::zoomAbout(float scale, const Vec2& centreInView) {
    const float old = container_->getScale();
    if (scale == old) return;
    // The content point under the centre stays under it.
    const Vec2 offset = getContentOffset();
    // On one axis: scale 1, offset -100 and centre 50 give content point 150; at scale 2 the
    // offset becomes 50 - 300 = -250, and 150 * 2 - 250 is 50 again.
    const Vec2 content = (centreInView - offset) / old;
    container_->setScale(scale);
    RefPtr<ScrollView> keep(this);
    if (delegate_) delegate_->scrollViewDidZoom(this);
    // The offset is not clamped; a pinch that leaves the limits is put right after the last finger
    // lifts.
    applyOffset(centreInView - content * scale);
}

bool ScrollView::touchInView(const Touch* touch) const {
    const Vec2 p = convertTouchToNodeSpace(touch);
    return Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(p);
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!isRunning()) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (touches_[1] || !touchInView(touch)) return false;
    if (!touches_[0]) {
        stopMotion();
        touches_[0] = touch;
        lastPoint_ = convertTouchToNodeSpace(touch);
        scrollDistance_ = Vec2();
        dragging_ = true;
        touchMoved_ = false;
        return true;
    }
    // A second finger: the pair pinches instead of dragging.
    touches_[1] = touch;
    dragging_ = false;
    pinchStartLength_ = convertTouchToNodeSpace(touches_[0].get())
                            .distance(convertTouchToNodeSpace(touches_[1].get()));
    pinchStartScale_ = getZoomScale();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (touches_[1]) {
        if (touch != touches_[0].get() && touch != touches_[1].get()) return;
        const Vec2 a = convertTouchToNodeSpace(touches_[0].get());
        const Vec2 b = convertTouchToNodeSpace(touches_[1].get());
        const float length = a.distance(b);
        // The scale is worked out from the start of the pinch, not from the last move, so errors
        // do not add up: fingers 100 apart at scale 1 and now 150 apart give 1.5, held within the
        // scale limits. A starting length of zero cannot be divided by.
        if (pinchStartLength_ > 0 && length > 0) {
            const float scale = std::max(
                minScale_, std::min(maxScale_, pinchStartScale_ * length / pinchStartLength_));
            zoomAbout(scale, (a + b) / 2);
        }
        return;
    }
    if (!dragging_ || touch != touches_[0].get()) return;
    const Vec2 point = convertTouchToNodeSpace(touch);
    Vec2 delta = point - lastPoint_;
    lastPoint_ = point;
    if (direction_ == Direction::Vertical) delta.x = 0;
    if (direction_ == Direction::Horizontal) delta.y = 0;
    if (delta == Vec2()) return;
    touchMoved_ = true;
    // Just the latest move is kept; decelerate takes it as the speed per 1/60 s.
    scrollDistance_ = delta;
    setContentOffset(getContentOffset() + delta);
}

void ScrollView::onTouchEnded(Touch* touch) {
    releaseTouch(touch, true);
}

void ScrollView::onTouchCancelled(Touch* touch) {
    releaseTouch(touch, false);
}

// Lifting one of two fingers returns to dragging; lifting the last one starts a glide or pulls the
// content back inside. A cancelled touch does not glide.
void ScrollView::releaseTouch(Touch* touch, bool glide) {
    if (touch == touches_[1].get()) {
        touches_[1].reset();
        // The remaining finger drags on from where it is.
        if (touches_[0]) {
            lastPoint_ = convertTouchToNodeSpace(touches_[0].get());
            dragging_ = true;
            scrollDistance_ = Vec2();
        }
        return;
    }
    if (touch != touches_[0].get()) return;
    if (touches_[1]) {
        touches_[0] = touches_[1];
        touches_[1].reset();
        lastPoint_ = convertTouchToNodeSpace(touches_[0].get());
        dragging_ = true;
        // touchMoved_ may still be true from before the pinch; the zero distance keeps that old
        // drag from starting a glide.
        scrollDistance_ = Vec2();
        return;
    }
    touches_[0].reset();
    const bool moved = dragging_ && touchMoved_;
    dragging_ = false;
    touchMoved_ = false;
    if (glide && moved && scrollDistance_.length() > kStopDistance) {
        decelerating_ = true;
        schedule([this](float dt) { decelerate(dt); }, 0, kDecelerateKey);
    } else {
        relocateContainer(true);
    }
}

// One glide step, scaled by the time passed: a dt of 1/30 s counts as two frames, moving twice the
// distance and keeping 0.95 squared, about 0.90, of the speed. At 60 steps a second, a speed of 10
// falls below the stopping limit in 45 frames.
void ScrollView::decelerate(float dt) {
    if (dragging_ || dt <= 0) return;
    const float frames = dt * 60;
    Vec2 offset = getContentOffset() + scrollDistance_ * frames;
    scrollDistance_ = scrollDistance_ * std::pow(kDecelerationPerFrame, frames);
    if (!bounceable_) {
        const Vec2 held = clampOffset(offset);
        if (held.x != offset.x) scrollDistance_.x = 0;
        if (held.y != offset.y) scrollDistance_.y = 0;
        offset = held;
    }
    // The reference held inside applyOffset ends with that call, and members are still read below.
    RefPtr<ScrollView> keep(this);
    setContentOffset(offset);
    if (!decelerating_) return;  // the delegate stopped it
    const Vec2 now = getContentOffset();
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    const float marginX = viewSize_.width * kBounceShare, marginY = viewSize_.height * kBounceShare;
    const bool farOut = now.x > hi.x + marginX || now.x < lo.x - marginX ||
                        now.y > hi.y + marginY || now.y < lo.y - marginY;
    if (scrollDistance_.length() <= kStopDistance || farOut) {
        decelerating_ = false;
        unschedule(kDecelerateKey);
        relocateContainer(true);
    }
}

void ScrollView::relocateContainer(bool animated) {
    const Vec2 now = getContentOffset();
    const Vec2 inside = clampOffset(now);
    if (inside != now) setContentOffset(inside, animated);
}

void ScrollView::stopMotion() {
    if (decelerating_) {
        decelerating_ = false;
        unschedule(kDecelerateKey);
    }
    if (animating_) {
        animating_ = false;
        unschedule(kAnimateKey);
    }
}

// Forgets the held fingers: with slot 1 still taken, onTouchBegan would refuse each touch after
// the view is entered again.
void ScrollView::onExit() {
    touches_[0].reset();
    touches_[1].reset();
    dragging_ = false;
    touchMoved_ = false;
    Layer::onExit();
}

}  // namespace engine
