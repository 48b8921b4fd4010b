/*
 * Shows one still picture with a plate above it and reports the page's start and end to the
 * statistics. The design resolution is set in the constructor and again in init, before the window
 * size is read for placing the picture. Back leaves through the base layer's buttonClicked.
 */
#include "study/StudyTargetLayer.h"

#include "Umeng/sendUmengMsg.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Sprite.h"

StudyTargetLayer::StudyTargetLayer() {
    engine::Director::shared().getView()->setDesignResolutionSize(
        1024, 768, engine::ResolutionPolicy::NoBorder);
    engine::log("StudyTargetLayer::StudyTargetLayer");
}

bool StudyTargetLayer::init() {
    if (!GameBaseLayer::init()) return false;
    sendUmengMsg("StudyTargetLayer", UMengEventTypeBeginPage);
    engine::log("StudyTargetLayer::init");
    engine::Director::shared().getView()->setDesignResolutionSize(
        1024, 768, engine::ResolutionPolicy::NoBorder);

    engine::Sprite* plate = engine::Sprite::create("returnBg.png");
    plate->setPosition(966, 49);
    addChild(plate, 999);

    const engine::Size win = engine::Director::shared().getWinSize();
    engine::Sprite* picture = engine::Sprite::create("CFstudyImg.jpg");
    // Centred across and 28 points below the middle: a 768-high window gives y = 384 - 28 = 356.
    picture->setPosition(win.width / 2, win.height / 2 - 28);
    addChild(picture, -1, 0);

    setKeypadEnabled(true);
    return true;
}

void StudyTargetLayer::keyBackClicked() {
    engine::log("StudyTargetLayer::keyBackClicked");
    buttonClicked();
}

StudyTargetLayer::~StudyTargetLayer() {
    sendUmengMsg("StudyTargetLayer", UMengEventTypeEndPage);
    removeAllChildrenWithCleanup(true);
}
