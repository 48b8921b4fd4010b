#pragma once
// The screen: frame size in pixels, the design resolution in points and the policy that fits one
// into the other. Touch points come in as pixels with the origin at the top left and go out as
// design points with the origin at the bottom left.

#include "engine/base/AffineTransform.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/core/ResolutionPolicy.h"

namespace engine {

class View {
  public:
    // The director's view.
    static View& shared();
    // Design 1024 x 768, frame 1024 x 768, NoBorder.
    View();

    // Sets the design size in points and the policy.
    // A size that is not positive and finite is logged and ignored (the policy is still set).
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getPolicy() const { return policy_; }
    // Sets the frame (surface) size in pixels; a size that is not positive and finite is logged
    // and ignored.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frame_; }

    // Pixels per design point along x and y.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Where the design screen's top-left corner lies in the frame, in pixels from the frame's
    // top left (negative under NoBorder when the design screen is cropped).
    const Vec2& getViewportOffset() const { return offset_; }

    // A frame point (pixels, origin top left) in design points (origin bottom left).
    Vec2 pixelToDesign(const Vec2& px) const;
    // A design point in frame pixels (origin top left).
    Vec2 designToPixel(const Vec2& point) const;
    // The transform from design points to frame pixels with y down, for render backends.
    AffineTransform designToPixelTransform() const;

    // Back to the defaults.
    void reset();

  private:
    void update();

    Size design_;
    Size frame_;
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    float scaleX_ = 1;
    float scaleY_ = 1;
    Vec2 offset_;
};

}  // namespace engine
