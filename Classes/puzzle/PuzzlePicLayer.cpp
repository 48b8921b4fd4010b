/*
 * Runs a puzzle of six vehicles, drawn in random order without repeats. Each level builds one
 * picture node with a shadow, outlines and hidden pieces, shows the outlines for a second and
 * deals pieces from piecePool into three tray slots. A touch or Enter picks a tray piece and
 * places it on its outline, and the freed slot is refilled from the pool. When the tray stays
 * empty the success show runs, and GotoNextLevel clears the level's state and builds the next, or
 * calls WinGame after the sixth. Both input paths share selectedTag, where -1 means no pick.
 */
#include "puzzle/PuzzlePicLayer.h"

#include <algorithm>

#include "Umeng/sendUmengMsg.h"
#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/assets/Plist.h"
#include "engine/assets/SettingsStore.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "nav/FocusGlide.h"
#include "puzzle/ScreenPoint.h"
#include "shell/PersonalApi.h"

namespace {

// Everything that differs per vehicle, by vehicle number.
struct Vehicle {
    // One of the numbers 1 to 6 that vehicleNumbers holds as text.
    int number;
    const char* key;  // prefix of the vehicle's list in both layout files: key + "Child"
    // Passed to addBatchNode when the level is built and to removePlist in onExit.
    const char* atlas;
    const char* shadow;
    const char* nameSound;
    const char* word;
    // Called 1.5 s after the name is first spoken, to say it again.
    void (PuzzlePicLayer::*replay)();
};

const Vehicle kVehicles[] = {
    {1, "moto", "motoImage", "s12motorshadow.png", "pubmotorcycle.mp3", "s21wordmotor.png",
     &PuzzlePicLayer::playAduioMotoAgain},
    {2, "bus", "busImage", "s12busshadow.png", "pubbus.mp3", "s21wordbus.png",
     &PuzzlePicLayer::playAduioBusAgain},
    {3, "bike", "bikeImage", "s12bicycleshadow.png", "pubbicycle.mp3", "s21wordbicycle.png",
     &PuzzlePicLayer::playAduioBikeAgain},
    {4, "plane", "planeImage", "s12planeshadow.png", "pubplane.mp3", "s21wordplane.png",
     &PuzzlePicLayer::playAduioPlaneAgain},
    {5, "car", "carImage", "s12caeshadow.png", "pubcar.mp3", "s21wordcar.png",
     &PuzzlePicLayer::playAduioCarAgain},
    {6, "train", "trainImage", "s12trainshadow.png", "pubtrain.mp3", "s21wordtrain.png",
     &PuzzlePicLayer::playAduioTrainAgain},
};

// Null for an unknown number, including the 0 that getRadonNum returns when no vehicle is left;
// the callers then do nothing.
const Vehicle* vehicleFor(int number) {
    for (const Vehicle& vehicle : kVehicles) {
        if (vehicle.number == number) return &vehicle;
    }
    return nullptr;
}

// The first file lists the outlines, the second the pieces; a piece's tag is its outline's tag
// plus 100.
const char* const kLineList = "LineList.plist";
const char* const kPieceList = "VehicleChild.plist";

// The twelve effects, in the order they are loaded (the music comes after the name sounds).
const char* const kNameSounds[] = {"pubbicycle.mp3", "pubbus.mp3",   "pubcar.mp3",
                                   "pubplane.mp3",   "pubtrain.mp3", "pubmotorcycle.mp3"};
const char* const kGameSounds[] = {"flyin.wav",   "lineshake.mp3",  "partusing.wav",
                                   "succeed.mp3", "trainsmoke.mp3", "motorvoice.mp3"};
const char* const kMusic = "backgroundmusic.mp3";

// The deal flight is found again by this tag, so a placing move can end it first.
constexpr int kFlightTag = 61;
// The three turns of a deal flight add up to this. Pieces are made upright and dealt once, so
// it is also the rotation every flight ends with.
constexpr float kFlightTurn = 270;

// The tap area of a finished picture: (200, 200), 800 wide, 400 high, edges included.
const engine::Rect kPulseArea(200, 200, 800, 400);

// Layout y counts down from the top of a 768 high screen, node y counts up: 300 becomes 468.
engine::Vec2 layoutPosition(const engine::PlistValue& entry) {
    return engine::Vec2(entry["x-hd"].asInt(), 768 - entry["y-hd"].asInt());
}

}  // namespace

// The order of the steps matters: the numbers must be filled before one is drawn, and the picture
// node must exist before addOtherChild hangs the shadow and the outlines on it.
bool PuzzlePicLayer::init() {
    if (!GameBaseLayer::init()) return false;
    sendUmengMsg("PuzzlePicLayer", UMengEventTypeBeginPage);
    // The keys read the focus index back from the store, so a value left by an earlier puzzle
    // would disagree with the frame, which starts at the first slot.
    engine::SettingsStore::shared().setIntegerForKey(kFocusIndexKey, 0);
    vehicleNumbers = {"1", "2", "3", "4", "5", "6"};
    preloadAuido();

    levelCount = 1;
    currentVehicle = getRadonNum();
    addPuzzleImage(currentVehicle);
    if (pictureNode) pictureNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    focusFrame = engine::Sprite::create("green_focus.png");
    focusFrame->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The same point that focusPosition gives for index 0.
    focusFrame->setPosition(177, 100);
    focusFrame->setScaleX(0.48f);
    focusFrame->setScaleY(0.506f);
    addChild(focusFrame, 0);

    const engine::Size win = engine::Director::shared().getWinSize();
    engine::Sprite* background =
        engine::Sprite::create("s12VehiclePublicbg.jpg", engine::Rect(0, 0, win.width, win.height));
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, -1);

    engine::Sprite* board = engine::Sprite::create("VehiclePublicboard.png");
    board->setPosition(1072, 95);
    addChild(board, 999);

    selectedTag = -1;
    addScreenPoint();
    addOtherChild(currentVehicle);

    setTouchEnabled(true);
    return true;
}

void PuzzlePicLayer::onEnter() {
    // The music starts on the stage: a puzzle replaced before it enters plays nothing.
    engine::SoundEngine::shared().playBackgroundMusic(kMusic, true);
    setKeypadEnabled(true);
    GameBaseLayer::onEnter();
}

void PuzzlePicLayer::onExit() {
    engine::Director::shared().getTouchDispatcher()->removeDelegate(this);
    // Any of the six atlases may have been loaded by now, depending on the draw and on how many
    // levels were played, so all are released.
    for (const Vehicle& vehicle : kVehicles) PersonalApi::removePlist(vehicle.atlas, this);
    PersonalApi::removeUnusedTexturesSoon();
    unloadAudio();
    setKeypadEnabled(false);
    GameBaseLayer::onExit();
}

void PuzzlePicLayer::registerWithTouchDispatcher() {
    engine::Director::shared().getTouchDispatcher()->addTargetedDelegate(this, -2147483647, false);
}

// Draws without replacement: index 2 of the full list gives 3 and leaves 1, 2, 4, 5 and 6. With
// six levels and six numbers, the sixth draw empties the list.
int PuzzlePicLayer::getRadonNum() {
    if (vehicleNumbers.empty()) {
        engine::log("PuzzlePicLayer::getRadonNum: every vehicle has been played");
        return 0;
    }
    // The check above keeps the divisor from being zero.
    const std::size_t index = engine::Random::next() % vehicleNumbers.size();
    const int number = engine::PlistValue::string(vehicleNumbers[index]).asInt();
    vehicleNumbers.erase(vehicleNumbers.begin() + static_cast<std::ptrdiff_t>(index));
    return number;
}

// An unknown number leaves pictureNode as it was, which is why GotoNextLevel sets it to null
// before calling this.
void PuzzlePicLayer::addPuzzleImage(int vehicle) {
    const Vehicle* v = vehicleFor(vehicle);
    if (!v) return;
    pictureNode = PersonalApi::addBatchNode(v->atlas, this);
}

// Each ScreenPoint is held twice: in screenPointDic for lookup by key and in freeSlots as waiting
// for a piece. The order must follow the keys, because addVehicle(0) numbers the free slots 1, 2,
// 3 by position.
void PuzzlePicLayer::addScreenPoint() {
    static const struct {
        const char* key;
        int x, y;
    } kSlots[] = {{"1", 177, 99}, {"2", 464, 99}, {"3", 754, 99}};
    for (const auto& slot : kSlots) {
        ScreenPoint* point = ScreenPoint::create(slot.x, slot.y);
        screenPointDic[slot.key] = point;
        freeSlots.emplace_back(point);
    }
}

// Within the picture node the shadow lies at z 0, the pieces at 10 and the outlines at 200, so a
// blinking outline shows above the pieces. Without a picture node nothing is built and no piece is
// dealt.
void PuzzlePicLayer::addOtherChild(int vehicle) {
    const Vehicle* v = vehicleFor(vehicle);
    if (!v || !pictureNode) return;
    engine::Sprite* shadow = engine::Sprite::createWithSpriteFrameName(v->shadow);
    shadow->setPosition(552, 318);
    pictureNode->addChild(shadow, 0);

    const std::string listKey = std::string(v->key) + "Child";
    const engine::PlistValue lines = engine::Plist::readAsset(kLineList)[listKey];
    if (!lines.isArray()) warnOnce(std::string(kLineList) + " has no list " + listKey);
    const auto& entries = lines.arrayItems();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const engine::PlistValue& entry = entries[i];
        if (!entry.has("tag")) warnNoTag(kLineList, listKey, i);
        engine::Sprite* line =
            engine::Sprite::createWithSpriteFrameName(entry["lineImage"].asString());
        line->setTag(entry["tag"].asInt(-1));
        line->setPosition(layoutPosition(entry));
        pictureNode->addChild(line, 200);
    }

    // The pieces are made and dealt at once, while the outlines stay visible for one second as a
    // preview. The sequence runs on the picture node and so belongs to this level's picture.
    pictureNode->runAction(engine::Sequence::create({
        engine::CallFunc::create([this] { initAllVehicle(); }),
        engine::DelayTime::create(1.0f),
        engine::CallFunc::create([this] { hideLineSprite(); }),
    }));
}

// All pieces have to be in the pool before dealing starts, since addVehicle draws from it at
// random.
void PuzzlePicLayer::initAllVehicle() {
    addScreenSprite(currentVehicle);
    addVehicle(0);
    // Nothing to place would leave the level waiting for ever.
    if (trayPieces.empty() && piecePool.empty()) {
        engine::log("PuzzlePicLayer::initAllVehicle: vehicle %d has no pieces; it is complete",
                    currentVehicle);
        showPuzzleSuccess();
    }
}

void PuzzlePicLayer::hideLineSprite() {
    const Vehicle* v = vehicleFor(currentVehicle);
    if (!v || !pictureNode) return;
    const engine::PlistValue lines =
        engine::Plist::readAsset(kLineList)[std::string(v->key) + "Child"];
    for (const engine::PlistValue& entry : lines.arrayItems()) {
        // Without a tag the lookup would find the shadow, whose tag is the default.
        if (!entry.has("tag")) continue;
        if (engine::Node* line = pictureNode->getChildByTag(entry["tag"].asInt()))
            line->setVisible(false);
    }
}

void PuzzlePicLayer::addScreenSprite(int vehicle) {
    const Vehicle* v = vehicleFor(vehicle);
    if (!v || !pictureNode) return;
    const std::string listKey = std::string(v->key) + "Child";
    // Kept for the whole level, because entryForTag finds a piece's images here by position. Entry
    // 0 must therefore have tag 101, entry 1 tag 102, and so on.
    pieceList = engine::Plist::readAsset(kPieceList)[listKey];
    if (!pieceList.isArray()) warnOnce(std::string(kPieceList) + " has no list " + listKey);
    const auto& entries = pieceList.arrayItems();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const engine::PlistValue& entry = entries[i];
        if (!entry.has("tag")) warnNoTag(kPieceList, listKey, i);
        engine::Sprite* piece =
            engine::Sprite::createWithSpriteFrameName(entry["smallImage"].asString());
        piece->setTag(entry["tag"].asInt(-1));
        piece->setPosition(layoutPosition(entry));
        // Hidden until dealt; the flight's Show step, or finishFlight, reveals it.
        piece->setVisible(false);
        pictureNode->addChild(piece, 10);
        piecePool.emplace_back(piece);
    }
}

// A slotKey of 0 fills the free slots as numbers 1, 2, 3 at the start of a level. Any other value
// is the key of the one slot just freed, so placing the piece from slot 2 calls this with 2. The
// free list is cleared even if the pool has run out, and such a slot stays empty.
void PuzzlePicLayer::addVehicle(int slotKey) {
    // Dealing never adds free slots, but the list is emptied after the walk.
    const std::vector<engine::RefPtr<ScreenPoint>> slots = freeSlots;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        addVehicleChildAtPosition(slots[i].get(), slotKey == 0 ? static_cast<int>(i) + 1 : slotKey);
    }
    freeSlots.clear();
}

void PuzzlePicLayer::addVehicleChildAtPosition(ScreenPoint* slot, int slotKey) {
    if (piecePool.empty() || !slot) return;
    engine::SoundEngine::shared().playEffect("flyin.wav");
    const std::size_t r = engine::Random::next() % piecePool.size();
    // A counted copy, not a reference into the vector, so it stays valid after the erase below.
    const engine::RefPtr<engine::Sprite> piece = piecePool[r];
    piecePool.erase(piecePool.begin() + static_cast<std::ptrdiff_t>(r));
    // The piece joins the tray before its flight starts, so it can already be picked in the air;
    // finishFlight exists for that case.
    trayPieces.push_back(piece);

    const int tag = piece->getTag();
    // Remembers the home slot by piece tag, for sending the piece back and for refilling the slot
    // after a placement.
    pieceSlotDic[std::to_string(tag)] = std::to_string(slotKey);
    engine::log("PuzzlePicLayer::addVehicleChildAtPosition tag %d to slot %d", tag, slotKey);

    // Takes 0.5 s in all: a wait of 0.2 s, then a 0.3 s move during which three turns of 90
    // degrees in 0.1 s each add up to 270.
    engine::Action* flight = piece->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.2f),
        engine::Show::create(),
        engine::Spawn::create(
            engine::MoveTo::create(0.3f, engine::Vec2(slot->getX(), slot->getY())),
            engine::Repeat::create(engine::RotateBy::create(0.1f, 90), 3)),
    }));
    if (flight) flight->setTag(kFlightTag);
}

// No flight under the tag means there is nothing to cut short. A flight stopped early may leave
// the piece hidden or half turned, for example at 135 degrees after 0.35 s, so both are set to
// their final values. The position is left alone, because the callers start their own move next.
void PuzzlePicLayer::finishFlight(engine::Node* piece) {
    engine::Action* flight = piece->getActionByTag(kFlightTag);
    if (!flight) return;
    piece->stopAction(flight);
    piece->setVisible(true);
    piece->setRotation(kFlightTurn);
}

void PuzzlePicLayer::run_Action(const std::string& prefix, int count, engine::Node* node) {
    init_Action_Rest(prefix, count, node, true, 0, 0.1f);
}

// Two rounds of 0.5 s up to 1.02 and 0.5 s back, so 2 s that end at normal size.
void PuzzlePicLayer::pulsePicture() {
    if (!pictureNode) return;
    pictureNode->runAction(
        engine::Repeat::create(engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.02f),
                                                        engine::ScaleTo::create(0.5f, 1.0f)),
                               2));
}

// Reached when the last piece is placed, or from initAllVehicle when a vehicle has no pieces.
void PuzzlePicLayer::showPuzzleSuccess() {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    // Only the motorcycle (1) and the train (6) have smoke, with 5 and 7 frames. The sprite hangs
    // on the picture node, so it scales with the pulse and leaves with the picture.
    if (pictureNode && (currentVehicle == 1 || currentVehicle == 6)) {
        const bool moto = currentVehicle == 1;
        sound.playEffect(moto ? "motorvoice.mp3" : "trainsmoke.mp3");
        const std::string prefix = moto ? "s12motorsmoke" : "s12trainsmoke";
        smokeSprite = engine::Sprite::createWithSpriteFrameName(prefix + "1.png");
        smokeSprite->setPosition(moto ? engine::Vec2(810, 393) : engine::Vec2(230, 652));
        run_Action(prefix, moto ? 5 : 7, smokeSprite);
        pictureNode->addChild(smokeSprite, 0);
    }
    sound.playEffect("succeed.mp3");

    engine::ParticleSystem* particles = engine::ParticleSystem::create("successPuzzle.plist");
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(512, 940);
    addChild(particles, 100);

    pulsePicture();
    // Runs on the layer and not on the picture node, because its last step removes that node.
    runAction(engine::Sequence::create({
        engine::CallFunc::create([this] { addAudioAndWord(); }),
        engine::DelayTime::create(3.5f),
        engine::CallFunc::create([this] { GotoNextLevel(); }),
    }));
}

void PuzzlePicLayer::sayName(int vehicle) {
    if (const Vehicle* v = vehicleFor(vehicle))
        engine::SoundEngine::shared().playEffect(v->nameSound);
}

// The name is spoken now and again after 1.5 s, within the 3.5 s that showPuzzleSuccess waits
// before the next level. The word is a child of the layer, so GotoNextLevel has to remove it
// separately from the picture.
void PuzzlePicLayer::addAudioAndWord() {
    const Vehicle* v = vehicleFor(currentVehicle);
    if (!v) return;
    sayName(currentVehicle);
    // Copied into the delayed step, which then does not depend on what currentVehicle is by that
    // time.
    const auto replay = v->replay;
    runAction(
        engine::Sequence::create(engine::DelayTime::create(1.5f),
                                 engine::CallFunc::create([this, replay] { (this->*replay)(); })));
    wordBoard = engine::Sprite::createWithSpriteFrameName(v->word);
    wordBoard->setPosition(478, 680);
    addChild(wordBoard, 0);
}

// This and the next five methods fill the replay column of kVehicles; the number each passes must
// be that of its row.
void PuzzlePicLayer::playAduioMotoAgain() {
    sayName(1);
}

void PuzzlePicLayer::playAduioBusAgain() {
    sayName(2);
}

void PuzzlePicLayer::playAduioBikeAgain() {
    sayName(3);
}

void PuzzlePicLayer::playAduioPlaneAgain() {
    sayName(4);
}

void PuzzlePicLayer::playAduioCarAgain() {
    sayName(5);
}

void PuzzlePicLayer::playAduioTrainAgain() {
    sayName(6);
}

// Takes the old nodes down first, then resets the state, then builds. The collections must be
// empty before addScreenPoint, since it appends to freeSlots and a leftover slot would shift the
// numbers that addVehicle gives out.
void PuzzlePicLayer::GotoNextLevel() {
    if (levelCount >= 6) {
        WinGame();
        return;
    }
    if (wordBoard) wordBoard->removeFromParentAndCleanup(true);
    wordBoard = nullptr;
    if (pictureNode) pictureNode->removeFromParentAndCleanup(true);
    pictureNode = nullptr;
    // The smoke was a child of the removed picture node, so only the pointer is left to drop.
    smokeSprite = nullptr;

    levelCount += 1;
    selectedTag = -1;
    currentVehicle = getRadonNum();
    addPuzzleImage(currentVehicle);

    screenPointDic.clear();
    pieceSlotDic.clear();
    piecePool.clear();
    freeSlots.clear();
    trayPieces.clear();
    // Lets the next level log its own layout warnings, even with the same text.
    warned_.clear();
    addScreenPoint();
    addOtherChild(currentVehicle);
}

void PuzzlePicLayer::preloadAuido() {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    for (const char* file : kNameSounds) sound.preloadEffect(file);
    sound.preloadBackgroundMusic(kMusic);
    for (const char* file : kGameSounds) sound.preloadEffect(file);
}

// Goes through the same two lists as preloadAuido, so a new effect added to either list is loaded
// and unloaded.
void PuzzlePicLayer::unloadAudio() {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    for (const char* file : kNameSounds) sound.unloadEffect(file);
    for (const char* file : kGameSounds) sound.unloadEffect(file);
}

// --- Input -----------------------------------------------------------------------------------

const engine::PlistValue* PuzzlePicLayer::entryForTag(int tag) {
    const long index = static_cast<long>(tag) - 101;
    if (index < 0 || index >= static_cast<long>(pieceList.size())) {
        warnOnce("PuzzlePicLayer: piece tag " + std::to_string(tag) + " is outside the piece list");
        return nullptr;
    }
    return &pieceList[static_cast<std::size_t>(index)];
}

void PuzzlePicLayer::showPieceFrame(engine::Node* piece, const engine::PlistValue& entry,
                                    const char* key, float scale) {
    const std::string name = entry[key].asString();
    piece->setDisplayFrame(engine::SpriteFrameCache::shared().spriteFrameByName(name));
    piece->setScale(scale);
}

// Switches a piece between picked and resting. Picking shows the large image at 0.8 and blinks the
// outline, whose tag is 100 less: piece 103 belongs to outline 3. Putting back undoes both and
// sends the piece to its slot.
void PuzzlePicLayer::StartouchChild(int tag, bool putBack) {
    // A tag outside the list names no piece of this level; the lookup by tag could even find the
    // shadow, which keeps the default tag.
    const engine::PlistValue* entry = entryForTag(tag);
    if (!pictureNode || !entry) return;
    engine::Node* piece = pictureNode->getChildByTag(tag);
    engine::Node* outline = pictureNode->getChildByTag(tag - 100);
    if (!putBack) {
        if (piece) showPieceFrame(piece, *entry, "bigImage", 0.8f);
        if (outline) {
            outline->setVisible(true);
            outline->runAction(engine::RepeatForever::create(engine::Blink::create(0.5f, 1)));
        }
        return;
    }

    if (outline) {
        // The blink repeats for ever and may stop in either state, so the outline is hidden
        // explicitly afterwards.
        outline->stopAllActions();
        outline->setVisible(false);
    }
    if (!piece) return;
    // Ends a running deal flight, which would otherwise pull the piece at the same time as the
    // move home.
    finishFlight(piece);
    showPieceFrame(piece, *entry, "smallImage", 1.0f);
    // Looks up selectedTag, not the parameter, so callers must reset selectedTag only after this
    // returns.
    const auto key = pieceSlotDic.find(std::to_string(selectedTag));
    if (key == pieceSlotDic.end()) return;
    const auto slot = screenPointDic.find(key->second);
    if (slot == screenPointDic.end()) return;
    const engine::Vec2 home(slot->second->getX(), slot->second->getY());
    piece->runAction(engine::EaseIn::create(engine::MoveTo::create(0.2f, home), 1.0f));
}

// Places the selected piece and tells whether it could. No point is compared: releasing the finger
// anywhere sends the piece to its outline. The result is false only when the list entry, the piece
// or the outline is missing, and then nothing has been moved.
bool PuzzlePicLayer::judgeChildContainPoint() {
    if (!pictureNode || !entryForTag(selectedTag)) return false;
    engine::Node* piece = pictureNode->getChildByTag(selectedTag);
    engine::Node* outline = pictureNode->getChildByTag(selectedTag - 100);
    if (!piece || !outline) {
        warnOnce("PuzzlePicLayer: piece " + std::to_string(selectedTag) +
                 (piece ? " has no outline" : " is not in the picture") + "; not placed");
        return false;
    }

    finishFlight(piece);
    // Grows the large image from 0.8 to full size while it travels to the outline's centre in 0.2
    // s.
    piece->runAction(engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.0f),
                                           engine::MoveTo::create(0.2f, outline->getPosition())));
    // Picks search only trayPieces, so once removed from it the piece cannot be picked again; it
    // stays in the picture.
    trayPieces.erase(std::remove_if(trayPieces.begin(), trayPieces.end(),
                                    [piece](const engine::RefPtr<engine::Sprite>& p) {
                                        return p.get() == piece;
                                    }),
                     trayPieces.end());
    outline->stopAllActions();
    outline->setVisible(false);
    return true;
}

// Needs selectedTag still set. If piece 103 came from slot "2", that slot becomes free again and
// addVehicle(2) deals one new piece into it. Callers test for an empty tray only after this, so
// the tray is empty only when the pool is empty too.
void PuzzlePicLayer::refillAfterPlacement() {
    engine::SoundEngine::shared().playEffect("partusing.wav");
    const auto key = pieceSlotDic.find(std::to_string(selectedTag));
    if (key == pieceSlotDic.end()) return;
    const auto slot = screenPointDic.find(key->second);
    if (slot == screenPointDic.end()) return;
    freeSlots.push_back(slot->second);
    addVehicle(engine::PlistValue::string(key->second).asInt());
}

// Puts the piece back before forgetting it, since the way home is found through selectedTag.
void PuzzlePicLayer::dropPick() {
    if (selectedTag != -1) StartouchChild(selectedTag, true);
    selectedTag = -1;
}

bool PuzzlePicLayer::onTouchBegan(engine::Touch* touch) {
    // One pick at a time: a second finger would leave the first one's piece picked for good.
    if (selectedTag != -1) return true;
    const engine::Vec2 point = convertTouchToNodeSpace(touch);
    for (const engine::RefPtr<engine::Sprite>& piece : trayPieces) {
        if (!piece->boundingBox().containsPoint(point)) continue;
        selectedTag = piece->getTag();
        // Ties the pick to this finger; the end or cancel of another touch does not act on it.
        pickTouchId_ = touch->getId();
        StartouchChild(selectedTag, false);
        break;
    }
    // True even when no piece was hit, because onTouchEnded also handles taps on the finished
    // picture.
    return true;
}

// The picked piece does not follow the finger; it stays where it is until the release.
void PuzzlePicLayer::onTouchMoved(engine::Touch* touch) {
    (void)touch;
}

void PuzzlePicLayer::onTouchEnded(engine::Touch* touch) {
    const engine::Vec2 point = convertTouchToNodeSpace(touch);
    // Tested before the placement below, while the last piece is still in the tray, so the touch
    // that completes the picture does not also count as a tap on it.
    if (trayPieces.empty() && kPulseArea.containsPoint(point)) pulsePicture();
    if (selectedTag == -1 || pickTouchId_ != touch->getId()) return;
    if (judgeChildContainPoint()) {
        refillAfterPlacement();
    } else {
        StartouchChild(selectedTag, true);
    }
    // Reached only by the touch that held a pick, so later taps on the finished picture do not
    // start the success show again.
    if (trayPieces.empty()) showPuzzleSuccess();
    selectedTag = -1;
}

void PuzzlePicLayer::onTouchCancelled(engine::Touch* touch) {
    if (selectedTag != -1 && pickTouchId_ == touch->getId()) dropPick();
}

int PuzzlePicLayer::readFocusIndex() const {
    return engine::SettingsStore::shared().getIntegerForKey(kFocusIndexKey, 0);
}

// Works out the frame's centre from its unscaled width w and the 0.48 scale set in init. Index 1
// lies at 0.48w + 156 and index 2 at 0.96w + 139; a width of 600 would give 444 and 715.
engine::Vec2 PuzzlePicLayer::focusPosition(int index) const {
    const double w = focusFrame ? focusFrame->getContentSize().width : 0;
    switch (index) {
        case 1:
            return engine::Vec2(static_cast<float>(0.48 * w + 174 - 18), 100);
        case 2:
            return engine::Vec2(static_cast<float>(0.48 * w + 0.48 * w + 174 - 36 + 1), 100);
        default:
            return engine::Vec2(177, 100);
    }
}

// Fixed points for the hit test, separate from the frame's position. Their x values 168, 466 and
// 718 lie 9, 2 and 36 from the slot centres 177, 464 and 754, so a resting piece must reach that
// far from its centre to be found.
engine::Vec2 PuzzlePicLayer::enterTestPoint(int index) {
    switch (index) {
        case 0:
            return engine::Vec2(168, 103);
        case 1:
            return engine::Vec2(466, 103);
        case 2:
            return engine::Vec2(718, 98.4f);
        default:
            return engine::Vec2(0, 0);
    }
}

// Moves from 2 to 1 or from 1 to 0. At 0, or with a stored value outside the three slots, the key
// does nothing.
void PuzzlePicLayer::keyLeftClicked() {
    focusIndex = readFocusIndex();
    if (focusIndex != 1 && focusIndex != 2) return;
    const int next = focusIndex - 1;
    FocusGlide::to(focusFrame, 0.1f, focusPosition(next));
    engine::SettingsStore::shared().setIntegerForKey(kFocusIndexKey, next);
    engine::log("PuzzlePicLayer::keyLeftClicked focus %d", next);
}

// The mirror of Left: 0 to 1 and 1 to 2, with no wrap at 2.
void PuzzlePicLayer::keyRightClicked() {
    focusIndex = readFocusIndex();
    if (focusIndex != 0 && focusIndex != 1) return;
    const int next = focusIndex + 1;
    FocusGlide::to(focusFrame, 0.1f, focusPosition(next));
    engine::SettingsStore::shared().setIntegerForKey(kFocusIndexKey, next);
    engine::log("PuzzlePicLayer::keyRightClicked focus %d", next);
}

void PuzzlePicLayer::keyBackClicked() {
    engine::log("PuzzlePicLayer::keyBackClicked");
    buttonClicked();
}

// Does in one call what a touch does between its start and its end: finds the piece under the
// focused slot's test point, picks it, places it and refills the slot.
void PuzzlePicLayer::keyEnterClicked() {
    // A finger's pick goes back first, so the press acts on the focused slot alone.
    dropPick();
    const engine::Vec2 point = enterTestPoint(readFocusIndex());
    engine::log("PuzzlePicLayer::keyEnterClicked at (%g, %g)", point.x, point.y);
    for (const engine::RefPtr<engine::Sprite>& piece : trayPieces) {
        if (!piece->boundingBox().containsPoint(point)) continue;
        selectedTag = piece->getTag();
        engine::log("PuzzlePicLayer::keyEnterClicked picks %d", selectedTag);
        StartouchChild(selectedTag, false);
        break;
    }
    // Still -1 when the focused slot holds no piece, as happens near the end of a level once the
    // pool has run out.
    if (selectedTag != -1) {
        if (judgeChildContainPoint()) {
            refillAfterPlacement();
            if (trayPieces.empty()) showPuzzleSuccess();
        } else {
            // A piece that cannot be placed would otherwise stay big with its outline blinking.
            StartouchChild(selectedTag, true);
        }
    }
    selectedTag = -1;
}

void PuzzlePicLayer::warnNoTag(const char* file, const std::string& listKey, std::size_t index) {
    warnOnce(std::string(file) + " " + listKey + " entry " + std::to_string(index) + " has no tag");
}

// insert reports true only for a line not yet in the set, so a repeated warning is logged once per
// level. The text goes through "%s" so that a percent sign in it is not read as a format.
void PuzzlePicLayer::warnOnce(const std::string& line) {
    if (warned_.insert(line).second) engine::log("%s", line.c_str());
}

// Empty for a piece not dealt in this level. The entry outlives the placement, so a placed piece
// still reports the slot it came from.
std::string PuzzlePicLayer::slotKeyOf(int tag) const {
    const auto key = pieceSlotDic.find(std::to_string(tag));
    return key == pieceSlotDic.end() ? "" : key->second;
}

// Ends the page view that init began, then lets go of the level's objects. freeSlots and
// screenPointDic share the same slot points, so clearing one does not release a point the other
// still holds.
PuzzlePicLayer::~PuzzlePicLayer() {
    sendUmengMsg("PuzzlePicLayer", UMengEventTypeEndPage);
    vehicleNumbers.clear();
    engine::log("PuzzlePicLayer: vehicleNumbers released");
    piecePool.clear();
    engine::log("PuzzlePicLayer: piecePool released");
    freeSlots.clear();
    engine::log("PuzzlePicLayer: freeSlots released");
    trayPieces.clear();
    engine::log("PuzzlePicLayer: trayPieces released");
    pieceList = engine::PlistValue();
    engine::log("PuzzlePicLayer: pieceList released");
    screenPointDic.clear();
    engine::log("PuzzlePicLayer: screenPointDic released");
    pieceSlotDic.clear();
    engine::log("PuzzlePicLayer: pieceSlotDic released");
}
