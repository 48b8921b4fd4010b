/*
 * Checks the mapping between host pixels and design points for both resolution policies, together
 * with the scales, the viewport offset and the handling of bad sizes. Pixels start at the top left
 * with y growing downwards, design points at the bottom left with y growing upwards. View is a
 * shared object, so a test sets the frame and design sizes first and then reads the values derived
 * from them.
 */
#include <gtest/gtest.h>

#include "../EngineTest.h"
#include "engine/core/View.h"

namespace engine {
namespace {

using testing::EngineTest;

class ViewTest : public EngineTest {};

struct CornerCase {
    float frameW, frameH;
    ResolutionPolicy policy;
    // Design points of the frame's pixel corners: top-left, top-right, bottom-left, bottom-right.
    Vec2 topLeft, topRight, bottomLeft, bottomRight;
};

TEST_F(ViewTest, FrameCornersMapToDesignPointsUnderBothPolicies) {
    // NoBorder at 1920x1080: scale 1.875, 1440 px of height centred, 180 px cropped top and
    // bottom, which is 96 points each. At 1024x600: scale 1, 84 points cropped each.
    const CornerCase cases[] = {
        {1920, 1080, ResolutionPolicy::ExactFit, {0, 768}, {1024, 768}, {0, 0}, {1024, 0}},
        {1920, 1080, ResolutionPolicy::NoBorder, {0, 672}, {1024, 672}, {0, 96}, {1024, 96}},
        {1024, 600, ResolutionPolicy::ExactFit, {0, 768}, {1024, 768}, {0, 0}, {1024, 0}},
        {1024, 600, ResolutionPolicy::NoBorder, {0, 684}, {1024, 684}, {0, 84}, {1024, 84}},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.frameW << "x" << c.frameH << " policy " << static_cast<int>(c.policy));
        View& view = View::shared();
        // The view passes through a mix of the new frame and the previous case's design settings
        // here; nothing is read until both are set.
        view.setFrameSize(c.frameW, c.frameH);
        view.setDesignResolutionSize(1024, 768, c.policy);
        // Same order as in CornerCase, each pixel corner paired with the point expected for it.
        const std::pair<Vec2, Vec2> corners[] = {{{0, 0}, c.topLeft},
                                                 {{c.frameW, 0}, c.topRight},
                                                 {{0, c.frameH}, c.bottomLeft},
                                                 {{c.frameW, c.frameH}, c.bottomRight}};
        for (const auto& [px, design] : corners) {
            // For 1920x1080 under NoBorder, the top edge gives (1440 - 180) / 1.875 = 672 and the
            // bottom edge 180 / 1.875 = 96.
            Vec2 got = view.pixelToDesign(px);
            // The tolerance leaves room for float rounding in the division by the scale.
            EXPECT_NEAR(got.x, design.x, 1e-3);
            EXPECT_NEAR(got.y, design.y, 1e-3);
            // The renderer's transform is the exact inverse.
            Vec2 back = view.designToPixelTransform().apply(got);
            EXPECT_NEAR(back.x, px.x, 1e-3);
            EXPECT_NEAR(back.y, px.y, 1e-3);
        }
    }
}

TEST_F(ViewTest, ScalesAndOffsetsFollowThePolicy) {
    View& view = View::shared();
    view.setFrameSize(1920, 1080);
    view.setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    // ExactFit scales the axes separately and distorts: 1920 / 1024 = 1.875 and 1080 / 768 =
    // 1.40625. The picture fills the frame, so the offset is zero.
    EXPECT_FLOAT_EQ(view.getScaleX(), 1.875f);
    EXPECT_FLOAT_EQ(view.getScaleY(), 1.40625f);
    EXPECT_EQ(view.getViewportOffset(), Vec2(0, 0));
    view.setDesignResolutionSize(1024, 768, ResolutionPolicy::NoBorder);
    // NoBorder uses the larger of the two ratios for both axes. The height becomes 768 * 1.875 =
    // 1440, and half the excess over 1080 gives the offset of -180.
    EXPECT_FLOAT_EQ(view.getScaleX(), 1.875f);
    EXPECT_FLOAT_EQ(view.getScaleY(), 1.875f);
    EXPECT_EQ(view.getViewportOffset(), Vec2(0, -180));
    EXPECT_EQ(view.getPolicy(), ResolutionPolicy::NoBorder);
    // A portrait-shaped frame crops left and right instead.
    view.setFrameSize(768, 768);
    EXPECT_FLOAT_EQ(view.getScaleX(), 1.0f);
    EXPECT_EQ(view.getViewportOffset(), Vec2(-128, 0));
}

TEST_F(ViewTest, DefaultsAndInvalidSizes) {
    View& view = View::shared();
    EXPECT_EQ(view.getDesignResolutionSize(), Size(1024, 768));
    EXPECT_EQ(view.getFrameSize(), Size(1024, 768));
    EXPECT_EQ(view.getPolicy(), ResolutionPolicy::NoBorder);
    EXPECT_EQ(director().getWinSize(), Size(1024, 768));
    view.setFrameSize(0, 600);
    // NaN is false in every ordered comparison, so a plain "less than or equal to zero" test would
    // let it through.
    view.setFrameSize(NAN, 600);
    // The negative width is refused and the old design size stays, but the policy from the same
    // call is still taken over, as the ExactFit check below shows.
    view.setDesignResolutionSize(-5, 768, ResolutionPolicy::ExactFit);
    EXPECT_EQ(Log::count("invalid size"), 3);
    EXPECT_EQ(view.getFrameSize(), Size(1024, 768));
    EXPECT_EQ(view.getDesignResolutionSize(), Size(1024, 768));
    EXPECT_EQ(view.getPolicy(), ResolutionPolicy::ExactFit);
    EXPECT_FLOAT_EQ(view.getScaleX(), 1.0f);
}

}  // namespace
}  // namespace engine
