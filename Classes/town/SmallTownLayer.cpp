/*
 * Builds a town from a layout file and lets touches and the Enter key set its objects moving. The
 * list touchSprites holds the objects that are free to start. A touch or key press leads to
 * startObject, which takes most objects out of the list and runs an action sequence on them; the
 * sequence's last steps put the object back. Clouds and the flower are switches instead and stay
 * in the list. The sprites themselves remain children of townNode throughout, so an object can be
 * found by tag while it is busy. Sounds are loaded in init, started in onEnter, and stopped and
 * unloaded in onExit.
 */
#include "town/SmallTownLayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Umeng/sendUmengMsg.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/assets/Plist.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "shell/PersonalApi.h"

namespace {

// The looping town ambience, kept so that leaving the town can stop it.
unsigned townVoiceId = 0;

const char* const kLayoutFile = "standerThing.plist";

// These numbers are matched against the "tag" values of the layout file, so the two must change
// together. Both blocks, 101 to 112 and 5 to 9, have to stay unbroken, because they are tested as
// ranges and the cloud tags are also turned into indexes of cloudRaining.
enum Tag {
    kTrain = 101,
    kTrafficLight = 102,
    kCar = 103,
    kMoto = 104,
    kBus = 105,
    kBike = 106,
    kPlane = 107,
    kMushroom = 108,
    kBubble = 109,
    kHouse = 110,
    kFlower = 111,
    kTree = 112,
    kFirstCloud = 5,
    kLastCloud = 9,
};

// Both ends of each range count: 112 and 9 are touchable, 113 and 10 are scenery.
bool isTouchable(int tag) {
    return (tag >= kTrain && tag <= kTree) || (tag >= kFirstCloud && tag <= kLastCloud);
}

// The town's effects, loaded when it opens and unloaded when it leaves; the background music is
// preloaded after the first twelve.
const char* const kEffectsBeforeMusic[] = {
    "bicyclebell.mp3", "busdooropen.mp3", "busdoorshut.mp3", "busvoice.mp3",
    "car.mp3",         "chimneypop.wav",  "dogbark.mp3",     "flower.wav",
    "houseagain.mp3",  "housefly.wav",    "planevoice.mp3",  "rain.mp3",
};
// The looping ambience is in this list too, so it is loaded and unloaded like the short effects.
const char* const kEffectsAfterMusic[] = {
    "s14backgroundvoice.mp3", "trafficlight.mp3",  "trainup.mp3",    "trainvoice.mp3",
    "pubbicycle.mp3",         "pubbus.mp3",        "pubcar.mp3",     "pubplane.mp3",
    "pubtrain.mp3",           "pubmotorcycle.mp3", "motorvoice.mp3",
};
const char* const kMusic = "s14backgroundmusic.mp3";
const char* const kAmbience = "s14backgroundvoice.mp3";

// A vehicle's word board: its name sound, its frame, where it appears and where it slides to.
struct WordBoard {
    int tag;
    const char* sound;
    const char* frame;
    // Both points are in the layer's coordinates, since the board is added to the layer and not to
    // townNode.
    engine::Vec2 from, to;
};

// One row per tag. The traffic light has no row of its own; startTrafficLight asks for the car's
// board.
const WordBoard kWordBoards[] = {
    {kTrain, "pubtrain.mp3", "s14trainboard.png", {546, 558}, {646, 578}},
    {kCar, "pubcar.mp3", "s14carboard.png", {169, 400}, {312, 420}},
    {kMoto, "pubmotorcycle.mp3", "s14motoboard.png", {779, 611}, {639, 561}},
    {kBus, "pubbus.mp3", "s14busboard.png", {669, 185}, {799, 185}},
    {kBike, "pubbicycle.mp3", "s14bicycleboard.png", {779, 225}, {629, 245}},
    {kPlane, "pubplane.mp3", "s14planeboard.png", {595, 735}, {785, 735}},
};

engine::SoundEngine& sound() {
    return engine::SoundEngine::shared();
}

// The cached frame of that name, or null with a log line naming it.
engine::SpriteFrame* townFrame(const std::string& name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().spriteFrameByName(name);
    if (!frame) engine::log("SmallTownLayer: no frame %s", name.c_str());
    return frame;
}

// Shows the named frame on the node; a missing frame leaves it as it is.
void showFrame(engine::Node* node, const std::string& name) {
    if (!node) return;
    if (engine::SpriteFrame* frame = townFrame(name)) node->setDisplayFrame(frame);
}

// The numbers first..last, counting down when first > last.
std::vector<int> numbers(int first, int last) {
    std::vector<int> out;
    const int step = first <= last ? 1 : -1;
    // The end test lies one step past last so that last itself is included: numbers(3, 1) gives 3,
    // 2, 1, and equal ends give a single number.
    for (int n = first; n != last + step; n += step) out.push_back(n);
    return out;
}

// Movement and turn share one duration and so end together. A leg that needs two different
// durations, like the bicycle's second one, builds its Spawn by hand.
engine::FiniteTimeAction* moveTurn(float seconds, const engine::Vec2& to, float degrees) {
    return engine::Spawn::create(engine::MoveTo::create(seconds, to),
                                 engine::RotateTo::create(seconds, degrees));
}

engine::FiniteTimeAction* moveScale(float seconds, const engine::Vec2& to, float scale) {
    return engine::Spawn::create(engine::MoveTo::create(seconds, to),
                                 engine::ScaleTo::create(seconds, scale));
}

// Reads an entry's integer "tag"; false when it is missing or not a number (a value that does
// not parse gives the default, so two different defaults tell it apart).
bool readTag(const engine::PlistValue& entry, int& tag) {
    const engine::PlistValue& value = entry["tag"];
    // The tag is written even when the result is false. For text such as "abc" the two reads give
    // 0 and -1, which differ; for "103" both give 103.
    tag = value.asInt(0);
    return value.asInt(-1) == tag;
}

}  // namespace

bool SmallTownLayer::init() {
    if (!GameBaseLayer::init()) return false;
    enterCount = 0;
    // The matching end report is sent by the destructor, so the page view spans the layer's life
    // and not its time on the stage.
    sendUmengMsg("SmallTownLayer", UMengEventTypeBeginPage);
    // Has to come before addTownSprites, which hangs each sprite on this node.
    townNode = PersonalApi::addBatchNode("smalltown", this);
    preloadAudio();
    touchSprites.clear();
    addTownSprites();
    // Must agree with the dry frame on show: toggleCloud flips the flag first and then acts on its
    // new value.
    std::fill(std::begin(cloudRaining), std::end(cloudRaining), false);
    setTouchEnabled(true);
    return true;
}

// Bad layout data costs as little as possible: an unreadable file or a missing array leaves the
// town empty, and a bad entry is skipped while the rest are still built; init succeeds in each
// case. The layout counts y downwards from the top of a 768-point picture while node positions
// count upwards, so a y-h of 200 becomes 568.
void SmallTownLayer::addTownSprites() {
    const engine::PlistValue layout = engine::Plist::readAsset(kLayoutFile);
    if (layout.isNull()) return;  // the reader has logged the file and the reason
    const engine::PlistValue& entries = layout["smalltownImage"];
    if (!entries.isArray()) {
        engine::log("SmallTownLayer: %s has no smalltownImage array; the town is empty",
                    kLayoutFile);
        return;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const engine::PlistValue& entry = entries[i];
        int tag = 0;
        // The name is checked before a sprite is made from it, and readTag runs only when there is
        // a name.
        const std::string frame = entry["image-h"].text();
        if (frame.empty() || !readTag(entry, tag)) {
            engine::log("SmallTownLayer: %s entry %zu has no image-h or tag, skipped", kLayoutFile,
                        i);
            continue;
        }
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
        sprite->setTag(tag);
        // In floats: a layout's y may be any int, and 768 - y must not overflow.
        sprite->setPosition(float(entry["x-h"].asInt()), 768.0f - float(entry["y-h"].asInt()));
        townNode->addChild(sprite, 0);
        // Scenery is drawn but does not enter touchSprites, so neither touches nor keys can start
        // it.
        if (!isTouchable(tag)) {
            engine::log("SmallTownLayer: %s entry %zu, tag %d, is scenery", kLayoutFile, i, tag);
            continue;
        }
        touchSprites.push_back(sprite);
        // The flower is hidden but still in the list, and the touch test looks only at the
        // bounding box, so the first touch on its place makes it appear.
        if (tag == kFlower) sprite->setVisible(false);
    }
}

void SmallTownLayer::onEnter() {
    // The music and the ambience start on the stage: a town replaced before it enters plays
    // nothing.
    sound().playBackgroundMusic(kMusic, true);
    // The id is the only handle on the loop; onExit needs it to stop the sound.
    townVoiceId = sound().playEffect(kAmbience, true);
    setKeypadEnabled(true);
    GameBaseLayer::onEnter();
}

void SmallTownLayer::onExit() {
    PersonalApi::removePlist("smalltown", this);
    PersonalApi::removeUnusedTexturesSoon();
    // The steps in the sprites' sequences hold a plain pointer to this layer. Cleaning the sprites
    // up ends those sequences, so that no step calls a layer that is gone.
    if (townNode) townNode->removeAllChildrenWithCleanup(true);
    // The loop is stopped before unloadAudio drops the same sound.
    sound().stopEffect(townVoiceId);
    unloadAudio();
    GameBaseLayer::onExit();
}

// Accepts each touch at its start; which objects it meets is decided only when the finger lifts,
// in onTouchEnded.
bool SmallTownLayer::onTouchBegan(engine::Touch*) {
    return true;
}

void SmallTownLayer::onTouchMoved(engine::Touch*) {}

void SmallTownLayer::onTouchEnded(engine::Touch* touch) {
    // The point is in the layer's coordinates but is compared with bounding boxes in townNode's.
    // The two agree as long as townNode sits at the layer's origin without scale or rotation.
    judgeTouchSprite(convertTouchToNodeSpace(touch));
}

void SmallTownLayer::registerWithTouchDispatcher() {
    engine::Director::shared().getTouchDispatcher()->addTargetedDelegate(this, -2147483647, false);
}

void SmallTownLayer::keyBackClicked() {
    engine::log("SmallTownLayer::keyBackClicked");
    buttonClicked();
}

// Successive presses go through the six vehicles in a fixed order, and from the seventh press on
// nothing starts. A press counts even when its vehicle is busy: if the bus was already sent off by
// touch, the first Enter starts nothing and the second starts the bicycle.
void SmallTownLayer::keyEnterClicked() {
    ++enterCount;
    engine::log("SmallTownLayer::keyEnterClicked %d", enterCount);
    setClockEnterClicked();
    switch (enterCount) {
        case 1:
            startBusAction();
            break;
        case 2:
            startBikeAction();
            break;
        case 3:
            startMotoAction();
            break;
        case 4:
            startCarAction();
            break;
        case 5:
            startTrainAction();
            break;
        case 6:
            startAirportAction();
            break;
        default:
            break;
    }
}

// Keys are off for two seconds after each Enter, so that quick presses do not run through the
// whole order at once. The switch covers the layer's whole keypad input, so Back waits as well.
void SmallTownLayer::setClockEnterClicked() {
    setKeypadEnabled(false);
    scheduleOnce([this](float) { scheduleAction(); }, 2.0f, "scheduleAction");
}

void SmallTownLayer::scheduleAction() {
    setKeypadEnabled(true);
}

// This and the five starts below go through startIdle, so a vehicle that is under way, or absent
// from the layout, is passed over.
void SmallTownLayer::startBusAction() {
    startIdle(kBus);
}

void SmallTownLayer::startBikeAction() {
    startIdle(kBike);
}

void SmallTownLayer::startMotoAction() {
    startIdle(kMoto);
}

void SmallTownLayer::startCarAction() {
    startIdle(kCar);
}

void SmallTownLayer::startTrainAction() {
    startIdle(kTrain);
}

void SmallTownLayer::startAirportAction() {
    startIdle(kPlane);
}

void SmallTownLayer::judgeTouchSprite(const engine::Vec2& point) {
    engine::log("SmallTownLayer::judgeTouchSprite %zu idle", touchSprites.size());
    // Starting an object changes the list (and the car takes the light with it), so the walk
    // goes over a copy and starts only what is still idle when its turn comes.
    const std::vector<engine::RefPtr<engine::Sprite>> walk = touchSprites;
    // The walk does not stop at the first hit: where objects overlap, one touch starts each of
    // them. If it hits both the car and the traffic light, the first one started takes the other
    // out of the list, and isIdle then turns the second away. The copy also keeps the sprites
    // alive during the walk.
    for (const engine::RefPtr<engine::Sprite>& sprite : walk) {
        if (!sprite->boundingBox().containsPoint(point)) continue;
        if (isIdle(sprite.get())) startObject(sprite.get());
    }
}

// Expects an idle sprite; callers take it from touchSprites or ask isIdle first. Clouds and the
// flower return before leaveIdle, because the next touch has to reach them to switch them back.
// Any other object leaves the list before its actions begin, so it cannot be started twice.
void SmallTownLayer::startObject(engine::Sprite* sprite) {
    const int tag = sprite->getTag();
    if (tag >= kFirstCloud && tag <= kLastCloud) {
        toggleCloud(sprite);
        return;
    }
    if (tag == kFlower) {
        toggleFlower(sprite);
        return;
    }
    if (tag == kTrafficLight) {
        // The light sends the car off; without a car there is nothing to start.
        if (!townSprite(kCar)) {
            engine::log("SmallTownLayer: the traffic light has no car to send off");
            return;
        }
        // Comes after the check for a car, so that a light without one stays idle. From here on
        // both are out of the list, until CarStop returns them.
        leaveIdle(sprite);
        startTrafficLight();
        return;
    }
    leaveIdle(sprite);
    switch (tag) {
        case kTrain:
            startTrain(sprite);
            break;
        case kCar:
            startCar(sprite);
            break;
        case kMoto:
            startMoto(sprite);
            break;
        case kBus:
            startBus(sprite);
            break;
        case kBike:
            startBike(sprite);
            break;
        case kPlane:
            startPlane(sprite);
            break;
        case kMushroom:
            startMushroom(sprite);
            break;
        case kBubble:
            startBubble(sprite);
            break;
        case kHouse:
            startHouse(sprite);
            break;
        case kTree:
            startTree(sprite);
            break;
        default:
            break;
    }
}

// Starts the first idle sprite with the tag and does nothing when there is none.
void SmallTownLayer::startIdle(int tag) {
    for (const engine::RefPtr<engine::Sprite>& sprite : touchSprites) {
        if (sprite->getTag() != tag) continue;
        startObject(sprite.get());
        // The loop must end here, because startObject may have erased from touchSprites and the
        // loop's iterators are then no longer valid.
        return;
    }
}

// Compares the sprite itself and not its tag, so two sprites with the same tag are told apart.
bool SmallTownLayer::isIdle(const engine::Node* sprite) const {
    return std::any_of(
        touchSprites.begin(), touchSprites.end(),
        [sprite](const engine::RefPtr<engine::Sprite>& s) { return s.get() == sprite; });
}

// Removes the sprite from the list only; it stays on the stage as a child of townNode. With the
// bus, the car and the light idle, leaveIdle(car) leaves just the bus.
void SmallTownLayer::leaveIdle(engine::Node* sprite) {
    const int tag = sprite->getTag();
    touchSprites.erase(std::remove_if(touchSprites.begin(), touchSprites.end(),
                                      [&](const engine::RefPtr<engine::Sprite>& s) {
                                          if (s.get() == sprite) return true;
                                          // The car and the traffic light are one pair.
                                          const int other = s->getTag();
                                          return (tag == kCar && other == kTrafficLight) ||
                                                 (tag == kTrafficLight && other == kCar);
                                      }),
                       touchSprites.end());
}

// Keeps each sprite in the list at most once, so a second return of the same sprite is harmless. A
// null or a node that is not a sprite is ignored.
void SmallTownLayer::backToIdle(engine::Node* sprite) {
    auto* town = dynamic_cast<engine::Sprite*>(sprite);
    if (!town || isIdle(town)) return;
    touchSprites.push_back(town);
}

// Finds busy objects too, since it asks townNode and not the idle list. The result is null when
// the layout has no such object, so callers must allow for that.
engine::Node* SmallTownLayer::townSprite(int tag) const {
    return townNode ? townNode->getChildByTag(tag) : nullptr;
}

// Wraps a member function as an action, so that it can stand between moves in a sequence. When its
// turn comes it receives the node that runs the sequence, which is how the Back and Stop steps
// know their sprite.
engine::FiniteTimeAction* SmallTownLayer::step(void (SmallTownLayer::*fn)(engine::Node*)) {
    return engine::CallFuncN::create([this, fn](engine::Node* sprite) { (this->*fn)(sprite); });
}

// Opens the objects' sequences, but has an effect only for the train.
void SmallTownLayer::AnimationStart(engine::Node* sprite) {
    if (sprite && sprite->getTag() == kTrain) sound().playEffect("trainvoice.mp3");
}

// Tags without a row in kWordBoards get neither sound nor board. The board runs its own sequence,
// independent of the vehicle's, and removes itself at the end.
void SmallTownLayer::addAudioAndWord(int tag) {
    const WordBoard* board = nullptr;
    for (const WordBoard& b : kWordBoards) {
        if (b.tag == tag) board = &b;
    }
    if (!board) return;
    sound().playEffect(board->sound);
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(board->frame);
    sprite->setPosition(board->from);
    addChild(sprite, 200);
    // Just one of the three branches below runs, so this action ends up in a single sequence.
    auto* remove = engine::CallFuncN::create([this](engine::Node* s) { removeWordBoard(s); });
    // The bus's board waits one second, as long as startBus waits before the bus drives off, and
    // is gone after 1 + 2 = 3 seconds.
    if (tag == kBus) {
        sprite->runAction(engine::Sequence::create({
            engine::DelayTime::create(1.0f),
            engine::MoveTo::create(2.0f, board->to),
            remove,
        }));
    } else if (tag == kPlane) {
        sprite->runAction(engine::Sequence::create(moveScale(2.0f, board->to, 0.5f), remove));
    } else {
        sprite->runAction(
            engine::Sequence::create(engine::MoveTo::create(2.0f, board->to), remove));
    }
}

void SmallTownLayer::removeWordBoard(engine::Node* sprite) {
    if (sprite) sprite->removeFromParentAndCleanup(true);
}

// When the frames cannot be animated, a wait of the same length takes their place: three frames at
// 0.3 s become 0.9 s. The sequence keeps its timing and still reaches its last step, without which
// the object would not become idle again.
engine::FiniteTimeAction* SmallTownLayer::framesOrWait(const std::string& prefix,
                                                       const std::vector<int>& numbers,
                                                       float delay) {
    if (engine::FiniteTimeAction* animation =
            PersonalApi::frameAnimation(prefix, numbers, delay, "SmallTownLayer"))
        return animation;
    return engine::DelayTime::create(delay * float(numbers.size()));
}

// --- Train ------------------------------------------------------------------------------------

void SmallTownLayer::startTrain(engine::Sprite* train) {
    addAudioAndWord(kTrain);
    init_Action_Rest("s14train", 4, train, true, 0, 0.2f);
    sound().playEffect("trainvoice.mp3");
    // The round takes 7 + 4 + 1 + 2 = 14 seconds, and for that time the train cannot be started
    // again. TrainBack comes at second 12, with the train far to the right at x 1300, and sets it
    // down just before its resting place.
    train->runAction(engine::Sequence::create({
        step(&SmallTownLayer::AnimationStart),
        moveTurn(7.0f, engine::Vec2(950, 640), 11),
        moveTurn(4.0f, engine::Vec2(1300, 740), 11),
        engine::DelayTime::create(1.0f),
        step(&SmallTownLayer::TrainBack),
        engine::MoveTo::create(2.0f, engine::Vec2(473, 449)),
        step(&SmallTownLayer::TrainStop),
    }));
}

void SmallTownLayer::TrainBack(engine::Node* sprite) {
    sprite->setPosition(373, 369);
    // Takes back the tilt of 11 degrees from the way out, as the last leg only moves.
    sprite->setRotation(0);
}

void SmallTownLayer::TrainStop(engine::Node* sprite) {
    // The frame comes after the stop, because a frame animation that was still running would
    // replace it.
    sprite->stopAllActions();
    showFrame(sprite, "s14train1.png");
    backToIdle(sprite);
}

// --- Car and traffic light ---------------------------------------------------------------------

void SmallTownLayer::startCar(engine::Sprite* car) {
    addAudioAndWord(kCar);
    driveCar(car, -10, 2.0f, "car.mp3");
    // Touching the car turns the light green as well. A town without a light is fine here:
    // showFrame ignores null.
    showFrame(townSprite(kTrafficLight), "s14lightgreen.png");
}

// The same drive as startCar, with another first angle, a slower last leg and another sound. The
// car must exist, because driveCar uses it unchecked; startObject has made sure of that.
void SmallTownLayer::startTrafficLight() {
    addAudioAndWord(kCar);
    showFrame(townSprite(kTrafficLight), "s14lightgreen.png");
    driveCar(townSprite(kCar), -15, 3.0f, "trafficlight.mp3");
}

void SmallTownLayer::driveCar(engine::Node* car, float firstAngle, float lastLeg,
                              const char* voice) {
    init_Action_Rest("s14car", 3, car, true, 0, 0.2f);
    sound().playEffect(voice);
    // The round lasts 4 + 5 + 1 seconds plus lastLeg: 12 when the car was touched, 13 when the
    // light was.
    car->runAction(engine::Sequence::create({
        step(&SmallTownLayer::AnimationStart),
        moveTurn(4.0f, engine::Vec2(480, 354), firstAngle),
        moveTurn(5.0f, engine::Vec2(1200, 538), -20),
        engine::DelayTime::create(1.0f),
        step(&SmallTownLayer::CarBack),
        engine::MoveTo::create(lastLeg, engine::Vec2(137, 327)),
        step(&SmallTownLayer::CarStop),
    }));
}

void SmallTownLayer::CarBack(engine::Node* sprite) {
    // The car left on the right at x 1200 and comes in again from the left, so it drives forward
    // on the last leg too.
    sprite->setPosition(-200, 354);
    sprite->setRotation(0);
}

// Car and light return to the list together, as leaveIdle took them out together; returning one
// alone would leave the other untouchable. The light may be missing from the layout, hence the
// check.
void SmallTownLayer::CarStop(engine::Node* sprite) {
    engine::Node* light = townSprite(kTrafficLight);
    showFrame(light, "s14lightred.png");
    sprite->stopAllActions();
    if (light) backToIdle(light);
    backToIdle(sprite);
}

// --- Motorcycle ---------------------------------------------------------------------------------

void SmallTownLayer::startMoto(engine::Sprite* moto) {
    addAudioAndWord(kMoto);
    init_Action_Rest("s14motor", 2, moto, true, 0, 0.2f);
    sound().playEffect("motorvoice.mp3");
    // 1 + 8 + 1 + 3 = 13 seconds in all. The way out ends at x 0, and MotoBack then moves the
    // motorcycle to x 1300, so both legs run from right to left.
    moto->runAction(engine::Sequence::create({
        step(&SmallTownLayer::AnimationStart),
        moveTurn(1.0f, engine::Vec2(849, 463), 0),
        moveTurn(8.0f, engine::Vec2(0, 258), 10),
        engine::DelayTime::create(1.0f),
        step(&SmallTownLayer::MotoBack),
        engine::MoveTo::create(3.0f, engine::Vec2(927, 478)),
        step(&SmallTownLayer::MotoStop),
    }));
}

void SmallTownLayer::MotoBack(engine::Node* sprite) {
    sprite->setPosition(1300, 538);
    sprite->setRotation(0);
}

void SmallTownLayer::MotoStop(engine::Node* sprite) {
    sprite->stopAllActions();
    backToIdle(sprite);
}

// --- Bus ----------------------------------------------------------------------------------------

void SmallTownLayer::startBus(engine::Sprite* bus) {
    addAudioAndWord(kBus);
    sound().playEffect("busvoice.mp3");
    bus->runAction(engine::Sequence::create(step(&SmallTownLayer::AnimationStart),
                                            framesOrWait("s14bus", numbers(1, 3), 0.3f)));
    // Runs beside the door animation above. The door needs 3 x 0.3 = 0.9 seconds, so it has
    // finished when BusStartGo puts the wheel frames on the same sprite at second 1.
    bus->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                            step(&SmallTownLayer::BusStartGo)));
}

void SmallTownLayer::BusStartGo(engine::Node* sprite) {
    // The door opened over frames 1 to 3; it closes over the same frames backwards at the end.
    engine::FiniteTimeAction* doorCloses = framesOrWait("s14bus", numbers(3, 1), 0.5f);
    // Kept in a member because the wheels turn without end and BusStop must be able to stop this
    // one action.
    busWheelAction = engine::RepeatForever::create(framesOrWait("s14bus", numbers(4, 6), 0.2f));
    sprite->runAction(busWheelAction.get());
    sprite->runAction(engine::Sequence::create({
        engine::MoveTo::create(8.0f, engine::Vec2(1300, 166)),
        engine::DelayTime::create(1.0f),
        step(&SmallTownLayer::BusBack),
        moveTurn(4.0f, engine::Vec2(479, 166), 0),
        step(&SmallTownLayer::BusStop),
        doorCloses,
    }));
}

void SmallTownLayer::BusBack(engine::Node* sprite) {
    // The bus comes in from the left tilted by -15 degrees, and the next leg levels it out while
    // it drives to its stop.
    sprite->setPosition(0, 155);
    sprite->setRotation(-15);
}

void SmallTownLayer::BusStop(engine::Node* sprite) {
    // Only the wheels are stopped. stopAllActions would also end the sequence that this step
    // belongs to, and the door would not close.
    if (busWheelAction) sprite->stopAction(busWheelAction.get());
    backToIdle(sprite);
}

// --- Bicycle ------------------------------------------------------------------------------------

void SmallTownLayer::startBike(engine::Sprite* bike) {
    addAudioAndWord(kBike);
    init_Action_Rest("s14bicycle", 2, bike, true, 0, 0.2f);
    sound().playEffect("bicyclebell.mp3");
    // 5 + 6.5 + 1 + 3 = 15.5 seconds; the second leg counts with its longer part, the 6.5-second
    // move.
    bike->runAction(engine::Sequence::create({
        step(&SmallTownLayer::AnimationStart),
        moveTurn(5.0f, engine::Vec2(512, 178), -7),
        // The ride goes on for 1.5 s after the turn has ended.
        engine::Spawn::create(engine::MoveTo::create(6.5f, engine::Vec2(-200, 148)),
                              engine::RotateTo::create(5.0f, -15)),
        engine::DelayTime::create(1.0f),
        step(&SmallTownLayer::BikeBack),
        engine::MoveTo::create(3.0f, engine::Vec2(845, 164)),
        step(&SmallTownLayer::BikeStop),
    }));
}

void SmallTownLayer::BikeBack(engine::Node* sprite) {
    sprite->setPosition(1300, 158);
    sprite->setRotation(0);
}

void SmallTownLayer::BikeStop(engine::Node* sprite) {
    sprite->stopAllActions();
    backToIdle(sprite);
}

// --- Plane --------------------------------------------------------------------------------------

void SmallTownLayer::startPlane(engine::Sprite* plane) {
    addAudioAndWord(kPlane);
    sound().playEffect("planevoice.mp3");
    // The plane shrinks to nothing on the way out, so PlaneBack can move it across the stage
    // unseen; it then grows from a tenth to full size. The flight takes 4 + 4 = 8 seconds.
    plane->runAction(engine::Sequence::create({
        step(&SmallTownLayer::AnimationStart),
        moveScale(4.0f, engine::Vec2(1000, 718), 0),
        step(&SmallTownLayer::PlaneBack),
        moveScale(4.0f, engine::Vec2(481, 698), 1.0f),
        step(&SmallTownLayer::PlaneStop),
    }));
}

void SmallTownLayer::PlaneBack(engine::Node* sprite) {
    sprite->setPosition(10, 738);
    sprite->setScale(0.1f);
}

void SmallTownLayer::PlaneStop(engine::Node* sprite) {
    sprite->stopAllActions();
    backToIdle(sprite);
}

// --- Clouds, mushroom, bubble, house, flower, tree ----------------------------------------------

bool SmallTownLayer::isCloudRaining(int tag) const {
    // A tag outside the cloud range counts as dry and does not reach the array.
    if (tag < kFirstCloud || tag > kLastCloud) return false;
    return cloudRaining[tag - kFirstCloud];
}

void SmallTownLayer::toggleCloud(engine::Sprite* cloud) {
    const int tag = cloud->getTag();
    // A reference, so the flip below changes the stored state. The index is not checked here:
    // startObject passes only tags 5 to 9, which give 0 to 4.
    bool& raining = cloudRaining[tag - kFirstCloud];
    raining = !raining;
    // The two first clouds are of one kind, the three others of another.
    const std::string prefix = tag <= 6 ? "s14cloud" : "s14cloudi";
    if (raining) {
        sound().playEffect("rain.mp3");
        // Has no end of its own; the cloud stays idle while it rains, and the next touch ends it.
        cloud->runAction(engine::RepeatForever::create(framesOrWait(prefix, numbers(2, 3), 0.2f)));
    } else {
        // Stops the rain before showing the dry frame, or the animation would cover it again.
        // Cloud 6 goes back to s14cloud1.png, cloud 7 to s14cloudi1.png.
        cloud->stopAllActions();
        showFrame(cloud, prefix + "1.png");
    }
}

void SmallTownLayer::startMushroom(engine::Sprite* mushroom) {
    sound().playEffect("chimneypop.wav");
    // Four frames at 0.4 s make 1.6 seconds. The list ends with frame 1 because MushRoomStop sets
    // no frame.
    mushroom->runAction(engine::Sequence::create({
        step(&SmallTownLayer::AnimationStart),
        framesOrWait("s14mushroom", {1, 2, 3, 1}, 0.4f),
        step(&SmallTownLayer::MushRoomStop),
    }));
}

void SmallTownLayer::MushRoomStop(engine::Node* sprite) {
    sprite->stopAllActions();
    backToIdle(sprite);
}

void SmallTownLayer::startBubble(engine::Sprite* bubble) {
    sound().playEffect("housefly.wav");
    // The bubble rises to y 900, above the 768-point picture, so bubleBack can move it out of
    // sight. It then grows from a tenth to full size in half a second.
    bubble->runAction(engine::Sequence::create({
        step(&SmallTownLayer::AnimationStart),
        engine::MoveTo::create(8.0f, engine::Vec2(647, 900)),
        step(&SmallTownLayer::bubleBack),
        engine::ScaleTo::create(0.5f, 1.0f),
        step(&SmallTownLayer::bubleStop),
    }));
}

void SmallTownLayer::bubleBack(engine::Node* sprite) {
    sound().playEffect("houseagain.mp3");
    sprite->setPosition(684, 367);
    sprite->setScale(0.1f);
}

void SmallTownLayer::bubleStop(engine::Node* sprite) {
    sprite->stopAllActions();
    backToIdle(sprite);
}

void SmallTownLayer::startHouse(engine::Sprite* house) {
    sound().playEffect("dogbark.mp3");
    Little_House_Action("s14littlehous", 9, house);
}

// Opens over frames 1 to count, swings four times between 8 and 9, and goes back from 7 to 1: 9 +
// 8 + 7 = 24 frames, 2.4 seconds. The last two parts have fixed numbers, so only a set of nine
// frames fits, whatever count says.
void SmallTownLayer::Little_House_Action(const std::string& prefix, int count, engine::Node* node) {
    if (!node) return;
    node->runAction(engine::Sequence::create({
        step(&SmallTownLayer::AnimationStart),
        framesOrWait(prefix, numbers(1, count), 0.1f),
        framesOrWait(prefix, {8, 9, 8, 9, 8, 9, 8, 9}, 0.1f),
        framesOrWait(prefix, numbers(7, 1), 0.1f),
        step(&SmallTownLayer::LittlehouseEnd),
    }));
}

void SmallTownLayer::LittlehouseEnd(engine::Node* sprite) {
    sprite->stopAllActions();
    backToIdle(sprite);
}

void SmallTownLayer::toggleFlower(engine::Sprite* flower) {
    sound().playEffect("flower.wav");
    flower->setVisible(!flower->isVisible());
}

void SmallTownLayer::startTree(engine::Sprite* tree) {
    sound().playEffect("tree.wav");
    // Three swings of 0.2 + 0.2 seconds, so the tree is busy for 1.2 seconds.
    tree->runAction(engine::Sequence::create({
        step(&SmallTownLayer::AnimationStart),
        engine::Repeat::create(engine::Sequence::create(engine::RotateTo::create(0.2f, 0.5f),
                                                        engine::RotateTo::create(0.2f, -0.5f)),
                               3),
        step(&SmallTownLayer::TreeStop),
    }));
}

void SmallTownLayer::TreeStop(engine::Node* sprite) {
    sprite->stopAllActions();
    backToIdle(sprite);
}

// --- Sounds and lifecycle ------------------------------------------------------------------------

void SmallTownLayer::preloadAudio() {
    for (const char* effect : kEffectsBeforeMusic) sound().preloadEffect(effect);
    sound().preloadBackgroundMusic(kMusic);
    for (const char* effect : kEffectsAfterMusic) sound().preloadEffect(effect);
}

// Walks the same two lists as preloadAudio, so an effect added to either list is both loaded and
// unloaded.
void SmallTownLayer::unloadAudio() {
    for (const char* effect : kEffectsBeforeMusic) sound().unloadEffect(effect);
    for (const char* effect : kEffectsAfterMusic) sound().unloadEffect(effect);
}

SmallTownLayer::~SmallTownLayer() {
    sendUmengMsg("SmallTownLayer", UMengEventTypeEndPage);
    engine::log("SmallTownLayer::~SmallTownLayer");
    townNode.reset();
    // The list holds references of its own, so its sprites outlive the emptying of townNode in
    // onExit; here the layer lets them go.
    touchSprites.clear();
}
