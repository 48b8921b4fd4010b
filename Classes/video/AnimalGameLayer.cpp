/*
 * Runs one animal game from the table in data_. The base init places the glows and the focus; init
 * here then adds the background, the animal and the vehicles. A touch and the Enter key both end
 * in answerAt, which chooses between the wait frames, the refusal and the right answer. The
 * animal's running actions serve as the busy flag, and right() closes the game to touches and to
 * the keys that play it.
 */
#include "video/AnimalGameLayer.h"

#include <string>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/Animation.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Sprite.h"
#include "shell/CloseAppRequest.h"
#include "shell/Globals.h"
#include "shell/PersonalApi.h"

bool AnimalGameLayer::init() {
    if (!VehicleFatherLayer::init()) return false;
    PersonalApi::addPlist(data_.atlas, this);

    engine::Sprite* background = engine::Sprite::create(data_.background);
    background->setPosition(512, 384);
    addChild(background, 1);

    animalSprite = engine::Sprite::createWithSpriteFrameName(data_.animalFrame);
    animalSprite->setPosition(data_.animalPosition);
    addChild(animalSprite, 3);

    for (std::size_t tag = 0; tag < data_.vehicles.size(); ++tag) {
        engine::Sprite* vehicle = engine::Sprite::create(data_.vehicles[tag].picture);
        vehicle->setPosition(data_.vehicles[tag].position);
        // The tag is the table index that rightTag and wrongTags refer to. The glows use tags 3 to
        // 5 and the word 6, so a fourth vehicle would share tag 3 with the first glow.
        vehicle->setTag(static_cast<int>(tag));
        addChild(vehicle, 3);
    }
    setTouchEnabled(true);
    return true;
}

void AnimalGameLayer::onEnter() {
    entered_ = true;
    setKeypadEnabled(true);
    VehicleFatherLayer::onEnter();
}

void AnimalGameLayer::onExit() {
    PersonalApi::removePlist(data_.atlas, this);
    PersonalApi::removeUnusedTexturesSoon();
    VehicleFatherLayer::onExit();
}

void AnimalGameLayer::registerWithTouchDispatcher() {
    engine::Director::shared().getTouchDispatcher()->addTargetedDelegate(this, -2147483647, false);
}

bool AnimalGameLayer::onTouchBegan(engine::Touch* touch) {
    if (isPlayANDROID) return true;  // a host video is on screen
    answerAt(convertTouchToNodeSpace(touch));
    return true;
}

bool AnimalGameLayer::touches(const engine::Node* node, const engine::Vec2& point) const {
    return node && node->boundingBox().containsPoint(point);
}

void AnimalGameLayer::answerAt(const engine::Vec2& point) {
    // One touch may lie in several boxes (the mouse overlaps the bicycle): each test stands
    // alone, and the ones that match all react, in this order.
    const auto animalIdle = [this] { return animalSprite->numberOfRunningActions() == 0; };
    // Once the wait frames start the animal is busy, so a wrong vehicle under the same point gets
    // no refusal in this call.
    if (touches(animalSprite, point) && animalIdle()) runWaitAnimation();
    if (touches(getChildByTag(data_.rightTag), point)) right();
    for (int tag : data_.wrongTags) {
        if (!touches(getChildByTag(tag), point)) continue;
        // The mouse's game answers every wrong touch with the sound, even while the mouse moves.
        const bool idle = animalIdle();
        if (idle) runWrongAnimation();
        if (idle || data_.mouseMoves) engine::SoundEngine::shared().playEffect("wrong.wav");
    }
}

void AnimalGameLayer::runAnimalFrames(const AnimalAnimation& animation) {
    engine::FiniteTimeAction* once = PersonalApi::frameAnimation(
        animation.prefix, animation.frames, animation.perFrame, "AnimalGameLayer");
    if (!once) return;  // no frame at all: the animal stays as it is
    engine::Action* run =
        animation.times > 1
            ? static_cast<engine::Action*>(engine::Repeat::create(once, animation.times))
            : once;
    // The tag lets airAnimation stop these frames alone and leave other actions on the sprite
    // running.
    run->setTag(kAnimalAnimationTag);
    animalSprite->runAction(run);
}

void AnimalGameLayer::runWaitAnimation() {
    // Brings the mouse back from wrongPosition, where a refusal leaves it.
    if (data_.mouseMoves) animalSprite->setPosition(data_.animalPosition);
    engine::SoundEngine::shared().playEffect(data_.vehicleSound);
    runAnimalFrames(data_.wait);
    // A negative gap means the sound plays once. From 0 up it plays twice with the gap between:
    // the mouse's 1.0 gives sounds at 0 s and 1 s.
    if (data_.animalSoundGap < 0) {
        playAnimalEffect();
        return;
    }
    // Runs on the layer, not on the animal, so a sound still due does not make the animal count as
    // busy.
    runAction(engine::Sequence::create({
        engine::CallFunc::create([this] { playAnimalEffect(); }),
        engine::DelayTime::create(data_.animalSoundGap),
        engine::CallFunc::create([this] { playAnimalEffect(); }),
    }));
}

void AnimalGameLayer::runWrongAnimation() {
    if (data_.mouseMoves) animalSprite->setPosition(data_.wrongPosition);
    runAnimalFrames(data_.wrong);
}

void AnimalGameLayer::playAnimalEffect() {
    engine::SoundEngine::shared().playEffect(data_.animalSound);
}

void AnimalGameLayer::right() {
    engine::SoundEngine::shared().playEffect("animalchange.mp3");
    engine::Node* vehicle = getChildByTag(data_.rightTag);
    // Both locks are needed: this one stops further touches, while answered_ stops the keys
    // through keysWait.
    setTouchEnabled(false);
    answered_ = true;
    showWord(data_.wordFrame, data_.wordPosition, this);
    if (vehicle) particles(vehicle->getPosition());
    engine::SoundEngine::shared().playEffect(data_.vehicleSound);
    engine::Sprite* animal = animalSprite;
    // The ten air frames last 1 s from 1.45 s, so about a second is left before playVideo2 at 3.45
    // s.
    animal->runAction(engine::Sequence::create({
        engine::DelayTime::create(1.45f),
        engine::CallFunc::create([this, animal] { airAnimation(animal); }),
        engine::DelayTime::create(2.0f),
        engine::CallFunc::create([this] { playVideo2(); }),
    }));
}

// Unlike the other keys, Back does not ask keysWait, so it also works during a host video and
// after the answer.
void AnimalGameLayer::keyBackClicked() {
    engine::log("AnimalGameLayer::keyBackClicked");
    requestCloseApp(HostCallWording::Quiet);
}

bool AnimalGameLayer::keysWait() const {
    return isPlayANDROID || answered_;
}

void AnimalGameLayer::keyEnterClicked() {
    engine::log("AnimalGameLayer::keyEnterClicked %d", focusTag);
    if (keysWait()) return;
    answerAt(focusPoint);
}

void AnimalGameLayer::keyLeftClicked() {
    if (!keysWait()) moveFocus(&NavPostionNodeMap::getPositionNodeLeftTag);
}

void AnimalGameLayer::keyRightClicked() {
    if (!keysWait()) moveFocus(&NavPostionNodeMap::getPositionNodeRightTag);
}

void AnimalGameLayer::keyUpClicked() {
    if (!keysWait()) moveFocus(&NavPostionNodeMap::getPositionNodeUpTag);
}

void AnimalGameLayer::keyDownClicked() {
    if (!keysWait()) moveFocus(&NavPostionNodeMap::getPositionNodeDownTag);
}

// The glow is looked up first because focusTag starts at 3 even when no glow was made, and 3 - 3
// would then still find vehicle 0. With its glow present, focus 4 gives vehicle 1.
const engine::Node* AnimalGameLayer::remoteFocusNode() const {
    // The glows 3, 4, 5 stand behind the vehicles 0, 1, 2.
    if (!getChildByTag(focusTag)) return nullptr;
    return getChildByTag(focusTag - 3);
}

AnimalGameLayer::~AnimalGameLayer() {
    // A game that never entered releases its use here (one that entered did on leaving).
    PersonalApi::removePlist(data_.atlas, this);
    PersonalApi::removeUnusedTexturesSoon();
}
