/*
 * Lays out the pulsing glows, tracks the focused one and plays the effects of a right answer.
 * init() picks the layout from the global story position, then builds the focus map and shows the
 * first focus; the glows come first because changeFocus() looks for them by tag. The effects are
 * separate calls for the derived game to time, and of these only playVideo2() changes the story
 * position.
 */
#include "video/VehicleFatherLayer.h"

#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/Animation.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "nav/NavPositionNode.h"
#include "nav/NavPostionNodeMap.h"
#include "shell/Globals.h"
#include "shell/PersonalApi.h"
#include "video/VideoPlayerManagerANDROID.h"

bool VehicleFatherLayer::init() {
    autorelease();
    if (!engine::Layer::init()) return false;

    // The story position still holds the value that picked this game: mouse 0, dog 3, cat 6
    // (two vehicles), lion 9, crocodile 12 (three, high), elephant 15 (three, low).
    if (singleIntAndroid < 7) {
        firstHighlight = addHighlight(3, engine::Vec2(306, 528), 1.0f, 1.1f);
        secondHighlight = addHighlight(4, engine::Vec2(723, 528), 1.0f, 1.1f);
    }
    if (singleIntAndroid == 9 || singleIntAndroid == 12 || singleIntAndroid == 15) {
        // Only the elephant's row is low: 15 gives y 164, while 9 and 12 give 562, matching the
        // vehicle points in those games' tables.
        const float y = singleIntAndroid == 15 ? 164.0f : 562.0f;
        firstHighlight = addHighlight(3, engine::Vec2(180, y), 0.83f, 0.93f);
        secondHighlight = addHighlight(4, engine::Vec2(520, y), 0.83f, 0.93f);
        thirdHighlight = addHighlight(5, engine::Vec2(860, y), 0.83f, 0.93f);
    }

    focusMap = NavPostionNodeMap::create();
    setFoucsNodeNeighbour();
    changeFocus();
    return true;
}

engine::Sprite* VehicleFatherLayer::addHighlight(int tag, const engine::Vec2& position, float rest,
                                                 float peak) {
    engine::Sprite* glow = engine::Sprite::create("VehiclePublishinning.png");
    glow->setPosition(position);
    glow->setScale(rest);
    glow->setTag(tag);
    addChild(glow, 2);
    // The glow starts at its rest scale and each cycle ends there, so the 1 s loop repeats without
    // a jump.
    glow->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(0.5f, peak),
        engine::ScaleTo::create(0.5f, rest),
    })));
    return glow;
}

void VehicleFatherLayer::setFoucsNodeNeighbour() {
    focusTag = 3;
    if (!focusMap) return;
    // up, down, left, right: the glows form one row.
    focusMap->addPositionNode(NavPositionNode::createWithNeighbour(3, 3, 3, 3, 4));
    focusMap->addPositionNode(NavPositionNode::createWithNeighbour(4, 4, 4, 3, 5));
    focusMap->addPositionNode(NavPositionNode::createWithNeighbour(5, 5, 5, 4, 5));
}

void VehicleFatherLayer::changeFocus() {
    engine::log("VehicleFatherLayer::changeFocus %d", focusTag);
    if (!getChildByTag(focusTag)) {
        engine::log("focused_sp is null");
        return;
    }
    auto show = [](engine::Sprite* glow, bool visible) {
        if (glow) glow->setVisible(visible);
    };
    switch (focusTag) {
        case 3:
            show(firstHighlight, true);
            show(secondHighlight, false);
            // In the mouse game this falls near the bicycle at (306, 528): 13 off in x and 9 in y.
            focusPoint = engine::Vec2(293, 537);
            break;
        case 4:
            show(firstHighlight, false);
            show(secondHighlight, true);
            focusPoint = engine::Vec2(730, 532);
            break;
        case 5:
            show(firstHighlight, false);
            show(secondHighlight, false);
            break;
        default:
            break;
    }
}

void VehicleFatherLayer::showWord(const std::string& frameName, const engine::Vec2& position,
                                  engine::Node* layer) {
    engine::SoundEngine::shared().playEffect("jumpword.wav");
    engine::Sprite* word = engine::Sprite::createWithSpriteFrameName(frameName);
    word->setPosition(position);
    // Tag 6 stays clear of the glow tags 3 to 5, which changeFocus() looks up. With a null layer
    // the sound plays but no word is added.
    word->setTag(6);
    if (layer) layer->addChild(word, 10);
}

void VehicleFatherLayer::particles(const engine::Vec2& position) {
    engine::ParticleSystem* burst = engine::ParticleSystem::create("s15Particle1.plist");
    burst->setPosition(position);
    burst->setAutoRemoveOnFinish(true);
    addChild(burst, 1);
}

void VehicleFatherLayer::airAnimation(engine::Node* sprite) {
    if (!sprite) return;
    // Ten frames of 0.1 s take 1 s: started 1.45 s after the right answer, the cloud is done at
    // 2.45 s, a second before playVideo2().
    engine::FiniteTimeAction* air = PersonalApi::frameAnimation(
        "air", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.1f, "VehicleFatherLayer::airAnimation");
    // A wait animation still running (the mouse's lasts 1.8 s) would otherwise put animal frames
    // back between the cloud's.
    sprite->stopActionByTag(kAnimalAnimationTag);
    if (air) sprite->runAction(air);
}

void VehicleFatherLayer::playVideo2() {
    VideoPlayerManagerANDROID* manager = VideoPlayerManagerANDROID::sharedManagerANDROID();
    if (manager) manager->playvideo();
    // Raised after the request, which is for the current position: the cat's video is asked for at
    // 6, and 7 remains. It rises even without a manager.
    ++singleIntAndroid;
}

VehicleFatherLayer::~VehicleFatherLayer() {
    engine::log("VehicleFatherLayer::~VehicleFatherLayer");
    removeFromParentAndCleanup(true);
    // Cleanup also stops the glows' endless pulsing actions.
    removeAllChildrenWithCleanup(true);
    focusMap.reset();
}
