/*
 * Maps between surface pixels, whose y grows downward, and design coordinates, whose y grows
 * upward. Changes of design size, policy or frame size end in update(), which derives the scale
 * and offset that both conversions read. The two conversions must stay inverses of each other, so
 * a change to one needs the matching change in the other.
 */
#include "engine/core/View.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {
namespace {

bool validSize(float w, float h) {
    return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0;
}

}  // namespace

View& View::shared() {
    return *Director::shared().getView();
}

View::View() {
    reset();
}

void View::reset() {
    design_ = Size(1024, 768);
    frame_ = Size(1024, 768);
    policy_ = ResolutionPolicy::NoBorder;
    update();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Stored before the size check, so a rejected size still changes the policy and update()
    // applies it to the old size.
    policy_ = policy;
    if (validSize(width, height))
        design_ = Size(width, height);
    else
        log("View::setDesignResolutionSize: invalid size %gx%g ignored", width, height);
    update();
}

void View::setFrameSize(float width, float height) {
    if (!validSize(width, height)) {
        log("View::setFrameSize: invalid size %gx%g ignored", width, height);
        return;
    }
    frame_ = Size(width, height);
    update();
}

void View::update() {
    float rx = frame_.width / design_.width;
    float ry = frame_.height / design_.height;
    if (policy_ == ResolutionPolicy::ExactFit) {
        scaleX_ = rx;
        scaleY_ = ry;
    } else {
        // The larger ratio covers the whole frame: a 1024x768 design in a 1920x1080 frame gives
        // max(1.875, 1.40625) = 1.875, so the height becomes 1440 and the y offset (1080 - 1440) /
        // 2 = -180.
        scaleX_ = scaleY_ = std::max(rx, ry);
    }
    // Centred: under NoBorder the overflow is split between both sides (a negative offset).
    offset_ = Vec2((frame_.width - design_.width * scaleX_) / 2,
                   (frame_.height - design_.height * scaleY_) / 2);
}

Vec2 View::pixelToDesign(const Vec2& px) const {
    // Removes the offset, divides by the scale, then flips y: with a scale of 1.875 and a y offset
    // of -180, pixel (0, 0) becomes (0, 768 - 180 / 1.875) = (0, 672).
    return {(px.x - offset_.x) / scaleX_, design_.height - (px.y - offset_.y) / scaleY_};
}

Vec2 View::designToPixel(const Vec2& point) const {
    return designToPixelTransform().apply(point);
}

AffineTransform View::designToPixelTransform() const {
    return {scaleX_, 0, 0, -scaleY_, offset_.x, design_.height * scaleY_ + offset_.y};
}

}  // namespace engine
