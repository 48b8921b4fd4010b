/*
 * Plays the vehicle game as a chain of timed turns: an animal walks in, its bubble shows a wish
 * drawn from the shelf, a matching drop closes the turn, and the goodbye leads to the next animal,
 * the second level or the win. Each step schedules the next through after(), so the delays set the
 * order. Touch and remote keep separate entry points and tests but meet in dropIntoCart. Vehicles
 * are known by slot tag: tag minus 201 indexes both shelfSprites_ and shelfOrder_, and the latter
 * gives the vehicle type. inputLocked_ gates touch, while keysLocked_ gates Enter and the arrows
 * and tells late bubble steps that the turn is over.
 */
#include "choose/ChooseVechicleLayer.h"

#include <cstdint>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Sprite.h"
#include "nav/FocusGlide.h"
#include "nav/NavPositionNode.h"
#include "nav/NavPostionNodeMap.h"
#include "shell/PersonalApi.h"

namespace {

// The six vehicle types in the game's own order.
struct VehicleRow {
    const char* shelf;
    // Frame worn from the touch that picks the vehicle until returnToShelf puts the shelf frame
    // back; a drop into the cart leaves it on.
    const char* held;
    const char* label;
    // Picture that showWanted places in the thought bubble, together with the word sound below.
    const char* board;
    const char* word;
};

// The row number is the vehicle type stored in shelfOrder_ and wantedTypes_. The shelf draw takes
// its random number modulo 6 and the range checks accept 0 to 5, so a change in the number of rows
// has to reach those places too.
constexpr VehicleRow kVehicles[6] = {
    {"s13bicycle.png", "s13bicycle1.png", "s13bicyclelab.png", "s13board1.png", "pubbicycle.mp3"},
    {"s13car.png", "s13car1.png", "s13carlab.png", "s13board2.png", "pubcar.mp3"},
    {"s13plane.png", "s13plane1.png", "s13planelab.png", "s13board3.png", "pubplane.mp3"},
    {"s13bus.png", "s13bus1.png", "s13buslab.png", "s13board4.png", "pubbus.mp3"},
    {"s13train.png", "s13train1.png", "s13trainlab.png", "s13board5.png", "pubtrain.mp3"},
    {"s13motorcyde.png", "s13motorcyde1.png", "s13motorcydelab.png", "s13board6.png",
     "pubmotorcycle.mp3"},
};

// The four visitors, by animalIndex - 1.
struct AnimalRow {
    // The two atlases must be added before a sprite of this animal is created from its frames.
    // setView does so for the lion, endAndGoNext for the others.
    const char* atlasOne;
    const char* atlasTwo;
    const char* standing;
    const char* cart;
    // A name stem without extension, handed to init_Action_Rest with a frame count, unlike the
    // full frame names used for standing and cart.
    const char* stop;
    const char* stopCart;
    const char* bye;
    const char* byeCart;
    const char* byeSound;
};

// Row order is the order of appearance. setView takes row 0 for the first turn and names the
// lion's atlases itself, so another animal in front needs a change there as well.
constexpr AnimalRow kAnimals[4] = {
    {"s13lionOne", "s13lionTwo", "s13lion.png", "s13lioncard.png", "s13lionstop", "s13lionstopcard",
     "s13lionbye", "s13lionbyecard.png", "lionbye.mp3"},
    {"s13crocOne", "s13crocTwo", "S13croc.png", "S13croccard.png", "s13crocstop", "s13crocstopcard",
     "s13crocbye", "s13crocbyecard.png", "crocbye.mp3"},
    {"s13rabbitOne", "s13rabbitTwo", "S13rabbit.png", "S13rabbircard.png", "S13rabbitstop",
     "S13rabbitstopcard", "S13rabbitbye", "S13rabbircard.png", "dograbbitbye.mp3"},
    {"s13dogOne", "s13dogTwo", "S13dog.png", "S13dogcard.png", "S13dogstop", "S13dogstopcard",
     "S13dogbyecard", "S13dogbyecard.png", "dograbbitbye.mp3"},
};

// A shelf slot: the vehicle's home and its label's place.
struct Slot {
    float x, y, labelX, labelY;
};

// Slots run left to right, first the row with the smaller y, then the one with the larger. The
// focus tables rely on this: up from 201 leads to 203 here and to 204 on the six-slot shelf.
constexpr Slot kLevel1Slots[4] = {
    {310, 435, 322, 308}, {723, 423, 727, 308}, {317, 646, 322, 535}, {720, 654, 727, 535}};
constexpr Slot kLevel2Slots[6] = {{206, 423, 204, 308}, {490, 423, 508, 308}, {786, 423, 812, 308},
                                  {212, 648, 204, 535}, {510, 648, 508, 535}, {786, 648, 812, 535}};

// A slot's focus neighbours.
struct FocusRow {
    int tag, up, down, left, right;
};

// A neighbour equal to the slot's own tag marks an edge: left from 201 gives 201, so the focus
// stays where it is.
constexpr FocusRow kLevel1Focus[4] = {{201, 203, 201, 201, 202},
                                      {202, 204, 202, 201, 202},
                                      {203, 203, 201, 203, 204},
                                      {204, 204, 202, 203, 204}};
constexpr FocusRow kLevel2Focus[6] = {{201, 204, 201, 201, 202}, {202, 205, 202, 201, 203},
                                      {203, 206, 203, 202, 203}, {204, 204, 201, 204, 205},
                                      {205, 205, 202, 204, 206}, {206, 206, 203, 205, 206}};

const char* const kEffects[] = {
    "backword.wav",      "changething.wav", "clickanimal.wav",  "pointon.wav",  "pushwalk.mp3",
    "putincart.mp3",     "returnshelf.wav", "s13gameword.mp3",  "stop.wav",     "walkout.wav",
    "animalGo.wav",      "crocbye.mp3",     "dograbbitbye.mp3", "lionbye.mp3",  "pubbicycle.mp3",
    "pubmotorcycle.mp3", "pubcar.mp3",      "pubbus.mp3",       "pubplane.mp3", "pubtrain.mp3",
};

// The frame lists the layer drops when it goes (the base's celebration frames among them).
const char* const kAtlasLists[] = {
    "s13tool",    "s13winlionimg", "s13lionOne",   "s13lionTwo", "s13crocOne",
    "s13crocTwo", "s13rabbitOne",  "s13rabbitTwo", "s13dogOne",  "s13dogTwo",
};

// These tags are how timed steps find their nodes again, so each must stay clear of the others and
// of the label, slot and dropped-vehicle tags.
constexpr int kAnimalTag = 56;
constexpr int kCartTag = 301;
constexpr int kBubbleTag = 36;
constexpr int kWantedTag = 70;
constexpr int kLightTag = 18;
// Added to a vehicle's tag on a touch drop. Tag 203 becomes 1203, which isSlotTag rejects and
// getChildByTag(203) no longer finds, so the vehicle can be neither picked nor sent home again.
constexpr int kTouchDropOffset = 1000;

// Wider than the shelf itself: it only tells slot tags from -1 and from dropped vehicles.
// slotIndex then checks that the slot exists.
bool isSlotTag(int tag) {
    return tag >= 201 && tag <= 299;
}

engine::SoundEngine& sound() {
    return engine::SoundEngine::shared();
}

}  // namespace

bool ChooseVechicleLayer::init() {
    if (!GameBaseLayer::init()) return false;

    focusMap_ = NavPostionNodeMap::create();
    level_ = 1;
    animalIndex_ = 1;
    pickStage_ = 1;
    bubblePage_ = 1;
    canReopenBubble_ = false;
    inputLocked_ = true;
    bubbleBusy_ = false;
    cartFill_ = 1;
    matched_ = 0;
    selectedTag_ = -1;
    firstPickTag_ = -1;
    secondPickTag_ = -1;

    preloadAudioVe();
    // The shelf vehicles, their labels and the plate are built from named frames, so the atlas has
    // to be in place before any of them.
    PersonalApi::addBatchNode("s13tool", this);

    engine::Sprite* background = engine::Sprite::create("s13bg.jpg", engine::Rect(0, 0, 1280, 800));
    const engine::Size win = engine::Director::shared().getWinSize();
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, -1, 0);
    engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("returnBg.png");
    plate->setPosition(950, 50);
    addChild(plate, 400, 19);

    // level_ must be set by now, as it chooses the slot table. The shelf also has to stand before
    // changeFocus below, which looks for the vehicle tagged 201.
    setShelf();
    setTouchEnabled(true);

    focusFrame_ = engine::Sprite::create("green_focus.png");
    focusFrame_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    focusFrame_->setScaleX(0.48f);
    focusFrame_->setScaleY(0.506f);
    focusFrame_->setPosition(177, 100);
    addChild(focusFrame_, 0);
    // Sets focusTag_ to 201 before changeFocus reads it; the frame must already exist, because
    // changeFocus moves it.
    setFocusNodeNeighbour();
    changeFocus();

    after(0.3f, &ChooseVechicleLayer::setView);
    return true;
}

void ChooseVechicleLayer::after(float seconds, void (ChooseVechicleLayer::*fn)()) {
    // Every call starts its own sequence on the layer, so several steps can be pending at once,
    // and nothing is returned by which a caller could cancel one. A step that may come too late
    // has to test the state itself.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(seconds),
        engine::CallFunc::create([this, fn] { (this->*fn)(); }),
    }));
}

void ChooseVechicleLayer::onEnter() {
    setKeypadEnabled(true);
    GameBaseLayer::onEnter();
}

void ChooseVechicleLayer::onExit() {
    engine::Director::shared().getTouchDispatcher()->removeDelegate(this);
    unloadAudioVe();
    GameBaseLayer::onExit();
}

void ChooseVechicleLayer::registerWithTouchDispatcher() {
    engine::Director::shared().getTouchDispatcher()->addTargetedDelegate(this, -2147483647, false);
}

ChooseVechicleLayer::~ChooseVechicleLayer() {
    // The shelf list holds its sprites, and they their textures: let them go first, so that the
    // game's textures are unused when the cache drops the unused ones.
    shelfSprites_.clear();
    for (const char* list : kAtlasLists) PersonalApi::removePlist(list, this);
    // The remaining children still use the game's textures, so they go before the cache is asked
    // to drop the unused ones.
    removeAllChildrenWithCleanup(true);
    PersonalApi::removeUnusedTexturesSoon();
}

// --- Shelf and focus ------------------------------------------------------------------------

bool ChooseVechicleLayer::xunhuan(const std::vector<int>& list, int value) {
    for (int entry : list)
        if (entry == value) return true;
    return false;
}

void ChooseVechicleLayer::setShelf() {
    // Draws until six different types are listed; with 2 and 5 already in, another 5 is drawn
    // again. All six are drawn on level 1 too, where only the first four get a sprite. The caller
    // must have emptied shelfOrder_ and shelfSprites_: a full order would be reused and the new
    // sprites appended behind the old.
    while (shelfOrder_.size() < 6) {
        int type = static_cast<int>(engine::Random::next() % 6);
        while (xunhuan(shelfOrder_, type)) type = static_cast<int>(engine::Random::next() % 6);
        shelfOrder_.push_back(type);
    }
    sound().playEffect("changething.wav");

    const int slots = level_ == 1 ? 4 : 6;
    for (int k = 1; k <= slots; ++k) {
        const Slot& slot = level_ == 1 ? kLevel1Slots[k - 1] : kLevel2Slots[k - 1];
        const VehicleRow& row = kVehicles[shelfOrder_[static_cast<std::size_t>(k - 1)]];
        engine::Sprite* vehicle = engine::Sprite::createWithSpriteFrameName(row.shelf);
        vehicle->setPosition(slot.x, slot.y);
        addChild(vehicle, 120 + k, 200 + k);
        engine::Sprite* label = engine::Sprite::createWithSpriteFrameName(row.label);
        label->setPosition(slot.labelX, slot.labelY);
        addChild(label, 10 + k, 10 + k);
        // Pushed in slot order, so the index stays k - 1. The list also keeps the sprite reachable
        // after its tag has changed.
        shelfSprites_.emplace_back(vehicle);
    }
}

// Tag 205 gives k = 5: on level 2 that is (510, 648), on level 1 it is beyond the four slots and
// gives (0, 0). A dropped vehicle's 12xx tag falls through in the same way.
engine::Vec2 ChooseVechicleLayer::renewToolPic(int tag) const {
    const int k = tag - 200;
    if (level_ == 1 && k >= 1 && k <= 4) return {kLevel1Slots[k - 1].x, kLevel1Slots[k - 1].y};
    if (level_ == 2 && k >= 1 && k <= 6) return {kLevel2Slots[k - 1].x, kLevel2Slots[k - 1].y};
    return {0, 0};
}

void ChooseVechicleLayer::setFocusNodeNeighbour() {
    focusTag_ = 201;
    if (!focusMap_) return;
    // The level 1 neighbours must go first, since the same tags get new ones: right from 202
    // stayed at 202 and now leads to 203.
    if (level_ == 2) focusMap_->removeAllPositionNode();
    auto declare = [this](const FocusRow& r) {
        focusMap_->addPositionNode(
            NavPositionNode::createWithNeighbour(r.tag, r.up, r.down, r.left, r.right));
    };
    if (level_ == 1) {
        for (const FocusRow& r : kLevel1Focus) declare(r);
    } else {
        for (const FocusRow& r : kLevel2Focus) declare(r);
    }
}

void ChooseVechicleLayer::changeFocus() {
    engine::log("ChooseVechicleLayer::changeFocus %d", focusTag_);
    engine::Node* focused = getChildByTag(focusTag_);
    if (!focused) {
        engine::log("focused_sp is null");
        return;
    }
    // The target is where the vehicle is now, not its slot, so for a first pick lying in the cart
    // the frame glides to the cart.
    FocusGlide::to(focusFrame_, 0.1f, focused->getPosition());
}

void ChooseVechicleLayer::stopActionByTag() {
    engine::log("ChooseVechicleLayer::stopActionByTag %d", focusTag_);
    engine::Node* focused = getChildByTag(focusTag_);
    if (!focused) {
        engine::log("sprite is null");
        return;
    }
    // Stopping a vehicle on its way into the cart would leave it half-moved and grown there.
    if (inCart(focused->getTag())) return;
    // Opacity jumps back at once, while the scale returns over a second, which overrides whatever
    // size the stopped action had reached.
    focused->stopAllActions();
    focused->setOpacity(255);
    focused->runAction(engine::ScaleTo::create(1.0f, 1.0f));
}

void ChooseVechicleLayer::releaseSprites() {
    auto release = [this](int tag) {
        if (engine::Node* node = getChildByTag(tag)) removeChild(node, true);
    };
    // Runs over six slots on either level; tags that are not there are skipped.
    for (int k = 1; k <= 6; ++k) {
        release(200 + k);
        release(10 + k);
    }
    release(kAnimalTag);
    release(kCartTag);
    // The layer keeps plain pointers to these two, so they are cleared with the removal. showFrame
    // and the movement steps skip a null sprite.
    animalSprite_ = nullptr;
    cartSprite_ = nullptr;
}

void ChooseVechicleLayer::preloadAudioVe() {
    for (const char* effect : kEffects) sound().preloadEffect(effect);
}

void ChooseVechicleLayer::unloadAudioVe() {
    for (const char* effect : kEffects) sound().unloadEffect(effect);
}

void ChooseVechicleLayer::palyWordSound(int type) {
    if (type < 0 || type > 5) return;
    sound().playEffect(kVehicles[type].word);
}

// Both lists are checked because their lengths differ on level 1: tag 205 gives index 4, which
// fits the six types but not the four sprites, so the result is -1. Tags of -1 and 1203 fail as
// well, which lets callers pass a tag without testing it first.
int ChooseVechicleLayer::slotIndex(int tag) const {
    const int index = tag - 201;
    if (index < 0 || static_cast<std::size_t>(index) >= shelfSprites_.size() ||
        static_cast<std::size_t>(index) >= shelfOrder_.size()) {
        engine::log("ChooseVechicleLayer: tag %d names no slot of the shelf", tag);
        return -1;
    }
    return index;
}

bool ChooseVechicleLayer::inCart(int tag) const {
    // Only the remote's first pick of level 2 stays in the cart with its slot tag while play
    // goes on; every other drop into the cart ends the turn or changes the tag.
    return level_ == 2 && pickStage_ == 2 && tag == firstPickTag_;
}

bool ChooseVechicleLayer::onShelf(const engine::Node* vehicle) const {
    return vehicle && isSlotTag(vehicle->getTag()) && !inCart(vehicle->getTag());
}

void ChooseVechicleLayer::showFrame(engine::Node* sprite, const std::string& frame) {
    if (!sprite) return;
    engine::SpriteFrame* cached = engine::SpriteFrameCache::shared().spriteFrameByName(frame);
    if (!cached) {
        engine::log("ChooseVechicleLayer: no frame %s", frame.c_str());
        return;
    }
    sprite->setDisplayFrame(cached);
}

// Undoes what a pick changed: size, frame, z and place. It finds the slot by the vehicle's current
// tag, so it has to run while that is still a plain slot tag.
void ChooseVechicleLayer::returnToShelf(engine::Node* vehicle) {
    const int index = slotIndex(vehicle->getTag());
    if (index < 0) return;
    vehicle->runAction(engine::EaseIn::create(engine::ScaleTo::create(0.2f, 1.0f), 1.0f));
    showFrame(vehicle, kVehicles[shelfOrder_[static_cast<std::size_t>(index)]].shelf);
    sound().playEffect("returnshelf.wav");
    // onTouchBegan adds 200 to z, so 121 became 321 and returns to 121. Vehicles that were not
    // raised stay at 121 to 126 and are left alone.
    if (vehicle->getZOrder() > 200) reorderChild(vehicle, vehicle->getZOrder() - 200);
    vehicle->setPosition(renewToolPic(vehicle->getTag()));
}

// --- A turn ---------------------------------------------------------------------------------

void ChooseVechicleLayer::setView() {
    sound().playBackgroundMusic("s13backgroundmusic.mp3", true);
    PersonalApi::addBatchNode("s13lionOne", this);
    PersonalApi::addBatchNode("s13lionTwo", this);
    const AnimalRow& lion = kAnimals[0];
    animalSprite_ = engine::Sprite::createWithSpriteFrameName(lion.standing);
    animalSprite_->setPosition(-317, 115);
    addChild(animalSprite_, 56, kAnimalTag);
    cartSprite_ = engine::Sprite::createWithSpriteFrameName(lion.cart);
    cartSprite_->setPosition(-317, 115);
    addChild(cartSprite_, 301, kCartTag);
    animalCome();
    // The walk takes 1.0 s and changeImg then starts the stop animations; the bubble waits another
    // 0.6 s for them.
    after(1.6f, &ChooseVechicleLayer::animalStand);
}

void ChooseVechicleLayer::animalCome() {
    sound().playEffect("walkout.wav");
    const engine::Vec2 stand(302, 103);
    // Animal and cart start from the same point and get the same target and duration, which keeps
    // them together although they are separate sprites.
    if (animalSprite_) animalSprite_->runAction(engine::MoveTo::create(1.0f, stand));
    if (cartSprite_) cartSprite_->runAction(engine::MoveTo::create(1.0f, stand));
    after(1.0f, &ChooseVechicleLayer::changeImg);
}

void ChooseVechicleLayer::changeImg() {
    sound().playEffect("stop.wav");
    const AnimalRow& animal = kAnimals[animalIndex_ - 1];
    // Forward, then backward at once: the backward one, started last, shows frames 3, 2, 1.
    init_Action_Rest(animal.stop, 3, animalSprite_, false, 0, 0.2f);
    init_Action_Rest(animal.stop, 3, animalSprite_, false, 1, 0.2f);
    init_Action_Rest(animal.stopCart, 3, cartSprite_, false, 0, 0.2f);
    init_Action_Rest(animal.stopCart, 3, cartSprite_, false, 1, 0.2f);
}

void ChooseVechicleLayer::addBubble() {
    // Only one node may carry the bubble tag, since later steps fetch and remove the bubble by it.
    if (engine::Node* old = getChildByTag(kBubbleTag)) removeChild(old, true);
    sound().playEffect("jumpword.wav");
    engine::Sprite* bubble = engine::Sprite::createWithSpriteFrameName("s13dream1.png");
    init_Action_Rest("s13dream", 4, bubble, false, 0, 0.1f);
    bubble->setPosition(379, 278);
    addChild(bubble, 36, kBubbleTag);
}

void ChooseVechicleLayer::animalStand() {
    setKeypadEnabled(true);
    // This also ends goodbyeUnderWay, without which the bubble steps below would do nothing. Touch
    // stays locked until changepaopao has drawn the wish; in that gap wantedTypes_ is empty, so
    // isMath turns Enter down.
    keysLocked_ = false;
    cartFill_ = 1;
    showFrame(animalSprite_, kAnimals[animalIndex_ - 1].standing);
    // Keeps a tap on the animal from starting a second opening while this one runs;
    // disappearpaopao clears it.
    bubbleBusy_ = true;
    addBubble();
    after(0.4f, &ChooseVechicleLayer::changepaopao);
    after(0.5f, &ChooseVechicleLayer::disappearHand);
}

void ChooseVechicleLayer::wobbleBubble(engine::Node* bubble) {
    init_Action_Rest("s13wanna", 3, bubble, true, 0, 0.1f);
    bubble->setPosition(392, 270);
}

// Does not remove an earlier picture, and clearnPaopao takes away one per call, so a caller that
// replaces a picture clears first.
void ChooseVechicleLayer::showWanted(int type) {
    if (type < 0 || type > 5) return;
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(kVehicles[type].board);
    picture->setPosition(388, 261);
    addChild(picture, 37, kWantedTag);
    palyWordSound(type);
}

// Meant to run once per turn: it appends to wantedTypes_, which endAndGoNext empties between
// turns. bubblePage_ goes from 1 to 2 here, which on level 2 leads to the second picture.
void ChooseVechicleLayer::changepaopao() {
    ++bubblePage_;
    engine::Node* bubble = getChildByTag(kBubbleTag);
    if (bubble) wobbleBubble(bubble);

    if (level_ == 1) {
        // The mask gives 0 to 3, exactly the four filled slots, so the wish is always on the
        // shelf. With shelfOrder_ 4, 0, 2, 5, 1, 3 and s = 2 the animal wants type 2, the plane.
        const std::uint32_t s = engine::Random::next() & 3;
        wantedTypes_.push_back(shelfOrder_[s]);
    } else {
        // The second wish is slot 1's vehicle unless the first already is.
        const std::uint32_t a = engine::Random::next() % 6;
        // With a = 3 the loop does not run and b stays 0; with a = 0 it draws until b differs. As
        // shelfOrder_ holds no type twice, the two wishes are never the same vehicle.
        std::uint32_t b = 0;
        while (b == a) b = engine::Random::next() % 6;
        wantedTypes_.push_back(shelfOrder_[a]);
        wantedTypes_.push_back(shelfOrder_[b]);
    }
    if (bubble) showWanted(wantedTypes_.front());
    // Opened only once the wish is known, because the drop test compares against wantedTypes_.
    inputLocked_ = false;

    if (bubblePage_ == 2 && level_ == 2) {
        // On level 2 the second picture comes after 1.5 s and the bubble closes 1.6 s later, 3.1 s
        // after the first picture. On level 1 it closes after 1.5 s.
        after(1.5f, &ChooseVechicleLayer::changeWantVechImg);
    } else {
        after(1.4f, &ChooseVechicleLayer::showHand);
        after(1.5f, &ChooseVechicleLayer::disappearpaopao);
    }
}

void ChooseVechicleLayer::changeWantVechImg() {
    // The remote can fill both wishes before this step is due. The drop has then closed the bubble
    // already, so the light and the closing are skipped too.
    if (goodbyeUnderWay()) return;
    clearnPaopao();
    if (getChildByTag(kBubbleTag) && wantedTypes_.size() > 1) showWanted(wantedTypes_[1]);
    after(1.5f, &ChooseVechicleLayer::showHand);
    after(1.6f, &ChooseVechicleLayer::disappearpaopao);
}

void ChooseVechicleLayer::disappearpaopao() {
    bubbleBusy_ = false;
    bubblePage_ = 1;
    if (engine::Node* bubble = getChildByTag(kBubbleTag)) {
        sound().playEffect("backword.wav");
        removeChild(bubble, true);
        // Set only when a bubble was really open, so a repeated call does not allow a reopening by
        // itself. dropIntoCart relies on clearing the flag after its own call here.
        canReopenBubble_ = true;
    }
    clearnPaopao();
    after(0.2f, &ChooseVechicleLayer::clearnPaopao);
}

void ChooseVechicleLayer::clearnPaopao() {
    if (engine::Node* picture = getChildByTag(kWantedTag)) removeChild(picture, true);
}

void ChooseVechicleLayer::resetPaopao() {
    disappearHand();
    if (!canReopenBubble_ || goodbyeUnderWay()) return;
    // The flag is still true during the half second between tap and reopening, so two quick taps
    // can both schedule this step. Clearing it here makes the second one return above.
    canReopenBubble_ = false;
    addBubble();
    bubblePage_ = 1;
    after(0.4f, &ChooseVechicleLayer::paopaoShow);
}

// On level 2 this runs twice per reopening: page 1 shows the first wish, sets page 2 and schedules
// itself, and the second run shows the other wish and then closes. On level 1 one run is enough.
void ChooseVechicleLayer::paopaoShow() {
    if (goodbyeUnderWay()) return;
    bubbleBusy_ = true;
    disappearHand();
    clearnPaopao();
    engine::Node* bubble = getChildByTag(kBubbleTag);
    if (bubble) wobbleBubble(bubble);
    // Level 1 always reads entry 0. Level 2 reads entry 0 on page 1 and entry 1 on page 2.
    const std::size_t entry = level_ == 2 && bubblePage_ != 1 ? 1 : 0;
    if (bubble && entry < wantedTypes_.size()) showWanted(wantedTypes_[entry]);
    if (bubblePage_ == 1 && level_ == 2) {
        bubblePage_ = 2;
        after(1.5f, &ChooseVechicleLayer::paopaoShow);
    } else {
        after(1.6f, &ChooseVechicleLayer::showHand);
        after(1.5f, &ChooseVechicleLayer::disappearpaopao);
    }
}

void ChooseVechicleLayer::showHand() {
    // Removes a light left by an earlier call, so that a single node carries the tag and one
    // disappearHand is enough.
    disappearHand();
    if (goodbyeUnderWay()) return;
    engine::Sprite* light = engine::Sprite::createWithSpriteFrameName("s13light.png");
    light->setPosition(190, 70);
    light->setOpacity(0);
    light->setScale(0.6f);
    addChild(light, 300, kLightTag);
    // One round lasts 2.3 s: a 0.3 s pause, 1 s growing and 1 s shrinking. It ends at scale 0.6
    // and opacity 0, the values set above, so the repeat shows no jump.
    light->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::DelayTime::create(0.3f),
        engine::Spawn::create(engine::ScaleTo::create(1.0f, 1.0f),
                              engine::FadeTo::create(0.5f, 180)),
        engine::Spawn::create(engine::ScaleTo::create(1.0f, 0.6f), engine::FadeTo::create(0.5f, 0)),
    })));
}

void ChooseVechicleLayer::disappearHand() {
    if (engine::Node* light = getChildByTag(kLightTag)) removeChild(light, true);
}

float ChooseVechicleLayer::cartAngle() {
    // The first draw gives 0 to 7 and the lowest bit of a second one the sign: 5 followed by an
    // odd number gives -5.
    int angle = static_cast<int>(engine::Random::next() & 7);
    if ((engine::Random::next() & 1) == 1) angle = -angle;
    return static_cast<float>(angle);
}

void ChooseVechicleLayer::putInCart(engine::Node* vehicle, const engine::Vec2& spot,
                                    float moveSeconds, float angle) {
    if (!vehicle) return;
    vehicle->runAction(engine::EaseIn::create(engine::ScaleTo::create(0.1f, 0.8f), 1.0f));
    // A touch drop passes 0 and the vehicle snaps into its spot, as the finger has already carried
    // it to the cart; the remote's vehicle still has to travel from the shelf.
    if (moveSeconds > 0) {
        vehicle->runAction(engine::MoveTo::create(moveSeconds, spot));
    } else {
        vehicle->setPosition(spot);
    }
    vehicle->runAction(engine::RotateBy::create(0.1f, angle));
}

// Expects that the caller has already found the chosen vehicle to be wanted. Level 1 ends the turn
// with this drop. Level 2 keeps the first drop and lets play go on, and ends the turn with the
// second.
void ChooseVechicleLayer::dropIntoCart(float moveSeconds) {
    const float angle = cartAngle();
    // selectedTag_ still holds the plain slot tag even when isMatch has added 1000 to the sprite's
    // own, so 203 gives index 2 for touch and remote alike.
    const int index = slotIndex(selectedTag_);
    engine::Sprite* vehicle =
        index < 0 ? nullptr : shelfSprites_[static_cast<std::size_t>(index)].get();
    float leaveDelay = 1.0f;
    if (level_ == 1) {
        inputLocked_ = true;
        sound().playEffect("putincart.mp3");
        putInCart(vehicle, engine::Vec2(375, 60), moveSeconds, angle);
    } else {
        sound().playEffect("putincart.mp3");
        if (pickStage_ <= 1) {
            putInCart(vehicle, engine::Vec2(365, 60), moveSeconds, angle);
            ++cartFill_;
            // From here on inCart recognises a first pick that the remote made. firstPickTag_
            // itself was set when the vehicle was chosen.
            pickStage_ = 2;
            // onTouchBegan picks a vehicle only while this is -1, so the second choice depends on
            // the reset.
            selectedTag_ = -1;
            showHand();
            return;
        }
        inputLocked_ = true;
        secondPickTag_ = selectedTag_;
        putInCart(vehicle, engine::Vec2(385, 60), moveSeconds, angle);
        leaveDelay = 0.6f;
    }
    disappearpaopao();
    // The bubble stays closed until the next animal's: a tap on the animal just before this
    // drop finds nothing to reopen.
    canReopenBubble_ = false;
    disappearHand();
    if (level_ == 1) sound().playEffect("wrong.wav");
    after(0.6f, &ChooseVechicleLayer::disappearHand);
    after(leaveDelay, &ChooseVechicleLayer::animalleave);
    // Until the next bubble Enter and the arrows do nothing, so the goodbye moves the vehicles
    // chosen at this drop (Back still leaves), and the bubble steps still pending (a reopening,
    // the second wish, the hint light) find the turn over.
    keysLocked_ = true;
}

void ChooseVechicleLayer::animalGo() {
    dropIntoCart(0);
}

void ChooseVechicleLayer::animalleave() {
    disappearHand();
    sound().playEffect("pushwalk.mp3");
    canReopenBubble_ = false;
    // Looks the vehicle up by index, not by node tag, so it also finds one whose tag was raised by
    // a touch drop.
    auto leave = [this](int tag, const engine::Vec2& spot) {
        const int index = slotIndex(tag);
        if (index < 0) return;
        engine::Sprite* vehicle = shelfSprites_[static_cast<std::size_t>(index)].get();
        vehicle->runAction(engine::EaseIn::create(engine::ScaleTo::create(0.1f, 0.8f), 1.0f));
        vehicle->runAction(engine::MoveTo::create(0.4f, spot));
    };
    if (level_ == 1) {
        // The vehicle goes from x 375 to 782 while the animal goes from 302 to 702, about the same
        // distance in the same 0.4 s, so the load appears to ride in the cart. The level 2 spots
        // shift by the same 407.
        leave(selectedTag_, engine::Vec2(782, 60));
    } else {
        leave(firstPickTag_, engine::Vec2(772, 60));
        leave(secondPickTag_, engine::Vec2(792, 60));
    }
    const engine::Vec2 door(702, 103);
    if (animalSprite_) animalSprite_->runAction(engine::MoveTo::create(0.4f, door));
    if (cartSprite_) cartSprite_->runAction(engine::MoveTo::create(0.4f, door));
    disappearHand();
    after(0.4f, &ChooseVechicleLayer::byeSound);
    after(0.4f, &ChooseVechicleLayer::changeByeImg);
    // The goodbye animation is started a second time, 0.5 s after the first, before the animal
    // leaves at 1.5 s.
    after(0.9f, &ChooseVechicleLayer::changeByeImg);
    after(1.5f, &ChooseVechicleLayer::changeGoImg);
}

void ChooseVechicleLayer::byeSound() {
    sound().playEffect(kAnimals[animalIndex_ - 1].byeSound);
}

void ChooseVechicleLayer::changeByeImg() {
    disappearHand();
    const AnimalRow& animal = kAnimals[animalIndex_ - 1];
    init_Action_Rest(animal.bye, 2, animalSprite_, false, 0, 0.2f);
    showFrame(cartSprite_, animal.byeCart);
}

void ChooseVechicleLayer::changeGoImg() {
    const AnimalRow& animal = kAnimals[animalIndex_ - 1];
    showFrame(animalSprite_, animal.standing);
    showFrame(cartSprite_, animal.cart);
    sound().playEffect("animalGo.wav");
    // Lies beyond the right edge of the 1280-wide background, so the animal walks out of the
    // picture.
    const engine::Vec2 away(1402, 103);
    if (animalSprite_) animalSprite_->runAction(engine::MoveTo::create(0.4f, away));
    if (cartSprite_) cartSprite_->runAction(engine::MoveTo::create(0.4f, away));
    auto leave = [this](int tag, const engine::Vec2& spot) {
        const int index = slotIndex(tag);
        if (index < 0) return;
        shelfSprites_[static_cast<std::size_t>(index)]->runAction(
            engine::MoveTo::create(0.3f, spot));
    };
    if (level_ == 1) {
        leave(selectedTag_, engine::Vec2(1402, 63));
    } else {
        leave(firstPickTag_, engine::Vec2(1392, 63));
        leave(secondPickTag_, engine::Vec2(1412, 63));
    }
    // The moves take at most 0.4 s, so they are over well before endAndGoNext removes the sprites.
    after(2.0f, &ChooseVechicleLayer::endAndGoNext);
}

// Animals 1 to 3 are followed by the next one. After the fourth, level 1 turns into level 2 with
// animal 1, and level 2 ends in the win, which makes eight turns in all.
void ChooseVechicleLayer::endAndGoNext() {
    releaseSprites();
    if (animalIndex_ >= 1 && animalIndex_ <= 3) {
        ++animalIndex_;
    } else if (level_ == 1) {
        setKeypadEnabled(true);
        // Must come before setFocusNodeNeighbour and setShelf, which both choose their tables by
        // it.
        level_ = 2;
        setFocusNodeNeighbour();
        changeFocus();
        // The old shelf is already gone and the new one not yet built, so changeFocus finds no
        // vehicle. The frame is therefore sent straight to the place of slot 201 on the six-slot
        // shelf.
        FocusGlide::to(focusFrame_, 0.2f, engine::Vec2(206, 423));
        engine::log("ChooseVechicleLayer::endAndGoNext level 2");
        animalIndex_ = 1;
    } else {
        releaseSprites();
        sound().stopBackgroundMusic();
        WinGame();
        return;
    }

    inputLocked_ = true;
    canReopenBubble_ = false;
    bubblePage_ = 1;
    // Also makes the old firstPickTag_ harmless, since inCart looks at it only at stage 2.
    pickStage_ = 1;
    matched_ = 0;
    selectedTag_ = -1;
    // These lists have to be empty before setShelf and the next changepaopao, which both append.
    shelfSprites_.clear();
    shelfOrder_.clear();
    wantedTypes_.clear();
    setShelf();

    const AnimalRow& animal = kAnimals[animalIndex_ - 1];
    // Level 2 brings back the same four animals, whose atlases were all added during level 1.
    if (level_ == 1) {
        PersonalApi::addBatchNode(animal.atlasOne, this);
        PersonalApi::addBatchNode(animal.atlasTwo, this);
    }
    animalSprite_ = engine::Sprite::createWithSpriteFrameName(animal.standing);
    animalSprite_->setPosition(-217, 115);
    addChild(animalSprite_, 56, kAnimalTag);
    cartSprite_ = engine::Sprite::createWithSpriteFrameName(animal.cart);
    cartSprite_->setPosition(-217, 115);
    addChild(cartSprite_, 388, kCartTag);
    animalCome();
    after(1.6f, &ChooseVechicleLayer::animalStand);
}

// --- Input ----------------------------------------------------------------------------------

bool ChooseVechicleLayer::onTouchBegan(engine::Touch* touch) {
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    engine::log("ChooseVechicleLayer::onTouchBegan %.0f %.0f", p.x, p.y);
    disappearHand();
    if (inputLocked_) return false;
    // Below y 340 only the strip from x 46 to 270, where the animal stands, is accepted; from 340
    // up the whole width is. So (100, 200) and (300, 400) pass and (300, 200) does not.
    if (p.y < 340 && (p.x < 46 || p.x > 270)) return false;
    // One finger plays at a time: a second one would raise and drag the same chosen vehicle.
    if (touchId_ != -1) return false;
    // Stored only after the last refusal, because it is finishTouch, at the end of a claimed
    // touch, that frees it again.
    touchId_ = touch->getId();

    for (const engine::RefPtr<engine::Sprite>& vehicle : shelfSprites_) {
        if (!onShelf(vehicle.get()) || !vehicle->boundingBox().containsPoint(p)) continue;
        // The first vehicle hit wins; a further one under the same point only plays the sound.
        if (selectedTag_ == -1) {
            selectedTag_ = vehicle->getTag();
            // While the first wish is open, each new pick overwrites this, so a missed drop leaves
            // no wrong first pick behind.
            if (pickStage_ <= 1 && level_ == 2) firstPickTag_ = selectedTag_;
        }
        sound().playEffect("pointon.wav");
    }

    if (animalSprite_ && animalSprite_->boundingBox().containsPoint(p) && canReopenBubble_ &&
        p.x > 46 && p.x < 270 && !bubbleBusy_) {
        sound().playEffect("clickanimal.wav");
        // The reopening is delayed, so resetPaopao checks again whether it is still allowed: a
        // drop may end the turn in between.
        after(0.5f, &ChooseVechicleLayer::resetPaopao);
        after(0.6f, &ChooseVechicleLayer::disappearHand);
    }

    if (isSlotTag(selectedTag_)) {
        engine::Node* chosen = getChildByTag(selectedTag_);
        const int index = slotIndex(selectedTag_);
        if (chosen && index >= 0 && !inCart(selectedTag_)) {
            // Lifts the vehicle above the rest of the shelf, for example from 121 to 321;
            // returnToShelf takes the 200 off again.
            reorderChild(chosen, chosen->getZOrder() + 200);
            showFrame(chosen, kVehicles[shelfOrder_[static_cast<std::size_t>(index)]].held);
            heldTag_ = selectedTag_;
        }
    }
    return true;
}

void ChooseVechicleLayer::onTouchMoved(engine::Touch* touch) {
    // inputLocked_ also stops the dragging when the remote ends the turn while a finger is still
    // down.
    if (selectedTag_ == -1 || inputLocked_) return;
    if (engine::Node* chosen = getChildByTag(selectedTag_))
        chosen->setPosition(convertTouchToNodeSpace(touch));
}

void ChooseVechicleLayer::onTouchEnded(engine::Touch* touch) {
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    engine::log("ChooseVechicleLayer::onTouchEnded %.0f %.0f", p.x, p.y);
    finishTouch(p, true);
}

void ChooseVechicleLayer::onTouchCancelled(engine::Touch* touch) {
    engine::log("ChooseVechicleLayer::onTouchCancelled");
    finishTouch(convertTouchToNodeSpace(touch), false);
}

void ChooseVechicleLayer::finishTouch(const engine::Vec2& point, bool drop) {
    // Cleared before any return below, otherwise a touch that picked nothing would block every
    // later one.
    touchId_ = -1;
    heldTag_ = -1;
    if (!isSlotTag(selectedTag_) || inputLocked_) return;
    if (drop) {
        isMatch(point);
    } else {
        matched_ = 0;
    }
    if (matched_ == 1) {
        disappearHand();
        // cartFill_ is 2 once the first vehicle is in the cart, so this holds for the second drop
        // only; the first leaves the bubble open to show the other wish.
        if (level_ == 2 && cartFill_ > 1) disappearpaopao();
        animalGo();
        return;
    }
    // A miss sends home every vehicle still on the shelf, not just the chosen one. onShelf leaves
    // out a first pick already lying in the cart.
    for (const engine::RefPtr<engine::Sprite>& vehicle : shelfSprites_)
        if (onShelf(vehicle.get())) returnToShelf(vehicle.get());
    selectedTag_ = -1;
}

// Tests the finger's position, not the vehicle's, and only after the type has matched. The zone
// lies strictly between x 334 and 446 and below y 170: (400, 100) counts, (446, 100) does not.
void ChooseVechicleLayer::isMatch(const engine::Vec2& point) {
    matched_ = 0;
    if (selectedTag_ < 201 || selectedTag_ > 999) return;
    const int index = slotIndex(selectedTag_);
    if (index < 0) return;
    const int type = shelfOrder_[static_cast<std::size_t>(index)];
    if (!xunhuan(wantedTypes_, type)) return;
    if (point.x > 334 && point.x < 446 && point.y < 170) {
        engine::Sprite* vehicle = shelfSprites_[static_cast<std::size_t>(index)].get();
        vehicle->setTag(vehicle->getTag() + kTouchDropOffset);
        matched_ = 1;
    }
}

// Unlike isMatch it leaves the vehicle's tag alone, which is why inCart exists for the remote's
// first pick.
bool ChooseVechicleLayer::isMath() const {
    if (selectedTag_ < 201 || selectedTag_ > 999) return false;
    const int index = slotIndex(selectedTag_);
    return index >= 0 && xunhuan(wantedTypes_, shelfOrder_[static_cast<std::size_t>(index)]);
}

void ChooseVechicleLayer::moveDown() {
    // A vehicle that a finger holds goes home rather than stay stuck at the finger.
    if (heldTag_ != -1 && heldTag_ != selectedTag_) {
        if (engine::Node* held = getChildByTag(heldTag_)) returnToShelf(held);
    }
    heldTag_ = -1;
    dropIntoCart(0.2f);
}

void ChooseVechicleLayer::keyEnterClicked() {
    engine::log("ChooseVechicleLayer::keyEnterClicked %d", focusTag_);
    if (keysLocked_) return;
    engine::Node* focused = getChildByTag(focusTag_);
    // A slot emptied by a touch drop has no node under its tag any more, so Enter does nothing
    // there.
    if (!focused) return;
    sound().playEffect("pointon.wav");
    // A vehicle the remote already put into the cart counts once only.
    if (inCart(focused->getTag())) return;
    selectedTag_ = focused->getTag();
    if (pickStage_ <= 1 && level_ == 2) firstPickTag_ = selectedTag_;
    if (isMath()) moveDown();
}

const engine::Node* ChooseVechicleLayer::remoteFocusNode() const {
    if (const engine::Node* vehicle = getChildByTag(focusTag_)) return vehicle;
    return focusFrame_;
}

void ChooseVechicleLayer::keyBackClicked() {
    engine::log("ChooseVechicleLayer::keyBackClicked");
    buttonClicked();
}

void ChooseVechicleLayer::moveFocus(const char* key,
                                    int (NavPostionNodeMap::*neighbour)(int) const) {
    engine::log("ChooseVechicleLayer::%s", key);
    if (keysLocked_) return;
    // Has to run before focusTag_ changes, as it settles the vehicle that is losing the focus.
    stopActionByTag();
    // The map answers with a tag, and -1 leaves the focus unchanged. At an edge the answer is the
    // slot's own tag, so the frame just glides to the same vehicle.
    const int next = focusMap_ ? (focusMap_.get()->*neighbour)(focusTag_) : -1;
    if (next != -1) focusTag_ = next;
    changeFocus();
}

void ChooseVechicleLayer::keyLeftClicked() {
    moveFocus("keyLeftClicked", &NavPostionNodeMap::getPositionNodeLeftTag);
}

void ChooseVechicleLayer::keyRightClicked() {
    moveFocus("keyRightClicked", &NavPostionNodeMap::getPositionNodeRightTag);
}

void ChooseVechicleLayer::keyUpClicked() {
    moveFocus("keyUpClicked", &NavPostionNodeMap::getPositionNodeUpTag);
}

void ChooseVechicleLayer::keyDownClicked() {
    moveFocus("keyDownClicked", &NavPostionNodeMap::getPositionNodeDownTag);
}
