#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "NodesFixture.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/ScrollViewDelegate.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

using testing::NodesTest;

// Notes every offset the view reports, and may react like a game delegate.
class Recorder : public ScrollViewDelegate {
  public:
    void scrollViewDidScroll(ScrollView* view) override {
        offsets.push_back(view->getContentOffset());
        if (onScroll) onScroll(view);
    }
    void scrollViewDidZoom(ScrollView* view) override { zooms.push_back(view->getZoomScale()); }
    std::vector<Vec2> offsets;
    std::vector<float> zooms;
    std::function<void(ScrollView*)> onScroll;
};

// The parents' reading page: a full-screen vertical view onto 2832 points of text.
class ScrollViewTest : public NodesTest {
  protected:
    void SetUp() override {
        NodesTest::SetUp();
        view = ScrollView::create(Size(1024, 768));
        view->setDelegate(&recorder);
        view->setDirection(ScrollView::Direction::Vertical);
        view->setContentSize(Size(1024, 2832));
        scene_->addChild(view);
        step();
    }
    void drag(const Vec2& from, const std::vector<Vec2>& moves, bool release = true) {
        touches().beganAt(1, from);
        for (const Vec2& m : moves) touches().movedTo(1, m);
        if (release) touches().endedAt(1, moves.empty() ? from : moves.back());
    }
    ScrollView* view = nullptr;
    Recorder recorder;
};

TEST_F(ScrollViewTest, LimitsFollowTheContentTheViewAndTheZoom) {
    EXPECT_EQ(view->getContentSize(), Size(1024, 2832));  // the content's, not the view's
    EXPECT_EQ(view->getViewSize(), Size(1024, 768));
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -2064));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));

    // Children go into the container and move with it.
    Sprite* page = Sprite::create();
    view->addChild(page, 2, 1);
    EXPECT_EQ(page->getParent(), view->getContainer());
    view->setContentOffset(Vec2(0, -2064));
    EXPECT_EQ(page->convertToWorldSpace(Vec2()), Vec2(0, -2064));

    // A view that does not bounce keeps the offset within the limits.
    view->setBounceable(false);
    view->setContentOffset(Vec2(0, 500));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->setContentOffset(Vec2(0, -5000));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -2064));
    // Content shorter than the view rests at its top.
    view->setContentSize(Size(1024, 500));
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, 268));
    view->setContentOffset(Vec2(0, 0));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 268));
    EXPECT_EQ(recorder.offsets.size(), 4u);
}

TEST_F(ScrollViewTest, DelegateHearsEveryOffsetChange) {
    view->setContentOffset(Vec2(0, -2064));
    ASSERT_EQ(recorder.offsets.size(), 1u);

    // Animated: one report per frame, ever closer, ending exactly at the target within the
    // animation's duration (plus the first update, which counts no time).
    recorder.offsets.clear();
    view->setContentOffset(Vec2(0, -1000), true);
    EXPECT_TRUE(recorder.offsets.empty());
    const int frames = int(std::ceil(ScrollView::kAnimationDuration * 60)) + 1;
    step(frames);
    ASSERT_EQ(recorder.offsets.size(), std::size_t(frames));
    for (std::size_t i = 1; i < recorder.offsets.size(); ++i)
        EXPECT_GE(recorder.offsets[i].y, recorder.offsets[i - 1].y);
    EXPECT_EQ(recorder.offsets.back(), Vec2(0, -1000));
    EXPECT_FALSE(view->isAnimating());
    step(3);
    EXPECT_EQ(recorder.offsets.size(), std::size_t(frames));

    // Dragging: one report per move, along the view's direction only.
    recorder.offsets.clear();
    drag(Vec2(500, 300), {{530, 340}, {560, 360}}, false);
    ASSERT_EQ(recorder.offsets.size(), 2u);
    EXPECT_EQ(recorder.offsets[0], Vec2(0, -960));
    EXPECT_EQ(recorder.offsets[1], Vec2(0, -940));
    EXPECT_TRUE(view->isDragging());
    touches().cancelledAt(1, Vec2(560, 360));
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, ContentGlidesAfterReleaseThenStopsWithinTheLimits) {
    view->setContentOffset(Vec2(0, -1000));
    drag(Vec2(500, 400), {{500, 390}, {500, 370}, {500, 340}});
    const float released = view->getContentOffset().y;
    EXPECT_FLOAT_EQ(released, -1060);
    EXPECT_TRUE(view->isDecelerating());
    step();                   // the glide's first update counts no time
    float previousStep = 30;  // the last move's speed, per 1/60 s
    for (int i = 0; i < 20; ++i) {
        const float before = view->getContentOffset().y;
        step();
        const float moved = before - view->getContentOffset().y;
        EXPECT_GT(moved, 0);
        EXPECT_LE(moved, previousStep);  // never faster
        previousStep = moved;
    }
    EXPECT_LT(previousStep, 30 * std::pow(0.95f, 18));  // about 5% slower per frame
    EXPECT_LT(view->getContentOffset().y, released - 100);
    step(300);
    EXPECT_FALSE(view->isDecelerating());
    const float y = view->getContentOffset().y;
    EXPECT_GE(y, -2064);
    EXPECT_LE(y, 0);
}

TEST_F(ScrollViewTest, DraggedPastItsEndTheContentIsEasedBack) {
    drag(Vec2(500, 400), {{500, 500}});  // pulls the top 100 points down past the start
    EXPECT_EQ(recorder.offsets.back(), Vec2(0, 100));
    step(30);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(view->isDecelerating());
    EXPECT_FALSE(view->isAnimating());

    // A delegate that snaps the page back itself, as the parents' page does, is heard too.
    recorder.offsets.clear();
    recorder.onScroll = [](ScrollView* v) {
        if (v->getContentOffset().y > 2) v->setContentOffset(Vec2(0, 0));
    };
    drag(Vec2(500, 400), {{500, 450}});
    ASSERT_EQ(recorder.offsets.size(), 2u);
    EXPECT_EQ(recorder.offsets[0], Vec2(0, 50));
    EXPECT_EQ(recorder.offsets[1], Vec2(0, 0));
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrOnAHiddenViewAreNotTaken) {
    view->setViewSize(Size(400, 300));
    view->setPosition(100, 100);
    drag(Vec2(50, 50), {{50, 150}});
    drag(Vec2(600, 300), {{600, 400}});
    EXPECT_TRUE(recorder.offsets.empty());
    view->setVisible(false);
    drag(Vec2(200, 200), {{200, 250}});
    EXPECT_TRUE(recorder.offsets.empty());
    view->setVisible(true);
    drag(Vec2(200, 200), {{200, 250}});
    EXPECT_EQ(recorder.offsets.size(), 1u);
}

TEST_F(ScrollViewTest, ZoomWithinItsLimitsIsReportedAndKeepsTheCentre) {
    view->setContentOffset(Vec2(0, -1000));
    recorder.offsets.clear();
    view->setZoomScale(2);  // the limits are 1 and 1 until set
    EXPECT_TRUE(recorder.zooms.empty());
    view->setMaxScale(2);
    const Vec2 centre(512, 384);
    const Vec2 underCentre = view->getContainer()->convertToNodeSpace(centre);
    view->setZoomScale(3);  // held at the maximum
    ASSERT_EQ(recorder.zooms.size(), 1u);
    EXPECT_FLOAT_EQ(recorder.zooms[0], 2);
    EXPECT_EQ(recorder.offsets.size(), 1u);
    const Vec2 now = view->getContainer()->convertToNodeSpace(centre);
    EXPECT_NEAR(now.x, underCentre.x, 1e-3);
    EXPECT_NEAR(now.y, underCentre.y, 1e-3);
    EXPECT_EQ(view->minContainerOffset(), Vec2(1024 - 2048, 768 - 5664));
}

}  // namespace
}  // namespace engine
