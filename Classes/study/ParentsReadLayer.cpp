/*
 * Lays two stacked pictures into a vertical scroll view that shows 768 points of a 2832-point
 * page, and keeps the offset in range. init() builds the view and makes the layer its delegate, so
 * scroll moves arrive in scrollViewDidScroll, which corrects the offset.
 */
#include "study/ParentsReadLayer.h"

#include "engine/scene/Sprite.h"
#include "shell/CloseAppRequest.h"
#include "shell/PersonalApi.h"

bool ParentsReadLayer::init() {
    if (!GameBaseLayer::init()) return false;
    initSwScrollView();
    setKeypadEnabled(true);
    return true;
}

void ParentsReadLayer::initSwScrollView() {
    engine::Sprite* plate = engine::Sprite::create("tparentbackbj.png");
    plate->setPosition(966, 49);
    addChild(plate, 999);

    scrollView_ = engine::ScrollView::create(engine::Size(1024, 768));
    // Without a scroll view the layer still initialises; only the plate is shown and
    // getScrollView() stays null.
    if (!scrollView_) return;
    scrollView_->setPosition(0, 0);
    scrollView_->setDelegate(this);
    scrollView_->setTouchEnabled(true);
    scrollView_->setDirection(engine::ScrollView::Direction::Vertical);
    // 768 - 2832 = -2064 lines the content's top edge up with the view's top; offset 0 shows its
    // bottom.
    scrollView_->setContentOffset(engine::Vec2(0, -2064), false);
    scrollView_->setContentSize(engine::Size(1024, 2832));

    engine::Sprite* first = engine::Sprite::create("parentRead1.png");
    first->setPosition(0, 1333);
    scrollView_->addChild(first, 2, 1);
    engine::Sprite* second = engine::Sprite::create("parentRead2.png");
    second->setPosition(0, 0);
    scrollView_->addChild(second, 2, 2);

    addChild(scrollView_, 1);
}

void ParentsReadLayer::scrollViewDidScroll(engine::ScrollView* view) {
    if (!view) return;
    const engine::Vec2 offset = view->getContentOffset();
    // An overshoot of up to 2 points is left alone; 2.5 goes back to 0.
    if (offset.y > 2) view->setContentOffset(engine::Vec2(0, 0), false);
    // Past the bottom the page stops 18 points short of the end.
    if (view->getContentOffset().y < -2064) view->setContentOffset(engine::Vec2(0, -2046), false);
    setSwScrollEnable();
}

void ParentsReadLayer::scrollViewDidZoom(engine::ScrollView*) {}

void ParentsReadLayer::setSwScrollEnable() {
    setTouchEnabled(true);
}

void ParentsReadLayer::keyBackClicked() {
    requestCloseApp(HostCallWording::Quiet);
}

ParentsReadLayer::~ParentsReadLayer() {
    removeAllChildrenWithCleanup(true);
    PersonalApi::removeUnusedTexturesSoon();
}
