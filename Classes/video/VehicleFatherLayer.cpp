/*
 * Sets up what the animal games share and plays their closing effects. init reads the story
 * position to place the glows, links them in a focus map and lights the first one. After that
 * moveFocus asks the map for a neighbour, and changeFocus carries the new tag to the glows and to
 * focusPoint, the spot the Enter key touches. The glows must exist before the map is filled,
 * because its shape depends on which of them were made. playVideo2 ends the game by moving the
 * story position on.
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
    // Done before the first step that can fail, so a layer whose init fails is released too; code
    // that makes the layer must not autorelease it again.
    autorelease();
    if (!engine::Layer::init()) return false;

    // The story position still holds the value that picked this game: mouse 0, dog 3, cat 6
    // (two vehicles), lion 9, crocodile 12 (three, high), elephant 15 (three, low).
    if (singleIntAndroid < 7) {
        firstHighlight = addHighlight(3, engine::Vec2(306, 528));
        secondHighlight = addHighlight(4, engine::Vec2(723, 528));
    }
    if (singleIntAndroid == 9 || singleIntAndroid == 12 || singleIntAndroid == 15) {
        const float y = singleIntAndroid == 15 ? 164.0f : 562.0f;
        // Set before the glows are made, since addHighlight scales them by glowRest_.
        glowRest_ = 0.83f;
        glowPeak_ = 0.93f;
        threeInRow_ = true;
        firstHighlight = addHighlight(3, engine::Vec2(180, y));
        secondHighlight = addHighlight(4, engine::Vec2(520, y));
        thirdHighlight = addHighlight(5, engine::Vec2(860, y));
    }

    focusMap = NavPostionNodeMap::create();
    setFoucsNodeNeighbour();
    changeFocus();
    return true;
}

// The glow starts hidden and showGlow reveals the focused one. Depth 2 keeps it behind the
// vehicles, which AnimalGameLayer adds at 3.
engine::Sprite* VehicleFatherLayer::addHighlight(int tag, const engine::Vec2& position) {
    engine::Sprite* glow = engine::Sprite::create("VehiclePublishinning.png");
    glow->setPosition(position);
    glow->setScale(glowRest_);
    glow->setTag(tag);
    glow->setVisible(false);
    addChild(glow, 2);
    return glow;
}

void VehicleFatherLayer::setFoucsNodeNeighbour() {
    focusTag = 3;
    if (!focusMap) return;
    // up, down, left, right: the glows form one row. Without a third glow the row ends at 4, so
    // Right never takes the focus to a vehicle that is not there.
    if (thirdHighlight) {
        // A node that names itself marks an end of the row: from 4, Left gives 3 and Right gives
        // 5, while Right from 5 stays at 5.
        focusMap->addPositionNode(NavPositionNode::createWithNeighbour(3, 3, 3, 3, 4));
        focusMap->addPositionNode(NavPositionNode::createWithNeighbour(4, 4, 4, 3, 5));
        focusMap->addPositionNode(NavPositionNode::createWithNeighbour(5, 5, 5, 4, 5));
    } else if (secondHighlight) {
        focusMap->addPositionNode(NavPositionNode::createWithNeighbour(3, 3, 3, 3, 4));
        focusMap->addPositionNode(NavPositionNode::createWithNeighbour(4, 4, 4, 3, 4));
    }
}

void VehicleFatherLayer::showGlow(engine::Sprite* glow, bool focused) {
    if (!glow) return;
    // An interrupted pulse can leave the glow between its rest and peak size, so the actions stop
    // before the scale is reset.
    glow->stopAllActions();
    glow->setScale(glowRest_);
    glow->setVisible(focused);
    if (!focused) return;
    glow->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(0.5f, glowPeak_),
        engine::ScaleTo::create(0.5f, glowRest_),
    })));
}

void VehicleFatherLayer::moveFocus(int (NavPostionNodeMap::*neighbour)(int) const) {
    const int next = focusMap ? (focusMap.get()->*neighbour)(focusTag) : -1;
    if (next == -1 || next == focusTag) return;  // an end of the row: the pulse goes on as it is
    focusTag = next;
    changeFocus();
}

void VehicleFatherLayer::changeFocus() {
    engine::log("VehicleFatherLayer::changeFocus %d", focusTag);
    // A focus tag without a child leaves the glows and focusPoint as they were.
    if (!getChildByTag(focusTag)) {
        engine::log("focused_sp is null");
        return;
    }
    if (focusTag < 3 || focusTag > 5) return;
    showGlow(firstHighlight, focusTag == 3);
    showGlow(secondHighlight, focusTag == 4);
    showGlow(thirdHighlight, focusTag == 5);
    if (threeInRow_) {
        focusPoint = getChildByTag(focusTag)->getPosition();
    } else if (focusTag == 3) {
        focusPoint = engine::Vec2(293, 537);  // a few points off the first vehicle's centre
    } else if (focusTag == 4) {
        focusPoint = engine::Vec2(730, 532);
    }
}

void VehicleFatherLayer::showWord(const std::string& frameName, const engine::Vec2& position,
                                  engine::Node* layer) {
    engine::SoundEngine::shared().playEffect("jumpword.wav");
    engine::Sprite* word = engine::Sprite::createWithSpriteFrameName(frameName);
    word->setPosition(position);
    word->setTag(6);
    if (layer) layer->addChild(word, 10);
}

void VehicleFatherLayer::particles(const engine::Vec2& position) {
    engine::ParticleSystem* burst = engine::ParticleSystem::create("s15Particle1.plist");
    burst->setPosition(position);
    burst->setAutoRemoveOnFinish(true);
    // Depth 1 puts the burst behind the glows at 2 and the vehicles at 3.
    addChild(burst, 1);
}

// Stops the tagged frames alone, not every action: the sequence in AnimalGameLayer::right that
// calls this runs on the same sprite, and stopping it too would lose its playVideo2 step.
void VehicleFatherLayer::airAnimation(engine::Node* sprite) {
    if (!sprite) return;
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
    // Raised after the request, so the video is asked for at the game's own position, and raised
    // even without a manager: the mouse's 0 becomes 1.
    ++singleIntAndroid;
}

VehicleFatherLayer::~VehicleFatherLayer() {
    engine::log("VehicleFatherLayer::~VehicleFatherLayer");
    removeFromParentAndCleanup(true);
    removeAllChildrenWithCleanup(true);
    focusMap.reset();
}
