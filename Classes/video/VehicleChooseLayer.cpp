#include "video/VehicleChooseLayer.h"

#include "Umeng/sendUmengMsg.h"
#include "engine/actions/MoveTo.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/core/View.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "shell/Globals.h"
#include "shell/PersonalApi.h"
#include "shell/SceneRoutes.h"
#include "video/VideoPlayerManagerANDROID.h"

namespace {

constexpr int kPreviousTag = 0;
constexpr int kNextTag = 1;
constexpr int kBackTag = 2;
constexpr int kFocusRingTag = 3;  // a child of the next button

// The host's story videos are 0 to 19; 20 is the launch video, and no other number is one.
bool isStoryVideo(long long video) {
    return video >= 0 && video <= 19;
}

// The design size is a setting of the shared view, so it outlasts this call and is not private to
// this layer.
void exactFit() {
    engine::Director::shared().getView()->setDesignResolutionSize(
        1024, 768, engine::ResolutionPolicy::ExactFit);
}

}  // namespace

VehicleChooseLayer* VehicleChooseLayer::create() {
    auto* layer = new VehicleChooseLayer();
    return engine::finishCreate(layer, layer->init());
}

bool VehicleChooseLayer::init() {
    if (!engine::Layer::init()) return false;
    sendUmengMsg("VehicleChooseLayer", UMengEventTypeBeginPage);
    exactFit();
    PersonalApi::addPlist("publicImage", this);

    const engine::Size window = engine::Director::shared().getWinSize();
    engine::Sprite* curtain = engine::Sprite::create(
        "VehiclePubliccurtain.jpg", engine::Rect(0, 0, window.width, window.height));
    curtain->setPosition(window.width / 2, window.height / 2);
    addChild(curtain);

    playBackFinish();
    changeFocus();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void VehicleChooseLayer::playBackFinish() {
    // The story position is still the one that picked this screen, one less than while it is
    // shown: next asks for the position shown, previous for 6 less. A button is offered only
    // when that is a story video: after the mouse's episode (2) nothing to replay, after the
    // parade (20) nothing to follow, and a position no story video leads to offers neither.
    const long long shown = static_cast<long long>(singleIntAndroid) + 1;
    struct Button {
        const char* frame;
        int tag;
        engine::Vec2 from, to;
        bool present;
    };
    const Button buttons[] = {
        {"pu3last.png", kPreviousTag, {80, 1000}, {80, 690}, isStoryVideo(shown - 6)},
        {"pu3next.png", kNextTag, {926, 1000}, {926, 690}, isStoryVideo(shown)},
        {"pu3back.png", kBackTag, {1260, 50}, {950, 50}, true},
    };
    for (const Button& b : buttons) {
        if (!b.present) continue;
        engine::Sprite* button = engine::Sprite::createWithSpriteFrameName(b.frame);
        button->setPosition(b.from);
        button->setTag(b.tag);
        addChild(button);
        button->runAction(engine::MoveTo::create(0.7f, b.to));
    }
}

void VehicleChooseLayer::changeFocus() {
    engine::Node* next = getChildByTag(kNextTag);
    if (!next || next->getChildByTag(kFocusRingTag)) return;
    engine::Sprite* ring = engine::Sprite::create("circle_focus.png");
    const engine::Size button = next->getContentSize();
    const engine::Size picture = ring->getContentSize();
    // The menu's ring, a little wider than the button it circles.
    if (picture.width > 0) ring->setScale(1.2f * button.width / picture.width);
    ring->setPosition(button.width / 2, button.height / 2);
    ring->setTag(kFocusRingTag);
    next->addChild(ring);
}

const engine::Node* VehicleChooseLayer::remoteFocusNode() const {
    return getChildByTag(kNextTag);
}

void VehicleChooseLayer::onEnter() {
    // Another screen may have set its own design size between init() and this moment.
    exactFit();
    engine::Layer::onEnter();
}

void VehicleChooseLayer::registerWithTouchDispatcher() {
    engine::Director::shared().getTouchDispatcher()->addTargetedDelegate(this, -2147483647, false);
}

bool VehicleChooseLayer::choiceRefused() {
    return sceneChange_.refused(className()) || choice_.refused(className());
}

void VehicleChooseLayer::previous() {
    if (!getChildByTag(kPreviousTag) || choiceRefused()) return;
    singleIntAndroid -= 6;
    askForVideo();
}

void VehicleChooseLayer::next() {
    if (!getChildByTag(kNextTag) || choiceRefused()) return;
    askForVideo();
}

void VehicleChooseLayer::askForVideo() {
    if (VideoPlayerManagerANDROID* manager = VideoPlayerManagerANDROID::sharedManagerANDROID())
        manager->playvideo();
    // Only a video the host took is a choice made; a host without "playVideo" leaves the
    // buttons as they were. Back stays: the host may never answer.
    if (VideoPlayerManagerANDROID::hasPendingRequest()) choice_.claim(className());
}

bool VehicleChooseLayer::onTouchBegan(engine::Touch* touch) {
    if (isPlayANDROID) return true;  // a host video is on screen
    const engine::Vec2 point = convertTouchToNodeSpace(touch);
    auto hit = [this, &point](int tag) {
        engine::Node* button = getChildByTag(tag);
        // The box is the sprite's current one, so during the slide a button answers where it is at
        // that moment.
        return button && button->boundingBox().containsPoint(point);
    };
    if (hit(kBackTag)) {
        engine::log("VehicleChooseLayer: back touched");
        back();
    }
    // No return is needed after back(): its claim makes the calls below refuse.
    if (hit(kPreviousTag)) previous();
    if (hit(kNextTag)) next();
    return true;
}

void VehicleChooseLayer::back() {
    if (!sceneChange_.claim(className())) return;
    // A video asked for and not answered is given up with the screen.
    VideoPlayerManagerANDROID::takePendingRequest();
    engine::Director::shared().replaceScene(
        engine::TransitionFade::create(0.3f, createMenuScene()));
    engine::SoundEngine::shared().stopBackgroundMusic();
}

void VehicleChooseLayer::leaveForStory() {
    sceneChange_.claim(*this);
}

void VehicleChooseLayer::keyBackClicked() {
    back();
}

void VehicleChooseLayer::keyEnterClicked() {
    next();
}

void VehicleChooseLayer::keyRightClicked() {
    next();
}

void VehicleChooseLayer::keyLeftClicked() {
    previous();
}

VehicleChooseLayer::~VehicleChooseLayer() {
    sendUmengMsg("VehicleChooseLayer", UMengEventTypeEndPage);
    PersonalApi::removePlist("publicImage", this);
    PersonalApi::removeUnusedTexturesSoon();
}
