/*
 * Runs two parades of vehicles across the screen and ends the game when the second one has gone.
 * init loads the atlas, places the scenery, starts the near parade and leaves the far one to a
 * delayed action. For each vehicle, addParade makes a sprite and animationWithSprite gives it two
 * independent actions: an endless frame loop and one sequence that drives it to the middle, shows
 * and speaks its word, drives it off and removes it. The word is a hidden child of the vehicle,
 * and touches reach it through the same showWordFor as the middle pass. The tag ties the steps
 * together, since tag modulo 10 gives the row of kVehicles.
 */
#include "video/AllVehicleLayer.h"

#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/Animation.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Sprite.h"
#include "shell/CloseAppRequest.h"
#include "shell/Globals.h"
#include "shell/PersonalApi.h"
#include "video/VideoPlayerManagerANDROID.h"

namespace {

// The six vehicles in parade order; the type (1 to 6) is the tag in the near parade and the tag
// minus 10 in the far one.
struct ParadeVehicle {
    // Part of the frame names "s12<name><n>.png" and "s21word<name>.png" and the key addWordIn
    // searches by, so it has to match the atlas spelling exactly.
    const char* name;
    // Number of animation frames, counted from 1.
    int frames;
    const char* sound;
    engine::Vec2 wordOffset;  // inside the vehicle; the train's differs between the parades
    // The two starts of a vehicle lie equally far from the middle, x 512: the bicycle's -100 and
    // 1124 are both 612 points away. That is why a vehicle needs the same time to reach the middle
    // in either parade.
    engine::Vec2 leftStart;
    engine::Vec2 rightStart;
};

// The row order matters: tags are made from the index, and addParade takes index 5 to be the
// train.
const ParadeVehicle kVehicles[] = {
    {"bicycle", 6, "pubbicycle.mp3", {41, 131}, {-100, 129}, {1124, 355}},
    {"motorcycle", 4, "pubmotorcycle.mp3", {90, 206}, {-246, 165}, {1270, 390}},
    {"car", 2, "pubcar.mp3", {178, 251}, {-539, 184}, {1563, 410}},
    {"bus", 4, "pubbus.mp3", {257, 338}, {-1004.75f, 234}, {2028.75f, 460}},
    {"plane", 2, "pubplane.mp3", {252, 369}, {-1515.75f, 237}, {2539.75f, 463}},
    {"train", 4, "pubtrain.mp3", {210, 378}, {-2053, 274}, {3077, 500}},
};
const engine::Vec2 kRightTrainWord(399, 377);

const char* const kAtlas = "s21pics";
const char* const kMusic = "s21backgroundmusic.mp3";
// Points per second; every vehicle drives 3377 points in 22 s.
constexpr double kSpeed = 153.5;
// Tied to the two values around it: 3377 / 153.5 = 22. If only one of them changes, the leg after
// the middle runs at a different speed from the leg before it.
constexpr double kDrive = 22;
constexpr float kDistance = 3377;

// Type 1 is row 0; anything outside 1 to 6 gives null, which playSound takes as nothing to play.
const ParadeVehicle* vehicleOfType(int type) {
    return type >= 1 && type <= 6 ? &kVehicles[type - 1] : nullptr;
}

}  // namespace

AllVehicleLayer* AllVehicleLayer::create() {
    auto* layer = new AllVehicleLayer();
    return engine::finishCreate(layer, layer->init());
}

bool AllVehicleLayer::init() {
    if (!engine::Layer::init()) return false;
    // Comes before the sprites, which are created from frame names alone. The same atlas and owner
    // pair is handed back in onExit or the destructor.
    PersonalApi::addPlist(kAtlas, this);
    auto scenery = [this](const char* frame, float x, float y, int z) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
        sprite->setPosition(x, y);
        addChild(sprite, z);
    };
    scenery("s21bg.png", 512, 384, 0);
    scenery("s21bush.png", 137, 55, 10);
    // The bush and the light at z 10 stand in front of both parades (z 1 and 2), so the vehicles
    // pass behind them.
    scenery("s21light.png", 503, 686, 10);

    animalsLeftIn();
    runAction(engine::Sequence::create({
        engine::DelayTime::create(15.3f),
        engine::CallFunc::create([this] { animalsRightIn(); }),
    }));
    setTouchEnabled(true);
    return true;
}

void AllVehicleLayer::animalsLeftIn() {
    addParade(true);
}

void AllVehicleLayer::animalsRightIn() {
    addParade(false);
    // From here on onTouchBegan also tests tags 11 to 16.
    rightParadeIn = true;
}

void AllVehicleLayer::addParade(bool fromLeft) {
    engine::Sprite* train = nullptr;
    for (int i = 0; i < 6; ++i) {
        const ParadeVehicle& v = kVehicles[i];
        engine::Sprite* sprite =
            engine::Sprite::createWithSpriteFrameName(std::string("s12") + v.name + "1.png");
        sprite->setPosition(fromLeft ? v.leftStart : v.rightStart);
        // Driving to the left: every picture but the train's faces the other way.
        if (!fromLeft && i != 5) sprite->setFlipX(true);
        // Near tags are 1 to 6 and far tags 11 to 16, so tag 16 % 10 = 6 still finds the train's
        // sound.
        sprite->setTag(fromLeft ? i + 1 : i + 11);
        addChild(sprite, fromLeft ? 2 : 1);
        animationWithSprite(sprite, v.frames, v.name, fromLeft);
        train = sprite;
    }
    // The loop ends on the train, so this is the train's sprite. Its word can be added after the
    // drive has started because it is looked up only at the middle pass or on a touch.
    addHiddenWord(train, "s21wordtrain.png", fromLeft ? kVehicles[5].wordOffset : kRightTrainWord);
}

void AllVehicleLayer::addHiddenWord(engine::Sprite* vehicle, const std::string& frame,
                                    const engine::Vec2& offset) {
    engine::Sprite* word = engine::Sprite::createWithSpriteFrameName(frame);
    word->setPosition(offset);
    // The near train also has tag 6, but it is a child of the layer, while words are searched for
    // among a vehicle's own children.
    word->setTag(6);
    word->setVisible(false);
    vehicle->addChild(word);
}

void AllVehicleLayer::animationWithSprite(engine::Sprite* sprite, int frameCount,
                                          const std::string& name, bool fromLeft) {
    if (!sprite) return;
    if (name != "train") addWordIn(sprite, name);

    std::vector<int> numbers;
    for (int i = 1; i <= frameCount; ++i) numbers.push_back(i);
    // Without an animation the vehicle still drives, showing its first frame.
    if (engine::FiniteTimeAction* wheels =
            PersonalApi::frameAnimation("s12" + name, numbers, 0.1f, "AllVehicleLayer"))
        sprite->runAction(engine::RepeatForever::create(wheels));

    const float x0 = sprite->getPositionX();
    const float y = sprite->getPositionY();
    // Worked out in double precision, used as floats.
    const double toMiddle = (fromLeft ? 512.0 - x0 : x0 - 512.0) / kSpeed;
    // The near bicycle starts at -100: 612 / 153.5 is about 3.99 s to the middle, leaving 18.01 s.
    // The near train starts at -2053: 2565 / 153.5 is about 16.71 s, leaving 5.29 s. Both legs
    // always add up to 22 s, so vehicles of one parade keep their spacing.
    const float firstMove = static_cast<float>(toMiddle);
    const float secondMove = static_cast<float>(kDrive - toMiddle);
    // The near train ends at -2053 + 3377 = 1324, the far one at 3077 - 3377 = -300.
    const float xEnd = fromLeft ? x0 + kDistance : x0 - kDistance;

    std::vector<engine::FiniteTimeAction*> steps = {
        engine::MoveTo::create(firstMove, engine::Vec2(512, y)),
        engine::CallFuncN::create([this](engine::Node* n) { playSoundAndShowWord(n); }),
        engine::MoveTo::create(secondMove, engine::Vec2(xEnd, y)),
    };
    if (!fromLeft && name == "train") {
        // The far train's exit ends the game. Removing the train stops its actions, this
        // sequence with them, so the end must run in the same step, after the removal.
        steps.push_back(engine::CallFuncN::create([this](engine::Node* n) {
            blockFound(n);
            gameComplete();
        }));
    } else {
        steps.push_back(engine::CallFuncN::create([this](engine::Node* n) { blockFound(n); }));
    }
    sprite->runAction(engine::Sequence::create(steps));
}

void AllVehicleLayer::addWordIn(engine::Sprite* sprite, const std::string& name) {
    const ParadeVehicle* vehicle = nullptr;
    for (const ParadeVehicle& v : kVehicles)
        if (name == v.name) vehicle = &v;
    // A name that is not in the table adds no word; the vehicle then drives through without one.
    if (!sprite || !vehicle) return;
    addHiddenWord(sprite, "s21word" + name + ".png", vehicle->wordOffset);
}

// The hide sequence runs on the word itself, not on the vehicle, so that touchParade can tell from
// the word's running actions whether it is showing.
void AllVehicleLayer::showWordFor(engine::Node* vehicle) {
    engine::Node* word = vehicle ? vehicle->getChildByTag(6) : nullptr;
    if (!word) return;
    word->setVisible(true);
    word->runAction(engine::Sequence::create({
        engine::DelayTime::create(1.0f),
        engine::CallFuncN::create([this](engine::Node* n) { blockHiddle(n); }),
    }));
}

// Unlike a touch, the middle pass does not ask whether the word is already showing: the name is
// spoken each time.
void AllVehicleLayer::playSoundAndShowWord(engine::Node* sprite) {
    if (!sprite) return;
    showWordFor(sprite);
    playSound(sprite->getTag() % 10);
}

void AllVehicleLayer::blockHiddle(engine::Node* sprite) {
    if (sprite) sprite->setVisible(false);
}

void AllVehicleLayer::blockFound(engine::Node* sprite) {
    if (!sprite) return;
    // Ends the endless frame loop as well as the drive. Once removed, the vehicle is no longer
    // found by its tag, and touchParade skips it.
    sprite->stopAllActions();
    sprite->removeFromParentAndCleanup(true);
}

void AllVehicleLayer::playSound(int type) {
    if (const ParadeVehicle* vehicle = vehicleOfType(type))
        engine::SoundEngine::shared().playEffect(vehicle->sound);
}

void AllVehicleLayer::gameComplete() {
    engine::log("AllVehicleLayer::gameComplete");
    if (VideoPlayerManagerANDROID* manager = VideoPlayerManagerANDROID::sharedManagerANDROID())
        manager->playvideo();
    // The story position advances even when there is no video manager to ask.
    ++singleIntAndroid;
    // If the layer leaves the stage within this second, onExit stops the music itself.
    scheduleOnce([this](float) { stopAllMusic(); }, 1.0f, "stopAllMusic");
}

void AllVehicleLayer::stopAllMusic() {
    engine::SoundEngine::shared().stopBackgroundMusic();
}

void AllVehicleLayer::onEnter() {
    // The music starts on the stage: a parade dropped before it enters (two scene changes in
    // one frame) leaves no music behind.
    if (!entered_) engine::SoundEngine::shared().playBackgroundMusic(kMusic, true);
    entered_ = true;
    setKeypadEnabled(true);
    engine::Layer::onEnter();
}

void AllVehicleLayer::onExit() {
    PersonalApi::removePlist(kAtlas, this);
    PersonalApi::removeUnusedTexturesSoon();
    stopAllMusic();
    engine::Layer::onExit();
}

void AllVehicleLayer::registerWithTouchDispatcher() {
    engine::Director::shared().getTouchDispatcher()->addTargetedDelegate(this, -2147483647, false);
}

// Tags are tested in ascending order, so where bounding boxes overlap the lowest tag wins. The
// point must be in the layer's space, as the vehicles are its direct children.
bool AllVehicleLayer::touchParade(int first, const engine::Vec2& point) {
    for (int tag = first; tag < first + 6; ++tag) {
        engine::Node* vehicle = getChildByTag(tag);
        if (!vehicle || !vehicle->boundingBox().containsPoint(point)) continue;
        engine::Node* word = vehicle->getChildByTag(6);
        // A word that is showing runs its hide step: the vehicle neither shows it nor speaks.
        if (word && word->numberOfRunningActions() == 0) {
            showWordFor(vehicle);
            playSound(tag % 10);
        }
        // A hit counts even when the word is already showing, so the touch does not pass on to a
        // vehicle behind.
        return true;
    }
    return false;
}

bool AllVehicleLayer::onTouchBegan(engine::Touch* touch) {
    if (isPlayANDROID) return true;  // a host video is on screen
    const engine::Vec2 point = convertTouchToNodeSpace(touch);
    // The near parade is drawn in front (z 2 over 1), so it is asked first, and a hit there keeps
    // the far parade from reacting.
    if (touchParade(1, point)) return true;
    if (rightParadeIn) touchParade(11, point);
    return true;
}

void AllVehicleLayer::keyBackClicked() {
    engine::log("AllVehicleLayer::keyBackClicked");
    requestCloseApp(HostCallWording::Quiet);
}

AllVehicleLayer::~AllVehicleLayer() {
    engine::log("AllVehicleLayer::~AllVehicleLayer");
    // A parade that never entered releases its use here (one that entered did on leaving).
    PersonalApi::removePlist(kAtlas, this);
    PersonalApi::removeUnusedTexturesSoon();
}
